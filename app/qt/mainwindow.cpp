#include "mainwindow.h"

#include "images.h"
#include "qtobjects.h"
#include "qtstatusfield.h"
#include "translation.h"
#include "ui_mainwindow.h"
#include "verdicticon.h"
#include "versionmark.h"

#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <initializer_list>
#include <utility>

namespace {

// Wide enough for the checker's longest messages, such as "Unreadable VirusScan Receipt",
// in whatever font and resolution the platform gives; longer texts scroll inside the field.
constexpr int fieldWidthInCharacters = 34;

QList<QKeySequence> quitShortcuts()
{
    // Some platforms have no quit shortcut of their own; the window still offers the usual one.
    QList<QKeySequence> platformShortcuts = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!platformShortcuts.isEmpty())
        return platformShortcuts;
    return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
}

// Desktops differ in their refresh keys: some bind only F5, others Ctrl+R as well. A person
// may reach for either, so both re-run the recheck everywhere.
QList<QKeySequence> refreshShortcuts()
{
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(QKeySequence::Refresh);
    const QKeySequence reload(Qt::CTRL | Qt::Key_R);
    if (!shortcuts.contains(reload))
        shortcuts << reload;
    return shortcuts;
}

QIcon applicationIcon()
{
    QStringList sizes;
    for (const int size : {16, 32, 48, 64})
        sizes << QStringLiteral(":/icons/sierra-readiness-%1.rgba").arg(size);
    return readyIcon(sizes);
}

QString atTwicePixelDensity(QString image)
{
    return image.insert(image.lastIndexOf(u'.'), QStringLiteral("@2x"));
}

// Only the picture that the screen shows is read, as every image read delays the first paint.
QPixmap pictureFor(const QString &image, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1)
        return readyPixmap(image);
    QPixmap sharp = readyPixmap(atTwicePixelDensity(image));
    sharp.setDevicePixelRatio(2);
    return sharp;
}

QString fromText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

probes::Mark markOf(const platform::StatusField &field, std::string_view requiredVersion)
{
    return probes::mark_for(field.stringValue(), requiredVersion);
}

// The licence's own text, built into the binary from the project's LICENSE, so that the About
// box can never disagree with what the package and the repository say.
QString licenceText()
{
    QFile licence(QStringLiteral(":/legal/LICENSE"));
    if (!licence.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(licence.readAll());
}

// The licence's copyright line, such as "Copyright (c) 2026 ...", as the licence itself gives it.
QString copyrightLine(const QString &licence)
{
    for (const QString &line : licence.split(u'\n'))
        if (line.startsWith(QLatin1String("Copyright")))
            return line;
    return {};
}

} // namespace

MainWindow::MainWindow(AppDelegate &delegate, QWidget *parent)
    : QMainWindow(parent)
    , delegate_(delegate)
    , ui_(std::make_unique<Ui::MainWindow>())
{
    ui_->setupUi(this);
    setWindowIcon(applicationIcon());
    fitFieldsToMessages();
    followFieldsWithPictures();
    connectDelegate();
    connectActions();
    ui_->check_button->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectDelegate()
{
    delegate_.setCheck_button(std::make_shared<platform::QtButton>(ui_->check_button));
    delegate_.setExit_button(std::make_shared<platform::QtWindow>(this));
    auto agent = std::make_shared<platform::QtStatusField>(ui_->agent_version);
    auto virusscan = std::make_shared<platform::QtStatusField>(ui_->av_version);
    auto verdict = std::make_shared<platform::QtStatusField>(ui_->osx_version);
    agent->whenSet([this](std::string_view text) {
        showMark(ui_->agent_mark, text, probes::required_agent_version);
        showNoteWhenVersionsPart();
    });
    virusscan->whenSet([this](std::string_view text) {
        showMark(ui_->av_mark, text, probes::required_virusscan_version);
        showNoteWhenVersionsPart();
    });
    verdict->whenSet([this](std::string_view text) {
        showNoteWhenVersionsPart();
        tellVerdict(text);
    });
    delegate_.setAgent_version(std::move(agent));
    delegate_.setAv_version(std::move(virusscan));
    delegate_.setOsx_version(std::move(verdict));
}

void MainWindow::connectActions()
{
    ui_->recheck_action->setShortcuts(refreshShortcuts());
    ui_->quit_action->setShortcuts(quitShortcuts());

    connect(ui_->check_button, &QPushButton::clicked, this, &MainWindow::recheck);
    connect(ui_->recheck_action, &QAction::triggered, this, &MainWindow::recheck);
    // Quitting closes the window, so that it ends the application the same way closing does.
    connect(ui_->quit_action, &QAction::triggered, this, &QWidget::close);
    connect(ui_->copy_results_action, &QAction::triggered, this, &MainWindow::copyResults);
    connect(ui_->about_action, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::fitFieldsToMessages()
{
    for (QLineEdit *field : std::initializer_list<QLineEdit *>{ui_->agent_version, ui_->av_version,
                                                               ui_->osx_version}) {
        const int width = field->fontMetrics().averageCharWidth() * fieldWidthInCharacters;
        field->setMinimumWidth(width);
    }
}

void MainWindow::keepRoomBeside(QLabel *badge)
{
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, badge);
    badge->setFixedSize(side, side);
    // Kept in the layout while hidden, so that the fields keep their width without a picture.
    QSizePolicy policy = badge->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    badge->setSizePolicy(policy);
    badge->hide();
}

void MainWindow::followFieldsWithPictures()
{
    for (QLabel *badge : {ui_->agent_mark, ui_->av_mark, ui_->verdict_icon})
        keepRoomBeside(badge);
    connect(ui_->osx_version, &QLineEdit::textChanged, this, &MainWindow::showVerdictIcon);
    showVerdictIcon(ui_->osx_version->text());
}

// The mark judges the field's exact text, as the verdict does, never the text as displayed.
void MainWindow::showMark(QLabel *badge, std::string_view text, std::string_view requiredVersion)
{
    const VersionMark mark =
        versionMarkFor(probes::mark_for(text, requiredVersion), fromText(requiredVersion));
    badge->setPixmap(pictureFor(mark.image, badge->devicePixelRatioF()));
    badge->setToolTip(mark.words);
    badge->setAccessibleName(mark.words);
    badge->show();
}

bool MainWindow::versionsPartFromVerdict() const
{
    return probes::marks_part_from_verdict(
        delegate_.osx_version()->stringValue(),
        markOf(*delegate_.agent_version(), probes::required_agent_version),
        markOf(*delegate_.av_version(), probes::required_virusscan_version));
}

void MainWindow::showNoteWhenVersionsPart()
{
    // The launch sets the fields one by one; until all three are connected nothing can part.
    if (!delegate_.agent_version() || !delegate_.av_version() || !delegate_.osx_version())
        return;
    ui_->verdict_note->setVisible(versionsPartFromVerdict());
}

void MainWindow::tellVerdict(std::string_view verdict)
{
    launchAnnouncement_ = tr("Judged at launch: %1").arg(fromText(verdict));
    ui_->status_line->display(launchAnnouncement_);
    launchAnnouncePending_ = true;
    if (isVisible())
        announceLaunch();
}

void MainWindow::announceLaunch()
{
    launchAnnouncePending_ = false;
    ui_->status_line->announceOnceHeard(launchAnnouncement_);
}

QString MainWindow::marksInWords() const
{
    return tr("agent %1, VirusScan %2")
        .arg(ui_->agent_mark->accessibleName(), ui_->av_mark->accessibleName());
}

void MainWindow::showVerdictIcon(const QString &verdict)
{
    QLabel *badge = ui_->verdict_icon;
    const std::optional<VerdictIcon> icon = verdictIconFor(verdict);
    badge->setVisible(icon.has_value());
    if (!icon) {
        badge->clear();
        badge->setAccessibleName({});
        badge->setAccessibleDescription({});
        return;
    }
    badge->setPixmap(pictureFor(icon->image, badge->devicePixelRatioF()));
    badge->setAccessibleName(icon->name);
    badge->setAccessibleDescription(icon->description);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (launchAnnouncePending_)
        announceLaunch();
    // Styles such as Fusion show the focus only once a key has moved it, and showing a window
    // forgets that a key did; without this, a person who starts with the keyboard would not see
    // that Enter or Space rechecks.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    ui_->check_button->click();
}

void MainWindow::recheck()
{
    delegate_.recheck_pressed(delegate_.check_button().get());
    const QString found = tr("Rechecked: %1.").arg(marksInWords());
    if (ui_->verdict_note->isHidden()) {
        ui_->status_line->announce(found, found);
        return;
    }
    // The note shows on a line of its own, but a screen reader hears it with what was found.
    ui_->status_line->announce(found, found + u' ' + ui_->verdict_note->text());
}

QString MainWindow::results() const
{
    const std::pair<const QLabel *, std::shared_ptr<platform::StatusField>> rows[] = {
        {ui_->agent_caption, delegate_.agent_version()},
        {ui_->av_caption, delegate_.av_version()},
        {ui_->verdict_caption, delegate_.osx_version()},
    };
    QStringList lines;
    for (const auto &[caption, field] : rows)
        lines << caption->text() + u' ' + QString::fromStdString(field->stringValue());
    // What a reader of the three lines might miss comes after them, so that the lines that help
    // requests have always carried stay first and as they were.
    const std::pair<const QLabel *, QString> marks[] = {
        {ui_->agent_mark, tr("Agent mark:")},
        {ui_->av_mark, tr("VirusScan mark:")},
    };
    for (const auto &[mark, caption] : marks)
        if (!mark->isHidden())
            lines << caption + u' ' + mark->accessibleName();
    if (!ui_->verdict_note->isHidden())
        lines << ui_->verdict_note->text();
    return lines.join(u'\n') + u'\n';
}

void MainWindow::copyResults()
{
    QGuiApplication::clipboard()->setText(results());
}

void MainWindow::showAbout()
{
    auto *about = new QMessageBox(this);
    about->setObjectName(QStringLiteral("about_box"));
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowTitle(ui_->about_action->iconText());
    about->setIconPixmap(windowIcon().pixmap(64));
    about->setTextFormat(Qt::PlainText);
    const QString licence = licenceText();
    about->setText(tr("%1\nVersion %2").arg(windowTitle(), QStringLiteral(SIERRA_VERSION)));
    about->setInformativeText(tr("%1\n\nMIT License\n%2")
                                  .arg(QStringLiteral(SIERRA_DESCRIPTION), copyrightLine(licence)));
    about->setDetailedText(licence);
    keepTitleUncut(*about);
    about->open();
}

void MainWindow::keepTitleUncut(QMessageBox &box)
{
    // A message box takes the width of its texts, but the window manager's title bar also needs
    // room beside the title for its buttons, each about three lines high.
    const QFontMetrics metrics(box.font());
    const int titleBar = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (layout == nullptr)
        return;
    layout->addItem(new QSpacerItem(titleBar, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

platform::LoadedWindow loadMainWindow(platform::FileManager files)
{
    useTheSystemsLanguage();
    auto delegate = std::make_unique<AppDelegate>(std::move(files));
    auto window = std::make_unique<MainWindow>(*delegate);
    return {std::move(delegate), std::move(window)};
}
