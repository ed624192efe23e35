// Our property-list reader against the Mac's own: every property-list fixture under tests/data is
// read by CoreFoundation (CFPropertyListCreateWithData) and by the file services, and the two
// must agree on whether it holds a dictionary and on the text under each of the Mac's keys,
// but for the differences of knownDifferences, which the README shows too. Built on a Mac only.
#include "files.h"
#include "propertylist.h"

#include <CoreFoundation/CoreFoundation.h>
#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// Where the two readers are known to differ, by fixture below tests/data, each with the
// difference exactly as differenceBetween() words it.
const std::map<std::string, std::string, std::less<>> knownDifferences = {
    // A reference beyond 16 bits is the character written; the Mac cuts it to its low 16 bits.
    {"probes/receipt-reference-beyond-16-bits-version.plist",
     "\"PackageVersion\": ours \"10.2.1 \U0001F600\", the Mac's \"10.2.1 \uF600\"; "},
    // A lone surrogate is kept by the Mac, which UTF-8 cannot carry; ours shows U+FFFD.
    {"probes/receipt-lone-surrogate.bplist",
     "\"PackageVersion\": ours \"10.2.1\uFFFD\", the Mac's no text; "},
    {"probes/receipt-lone-surrogate.strings",
     "\"PackageVersion\": ours \"10.2.1\uFFFD\", the Mac's no text; "},
};

struct Releaser {
    void operator()(CFTypeRef object) const { CFRelease(object); }
};
using Owned = std::unique_ptr<const void, Releaser>;

bool isPropertyListFixture(std::string_view name)
{
    constexpr std::string_view endings[] = {".plist", ".bplist", ".strings", ".xml"};
    return std::any_of(std::begin(endings), std::end(endings),
                       [name](std::string_view ending) { return name.ends_with(ending); });
}

// The fixtures below the folder, as paths relative to the test data, found by walking it, so
// that a fixture added later is compared too. The agents' configuration files end in .xml as
// well: neither reader may take one for a dictionary.
void collectFixtures(const std::string &folder, const std::string &relative,
                     std::vector<std::string> &fixtures)
{
    DIR *directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    while (const dirent *entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        const std::string childRelative = relative.empty() ? name : relative + "/" + name;
        struct stat status {};
        if (stat(path.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            collectFixtures(path, childRelative, fixtures);
        else if (S_ISREG(status.st_mode) && isPropertyListFixture(name))
            fixtures.push_back(childRelative);
    }
    closedir(directory);
}

std::vector<std::string> propertyListFixtures()
{
    std::vector<std::string> fixtures;
    collectFixtures(SIERRA_TEST_DATA, "", fixtures);
    std::sort(fixtures.begin(), fixtures.end());
    return fixtures;
}

Owned readByThePlatform(const std::string &bytes)
{
    const Owned data{CFDataCreateWithBytesNoCopy(
        kCFAllocatorDefault, reinterpret_cast<const UInt8 *>(bytes.data()),
        static_cast<CFIndex>(bytes.size()), kCFAllocatorNull)};
    return Owned{CFPropertyListCreateWithData(kCFAllocatorDefault,
                                              static_cast<CFDataRef>(data.get()),
                                              kCFPropertyListImmutable, nullptr, nullptr)};
}

// The text as UTF-8; nothing when it holds what UTF-8 cannot carry (a lone surrogate).
std::optional<std::string> utf8(CFStringRef text)
{
    const CFIndex length = CFStringGetLength(text);
    std::string bytes(
        static_cast<std::size_t>(CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8)),
        '\0');
    CFIndex used = 0;
    const CFIndex converted = CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingUTF8,
                                               0, false, reinterpret_cast<UInt8 *>(bytes.data()),
                                               static_cast<CFIndex>(bytes.size()), &used);
    if (converted != length)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(used));
    return bytes;
}

std::optional<std::string> textOf(CFTypeRef value)
{
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return utf8(static_cast<CFStringRef>(value));
}

std::string shown(const std::optional<std::string> &text)
{
    return text ? "\"" + *text + "\"" : "no text";
}

// What differs between the two readings, in words; empty when they agree. A key that only ours
// finds goes unseen, as our dictionary does not list its keys.
std::string differenceBetween(const std::optional<platform::Dictionary> &ours, CFTypeRef theirs)
{
    const bool theirsIsADictionary =
        theirs != nullptr && CFGetTypeID(theirs) == CFDictionaryGetTypeID();
    if (!ours && !theirsIsADictionary)
        return "";
    if (!ours)
        return "only the Mac reads a dictionary";
    if (!theirsIsADictionary)
        return "only ours reads a dictionary";

    const auto dictionary = static_cast<CFDictionaryRef>(theirs);
    const auto count = static_cast<std::size_t>(CFDictionaryGetCount(dictionary));
    std::vector<CFTypeRef> keys(count);
    std::vector<CFTypeRef> values(count);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());

    std::string differences;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::string> key = textOf(keys[i]);
        if (!key) {
            differences += "a key that is not a text; ";
            continue;
        }
        const std::optional<std::string> theirText = textOf(values[i]);
        const std::optional<std::string> ourText = ours->stringForKey(*key);
        if (ourText != theirText)
            differences += "\"" + *key + "\": ours " + shown(ourText) + ", the Mac's " +
                           shown(theirText) + "; ";
    }
    return differences;
}

std::string testName(const testing::TestParamInfo<std::string> &info)
{
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

class PlatformReader : public testing::TestWithParam<std::string> {};

TEST_P(PlatformReader, AgreesWithOursButForTheKnownDifferences)
{
    const std::string path = "/" + GetParam();
    const platform::FileManager files{SIERRA_TEST_DATA};
    const std::optional<std::string> bytes = files.contentsAtPath(path);
    ASSERT_TRUE(bytes.has_value()) << GetParam() << " cannot be read";

    const Owned theirs = readByThePlatform(*bytes);
    const auto known = knownDifferences.find(GetParam());
    EXPECT_EQ(differenceBetween(files.dictionaryWithContentsOfFile(path), theirs.get()),
              known == knownDifferences.end() ? "" : known->second)
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlatformReader, testing::ValuesIn(propertyListFixtures()),
                         testName);

TEST(PlatformReaderTable, NamesOnlyFixtures)
{
    const std::vector<std::string> fixtures = propertyListFixtures();
    for (const auto &[fixture, difference] : knownDifferences)
        EXPECT_TRUE(std::binary_search(fixtures.begin(), fixtures.end(), fixture)) << fixture;
}

TEST(PlatformReaderTable, FindsTheFixtures)
{
    const std::vector<std::string> fixtures = propertyListFixtures();
    EXPECT_TRUE(std::binary_search(fixtures.begin(), fixtures.end(), "plist/receipt.bplist"));
    EXPECT_TRUE(std::binary_search(fixtures.begin(), fixtures.end(), "plist/receipt.strings"));
}

} // namespace
