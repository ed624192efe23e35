// The least a toolkit program must do to show a window like the checker's: three captions,
// three read-only fields holding fixed texts and a button, at the size given. It reads no file
// and has no delegate; the first-paint reporter linked beside it ends it. A menu bar like the
// checker's and a window icon can be added one at a time, to tell what each costs at launch.
//
//   bare_window [--menu] [--icon FILE] [WIDTH HEIGHT]

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace {

struct Row {
    const char *caption;
    const char *fieldName;
    // The checker's accessible name, so that a screen reader finds the same three fields.
    const char *accessibleName;
    const char *text;
};

constexpr Row rows[] = {
    {"McAfee agent (needs 5.0.4):", "agent_version", "Agent version", "NOT FOUND"},
    {"VirusScan (needs 10.2.1):", "av_version", "VirusScan version", "NOT FOUND"},
    {"Readiness, judged at launch:", "osx_version", "Readiness verdict",
     "Unsupported OS X Version"},
};

void addRows(QGridLayout &layout)
{
    int line = 0;
    for (const Row &row : rows) {
        auto *field = new QLineEdit(QString::fromUtf8(row.text));
        field->setObjectName(QString::fromUtf8(row.fieldName));
        field->setReadOnly(true);
        field->setAccessibleName(QString::fromUtf8(row.accessibleName));
        layout.addWidget(new QLabel(QString::fromUtf8(row.caption)), line, 0);
        layout.addWidget(field, line, 1);
        ++line;
    }
    layout.addWidget(new QPushButton(QStringLiteral("Recheck")), line, 1, Qt::AlignRight);
}

void addMenus(QMenuBar &menuBar)
{
    QMenu *file = menuBar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Recheck"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"));
    menuBar.addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy Results"));
    menuBar.addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("macOS Sierra Readiness"));
    auto *central = new QWidget;
    addRows(*new QGridLayout(central));
    window.setCentralWidget(central);

    if (arguments.value(0) == QLatin1String("--menu")) {
        addMenus(*window.menuBar());
        arguments.removeFirst();
    }
    if (arguments.value(0) == QLatin1String("--icon")) {
        window.setWindowIcon(QIcon(arguments.value(1)));
        arguments.remove(0, 2);
    }
    if (arguments.size() == 2)
        window.resize(arguments[0].toInt(), arguments[1].toInt());
    window.show();
    return QApplication::exec();
}
