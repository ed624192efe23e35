/*
 * Runs a program as a child process, gathers what it prints and what it costs, and picks one-line
 * reports out of that text. runChild forks with a pipe for each output stream, collect drains both
 * into a ChildRun until they close or the deadline passes, and wait4 then supplies the exit
 * status, processor time and peak memory. The child leads its own process group, so one kill
 * reaches its descendants too. Callers hand the gathered text to findReport, which finds a line by
 * its first word and splits it into pairs.
 */
#include "measure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

double secondsOf(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe()
{
    std::array<int, 2> ends{};
    // Both ends close on exec, while the copies that dup2 makes in execChild stay open, so the
    // program inherits no stray pipe end.
    if (pipe2(ends.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    return {ends[0], ends[1]};
}

[[noreturn]] void execChild(const std::vector<std::string> &arguments, const ChildLimits &limits,
                            const Pipe &output, const Pipe &errors)
{
    // runChild makes the same call from the parent, so the group exists whichever side runs first,
    // and kill(-child) has a group to reach.
    setpgid(0, 0);
    dup2(output.write, STDOUT_FILENO);
    dup2(errors.write, STDERR_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    // putenv keeps the pointer and makes no copy, so the strings in limits must live until the
    // exec. A PATH set here also steers the search in execvp.
    for (const std::string &variable : limits.environment)
        putenv(const_cast<char *>(variable.c_str()));
    if (limits.addressSpaceBytes != 0) {
        const rlimit bound{limits.addressSpaceBytes, limits.addressSpaceBytes};
        setrlimit(RLIMIT_AS, &bound);
    }
    std::vector<char *> argv;
    for (const auto &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "cannot run %s\n", argv[0]);
    // _exit skips the exit handlers and stdio buffers that the fork copied from the parent.
    _exit(127);
}

// Whether the output holds a whole line, ended by its line break, that starts with the word.
bool hasLineStartingWith(std::string_view output, std::string_view word)
{
    // start is the match's own line break, or 0 at the very beginning, so the ending break is
    // sought one past it. For the word "ready", the output "x\nready" gives start 1 and no later
    // break, hence false until more arrives.
    const std::string atLineStart = "\n" + std::string(word);
    const std::size_t start = output.substr(0, word.size()) == word ? 0 : output.find(atLineStart);
    return start != std::string_view::npos &&
           output.find('\n', start + 1) != std::string_view::npos;
}

// Does the work once the child has printed its line, then kills the child's process group.
void workWhenDue(pid_t child, const ChildLimits &limits, ChildRun &run)
{
    // collect calls this after each read that brought bytes, and killedAfterWork keeps the work to
    // one run. Once the kill has closed the pipes, collect returns true, so the run is not marked
    // as timed out.
    if (!limits.work || run.killedAfterWork ||
        !hasLineStartingWith(run.output, limits.workAfterLine))
        return;
    limits.work(child);
    run.killedAfterWork = true;
    kill(-child, SIGKILL);
}

// Reads both pipes until the child closes them or the deadline passes; true when it closed them.
bool collect(pid_t child, const ChildLimits &limits, Pipe &output, Pipe &errors, ChildRun &run,
             std::int64_t deadline)
{
    std::array<pollfd, 2> ends{pollfd{output.read, POLLIN, 0}, pollfd{errors.read, POLLIN, 0}};
    std::array<std::string *, 2> sinks{&run.output, &run.errors};
    // poll skips negative descriptors, so a finished pipe is set to -1. Draining both pipes
    // together keeps the child from blocking on a full one while the other is read.
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        // Less than a millisecond left counts as none. The cap of 1000 ms below also keeps a long
        // timeout within the int that poll takes.
        const std::int64_t left = (deadline - monotonicNanoseconds()) / 1'000'000;
        if (left <= 0)
            return false;
        if (poll(ends.data(), ends.size(), static_cast<int>(std::min<std::int64_t>(left, 1000))) <
                0 &&
            errno != EINTR)
            return false;
        for (std::size_t index = 0; index < ends.size(); ++index) {
            if (ends[index].fd < 0 || ends[index].revents == 0)
                continue;
            std::array<char, 65536> buffer{};
            const ssize_t count = read(ends[index].fd, buffer.data(), buffer.size());
            if (count > 0) {
                sinks[index]->append(buffer.data(), static_cast<std::size_t>(count));
                workWhenDue(child, limits, run);
                continue;
            }
            close(ends[index].fd);
            ends[index].fd = -1;
        }
    }
    return true;
}

void recordStatus(int status, const rusage &usage, ChildRun &run)
{
    run.exited = WIFEXITED(status);
    run.exitStatus = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    // Linux gives ru_maxrss in kibibytes.
    run.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// position enters on the opening quote and leaves one past the closing one, or past the end of the
// text when that is missing, which stops parseReport's loop. \x41 gives A and moves four
// characters on.
std::string unquoted(std::string_view text, std::size_t &position)
{
    std::string value;
    ++position;
    while (position < text.size() && text[position] != '"') {
        if (text[position] != '\\' || position + 1 >= text.size()) {
            value += text[position++];
            continue;
        }
        const char escaped = text[position + 1];
        if (escaped == 'x' && position + 3 < text.size()) {
            const std::string digits(text.substr(position + 2, 2));
            value += static_cast<char>(std::strtol(digits.c_str(), nullptr, 16));
            position += 4;
            continue;
        }
        value += escaped;
        position += 2;
    }
    ++position;
    return value;
}

// The line measured wall_ns=5 result="a b" gives the kind measured, then wall_ns with 5 and result
// with a b. A remainder without an equals sign ends the parse, keeping the pairs found so far.
Report parseReport(std::string_view line)
{
    Report report;
    std::size_t position = line.find(' ');
    report.kind = std::string(line.substr(0, position));
    while (position != std::string_view::npos && position < line.size()) {
        position = line.find_first_not_of(' ', position);
        if (position == std::string_view::npos)
            break;
        const std::size_t equals = line.find('=', position);
        if (equals == std::string_view::npos)
            break;
        std::string key(line.substr(position, equals - position));
        position = equals + 1;
        if (position < line.size() && line[position] == '"') {
            report.values.emplace_back(std::move(key), unquoted(line, position));
            continue;
        }
        const std::size_t end = std::min(line.find(' ', position), line.size());
        report.values.emplace_back(std::move(key),
                                   std::string(line.substr(position, end - position)));
        position = end;
    }
    return report;
}

} // namespace

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::string ChildRun::outcome() const
{
    // Tested first, since a child killed at the deadline also carries a signal.
    if (timedOut)
        return "timed out";
    if (signal != 0)
        return std::string("killed by signal ") + std::to_string(signal);
    if (exited)
        return "exit " + std::to_string(exitStatus);
    return "unknown";
}

ChildRun runChild(const std::vector<std::string> &arguments, const ChildLimits &limits)
{
    Pipe output = makePipe();
    Pipe errors = makePipe();
    ChildRun run;
    std::fflush(nullptr);
    run.startMonotonicNs = monotonicNanoseconds();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0)
        execChild(arguments, limits, output, errors);
    setpgid(child, child);
    // If the parent kept a write end open, its reads would never reach the end of the stream.
    close(output.write);
    close(errors.write);
    const std::int64_t deadline =
        run.startMonotonicNs +
        std::chrono::duration_cast<std::chrono::nanoseconds>(limits.timeout).count();
    if (!collect(child, limits, output, errors, run, deadline)) {
        run.timedOut = true;
        kill(-child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallMilliseconds = static_cast<double>(monotonicNanoseconds() - run.startMonotonicNs) / 1e6;
    for (const int end : {output.read, errors.read})
        if (end >= 0)
            close(end);
    recordStatus(status, usage, run);
    return run;
}

void runForked(const std::function<void()> &work)
{
    // The child flushes its own copy of these buffers, so text still waiting in them would be
    // printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        try {
            // Changes to memory stay in the child, so the work must leave its results in files or
            // the like. An exception becomes exit status 1, which makes the parent throw in turn.
            work();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            _exit(1);
        }
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the forked work failed");
}

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The second number counts resident pages: 2560 pages of 4096 bytes give 10 MiB.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / mebibyte;
}

std::string selfExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Sorts its own copy, so the caller's order stays. 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5, and an
// empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

std::optional<std::string> Report::value(std::string_view key) const
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [key](const auto &entry) { return entry.first == key; });
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::optional<Report> findReport(std::string_view output, std::string_view kind)
{
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = std::min(output.find('\n', start), output.size());
        const std::string_view line = output.substr(start, end - start);
        // The whole first word must match, so "measured" does not find a line starting with
        // "measured2". A last line without a line break is still considered.
        if (line.substr(0, line.find(' ')) == kind)
            return parseReport(line);
        start = end + 1;
    }
    return std::nullopt;
}

std::string formatted(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    char cell[256];
    std::vsnprintf(cell, sizeof cell, format, arguments);
    va_end(arguments);
    return cell;
}

// The width bounds the part taken from the text and not the result: "abcdefgh" at width 5 gives
// "abcde...(8 bytes)". Each control byte becomes one question mark.
std::string cellText(std::string_view text, std::size_t width)
{
    std::string shown;
    for (const char byte : text.substr(0, width)) {
        const auto code = static_cast<unsigned char>(byte);
        shown += code < 0x20 || code == 0x7f ? '?' : byte;
    }
    if (text.size() > width)
        shown += "...(" + std::to_string(text.size()) + " bytes)";
    return shown;
}

} // namespace bench
