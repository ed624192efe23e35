#pragma once

#include "appdelegate.h"
#include "application.h"
#include "files.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <memory>
#include <string_view>

namespace Ui {
class MainWindow;
}

// The checker's window: three status fields with their captions, a mark beside each version and
// an icon beside the verdict that follow their texts, a note when a Recheck leaves the versions
// telling otherwise than the verdict, a status line that tells what the checker did, and the
// Recheck button. Made for one delegate, it connects the delegate's five properties to its
// objects and sends the delegate the recheck.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppDelegate &delegate, QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    // Shows the focus from the first frame on, as on the fields.
    void showEvent(QShowEvent *event) override;
    // Enter in a field presses Recheck, as it would press the default button of a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void connectDelegate();
    void connectActions();
    void fitFieldsToMessages();
    void followFieldsWithPictures();
    void showVerdictIcon(const QString &verdict);
    void keepRoomBeside(QLabel *badge);
    void showMark(QLabel *badge, std::string_view text, std::string_view requiredVersion);
    void showNoteWhenVersionsPart();
    bool versionsPartFromVerdict() const;
    void tellVerdict(std::string_view verdict);
    void announceLaunch();
    QString marksInWords() const;
    void recheck();
    void copyResults();
    void showAbout();
    static void keepTitleUncut(QMessageBox &box);
    QString results() const;

    AppDelegate &delegate_;
    std::unique_ptr<Ui::MainWindow> ui_;
    // The verdict is told once, when the window is first there to be read.
    bool launchAnnouncePending_ = false;
    QString launchAnnouncement_;
};

// The main window description: the window and its delegate, which reads the disk through files.
platform::LoadedWindow loadMainWindow(platform::FileManager files = platform::FileManager{});
