// Linked only into builds made for measuring launches: at the first paint of the window that
// shows a verdict, the application prints one line and quits. It watches the application's
// events from outside, so that the window and the delegate are measured exactly as they ship.
//
// The line reads, on standard output:
//   first-paint elapsed_ms=<ms> paint_monotonic_ns=<ns> window=<w>x<h>
//   agent_version="<text>" av_version="<text>" osx_version="<text>" libraries="<names>"
// (on one line). elapsed_ms counts from the process's start as the kernel records it in
// /proc/self/stat, which is in clock ticks; paint_monotonic_ns is the CLOCK_MONOTONIC reading at
// the paint, for a parent that noted the same clock just before it started the process;
// libraries names, sorted and apart by spaces, every shared library loaded by then.
//
// With SIERRA_FIRST_PAINT_STAY set, the application stays after the line, for a parent that
// reads its window over the accessibility bus and then kills it.

#include "report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *verdict_field = "osx_version";
constexpr const char *reported_fields[] = {"agent_version", "av_version", verdict_field};

std::int64_t nanosecondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The start time is field 22 of /proc/self/stat, counted in clock ticks since boot; the
// process's name (field 2) may hold spaces and parentheses, so fields are counted after its
// closing parenthesis.
std::int64_t processStartNanosecondsSinceBoot()
{
    std::FILE *stat = std::fopen("/proc/self/stat", "r");
    if (stat == nullptr)
        return 0;
    char buffer[4096] = {};
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    const std::string line(buffer, length);
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    constexpr int fieldsBeforeStartTime = 19;
    for (int skipped = 0; skipped < fieldsBeforeStartTime; ++skipped)
        fields >> field;
    std::int64_t ticks = 0;
    fields >> ticks;
    const std::int64_t ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return 0;
    return ticks * (1'000'000'000 / ticksPerSecond);
}

// The file names of the shared libraries mapped into this process.
std::string loadedLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> names;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path == std::string::npos)
            continue;
        const std::string name = std::filesystem::path(line.substr(path)).filename().string();
        if (name.find(".so") != std::string::npos)
            names.insert(name);
    }
    std::string list;
    for (const std::string &name : names)
        list += (list.empty() ? "" : " ") + name;
    return list;
}

QString fieldText(const QObject *field)
{
    const QVariant text = field->property("text");
    if (text.isValid())
        return text.toString();
    return field->property("plainText").toString();
}

void report(const QWidget &window)
{
    const std::int64_t paintMonotonic = nanosecondsOf(CLOCK_MONOTONIC);
    const std::int64_t sinceStart =
        nanosecondsOf(CLOCK_BOOTTIME) - processStartNanosecondsSinceBoot();
    std::string line = "first-paint elapsed_ms=" + std::to_string(sinceStart / 1'000'000) +
                       " paint_monotonic_ns=" + std::to_string(paintMonotonic) +
                       " window=" + std::to_string(window.width()) + "x" +
                       std::to_string(window.height());
    for (const char *name : reported_fields) {
        const QObject *field = window.findChild<QObject *>(name);
        line += std::string(" ") + name + "=" +
                bench::quoted((field ? fieldText(field) : QString()).toStdString());
    }
    line += " libraries=" + bench::quoted(loadedLibraries());
    std::puts(line.c_str());
    std::fflush(stdout);
}

class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (reported_ || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        const QObject *verdict = window->findChild<QObject *>(verdict_field);
        if (!verdict || fieldText(verdict).isEmpty())
            return false;
        reported_ = true;
        report(*window);
        if (std::getenv("SIERRA_FIRST_PAINT_STAY") != nullptr)
            return false;
        // Queued, so that the paint that was caught completes before the application ends.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return false;
    }

private:
    bool reported_ = false;
};

void installFirstPaintReporter()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintReporter(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintReporter)
