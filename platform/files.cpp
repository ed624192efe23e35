#include "files.h"

#include "text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Owns one open descriptor, so that every way out of a read closes the file.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~FileDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Whatever stands at the path, opening it must neither wait (a FIFO without a writer) nor make
// it the controlling terminal, nor leak into a child process.
FileDescriptor openForReading(const std::string &path)
{
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return FileDescriptor(descriptor);
}

bool isRegularFile(const struct stat &status)
{
    return S_ISREG(status.st_mode);
}

// Opening a device can act on it (a tape rewinds, a modem line rises), so what is not a regular
// file is not even opened; the opened descriptor is checked again, as the path may change.
bool isRegularFileAt(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && isRegularFile(status);
}

// The size that a regular file declares, or nothing when it is not one or is beyond the bound.
std::optional<std::size_t> readableSize(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !isRegularFile(status))
        return std::nullopt;
    if (status.st_size < 0 ||
        static_cast<std::uintmax_t>(status.st_size) > std::uintmax_t{FileManager::maximumFileSize})
        return std::nullopt;
    return static_cast<std::size_t>(status.st_size);
}

// The next bytes into the buffer, at most its size; the count read, zero at the end of the
// file, or nothing on a read error.
std::optional<std::size_t> readSome(int descriptor, char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            return std::nullopt;
    }
}

// Reads to the end of the file, but never more than one byte past the bound: a file that grew
// beyond it since its size was taken is refused, one that shrank gives what it still holds.
// The file comes in through a small chunk that stays in the cache and is appended to contents
// reserved for the declared size, so that the large buffer is written once, by the copy, and
// never filled with zeros first.
std::optional<std::string> readBounded(int descriptor, std::size_t declaredSize)
{
    constexpr std::size_t limit = FileManager::maximumFileSize;
    constexpr std::size_t chunkSize = std::size_t{64} * 1024;
    const std::unique_ptr<char[]> chunk(new char[chunkSize]);
    std::string contents;
    contents.reserve(std::min(declaredSize, limit));
    for (;;) {
        const std::size_t room = std::min(chunkSize, limit + 1 - contents.size());
        const auto count = readSome(descriptor, chunk.get(), room);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return contents;
        contents.append(chunk.get(), *count);
        if (contents.size() > limit)
            return std::nullopt;
    }
}

} // namespace

FileManager::FileManager(std::string root)
    : root_(std::move(root))
{
}

bool FileManager::fileExistsAtPath(std::string_view path) const
{
    if (path.empty())
        return false;
    struct stat status {};
    return ::stat(resolve(path).c_str(), &status) == 0;
}

std::optional<std::string> FileManager::contentsAtPath(std::string_view path) const
{
    if (path.empty())
        return std::nullopt;
    const auto resolved = resolve(path);
    if (!isRegularFileAt(resolved))
        return std::nullopt;
    const FileDescriptor file = openForReading(resolved);
    if (!file.isOpen())
        return std::nullopt;
    const auto size = readableSize(file.get());
    if (!size)
        return std::nullopt;
    return readBounded(file.get(), *size);
}

std::optional<std::string> FileManager::stringWithContentsOfFile(std::string_view path) const
{
    auto contents = contentsAtPath(path);
    if (!contents || !text::isValidUtf8(*contents))
        return std::nullopt;
    return contents;
}

std::optional<Dictionary> FileManager::dictionaryWithContentsOfFile(std::string_view path) const
{
    auto contents = contentsAtPath(path);
    if (!contents)
        return std::nullopt;
    return Dictionary::fromFileContents(std::move(*contents));
}

// The path is always absolute, so it is taken relative to the root rather than replacing it.
std::string FileManager::resolve(std::string_view path) const
{
    const auto firstBelowRoot = path.find_first_not_of('/');
    std::string resolved = root_;
    if (!resolved.empty() && resolved.back() != '/')
        resolved += '/';
    if (firstBelowRoot != std::string_view::npos)
        resolved += path.substr(firstBelowRoot);
    return resolved;
}

} // namespace platform
