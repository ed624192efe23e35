#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string contentsOf(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string &iconFileBytes()
{
    static const std::string bytes = contentsOf(SIERRA_BUNDLE_ICON);
    return bytes;
}

// Every length in an icon file is a big-endian 32-bit count of bytes.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

struct Element {
    std::string type;
    std::string_view data;
};

constexpr std::size_t headerSize = 8;

// The elements that tile the file after its header, or nothing when an element's length leaves
// its header unread or runs past the end, the two ways an icon file is cut or miscounted.
std::optional<std::vector<Element>> elementsOf(std::string_view file)
{
    std::vector<Element> elements;
    std::size_t offset = headerSize;
    while (offset < file.size()) {
        if (file.size() - offset < headerSize)
            return std::nullopt;
        const std::uint32_t length = bigEndian32(file, offset + 4);
        if (length < headerSize || length > file.size() - offset)
            return std::nullopt;
        elements.push_back({std::string(file.substr(offset, 4)),
                            file.substr(offset + headerSize, length - headerSize)});
        offset += length;
    }
    return elements;
}

TEST(BundleIcon, IsOneIconFamilyWhoseElementsFillTheLengthItDeclares)
{
    const std::string_view file = iconFileBytes();
    ASSERT_GE(file.size(), headerSize);
    EXPECT_EQ(file.substr(0, 4), "icns");
    EXPECT_EQ(bigEndian32(file, 4), file.size());
    EXPECT_TRUE(elementsOf(file));
}

struct ExpectedImage {
    const char *type;
    std::uint32_t pixels;
    const char *shownAs;
};

void PrintTo(const ExpectedImage &expected, std::ostream *out)
{
    *out << expected.type << " (" << expected.shownAs << ")";
}

// The sizes Finder, the Dock and the application switcher draw, each at one and two pixels a
// point; a missing one is scaled from another and drawn blurred.
constexpr ExpectedImage expectedImages[] = {
    {"icp4", 16, "16 pt"},        {"ic11", 32, "16 pt @2x"},   {"icp5", 32, "32 pt"},
    {"ic12", 64, "32 pt @2x"},    {"ic07", 128, "128 pt"},     {"ic13", 256, "128 pt @2x"},
    {"ic08", 256, "256 pt"},      {"ic14", 512, "256 pt @2x"}, {"ic09", 512, "512 pt"},
    {"ic10", 1024, "512 pt @2x"},
};

TEST(BundleIcon, HoldsEachSizeOnceAndNothingElse)
{
    const auto elements = elementsOf(iconFileBytes());
    ASSERT_TRUE(elements);
    std::vector<std::string> types;
    for (const Element &element : *elements)
        types.push_back(element.type);
    std::vector<std::string> expected;
    for (const ExpectedImage &image : expectedImages)
        expected.emplace_back(image.type);
    std::sort(types.begin(), types.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(types, expected);
}

class BundleIconImage : public testing::TestWithParam<ExpectedImage> {};

// A PNG opens with its signature and then its IHDR chunk: length, name, width, height.
constexpr std::string_view pngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t pngWidthOffset = pngSignature.size() + 8;

TEST_P(BundleIconImage, IsAPngOfItsSize)
{
    const auto elements = elementsOf(iconFileBytes());
    ASSERT_TRUE(elements);
    const auto element = std::find_if(elements->begin(), elements->end(),
                                      [](const Element &e) { return e.type == GetParam().type; });
    ASSERT_NE(element, elements->end());
    const std::string_view png = element->data;
    ASSERT_GE(png.size(), pngWidthOffset + 8);
    EXPECT_EQ(png.substr(0, pngSignature.size()), pngSignature);
    EXPECT_EQ(png.substr(pngSignature.size() + 4, 4), "IHDR");
    EXPECT_EQ(bigEndian32(png, pngWidthOffset), GetParam().pixels);
    EXPECT_EQ(bigEndian32(png, pngWidthOffset + 4), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BundleIconImage, testing::ValuesIn(expectedImages),
                         [](const testing::TestParamInfo<ExpectedImage> &param) {
                             return std::string(param.param.type);
                         });

} // namespace
