// Every hostile Mac, checked by the real application: its processor time and peak resident
// memory as wait4 gives them, against the bounds of one second of processor time and twice the
// files' size plus 200 MiB, and the three texts the window showed at its first paint.
//
//   hostile_benchmark [--only TEXT] -- COMMAND...   COMMAND runs the application on a machine;
//                                                   the argument {machine} becomes its folder
//   hostile_benchmark [--only TEXT] --in-process    the delegate in a child, without a window
//   hostile_benchmark delegate ROOT                 one in-process check (used by the above)

#include "appdelegate.h"
#include "hostilemachines.h"
#include "memoryfield.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double processorBoundSeconds = 1.0;
constexpr double memoryAllowanceMiB = 200.0;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIERRA_ADDRESS_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SIERRA_ADDRESS_SANITIZED)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif

// No limit of the machine is a measurement; these only keep a runaway case from taking the
// machine down with it. AddressSanitizer maps terabytes of address space for its shadow, so a
// sanitized build, whose application is sanitized too, runs without the address-space guard.
const bench::ChildLimits caseLimits{.timeout = std::chrono::seconds(60),
                                    .addressSpaceBytes =
                                        addressSanitized ? 0 : std::uint64_t{8} << 30};

std::string quotedField(const char *name, const std::string &text)
{
    return std::string(" ") + name + "=" + bench::quoted(text);
}

// The launch sequence as the application runs it, with fields in memory.
int checkInProcess(const std::filesystem::path &root)
{
    auto agent = std::make_shared<MemoryField>();
    auto virusscan = std::make_shared<MemoryField>();
    auto verdict = std::make_shared<MemoryField>();
    AppDelegate delegate{platform::FileManager(root)};
    delegate.setAgent_version(agent);
    delegate.setAv_version(virusscan);
    delegate.setOsx_version(verdict);
    delegate.applicationDidFinishLaunching({});
    const std::string line = "checked" + quotedField("agent_version", agent->stringValue()) +
                             quotedField("av_version", virusscan->stringValue()) +
                             quotedField("osx_version", verdict->stringValue());
    std::puts(line.c_str());
    return 0;
}

std::vector<std::string> commandFor(const std::vector<std::string> &pattern, const Machine &machine)
{
    std::vector<std::string> command;
    for (const auto &argument : pattern)
        command.push_back(argument == "{machine}" ? machine.root().string() : argument);
    return command;
}

const char *yesOrNo(bool condition)
{
    return condition ? "yes" : "NO";
}

// Prints the case's row and its fields; true when it kept within both bounds and reported.
bool runCase(const bench::HostileCase &hostile, const std::vector<std::string> &pattern,
             const char *reportKind)
{
    Machine machine;
    bench::runForked([&hostile, &machine] { bench::makeHostileMac(hostile, machine); });
    const double fileMiB = static_cast<double>(machine.regularFileBytes()) / bench::mebibyte;
    const auto run = bench::runChild(commandFor(pattern, machine), caseLimits);
    const auto report = bench::findReport(run.output, reportKind);

    // A child stopped at the timeout was not waited for by its launcher, so its figures would
    // leave out the application; none are shown.
    const bool measured = !run.timedOut;
    const bool withinProcessor = measured && run.cpuSeconds < processorBoundSeconds;
    const bool withinMemory = measured && run.peakResidentMiB < 2 * fileMiB + memoryAllowanceMiB;
    const bool filled = report && !report->value("osx_version").value_or("").empty();
    const std::string figures =
        measured ? bench::formatted("%7.3f %9.1f", run.cpuSeconds, run.peakResidentMiB)
                 : bench::formatted("%7s %9s", "-", "-");
    std::printf("%-40s %s %9.1f %7s %11s  %s%s\n", hostile.name.c_str(), figures.c_str(), fileMiB,
                yesOrNo(withinProcessor), yesOrNo(withinMemory), run.outcome().c_str(),
                filled ? "" : ", fields not reported");
    if (report)
        std::printf("    agent: %s | virusscan: %s | verdict: %s\n",
                    bench::cellText(report->value("agent_version").value_or(""), 32).c_str(),
                    bench::cellText(report->value("av_version").value_or(""), 32).c_str(),
                    bench::cellText(report->value("osx_version").value_or(""), 32).c_str());
    else
        std::printf("    %s\n", bench::cellText(run.errors, 200).c_str());
    std::fflush(stdout);
    return withinProcessor && withinMemory && filled && run.succeeded();
}

int runCases(const std::vector<std::string> &pattern, const char *reportKind,
             const std::string &only)
{
    std::printf("every peak includes the %.1f MiB that this runner has resident when it forks\n",
                bench::residentMiB());
    std::printf("%-40s %7s %9s %9s %7s %11s  %s\n", "case", "cpu s", "peak MiB", "file MiB",
                "< 1 s", "< 2x+200M", "outcome");
    int outside = 0;
    for (const auto &hostile : bench::hostileCases()) {
        if (hostile.name.find(only) == std::string::npos)
            continue;
        if (!runCase(hostile, pattern, reportKind))
            ++outside;
    }
    // A figure, not a verdict: the run succeeds whenever every case could be measured.
    std::printf("\n%d case(s) outside the bounds or without filled fields\n", outside);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "delegate")
        return checkInProcess(arguments[1]);
    std::string only;
    if (arguments.size() >= 2 && arguments[0] == "--only") {
        only = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() == 1 && arguments[0] == "--in-process") {
        std::printf("in-process delegate in a child, no window and no event loop\n");
        return runCases({bench::selfExecutable(), "delegate", "{machine}"}, "checked", only);
    }
    if (arguments.size() >= 2 && arguments[0] == "--") {
        arguments.erase(arguments.begin());
        return runCases(arguments, "first-paint", only);
    }
    std::fprintf(stderr, "usage: %s [--only TEXT] (-- COMMAND... | --in-process)\n", argv[0]);
    return 2;
}
