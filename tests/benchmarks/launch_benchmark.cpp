// The checker's launch against the bare window's: time from the process's start to the first
// paint of the window with its verdict, and peak resident memory. Every program carries the
// first-paint reporter. They run in turns, each round starting with the next one, so that a
// slow spell of the machine falls on all alike. The bare window is also run with a menu bar like
// the checker's and with its icon, which tells where a difference comes from.
//
//   launch_benchmark RUNS APPLICATION BARE_WINDOW ICON_FILE
//
// The start is the CLOCK_MONOTONIC reading taken just before the fork, so the time includes exec
// and the dynamic loading of the toolkit; the reporter's own elapsed_ms, counted from
// /proc/self/stat in clock ticks, is shown beside it as a cross-check.

#include "measure.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Launch {
    double toFirstPaintMs = 0;
    double fromKernelStartMs = 0;
    double peakResidentMiB = 0;
    double cpuMilliseconds = 0;
    bench::Report report;
};

std::optional<Launch> launch(const std::vector<std::string> &command)
{
    const auto run = bench::runChild(command, {.timeout = std::chrono::seconds(30)});
    const auto report = bench::findReport(run.output, "first-paint");
    if (!run.succeeded() || !report) {
        std::fprintf(stderr, "%s: %s, %s\n%s", command.front().c_str(), run.outcome().c_str(),
                     report ? "reported" : "no first-paint report", run.errors.c_str());
        return std::nullopt;
    }
    const double paint = std::stod(report->value("paint_monotonic_ns").value_or("0"));
    return Launch{(paint - static_cast<double>(run.startMonotonicNs)) / 1e6,
                  std::stod(report->value("elapsed_ms").value_or("0")), run.peakResidentMiB,
                  run.cpuSeconds * 1000, *report};
}

struct Program {
    std::string label;
    std::vector<std::string> command;
    std::vector<Launch> launches;

    double median(double Launch::*figure) const
    {
        std::vector<double> values;
        for (const Launch &measured : launches)
            values.push_back(measured.*figure);
        return bench::median(values);
    }
};

void printRatios(const char *title, double Launch::*figure, const std::vector<Program> &programs)
{
    const double bare = programs[1].median(figure);
    std::printf("%s\n", title);
    for (const Program &program : programs)
        std::printf("  %-30s %10.2f %8.3fx\n", program.label.c_str(), program.median(figure),
                    program.median(figure) / bare);
}

void printFields(const bench::Report &report)
{
    for (const char *name : {"agent_version", "av_version", "osx_version"})
        std::printf("  %-14s %s\n", name,
                    bench::cellText(report.value(name).value_or("(none)"), 60).c_str());
}

// Rounds of one launch of each program, each round starting one program further along.
bool launchInTurns(std::vector<Program> &programs, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            Program &program = programs[(static_cast<std::size_t>(round) + turn) % programs.size()];
            const auto measured = launch(program.command);
            if (!measured)
                return false;
            program.launches.push_back(*measured);
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS APPLICATION BARE_WINDOW ICON_FILE\n", argv[0]);
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    const std::string application = argv[2];
    const std::string bareWindow = argv[3];
    const std::string icon = argv[4];

    // The first launch only warms the caches, and tells the size the bare window must take.
    const auto first = launch({application});
    if (!first)
        return 1;
    const std::string size = first->report.value("window").value_or("0x0");
    const std::string width = size.substr(0, size.find('x'));
    const std::string height = size.substr(size.find('x') + 1);

    std::vector<Program> programs = {
        {"application", {application}, {}},
        {"bare window", {bareWindow, width, height}, {}},
        {"bare window + menu bar", {bareWindow, "--menu", width, height}, {}},
        {"bare window + icon", {bareWindow, "--icon", icon, width, height}, {}},
        {"bare window + menu bar + icon",
         {bareWindow, "--menu", "--icon", icon, width, height},
         {}},
    };
    for (const Program &program : programs)
        if (!launch(program.command))
            return 1;
    if (!launchInTurns(programs, runs))
        return 1;

    std::printf("launch benchmark: median of %d launches each, window %s; ratios against the "
                "bare window\n",
                runs, size.c_str());
    printRatios("start to first paint, ms", &Launch::toFirstPaintMs, programs);
    printRatios("  the same, counted from /proc starttime, ms", &Launch::fromKernelStartMs,
                programs);
    printRatios("peak resident memory, MiB", &Launch::peakResidentMiB, programs);
    printRatios("processor time, ms", &Launch::cpuMilliseconds, programs);
    std::printf("the application showed:\n");
    printFields(first->report);
    return 0;
}
