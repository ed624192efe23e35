// The checker's launch against the bare window's: time from the process's start to the first
// paint of the window with its verdict, and peak resident memory, without and with the
// accessibility bus. Every program carries the first-paint reporter. They run in turns, each
// round starting with the next one, so that a slow spell of the machine falls on all alike.
//
//   launch_benchmark RUNS APPLICATION BARE_WINDOW [FIELD_READER]
//
// With FIELD_READER (tests/benchmarks/read_fields.py), each program also runs with the toolkit's
// accessibility bridge on and, after its first paint, has its three fields read over the
// accessibility bus before it is killed; that needs a session bus, which scripts/bench.sh starts.
//
// The start is the CLOCK_MONOTONIC reading taken just before the fork, so the time includes exec
// and the dynamic loading of the toolkit; the reporter's own elapsed_ms, counted from
// /proc/self/stat in clock ticks, is shown beside it as a cross-check. The figures are each
// program's medians; each ratio is the median of the rounds' own ratios, and is also given for the
// first and the second half of the rounds apart, which tells how far it can be trusted.

#include "measure.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Launch {
    double toFirstPaintMs = 0;
    double fromKernelStartMs = 0;
    double peakResidentMiB = 0;
    double cpuMilliseconds = 0;
    bench::Report report;
    std::string readOverTheBus;
};

struct Program {
    std::string label;
    std::vector<std::string> command;
    bool accessible = false;
    std::vector<Launch> launches;

    double median(double Launch::*figure) const
    {
        std::vector<double> values;
        for (const Launch &launch : launches)
            values.push_back(launch.*figure);
        return bench::median(values);
    }
};

struct Pairing {
    const char *title;
    std::size_t application;
    std::size_t bareWindow;
};

// What the benchmark needs to run the programs with the accessibility bus.
struct Setting {
    std::string fieldReader;
};

std::string readFieldsOverTheBus(const Setting &setting, int processId)
{
    const auto read =
        bench::runChild({"/usr/bin/python3", setting.fieldReader, std::to_string(processId)},
                        {.timeout = std::chrono::seconds(20)});
    if (!read.succeeded())
        return "(not read: " + read.outcome() + ") " + read.errors;
    std::string line = read.output;
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    return line;
}

std::optional<Launch> launch(const Program &program, const Setting &setting)
{
    bench::ChildLimits limits{.timeout = std::chrono::seconds(30)};
    std::string readOverTheBus;
    if (program.accessible) {
        limits.environment = {"QT_ACCESSIBILITY=1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                              "SIERRA_FIRST_PAINT_STAY=1"};
        limits.workAfterLine = "first-paint";
        limits.work = [&](int processId) {
            readOverTheBus = readFieldsOverTheBus(setting, processId);
        };
    }
    const auto run = bench::runChild(program.command, limits);
    const auto report = bench::findReport(run.output, "first-paint");
    if (!run.succeeded() || !report) {
        std::fprintf(stderr, "%s: %s, %s\n%s", program.label.c_str(), run.outcome().c_str(),
                     report ? "reported" : "no first-paint report", run.errors.c_str());
        return std::nullopt;
    }
    const double paint = std::stod(report->value("paint_monotonic_ns").value_or("0"));
    return Launch{(paint - static_cast<double>(run.startMonotonicNs)) / 1e6,
                  std::stod(report->value("elapsed_ms").value_or("0")),
                  run.peakResidentMiB,
                  run.cpuSeconds * 1000,
                  *report,
                  readOverTheBus};
}

// The ratio of each round's two launches, which ran one after the other, so that a slow spell of
// the machine, which lasts longer than a round, divides out; the median over all rounds, or over
// the first or the second half of them alone.
double pairedRatio(const Program &application, const Program &bare, double Launch::*figure,
                   int half = -1)
{
    std::vector<double> ratios;
    const std::size_t rounds = std::min(application.launches.size(), bare.launches.size());
    for (std::size_t round = 0; round < rounds; ++round)
        if (half < 0 || (round < rounds / 2) == (half == 0))
            ratios.push_back(application.launches[round].*figure / bare.launches[round].*figure);
    return bench::median(ratios);
}

void printRatios(const char *title, double Launch::*figure, const std::vector<Program> &programs,
                 const std::vector<Pairing> &pairings)
{
    std::printf("%s\n", title);
    for (const Pairing &pairing : pairings) {
        const Program &application = programs[pairing.application];
        const Program &bare = programs[pairing.bareWindow];
        std::printf("  %-28s application %8.2f  bare window %8.2f  ratio %6.3fx"
                    "  (first half %.3fx, second %.3fx)\n",
                    pairing.title, application.median(figure), bare.median(figure),
                    pairedRatio(application, bare, figure),
                    pairedRatio(application, bare, figure, 0),
                    pairedRatio(application, bare, figure, 1));
    }
}

std::set<std::string> librariesOf(const Launch &launch)
{
    std::istringstream names(launch.report.value("libraries").value_or(""));
    return {std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()};
}

void printNames(const char *title, const std::set<std::string> &names)
{
    std::printf("  %s (%zu):", title, names.size());
    int column = 0;
    for (const std::string &name : names) {
        if (column++ % 4 == 0)
            std::printf("\n   ");
        std::printf(" %s", name.c_str());
    }
    std::printf("\n");
}

std::set<std::string> imageLibraries(const std::set<std::string> &libraries)
{
    std::set<std::string> found;
    for (const std::string &name : libraries)
        for (const char *image : {"libqsvg", "libqjpeg", "libqgif", "libqico", "libQt6Svg",
                                  "libjpeg", "libqwebp", "libqtiff"})
            if (name.rfind(image, 0) == 0)
                found.insert(name);
    return found;
}

std::set<std::string> without(const std::set<std::string> &all, const std::set<std::string> &some)
{
    std::set<std::string> rest;
    std::set_difference(all.begin(), all.end(), some.begin(), some.end(),
                        std::inserter(rest, rest.end()));
    return rest;
}

// The libraries each process had loaded at its first paint: those of both, then each one's own.
void printLibraries(const Pairing &pairing, const std::vector<Launch> &firsts,
                    const std::vector<Program> &programs)
{
    const std::set<std::string> application = librariesOf(firsts[pairing.application]);
    const std::set<std::string> bare = librariesOf(firsts[pairing.bareWindow]);
    std::set<std::string> both;
    std::set_intersection(application.begin(), application.end(), bare.begin(), bare.end(),
                          std::inserter(both, both.end()));
    std::printf("shared libraries loaded before the first paint, %s:\n", pairing.title);
    printNames("both", both);
    printNames(programs[pairing.application].label.c_str(), without(application, both));
    printNames(programs[pairing.bareWindow].label.c_str(), without(bare, both));
    for (const std::size_t index : {pairing.application, pairing.bareWindow}) {
        const std::set<std::string> images = imageLibraries(librariesOf(firsts[index]));
        std::printf("  image plugins and their libraries in %s: %s\n",
                    programs[index].label.c_str(), images.empty() ? "none" : "");
        if (!images.empty())
            printNames("found", images);
    }
}

void printShown(const Program &program, const Launch &first)
{
    std::printf("  %s showed:", program.label.c_str());
    for (const char *name : {"agent_version", "av_version", "osx_version"})
        std::printf(" %s=\"%s\"", name,
                    bench::cellText(first.report.value(name).value_or("(none)"), 40).c_str());
    std::printf("\n");
    if (program.accessible)
        std::printf("    read over the accessibility bus: %s\n", first.readOverTheBus.c_str());
}

// Rounds of one launch of each program, each round starting one program further along.
bool launchInTurns(std::vector<Program> &programs, const Setting &setting, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            Program &program = programs[(static_cast<std::size_t>(round) + turn) % programs.size()];
            const auto measured = launch(program, setting);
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
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS APPLICATION BARE_WINDOW [FIELD_READER]\n", argv[0]);
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    const std::string application = argv[2];
    const std::string bareWindow = argv[3];
    const Setting setting{argc == 5 ? argv[4] : ""};

    // The first launch only warms the caches, and tells the size the bare window must take.
    const auto first = launch({"application", {application}, false, {}}, setting);
    if (!first)
        return 1;
    const std::string size = first->report.value("window").value_or("0x0");
    const std::string width = size.substr(0, size.find('x'));
    const std::string height = size.substr(size.find('x') + 1);

    std::vector<Program> programs = {
        {"application", {application}, false, {}},
        {"bare window", {bareWindow, width, height}, false, {}},
    };
    std::vector<Pairing> pairings = {{"without accessibility", 0, 1}};
    if (!setting.fieldReader.empty()) {
        programs.push_back({"application, accessible", {application}, true, {}});
        programs.push_back({"bare window, accessible", {bareWindow, width, height}, true, {}});
        pairings.push_back({"with the accessibility bus", 2, 3});
    }
    std::vector<Launch> firsts;
    for (const Program &program : programs) {
        const auto warming = launch(program, setting);
        if (!warming)
            return 1;
        firsts.push_back(*warming);
    }
    if (!launchInTurns(programs, setting, runs))
        return 1;

    std::printf("launch benchmark: %d rounds of one launch each, alternating, window %s\n", runs,
                size.c_str());
    printRatios("start to first paint, ms", &Launch::toFirstPaintMs, programs, pairings);
    printRatios("the same, counted from /proc starttime, ms", &Launch::fromKernelStartMs, programs,
                pairings);
    printRatios("peak resident memory, MiB", &Launch::peakResidentMiB, programs, pairings);
    printRatios("processor time, ms", &Launch::cpuMilliseconds, programs, pairings);
    for (const Pairing &pairing : pairings)
        printLibraries(pairing, firsts, programs);
    std::printf("what each program showed at its first launch:\n");
    for (std::size_t index = 0; index < programs.size(); ++index)
        printShown(programs[index], firsts[index]);
    return 0;
}
