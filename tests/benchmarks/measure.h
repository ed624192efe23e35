#pragma once

#include "report.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the benchmarks share: running a program as a child and measuring it from outside, the
// one-line reports that the measured programs print.
namespace bench {

constexpr double mebibyte = 1024.0 * 1024.0;

std::int64_t monotonicNanoseconds();

// A finished child, measured by wait4: its processor time and peak resident memory include
// every descendant that it waited for, such as the program a launcher ran.
struct ChildRun {
    bool exited = false;
    int exitStatus = -1;
    int signal = 0;
    bool timedOut = false;
    bool killedAfterWork = false;
    double cpuSeconds = 0;
    double peakResidentMiB = 0;
    std::int64_t startMonotonicNs = 0;
    double wallMilliseconds = 0;
    std::string output;
    std::string errors;

    bool succeeded() const { return !timedOut && (killedAfterWork || (exited && exitStatus == 0)); }
    std::string outcome() const;
};

struct ChildLimits {
    std::chrono::seconds timeout{60};
    // Variables set for the child on top of this process's environment, as NAME=VALUE.
    std::vector<std::string> environment{};
    // Work done while the child runs, once it has printed a line that starts with this word; the
    // child and its process group are then killed, which counts as success.
    std::string workAfterLine{};
    std::function<void(int processId)> work{};
    // A guard for the machine running the benchmark, not a measurement: a runaway child is
    // stopped before it takes the machine's memory. Zero leaves the address space unbounded.
    std::uint64_t addressSpaceBytes = 0;
};

// Runs the program in its own process group, so that a child that outlives the timeout is
// stopped with all its descendants.
ChildRun runChild(const std::vector<std::string> &arguments, const ChildLimits &limits = {});

// Runs the work in a forked child and waits for it. Work that needs much memory, such as making
// a large file, is done this way: a child's peak resident memory starts at what its parent has
// resident when it forks, so the parent of the measured children must stay small.
void runForked(const std::function<void()> &work);

// This process's resident memory now, the least that any child it forks can show as its peak.
double residentMiB();

// This benchmark binary, for running one of its own modes as a child.
std::string selfExecutable();

double median(std::vector<double> values);

// The line that a measured program prints: a word, then key=value pairs whose values are bare
// or double-quoted with backslash escapes.
struct Report {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> values;

    std::optional<std::string> value(std::string_view key) const;
};

// The first line of the output that starts with the word; nothing when there is none.
std::optional<Report> findReport(std::string_view output, std::string_view kind);

// printf's formatting into a string, for table cells.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char *format, ...);

// A field's text fit for a table cell: control characters shown, and a long text cut with its
// length given.
std::string cellText(std::string_view text, std::size_t width);

} // namespace bench
