#pragma once

#include "appdelegate.h"
#include "application.h"
#include "files.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class MainWindow;
}

// The checker's window: three status fields with their captions and the Recheck button. Made
// for one delegate, it connects the delegate's five properties to its objects and sends the
// delegate the recheck.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppDelegate &delegate, QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    // Enter in a field presses the default button, as it would in a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void connectDelegate();
    void connectActions();
    void fitFieldsToMessages();
    void recheck();
    void copyResults();
    void showAbout();
    QString results() const;

    AppDelegate &delegate_;
    std::unique_ptr<Ui::MainWindow> ui_;
};

// The main window description: the window and its delegate, which reads the disk through files.
platform::LoadedWindow loadMainWindow(platform::FileManager files = platform::FileManager{});
