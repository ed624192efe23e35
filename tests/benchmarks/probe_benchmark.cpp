// The agent and VirusScan probes on large files (the receipt in XML, in UTF-16 XML and in old-style
// text), against
// the plainest way to take in the same bytes. Every measurement runs in a child of its own, so
// that each peak of resident memory belongs to one operation; the wall time is taken inside the
// child around the operation only.
//
//   probe_benchmark [--quick]          runs the whole comparison and prints a table
//   probe_benchmark measure OP ROOT    one operation on the machine at ROOT (used by the above)

#include "appdelegate.h"
#include "machine.h"
#include "measure.h"
#include "memoryfield.h"
#include "widetext.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t generatedFileSize = std::size_t{32} * 1024 * 1024;
// This and the package version are written near the end of the generated files and compared with
// what the probes report, so a probe that misses one makes the benchmark exit with 1.
constexpr std::string_view expectedAgentVersion = "5.0.4.283";
constexpr std::string_view expectedPackageVersion = "10.2.1";

// Filler lines up to the size, then the tail, so that the one line that matters comes last.
std::string fileOfLines(std::string_view head, const std::function<std::string(int)> &line,
                        std::string_view tail, std::size_t size = generatedFileSize)
{
    std::string text(head);
    text.reserve(size + 256);
    // The tail counts towards the size, so the result overshoots it by less than one line. With
    // size 100, a head of 10, a tail of 20 and lines of 30 bytes, the text grows to 40, 70 and
    // 100, and the result has 120.
    for (int index = 0; text.size() + tail.size() < size; ++index)
        text += line(index);
    return text + std::string(tail);
}

std::string numbered(int index)
{
    char digits[16];
    // Seven digits keep the generated lines equally long, 42 giving 0000042, and 16 bytes hold any
    // int.
    std::snprintf(digits, sizeof digits, "%07d", index);
    return digits;
}

std::string largeAgentConfig()
{
    return fileOfLines(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AgentConfig>\n",
        [](int index) {
            return "    <Setting name=\"repository.site." + numbered(index) +
                   "\">https://epo.example.com/repository/" + numbered(index) + "</Setting>\n";
        },
        "    <Version>" + std::string(expectedAgentVersion) +
            "</Version>\n    <AgentGUID>5A3E1B2C-0D4F-4E6A-8B7C</AgentGUID>\n</AgentConfig>\n");
}

std::string largeReceipt(std::size_t size = generatedFileSize)
{
    return fileOfLines(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>InstalledFiles</key>\n\t<array>\n",
        [](int index) {
            return "\t\t<string>/Library/Application Support/McAfee/VirusScan/file-" +
                   numbered(index) + ".dat</string>\n";
        },
        "\t</array>\n\t<key>PackageVersion</key>\n\t<string>" +
            std::string(expectedPackageVersion) + "</string>\n</dict>\n</plist>\n",
        size);
}

// The same receipt, of the same size, in little-endian UTF-16 after its byte-order mark.
std::string largeUtf16Receipt()
{
    // Half the size, since each character takes two bytes once widened. The declaration has to
    // change before that, because afterwards the letters of UTF-8 no longer stand in adjacent
    // bytes.
    std::string receipt = largeReceipt(generatedFileSize / 2);
    receipt.replace(receipt.find("UTF-8"), 5, "UTF-16");
    return "\xFF\xFE" + widened(receipt, 2, false);
}

// The same receipt in old-style text: its installed files, then its version, last.
std::string largeOldStyleReceipt()
{
    return fileOfLines(
        "{\n\tInstalledFiles = (\n",
        [](int index) {
            return "\t\t\"/Library/Application Support/McAfee/VirusScan/file-" + numbered(index) +
                   ".dat\",\n";
        },
        "\t);\n\tPackageVersion = \"" + std::string(expectedPackageVersion) + "\";\n}\n");
}

// The whole file in one buffer of its size, as plain as reading gets.
std::string readWhole(const std::filesystem::path &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open " + path.string());
    struct stat status {};
    fstat(descriptor, &status);
    // Filling with zeros touches the whole buffer, so about the file's size is resident before the
    // first read.
    std::string contents(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t length = 0;
    // read may return fewer bytes than asked for, hence the loop. The end of the file or an error
    // stops it, and the string is then cut to what arrived.
    while (length < contents.size()) {
        const ssize_t count = read(descriptor, contents.data() + length, contents.size() - length);
        if (count <= 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    close(descriptor);
    contents.resize(length);
    return contents;
}

// Each operation gives a text that shows it did its work: the field's text or a count.
using Operation = std::function<std::string(const std::filesystem::path &root)>;

// The delegate gets the field before the check runs, and the local pointer keeps the field
// reachable so that its text can be read afterwards.
std::string agentProbe(const std::filesystem::path &root)
{
    AppDelegate delegate{platform::FileManager(root)};
    auto field = std::make_shared<MemoryField>();
    delegate.setAgent_version(field);
    delegate.check_agent();
    return field->stringValue();
}

// Serves all three forms of the receipt, since runComparison runs it on three machines that hold
// different files at receipt_path.
std::string receiptProbe(const std::filesystem::path &root)
{
    AppDelegate delegate{platform::FileManager(root)};
    auto field = std::make_shared<MemoryField>();
    delegate.setAv_version(field);
    delegate.check_virusscan();
    return field->stringValue();
}

std::string readAndCountLines(const std::filesystem::path &root)
{
    // Joining root with an absolute path would discard root altogether, so the leading slash is
    // dropped first.
    const std::string config = readWhole(root / agent_config_path.substr(1));
    return std::to_string(std::count(config.begin(), config.end(), '\n')) + " lines";
}

std::string readReceipt(const std::filesystem::path &root)
{
    // Nothing looks at the bytes, which leaves the reading itself as the cost being measured.
    return std::to_string(readWhole(root / receipt_path.substr(1)).size()) + " bytes";
}

const std::map<std::string, Operation, std::less<>> &operations()
{
    // Built at the first call. std::less<> lets find take a string_view without making a string.
    // idle does no work, so its peak is what the process costs before any operation.
    static const std::map<std::string, Operation, std::less<>> table = {
        {"agent", agentProbe},
        {"agent-baseline", readAndCountLines},
        {"receipt", receiptProbe},
        {"receipt-baseline", readReceipt},
        {"idle",
         [](const std::filesystem::path &) {
             return std::string();
         }},
    };
    return table;
}

// Runs in the child that measureOnce starts, and its printed line travels back through the pipe to
// findReport. The name is looked up before the clock starts, and an unknown one exits with 2,
// which measureOnce counts as a failure.
int measureInChild(std::string_view name, const std::filesystem::path &root)
{
    const auto operation = operations().find(name);
    if (operation == operations().end())
        return 2;
    const std::int64_t start = bench::monotonicNanoseconds();
    const std::string result = operation->second(root);
    const std::int64_t elapsed = bench::monotonicNanoseconds() - start;
    // A probe of 1.5 ms prints measured wall_ns=1500000 result="10.2.1". cellText takes at most 60
    // bytes of the text, and quoted escapes quotes and backslashes so that parseReport can read
    // the value back.
    std::printf("measured wall_ns=%lld result=%s\n", static_cast<long long>(elapsed),
                bench::quoted(bench::cellText(result, 60)).c_str());
    return 0;
}

// Gathers the rounds of one row: a time for each successful round, the highest peak among them and
// the result of the latest. Once failed is set, it stays set for the whole comparison.
struct Figures {
    std::vector<double> milliseconds;
    double peakResidentMiB = 0;
    std::string result;
    bool failed = false;
};

void measureOnce(const std::string &operation, const Machine &machine, Figures &figures)
{
    const auto run =
        bench::runChild({bench::selfExecutable(), "measure", operation, machine.root().string()});
    const auto report = bench::findReport(run.output, "measured");
    if (!run.succeeded() || !report) {
        // A failed round adds no time, so the median rests on the other rounds while the row is
        // still marked FAILED.
        figures.failed = true;
        std::fprintf(stderr, "%s: %s\n%s", operation.c_str(), run.outcome().c_str(),
                     run.errors.c_str());
        return;
    }
    // The time is the one the child took around its operation, since run.wallMilliseconds would
    // include starting the process. 1500000 ns becomes 1.5 ms.
    figures.milliseconds.push_back(std::stod(report->value("wall_ns").value_or("0")) / 1e6);
    figures.peakResidentMiB = std::max(figures.peakResidentMiB, run.peakResidentMiB);
    figures.result = report->value("result").value_or("");
}

double fileMiB(const Machine &machine, std::string_view path)
{
    return static_cast<double>(std::filesystem::file_size(machine.at(path))) / bench::mebibyte;
}

// With a peak of 38 MiB, an idle peak of 4 and a file of 32, 34 MiB are above idle and the file
// column shows 34 / 32 = 1.06, about one copy of the file.
void printRow(std::string_view label, const Figures &figures, double idleMiB, double sizeMiB)
{
    const double aboveIdle = figures.peakResidentMiB - idleMiB;
    std::printf("  %-28s %10.2f %12.1f %14.1f %10.2f  %s%s\n", std::string(label).c_str(),
                bench::median(figures.milliseconds), figures.peakResidentMiB, aboveIdle,
                aboveIdle / sizeMiB, figures.result.c_str(), figures.failed ? "  (FAILED)" : "");
}

void printComparison(std::string_view title, double sizeMiB, const Figures &probe,
                     const Figures &baseline, double idleMiB)
{
    std::printf("\n%s, file of %.2f MiB\n", std::string(title).c_str(), sizeMiB);
    std::printf("  %-28s %10s %12s %14s %10s  %s\n", "", "median ms", "peak RSS MiB",
                "above idle MiB", "/ file", "result");
    printRow("baseline", baseline, idleMiB, sizeMiB);
    printRow("probe", probe, idleMiB, sizeMiB);
    // A figure below 1 means that the probe costs less than plain reading.
    std::printf("  probe / baseline: time %.2fx, peak RSS %.2fx, above idle %.2fx\n",
                bench::median(probe.milliseconds) / bench::median(baseline.milliseconds),
                probe.peakResidentMiB / baseline.peakResidentMiB,
                (probe.peakResidentMiB - idleMiB) / (baseline.peakResidentMiB - idleMiB));
}

int runComparison(int rounds)
{
    // A machine has one receipt path, so each form of the receipt needs a machine of its own. They
    // are made before the fork so that both processes know the same roots.
    Machine machine;
    Machine utf16Machine;
    Machine oldStyleMachine;
    // runForked ends its child by _exit, so the child's copies of these machines are not destroyed
    // there.
    bench::runForked([&machine, &utf16Machine, &oldStyleMachine] {
        machine.write(agent_config_path, largeAgentConfig());
        machine.write(receipt_path, largeReceipt());
        utf16Machine.write(receipt_path, largeUtf16Receipt());
        oldStyleMachine.write(receipt_path, largeOldStyleReceipt());
    });

    // Each run: the figures' name, the operation, and the machine it runs on.
    const std::vector<std::tuple<std::string, std::string, const Machine *>> order = {
        {"agent", "agent", &machine},
        {"agent-baseline", "agent-baseline", &machine},
        {"receipt", "receipt", &machine},
        {"receipt-baseline", "receipt-baseline", &machine},
        {"utf16", "receipt", &utf16Machine},
        {"utf16-baseline", "receipt-baseline", &utf16Machine},
        {"old-style", "receipt", &oldStyleMachine},
        {"old-style-baseline", "receipt-baseline", &oldStyleMachine},
        {"idle", "idle", &machine},
    };
    std::map<std::string, Figures> figures;
    // Interleaved rounds, so that a slow spell of the machine touches every operation alike.
    for (int round = 0; round < rounds; ++round)
        for (const auto &[name, operation, onMachine] : order)
            measureOnce(operation, *onMachine, figures[name]);

    const double idleMiB = figures["idle"].peakResidentMiB;
    std::printf("probe benchmark: median of %d runs each, one child process per run; "
                "idle child peak RSS %.1f MiB\n",
                rounds, idleMiB);
    printComparison("agent probe vs read whole + count lines", fileMiB(machine, agent_config_path),
                    figures["agent"], figures["agent-baseline"], idleMiB);
    printComparison("receipt probe vs read whole", fileMiB(machine, receipt_path),
                    figures["receipt"], figures["receipt-baseline"], idleMiB);
    printComparison("UTF-16 XML receipt probe vs read whole", fileMiB(utf16Machine, receipt_path),
                    figures["utf16"], figures["utf16-baseline"], idleMiB);
    printComparison("old-style receipt probe vs read whole", fileMiB(oldStyleMachine, receipt_path),
                    figures["old-style"], figures["old-style-baseline"], idleMiB);

    // A probe that never succeeded has an empty result and so fails this test too.
    const bool found = figures["agent"].result == expectedAgentVersion &&
                       figures["receipt"].result == expectedPackageVersion &&
                       figures["utf16"].result == expectedPackageVersion &&
                       figures["old-style"].result == expectedPackageVersion;
    if (!found)
        std::printf("\nthe probes did not find the versions %s and %s\n",
                    std::string(expectedAgentVersion).c_str(),
                    std::string(expectedPackageVersion).c_str());
    return found ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "measure")
        return measureInChild(arguments[1], std::filesystem::path(arguments[2]));
    // An odd number of rounds makes the median one real run: the sixth of 11 in order, or the
    // second of 3.
    if (arguments.empty())
        return runComparison(11);
    if (arguments.size() == 1 && arguments[0] == "--quick")
        return runComparison(3);
    std::fprintf(stderr, "usage: %s [--quick]\n", argv[0]);
    return 2;
}
