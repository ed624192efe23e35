/*
 * Tests what platform::FileManager reports as existing and what it agrees to read as raw contents,
 * UTF-8 text or a property-list dictionary. A manager resolves paths below its root, so the tests
 * root it at the checked-in fixtures, at a temporary folder made for each test, or at the file
 * system root for devices and /proc. Existence and reading are judged apart: a device, FIFO,
 * directory, oversized or protected file exists yet gives no contents. Two tests look at side
 * effects instead, data taken from a FIFO and descriptors left open.
 */
#include "files.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;
using platform::FileManager;

const std::filesystem::path fixtures = std::filesystem::path(SIERRA_TEST_DATA) / "files";

// The process's open descriptors, one entry each: Linux lists them under /proc, a Mac under
// /dev/fd.
std::size_t openDescriptorCount()
{
#ifdef __linux__
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
#else
    const std::filesystem::directory_iterator descriptors("/dev/fd");
#endif
    // The iterator holds a descriptor of its own while it walks the folder, which may be counted
    // too. It adds the same to each call, so compare two counts and do not rely on one alone.
    return static_cast<std::size_t>(std::distance(begin(descriptors), end(descriptors)));
}

// What the checked-in fixtures give, read through a manager rooted at their folder.
TEST(Files, ReadsFixturesBelowTheRoot)
{
    const FileManager files(fixtures);
    // Contents without text means the bytes are not valid UTF-8: C0 80 is an overlong form of NUL,
    // and E2 82 lacks the third byte its lead announces. The sv literals keep the NUL inside the
    // string, which a plain literal would end after "a". The root "/" exists but is a folder,
    // while the empty path names nothing.
    const struct {
        std::string_view path;
        bool exists;
        std::optional<std::string> contents;
        std::optional<std::string> text;
    } cases[] = {
        {"/hello.txt", true, "hello\n", "hello\n"},
        {"hello.txt", true, "hello\n", "hello\n"},
        {"/empty.txt", true, "", ""},
        {"/bom-nul.txt", true, std::string("\uFEFFa\0b\r\n"sv), std::string("\uFEFFa\0b\r\n"sv)},
        {"/overlong.txt", true, "valid until \xC0\x80\n", std::nullopt},
        {"/truncated.txt", true, "cut short \xE2\x82", std::nullopt},
        {"/missing.txt", false, std::nullopt, std::nullopt},
        {"/hello.txt/below", false, std::nullopt, std::nullopt},
        {"/", true, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(files.fileExistsAtPath(test.path), test.exists);
        EXPECT_EQ(files.contentsAtPath(test.path), test.contents);
        EXPECT_EQ(files.stringWithContentsOfFile(test.path), test.text);
    }
}

TEST(Files, ReadsTheDictionaryOfAPropertyListFile)
{
    const FileManager files(fixtures);
    const auto dictionary = files.dictionaryWithContentsOfFile("/dictionary.plist");
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(dictionary->stringForKey("PackageVersion"), "10.2.1");

    // A file without a dictionary, a missing file and a folder all give the same empty result.
    EXPECT_FALSE(files.dictionaryWithContentsOfFile("/hello.txt").has_value());
    EXPECT_FALSE(files.dictionaryWithContentsOfFile("/missing.plist").has_value());
    EXPECT_FALSE(files.dictionaryWithContentsOfFile("/").has_value());
}

TEST(Files, TheDefaultRootIsTheFileSystemRoot)
{
    const FileManager files;
    // The default manager starts at "/", so the fixture's path must be absolute even if
    // SIERRA_TEST_DATA is relative.
    const auto absolute = std::filesystem::absolute(fixtures / "hello.txt");
    EXPECT_TRUE(files.fileExistsAtPath(absolute.native()));
    EXPECT_EQ(files.contentsAtPath(absolute.native()), "hello\n");
}

// Devices never give contents: /dev/zero would be read forever, /dev/null is not a file.
TEST(Files, RefusesDevices)
{
    const FileManager files;
    for (const std::string_view device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(files.fileExistsAtPath(device));
        EXPECT_FALSE(files.contentsAtPath(device).has_value());
        EXPECT_FALSE(files.stringWithContentsOfFile(device).has_value());
    }
}

// The kernel's files declare no size, so the size taken when opening only sizes the first read.
TEST(Files, ReadsPastTheDeclaredSizeToTheEnd)
{
    const FileManager files;
    if (!files.fileExistsAtPath("/proc/self/status"))
        GTEST_SKIP() << "no /proc";
    const auto status = files.stringWithContentsOfFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    // The first line's label and the last newline together show that neither end was cut; a reader
    // that trusted the declared size would return an empty text.
    EXPECT_TRUE(status->starts_with("Name:"));
    EXPECT_TRUE(status->ends_with("\n"));
}

// A file that declares one size and yields more, as one growing while it is read does: the
// process's page map declares none and holds eight bytes for every page of its address space.
TEST(Files, RefusesAFileThatYieldsMoreThanTheBound)
{
    const FileManager files;
    if (!files.fileExistsAtPath("/proc/self/pagemap"))
        GTEST_SKIP() << "no /proc";
    // With 47 bits of user addresses and 4 KiB pages the map has 2^35 entries of 8 bytes, 256 GiB,
    // so the reader has to count what it receives and stop.
    EXPECT_FALSE(files.contentsAtPath("/proc/self/pagemap").has_value());
}

// Items that cannot live in the repository, made for each test in a private folder.
class FilesAtTestTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the XXXXXX in place, hence a writable string. If it
        // fails, folder_ stays empty and TearDown, which still runs, removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The folder must let another user through, so that only the file's own mode stops it.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
    }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The name must have no leading slash: joining an absolute path would replace folder_ and
    // point outside it. Paths given to the manager do start with one.
    std::filesystem::path itemPath(std::string_view name) const { return folder_ / name; }

    // O_EXCL makes a name used twice an error. A failed ASSERT here leaves just this helper, and
    // the calling test goes on.
    void makeFile(std::string_view name, std::string_view contents) const
    {
        const int descriptor = ::open(itemPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, contents.data(), contents.size()),
                  static_cast<ssize_t>(contents.size()));
        ::close(descriptor);
    }

    // A file of the size that takes no disk: all of it is a hole.
    bool makeSparseFile(std::string_view name, off_t size) const
    {
        // Reports by its result rather than by ASSERT, so that the caller can stop its own test.
        const int descriptor = ::open(itemPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (descriptor < 0)
            return false;
        const bool sized = ::ftruncate(descriptor, size) == 0;
        ::close(descriptor);
        return sized;
    }

    void makeLink(std::string_view name, const std::filesystem::path &target) const
    {
        // The target is stored as written and need not exist. A relative one is resolved from the
        // folder that holds the link.
        std::filesystem::create_symlink(target, itemPath(name));
    }

    FileManager files() const { return FileManager(folder_); }

private:
    std::filesystem::path folder_;
};

TEST_F(FilesAtTestTime, FollowsLinksAndReadsOnlyRegularFiles)
{
    makeFile("regular", "text\n");
    // Nobody has this FIFO open for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(itemPath("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(itemPath("directory"));
    makeLink("to-regular", itemPath("regular"));
    makeLink("to-link", itemPath("to-regular"));
    makeLink("relative-to-regular", "regular");
    makeLink("dangling", itemPath("nowhere"));
    // The two links point at each other and "self" at itself, so resolving them fails and they
    // count as not existing.
    makeLink("loop-a", itemPath("loop-b"));
    makeLink("loop-b", itemPath("loop-a"));
    makeLink("self", itemPath("self"));
    makeLink("to-directory", itemPath("directory"));
    makeLink("to-fifo", itemPath("fifo"));
    // An absolute target is followed from the real root, not the manager's: the folder has no dev,
    // yet the link is expected to exist.
    makeLink("to-zero", "/dev/zero");

    const struct {
        std::string_view path;
        bool exists;
        std::optional<std::string> contents;
    } cases[] = {
        {"/regular", true, "text\n"},         {"/to-regular", true, "text\n"},
        {"/to-link", true, "text\n"},         {"/relative-to-regular", true, "text\n"},
        {"/fifo", true, std::nullopt},        {"/to-fifo", true, std::nullopt},
        {"/directory", true, std::nullopt},   {"/to-directory", true, std::nullopt},
        {"/to-zero", true, std::nullopt},     {"/dangling", false, std::nullopt},
        {"/loop-a", false, std::nullopt},     {"/self", false, std::nullopt},
        {"/self/below", false, std::nullopt},
    };
    const FileManager manager = files();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(manager.fileExistsAtPath(test.path), test.exists);
        EXPECT_EQ(manager.contentsAtPath(test.path), test.contents);
        // The readable items are plain ASCII, so one column serves for both contents and text.
        EXPECT_EQ(manager.stringWithContentsOfFile(test.path), test.contents);
        EXPECT_FALSE(manager.dictionaryWithContentsOfFile(test.path).has_value());
    }
}

// A FIFO's data belongs to whoever reads it at the other end: asking for its contents must not
// take any of it.
TEST_F(FilesAtTestTime, LeavesTheDataOfAFifoUnread)
{
    ASSERT_EQ(::mkfifo(itemPath("fifo").c_str(), 0644), 0);
    // The order matters: a non-blocking open for writing fails while the FIFO has no reader,
    // whereas one for reading succeeds without a writer.
    const int reader = ::open(itemPath("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int writer = ::open(itemPath("fifo").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "data", 4), 4);

    EXPECT_FALSE(files().contentsAtPath("/fifo").has_value());
    char left[8];
    // With the writer still open, a FIFO already emptied would make this read fail with -1 instead
    // of returning 4.
    EXPECT_EQ(::read(reader, left, sizeof left), 4) << "the FIFO's data must stay unread";
    ::close(writer);
    ::close(reader);
}

TEST_F(FilesAtTestTime, ReadsUpToTheBoundAndRefusesLargerFiles)
{
    constexpr auto bound = static_cast<off_t>(FileManager::maximumFileSize);
    // The bound is inclusive. The last size is 2^33, which cut to 32 bits would be 0 and pass for
    // a small file; off_t{8} keeps the product from overflowing int.
    const struct {
        std::string_view name;
        off_t size;
        bool read;
    } cases[] = {
        {"at-bound", bound, true},
        {"one-past-bound", bound + 1, false},
        {"far-past-bound", off_t{8} * 1024 * 1024 * 1024, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(makeSparseFile(test.name, test.size));
        const auto path = "/" + std::string(test.name);
        const auto contents = files().contentsAtPath(path);
        ASSERT_EQ(contents.has_value(), test.read);
        if (contents) {
            EXPECT_EQ(contents->size(), static_cast<std::size_t>(test.size));
            // A hole reads as zero bytes, so another value would not have come from the file.
            EXPECT_EQ(contents->find_first_not_of('\0'), std::string::npos);
        }
        // NUL is valid UTF-8, so the text reader accepts the zeros and is held to the same bound.
        EXPECT_EQ(files().stringWithContentsOfFile(path).has_value(), test.read);
        EXPECT_TRUE(files().fileExistsAtPath(path));
        std::filesystem::remove(itemPath(test.name));
    }
}

// Root reads every file whatever its mode, so the read is tried by a child that has given up
// root; the child reports through its exit status what it found.
TEST_F(FilesAtTestTime, RefusesAFileWithoutReadPermission)
{
    makeFile("private", "secret\n");
    std::filesystem::permissions(itemPath("private"), std::filesystem::perms::none);
    const FileManager manager = files();
    // For an ordinary user the empty mode already denies the read, even to the file's owner, and
    // no child is needed.
    if (::geteuid() != 0) {
        EXPECT_TRUE(manager.fileExistsAtPath("/private"));
        EXPECT_FALSE(manager.contentsAtPath("/private").has_value());
        return;
    }

    constexpr uid_t nobody = 65534;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path: returning would run the remaining tests a
    // second time, and a failed assertion here would not reach the parent.
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(10);
        if (!manager.fileExistsAtPath("/private"))
            ::_exit(11);
        if (manager.contentsAtPath("/private").has_value())
            ::_exit(12);
        if (manager.stringWithContentsOfFile("/private").has_value())
            ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is checked before WEXITSTATUS is
    // used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop root, 11: not found, 12 and 13: read";
}

TEST_F(FilesAtTestTime, LeavesNoFileOpen)
{
    makeFile("regular", "text\n");
    // The byte FF cannot occur in UTF-8, so this file gives contents but is refused as text after
    // it has been read.
    makeFile("invalid", "\xFF");
    ASSERT_TRUE(makeSparseFile("large", static_cast<off_t>(FileManager::maximumFileSize) + 1));
    ASSERT_EQ(::mkfifo(itemPath("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(itemPath("directory"));

    const FileManager manager = files();
    const std::size_t before = openDescriptorCount();
    // The paths cover different ways out of a read: success, invalid text, too large, not a
    // regular file, and missing.
    for (const std::string_view path :
         {"/regular", "/invalid", "/large", "/fifo", "/directory", "/missing"}) {
        (void)manager.contentsAtPath(path);
        (void)manager.stringWithContentsOfFile(path);
        (void)manager.dictionaryWithContentsOfFile(path);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

} // namespace
