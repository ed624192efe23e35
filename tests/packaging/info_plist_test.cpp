/*
 * Checks the Info.plist at SIERRA_INFO_PLIST for the names, versions and flags its bundle must
 * carry. The bytes are read once and shared; each question parses them again, texts through
 * platform::Dictionary and booleans through libplist. A lookup that finds nothing gives an empty
 * optional or a Flag value, so a missing key fails a comparison instead of ending the run. Exact
 * values sit in the parameter list, while versions and the identifier are checked by shape with
 * regular expressions.
 */
#include "propertylist.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <plist/plist.h>
#include <regex>
#include <string>
#include <string_view>

namespace {

using platform::Dictionary;

std::string contentsOf(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    // EXPECT lets the function go on, as ASSERT cannot be used where a value is returned; a file
    // that did not open then reads as an empty string.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string &infoPlistBytes()
{
    static const std::string bytes = contentsOf(SIERRA_INFO_PLIST);
    return bytes;
}

std::optional<std::string> infoString(std::string_view key)
{
    const auto dictionary = Dictionary::fromPropertyList(infoPlistBytes());
    if (!dictionary)
        return std::nullopt;
    return dictionary->stringForKey(key);
}

// The project's reader knows only texts; the flags that shape how macOS treats the application
// are booleans, so their type and presence are read with libplist itself.
enum class Flag { absent, isTrue, isFalse, notABoolean };

// A file that does not parse to a dictionary gives notABoolean rather than absent, so a test that
// wants a key absent cannot pass on a broken file.
Flag infoFlag(const char *key)
{
    plist_t root = nullptr;
    const std::string &bytes = infoPlistBytes();
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Frees the whole tree on each return. The item found below belongs to root and must not be
    // freed by itself.
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return Flag::notABoolean;
    const plist_t item = plist_dict_get_item(root, key);
    if (!item)
        return Flag::absent;
    if (plist_get_node_type(item) != PLIST_BOOLEAN)
        return Flag::notABoolean;
    uint8_t value = 0;
    plist_get_bool_val(item, &value);
    return value ? Flag::isTrue : Flag::isFalse;
}

bool matches(const std::optional<std::string> &text, const char *pattern)
{
    // regex_match must cover the whole text, so the patterns need no anchors; a missing text does
    // not match.
    return text && std::regex_match(*text, std::regex(pattern));
}

// CMake configures a bundle's Info.plist once more as it builds the bundle, so nothing that
// looks like a variable may be left in the file it is given.
TEST(InfoPlist, IsADictionaryWithEveryPlaceholderFilledIn)
{
    ASSERT_TRUE(Dictionary::fromPropertyList(infoPlistBytes()));
    EXPECT_EQ(infoPlistBytes().find('@'), std::string::npos);
    EXPECT_EQ(infoPlistBytes().find("${"), std::string::npos);
}

struct ExpectedString {
    const char *key;
    const char *value;
};

void PrintTo(const ExpectedString &expected, std::ostream *out)
{
    *out << expected.key << " = " << expected.value;
}

class InfoPlistString : public testing::TestWithParam<ExpectedString> {};

TEST_P(InfoPlistString, HoldsTheValueTheBundleNeeds)
{
    EXPECT_EQ(infoString(GetParam().key), GetParam().value);
}

// The key doubles as the test's name, which GoogleTest limits to letters, digits and underscores
// and wants unique: a key with a dot, or one listed twice, would not do.
INSTANTIATE_TEST_SUITE_P(
    Bundle, InfoPlistString,
    testing::Values(ExpectedString{"CFBundleExecutable", SIERRA_EXECUTABLE_NAME},
                    ExpectedString{"CFBundleShortVersionString", SIERRA_VERSION},
                    ExpectedString{"CFBundleVersion", SIERRA_VERSION},
                    ExpectedString{"CFBundleDisplayName", "macOS Sierra Readiness"},
                    ExpectedString{"CFBundleIconFile", "sierra-readiness.icns"},
                    ExpectedString{"CFBundlePackageType", "APPL"},
                    ExpectedString{"CFBundleInfoDictionaryVersion", "6.0"},
                    ExpectedString{"NSPrincipalClass", "NSApplication"},
                    ExpectedString{"LSMinimumSystemVersion", SIERRA_MINIMUM_SYSTEM_VERSION},
                    ExpectedString{"LSApplicationCategoryType", "public.app-category.utilities"}),
    [](const testing::TestParamInfo<ExpectedString> &param) { return param.param.key; });

TEST(InfoPlist, VersionsAreWhatLaunchServicesAccepts)
{
    // At most three integers: anything else makes macOS misorder updates of the bundle.
    constexpr const char *bundleVersion = R"(\d+(\.\d+){0,2})";
    EXPECT_TRUE(matches(infoString("CFBundleVersion"), bundleVersion));
    EXPECT_TRUE(matches(infoString("CFBundleShortVersionString"), bundleVersion));
    EXPECT_TRUE(matches(infoString("LSMinimumSystemVersion"), R"(\d+\.\d+(\.\d+)?)"));
}

TEST(InfoPlist, IdentifierIsReverseDnsAndTheSameAsTheDesktopComponents)
{
    const auto identifier = infoString("CFBundleIdentifier");
    // At least three parts: "org.example.app" matches, "org.example" does not.
    EXPECT_TRUE(matches(identifier, R"([A-Za-z0-9-]+(\.[A-Za-z0-9-]+){2,})"));

    const std::string metainfo = contentsOf(SIERRA_METAINFO);
    // Without an identifier the search is for "<id>?</id>", so the test fails instead of throwing
    // on an empty optional.
    EXPECT_NE(metainfo.find("<id>" + identifier.value_or("?") + "</id>"), std::string::npos);
}

TEST(InfoPlist, BundleNameFitsTheMenuBar)
{
    const auto name = infoString("CFBundleName");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->empty());
    // size() counts UTF-8 bytes, so an accented letter may take two of the 15.
    EXPECT_LE(name->size(), 15U);
}

TEST(InfoPlist, IsAnOrdinaryDockApplicationDrawnSharpOnRetina)
{
    EXPECT_EQ(infoFlag("NSHighResolutionCapable"), Flag::isTrue);
    // Absent is stricter than false: the key written out as false fails as well.
    EXPECT_EQ(infoFlag("LSUIElement"), Flag::absent);
    EXPECT_EQ(infoFlag("LSBackgroundOnly"), Flag::absent);
}

} // namespace
