/*
 * Checks the binary and XML property list readers, and the behaviour they share with old-style
 * text, against files built in memory and fixtures on disk. BinaryWriter assembles binary files
 * object by object, and its calls return object numbers that later calls use as references, so the
 * order of the calls fixes the layout. Small helpers wrap XML fragments into whole documents.
 * Tables of cases then go through packageVersion or Dictionary::fromPropertyList; a fault is
 * mostly planted beside an intact version, so that a missing version shows the whole file was
 * refused.
 */
#include "packageversion.h"
#include "plistwriter.h"
#include "propertylist.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#ifdef __linux__
#include <sys/inotify.h>
#endif
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using platform::Dictionary;
using namespace std::string_literals;

// The unnamed namespace keeps this apart from the function of the same name in the old-style
// tests. A file that can't be opened is reported as a failure and read as an empty string, and the
// calling test goes on.
std::string fixture(std::string_view name)
{
    std::ifstream in(std::string(SIERRA_TEST_DATA) + "/plist/" + std::string(name),
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of the trailer's fields, counted from the trailer's start.
enum class TrailerField : std::size_t {
    // The six bytes before this one are the unused part of the trailer; binaryPlatformCases sets
    // the first and the last of them.
    OffsetSize = 6,
    ReferenceSize = 7,
    // From this field on, each takes eight big-endian bytes: 8 to 15, 16 to 23 and 24 to 31, which
    // ends the trailer of 32 bytes.
    ObjectCount = 8,
    TopObject = 16,
    OffsetTableOffset = 24,
};

// Works on its own copy, so one valid receipt can serve many cases. The input has to be at least
// 32 bytes long, since the position is counted back from the end.
std::string withTrailerField(std::string bytes, TrailerField field, std::uint64_t value)
{
    // In a file of 200 bytes the trailer starts at 168, which puts ObjectCount at 176.
    const std::size_t at = bytes.size() - 32 + static_cast<std::size_t>(field);
    // The two size fields are single bytes. Writing eight bytes there would overwrite the fields
    // that follow.
    const unsigned width =
        field == TrailerField::OffsetSize || field == TrailerField::ReferenceSize ? 1 : 8;
    // Replaces as many bytes as the field has, so that nothing behind it shifts and the trailer
    // stays at the end.
    bytes.replace(at, width, BinaryWriter::bigEndian(value, width));
    return bytes;
}

// A receipt whose other entry holds the objects that `other` adds; the version itself is intact.
std::string binaryReceiptWith(const std::function<std::uint64_t(BinaryWriter &)> &other)
{
    // The version is added first and so is object 0, a number on which the cases that damage
    // object 0 or make it the top rely. Whatever the callback adds starts at object 1.
    BinaryWriter writer;
    const auto version = writer.ascii("10.2.1");
    const auto value = other(writer);
    // The two keys and the top dictionary are added last, after the callback's objects.
    // ArrayHoldingTheTop counts on that order.
    return writer.bytes(writer.entries({{"PackageVersion", version}, {"Other", value}}));
}

// A receipt whose other entry is the given encoded object, placed last, right before the offset
// table, so that a length too long for it runs into the table.
std::string binaryReceiptEndingWith(std::string encoded)
{
    BinaryWriter writer;
    const auto version = writer.ascii("10.2.1");
    // Braced lists are evaluated from left to right: the version is 0, the keys become 1 and 2,
    // and next() then gives 3, the number of the dictionary itself. One more is 4, the object that
    // the raw call below adds, so the reference is written before its target exists.
    const auto top = writer.dictionary(
        {{writer.ascii("PackageVersion"), version}, {writer.ascii("Other"), writer.next() + 1}});
    writer.raw(std::move(encoded));
    return writer.bytes(top);
}

// Reads the last trailer field, the final eight bytes, as a big-endian number. Input shorter than
// eight bytes makes the subtraction wrap, and substr throws.
std::uint64_t offsetTableOffset(std::string_view bytes)
{
    std::uint64_t value = 0;
    // The cast to unsigned char matters from 0x80 up, where a signed char would fill the upper
    // bits with ones. Bytes 01 2C at the end give 1 * 256 + 44 = 300.
    for (const char c : bytes.substr(bytes.size() - 8))
        value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

// Used by two suites, one for the rules of the format and one for the platform's departures from
// them. An empty expected value means that packageVersion gives nothing.
struct BinaryCase {
    std::string name;
    std::string bytes;
    std::optional<std::string> expected;

    friend void PrintTo(const BinaryCase &tested, std::ostream *out) { *out << tested.name; }
};

std::vector<BinaryCase> binaryCases()
{
    // Five objects: the version, "x", the two keys and the top dictionary.
    const std::string receipt = binaryReceiptWith([](BinaryWriter &w) { return w.ascii("x"); });
    const std::uint64_t tableOffset = offsetTableOffset(receipt);
    const auto withObject = binaryReceiptEndingWith;
    // Overwrites one entry of the offset table. Position tableOffset + object is right because
    // this small file has offsets of one byte; with wider ones it would hit the middle of another
    // entry.
    const auto withOffsetOfObject = [&](std::size_t object, char offset) {
        std::string bytes = receipt;
        bytes[tableOffset + object] = offset;
        return bytes;
    };
    // The low nibble F says that the length follows as an integer object, and 0x13 marks an
    // integer of eight bytes. The text claims 2^62 characters and has none, so a reader must
    // compare the length with the room left before it allocates or adds.
    const std::string lengthTwoToThe62 = "\x5F\x13"s + BinaryWriter::bigEndian(1ull << 62, 8);
    // The receipt holds objects 0 to 4, so a top object of 5 and a count of 6 are each one too
    // far. With an offset size of 3 the table would need 15 bytes where 5 exist. In
    // Utf16LengthOverflowingInBytes, doubling 2^63 - 1 gives 2^64 - 2, which no longer fits a
    // signed 64-bit number. NegativeLength sets all 64 bits, which is -1 when read as signed.
    return {
        {"Valid", receipt, "10.2.1"},
        {"OtherVersionDigit", "bplist01" + receipt.substr(8), "10.2.1"},
        {"WrongMagic", "bplist0x" + receipt.substr(8), std::nullopt},
        {"OnlyTheMagic", "bplist00", std::nullopt},
        {"OffsetSizeZero", withTrailerField(receipt, TrailerField::OffsetSize, 0), std::nullopt},
        {"OffsetSizeThreePastTheTable", withTrailerField(receipt, TrailerField::OffsetSize, 3),
         std::nullopt},
        {"OffsetSizeNine", withTrailerField(receipt, TrailerField::OffsetSize, 9), std::nullopt},
        {"OffsetSizeEightPastTheTable", withTrailerField(receipt, TrailerField::OffsetSize, 8),
         std::nullopt},
        {"ReferenceSizeZero", withTrailerField(receipt, TrailerField::ReferenceSize, 0),
         std::nullopt},
        {"ReferenceSizeNine", withTrailerField(receipt, TrailerField::ReferenceSize, 9),
         std::nullopt},
        {"ReferenceSizeSixteen", withTrailerField(receipt, TrailerField::ReferenceSize, 16),
         std::nullopt},
        {"ReferenceSizeTwoReadsPastObjects",
         withTrailerField(receipt, TrailerField::ReferenceSize, 2), std::nullopt},
        {"NoObjects", withTrailerField(receipt, TrailerField::ObjectCount, 0), std::nullopt},
        {"ObjectCountPastTheTable", withTrailerField(receipt, TrailerField::ObjectCount, 6),
         std::nullopt},
        {"ObjectCountOverflowing", withTrailerField(receipt, TrailerField::ObjectCount, 1ull << 63),
         std::nullopt},
        {"TopObjectPastTheCount", withTrailerField(receipt, TrailerField::TopObject, 5),
         std::nullopt},
        {"TopObjectNotADictionary", withTrailerField(receipt, TrailerField::TopObject, 0),
         std::nullopt},
        {"OffsetTableInTheHeader", withTrailerField(receipt, TrailerField::OffsetTableOffset, 3),
         std::nullopt},
        {"OffsetTableInTheTrailer",
         withTrailerField(receipt, TrailerField::OffsetTableOffset, receipt.size() - 8),
         std::nullopt},
        {"OffsetTablePastTheEnd", withTrailerField(receipt, TrailerField::OffsetTableOffset, ~0ull),
         std::nullopt},
        {"ObjectInTheHeader", withOffsetOfObject(0, 0), std::nullopt},
        {"ObjectInTheOffsetTable", withOffsetOfObject(0, static_cast<char>(tableOffset)),
         std::nullopt},
        {"ObjectPastTheEnd", withOffsetOfObject(0, static_cast<char>(0xFF)), std::nullopt},
        {"StringRunningIntoTheOffsetTable",
         withObject("\x5E"
                    "abc"),
         std::nullopt},
        {"StringOfLengthTwoToThe62", withObject(lengthTwoToThe62), std::nullopt},
        {"Utf16OfLengthTwoToThe62",
         withObject("\x6F\x13"s + BinaryWriter::bigEndian(1ull << 62, 8)), std::nullopt},
        {"Utf16LengthOverflowingInBytes",
         withObject("\x6F\x13"s + BinaryWriter::bigEndian((1ull << 63) - 1, 8)), std::nullopt},
        {"ArrayOfTwoToThe62Elements",
         withObject("\xAF\x13"s + BinaryWriter::bigEndian(1ull << 62, 8)), std::nullopt},
        {"NegativeLength", withObject("\x5F\x13"s + BinaryWriter::bigEndian(~0ull, 8)),
         std::nullopt},
        {"LengthNotAnInteger",
         withObject("\x5F\x22"
                    "abcd"),
         std::nullopt},
        {"SixteenByteLength",
         withObject("\x5F\x14"s + std::string(15, '\0') +
                    "\x01"
                    "a"),
         std::nullopt},
        {"UnknownSimpleMarker", withObject("\x01"), std::nullopt},
        {"UnknownMarkerType", withObject("\x70"), std::nullopt},
        {"OrderedSetMarker", withObject("\xB0"), std::nullopt},
        {"ThirtyTwoByteInteger", withObject("\x15"s + std::string(32, '\0')), std::nullopt},
        {"TwoByteReal", withObject("\x21\x00\x00"s), std::nullopt},
        {"ShortDate", withObject("\x32\x00\x00\x00\x00"s), std::nullopt},
        {"ReferenceToNoObject", binaryReceiptWith([](BinaryWriter &w) { return w.array({200}); }),
         std::nullopt},
        {"CorruptObjectDeepInside", binaryReceiptWith([](BinaryWriter &w) {
             // The bad marker sits three arrays below the entry, next to a valid text. The version
             // could be read without going there, so the expected refusal shows that unrelated
             // objects are checked too.
             const auto broken = w.raw("\x70");
             return w.array({w.array({w.ascii("fine"), w.array({broken})})});
         }),
         std::nullopt},
        {"ArrayHoldingItself",
         binaryReceiptWith([](BinaryWriter &w) { return w.array({w.next()}); }), std::nullopt},
        {"ArrayHoldingItsParent", binaryReceiptWith([](BinaryWriter &w) {
             // The inner array is built first, as the argument, and takes the next number; the
             // outer one takes the number after it. With the version as object 0, the inner array
             // is 1 and refers to 2, the outer is 2 and refers to 1: a cycle of two.
             const auto parent = w.next() + 1;
             return w.array({w.array({parent})});
         }),
         std::nullopt},
        {"ArrayHoldingTheTop", binaryReceiptWith([](BinaryWriter &w) {
             // The two keys and then the top dictionary are added right after this array.
             return w.array({w.next() + 3});
         }),
         std::nullopt},
        {"IntegerKey",
         [] {
             // Uses dictionary, which takes object numbers as keys, because entries takes its keys
             // as text. A key that isn't text is passed over and the version still found.
             BinaryWriter w;
             const auto version = w.ascii("10.2.1");
             return w.bytes(w.dictionary(
                 {{w.ascii("PackageVersion"), version}, {w.integer(7), w.ascii("x")}}));
         }(),
         "10.2.1"},
        {"ArrayKey",
         [] {
             // Differs from the case above in the key's type alone: a collection as a key makes
             // the whole file invalid, where an integer doesn't.
             BinaryWriter w;
             const auto version = w.ascii("10.2.1");
             return w.bytes(
                 w.dictionary({{w.ascii("PackageVersion"), version}, {w.array({}), w.ascii("x")}}));
         }(),
         std::nullopt},
        {"AsciiWithHighByte",
         withObject("\x53"
                    "a\xE9"
                    "b"),
         std::nullopt},
        {"LoneHighSurrogate", binaryReceiptWith([](BinaryWriter &w) {
             // The literal is split because the hex escape would otherwise take the b as one more
             // digit. An unpaired surrogate in another value leaves the file readable, unlike a
             // high byte in an ASCII text.
             return w.utf16(u"a\xD800"
                            "b");
         }),
         "10.2.1"},
        {"LoneLowSurrogate", binaryReceiptWith([](BinaryWriter &w) { return w.utf16(u"a\xDC00"); }),
         "10.2.1"},
        {"HighSurrogateAtTheEnd",
         binaryReceiptWith([](BinaryWriter &w) { return w.utf16(u"a\xD83D"); }), "10.2.1"},
        {"SurrogatesReversed",
         binaryReceiptWith([](BinaryWriter &w) { return w.utf16(u"\xDC1B\xD83D"); }), "10.2.1"},
        {"Utf16Key",
         [] {
             // The key is stored as UTF-16 and asked for as UTF-8, so the match has to be made on
             // the text and not on the stored bytes.
             BinaryWriter w;
             return w.bytes(w.dictionary({{w.utf16(u"PackageVersion"), w.ascii("10.2.1")}}));
         }(),
         "10.2.1"},
        {"SharedKeyBeforeTheVersion",
         [] {
             // One key object serves two entries, which makes it both shared and repeated. Neither
             // may disturb the lookup of the version in front of them.
             BinaryWriter w;
             const auto shared = w.utf16(u"Package\u00E9");
             const auto other = w.ascii("x");
             return w.bytes(w.dictionary({{w.ascii("PackageVersion"), w.ascii("10.2.1")},
                                          {shared, other},
                                          {shared, other}}));
         }(),
         "10.2.1"},
        {"SharedObjectsValid", binaryReceiptWith([](BinaryWriter &w) {
             // An object reached three times is legal as long as it doesn't contain itself. A
             // check for cycles that refused any second visit would fail on this case.
             const auto shared = w.ascii("shared");
             return w.array({shared, shared, w.array({shared})});
         }),
         "10.2.1"},
    };
}

// The plain tests below use the same suite name without a clash, because the instantiated cases
// are registered under the prefix Cases/.
class BinaryPropertyList : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryPropertyList, ReadsOnlyAWholeValidFile)
{
    EXPECT_EQ(packageVersion(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BinaryPropertyList, testing::ValuesIn(binaryCases()),
                         [](const auto &tested) { return tested.param.name; });

// Unlike binaryReceiptWith, lets the caller write the version itself, as the file's one entry. The
// callback returns the number of the object that becomes the value.
std::string binaryWithVersion(const std::function<std::uint64_t(BinaryWriter &)> &version)
{
    BinaryWriter writer;
    const auto value = version(writer);
    return writer.bytes(writer.entries({{"PackageVersion", value}}));
}

TEST(BinaryPropertyList, DecodesTextsToUtf8KeepingNul)
{
    // The s suffix keeps the NUL inside the literals, and the result must carry it too instead of
    // ending there. U+1F41B is a surrogate pair in UTF-16 and must come out as one character of
    // four UTF-8 bytes, not as two encoded halves.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {binaryWithVersion([](BinaryWriter &w) { return w.ascii("10.2\0.1"s); }), "10.2\0.1"s},
        {binaryWithVersion([](BinaryWriter &w) { return w.utf16(u"10\0.2"s); }), "10\0.2"s},
        {binaryWithVersion([](BinaryWriter &w) { return w.utf16(u"\u00E9\u20AC\U0001F41B"); }),
         "\u00E9\u20AC\U0001F41B"},
        // From 15 on, a length is written as an integer after the marker.
        {binaryWithVersion([](BinaryWriter &w) { return w.ascii(std::string(40, 'v')); }),
         std::string(40, 'v')},
        {binaryWithVersion([](BinaryWriter &w) { return w.ascii(""); }), ""},
    };
    // The comparison works on strings with a length, so text cut off at a NUL would not match.
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(packageVersion(bytes), expected);
}

// Any width from one byte to eight is valid for references and for offsets. One-byte offsets
// cannot reach into this file of 200 objects; the small files of the other tests have them.
TEST(BinaryPropertyList, ReadsReferencesAndOffsetsOfEveryWidth)
{
    // Eight reference widths times seven offset widths make 56 files. Odd widths such as 3 or 7
    // fit no integer type, so a reader has to assemble its numbers byte by byte.
    for (unsigned referenceSize = 1; referenceSize <= 8; ++referenceSize) {
        for (unsigned offsetSize = 2; offsetSize <= 8; ++offsetSize) {
            BinaryWriter writer(referenceSize, offsetSize);
            std::vector<std::uint64_t> filler;
            // The fillers take object numbers 0 to 199, and the list, the version, two keys and
            // the top bring the last number to 204. That still fits a reference of one byte, while
            // the filler texts alone fill some 2,000 bytes, past what an offset of one byte can
            // express.
            for (int i = 0; i < 200; ++i)
                filler.push_back(writer.ascii("filler " + std::to_string(i)));
            const auto list = writer.array(filler);
            const auto version = writer.ascii("10.2.1");
            const auto bytes =
                writer.bytes(writer.entries({{"Filler", list}, {"PackageVersion", version}}));
            EXPECT_EQ(packageVersion(bytes), "10.2.1")
                << "references of " << referenceSize << " bytes, offsets of " << offsetSize;
        }
    }
}

// Forty levels of arrays that each hold the next one twice: 2^40 paths to the innermost array,
// read in one pass over 40 objects.
TEST(BinaryPropertyList, ReadsExponentiallySharedObjectsWithoutCopying)
{
    BinaryWriter writer;
    std::uint64_t inner = writer.array({writer.ascii("leaf")});
    // Each turn adds one object and doubles the number of paths to the leaf. A reader that
    // followed every path would not finish in practical time, so passing depends on remembering
    // what was already checked.
    for (int level = 0; level < 40; ++level)
        inner = writer.array({inner, inner});
    const auto version = writer.ascii("10.2.1");
    EXPECT_EQ(packageVersion(
                  writer.bytes(writer.entries({{"Shared", inner}, {"PackageVersion", version}}))),
              "10.2.1");
}

// The two kinds of nesting that the depth tests build, in binary and in XML alike.
enum class Collection { Array, Dictionary };

// A receipt whose "Deep" entry nests collections so that, the top dictionary counted, `depth`
// collections lie inside one another.
std::string deepBinary(std::size_t depth, Collection kind)
{
    // References of four bytes, because a depth of a million needs about as many objects and two
    // bytes end at 65535.
    BinaryWriter writer(4);
    std::uint64_t inner = kind == Collection::Array ? writer.array({}) : writer.dictionary({});
    // Shared by every level of nested dictionaries. For arrays it is written as well, although
    // nothing refers to it, so the file then holds an unreferenced object.
    const auto key = writer.ascii("k");
    // Starts at 2 because the innermost collection and the top dictionary are already two levels.
    // Depth 2 adds nothing; depth 1024 adds 1022.
    for (std::size_t level = 2; level < depth; ++level)
        inner =
            kind == Collection::Array ? writer.array({inner}) : writer.dictionary({{key, inner}});
    const auto version = writer.ascii("10.2.1");
    return writer.bytes(writer.entries({{"PackageVersion", version}, {"Deep", inner}}));
}

// Gives the XML counterpart of deepBinary with the same way of counting, so that one table of
// depths serves both. With closed set to false the text ends after the innermost element, and no
// closing tag follows.
std::string deepXml(std::size_t depth, Collection kind, bool closed = true)
{
    const std::string open = kind == Collection::Array ? "<array>" : "<dict><key>k</key>";
    const std::string close = kind == Collection::Array ? "</array>" : "</dict>";
    std::string document = "<plist version=\"1.0\"><dict><key>PackageVersion</key>"
                           "<string>10.2.1</string><key>Deep</key>";
    // Avoids repeated growth for very deep documents: a million levels take about 15 MB as arrays,
    // at 15 characters each, and 25 MB as dictionaries. The size is an estimate and not a limit.
    document.reserve(depth * (open.size() + close.size()) + 100);
    for (std::size_t level = 2; level < depth; ++level)
        document += open;
    // An empty element still counts as a level, like the empty innermost collection in the binary
    // file.
    document += kind == Collection::Array ? "<array/>" : "<dict/>";
    if (!closed)
        return document;
    for (std::size_t level = 2; level < depth; ++level)
        document += close;
    return document + "</dict></plist>";
}

struct NestingCase {
    std::size_t depth;
    std::optional<std::string> expected;
};

TEST(PropertyListNesting, ReadsDepthUpToTheLimitInBothEncodings)
{
    // 1024 and 1025 pin the limit exactly. The far larger depths are there for readers that
    // recurse, which could run out of stack before they noticed the limit.
    const std::vector<NestingCase> cases = {
        {2, "10.2.1"},        {512, "10.2.1"},        {1024, "10.2.1"},
        {1025, std::nullopt}, {100000, std::nullopt}, {1000000, std::nullopt},
    };
    for (const auto &[depth, expected] : cases) {
        for (const auto kind : {Collection::Array, Collection::Dictionary}) {
            SCOPED_TRACE(testing::Message()
                         << "depth " << depth << ", kind " << static_cast<int>(kind));
            EXPECT_EQ(packageVersion(deepBinary(depth, kind)), expected);
            EXPECT_EQ(packageVersion(deepXml(depth, kind)), expected);
        }
    }
    // A million opening tags with nothing closed: the reader has to give up cleanly instead of
    // working its way to the end of the text by recursion.
    EXPECT_EQ(packageVersion(deepXml(1000000, Collection::Array, false)), std::nullopt);
}

// An object checked once is not checked again, yet its depth still counts wherever it is
// reached: here a chain of 30 arrays is reached first near the top and then from 1000 levels
// down, where it would lie deeper than the limit.
TEST(PropertyListNesting, CountsTheDepthOfASharedObjectOnEveryPath)
{
    // The far path counts the top dictionary, outerDepth arrays and the 30 shared ones. 1 + 900 +
    // 30 = 931 stays within 1024, while 1 + 1000 + 30 = 1031 exceeds it. The 1000 arrays alone
    // would still fit, so the refusal hangs on the shared part.
    for (const auto &[outerDepth, expected] :
         {std::pair<std::size_t, std::optional<std::string>>{900, "10.2.1"},
          {1000, std::nullopt}}) {
        // References of two bytes, since the file has over 900 objects and one byte ends at 255.
        BinaryWriter writer(2);
        std::uint64_t shared = writer.array({});
        for (int level = 1; level < 30; ++level)
            shared = writer.array({shared});
        // This first outer array holds the shared chain, so the loop below starts at 1 to reach
        // outerDepth arrays in total.
        std::uint64_t deep = writer.array({shared});
        for (std::size_t level = 1; level < outerDepth; ++level)
            deep = writer.array({deep});
        const auto version = writer.ascii("10.2.1");
        // Near is listed before Far so that the chain can be checked at its shallow place first. A
        // reader that remembered it merely as valid, without its height, would then accept the
        // deep place too.
        const auto bytes = writer.bytes(
            writer.entries({{"Near", shared}, {"Far", deep}, {"PackageVersion", version}}));
        EXPECT_EQ(packageVersion(bytes), expected) << outerDepth;
    }
}

// Wraps a body in the declaration, the document type and the plist element. The body is inserted
// as it is, without escaping, so that cases can put broken markup into it.
std::string xmlPlist(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           std::string(body) + "</plist>\n";
}

// A receipt with the version intact and `others` as further entries of its dictionary.
std::string xmlReceiptWith(std::string_view others)
{
    // The version comes first and the further entries after it. A fault in them lies behind a
    // value that was already parsed, and the file must be refused all the same.
    return xmlPlist("<dict>\n\t<key>PackageVersion</key>\n\t<string>10.2.1</string>\n" +
                    std::string(others) + "</dict>\n");
}

// Takes the complete element, tags included, so that a case can also pass an empty element, wrong
// tags or unclosed character data.
std::string xmlVersion(std::string_view value)
{
    return xmlPlist("<dict><key>PackageVersion</key>" + std::string(value) + "</dict>");
}

struct XmlCase {
    std::string name;
    std::string document;
    std::optional<std::string> expected;

    friend void PrintTo(const XmlCase &tested, std::ostream *out) { *out << tested.name; }
};

std::vector<XmlCase> xmlCases()
{
    // The cases about missing closing tags cut this document with rfind, which keeps everything
    // before the last occurrence of the tag.
    const std::string receipt = xmlReceiptWith("");
    // 4294967345 is 2^32 + 49, so arithmetic in 32 bits would wrap to 49 and read the digit 1.
    // 110000 in hex is one above the last code point, and leading zeros must neither hide that nor
    // spoil a valid reference. The escaped carriage returns stay because XML turns only raw line
    // ends into line feeds. Inside character data &amp; is plain text. Documents with a raw NUL
    // need the s suffix, or the literal would end there.
    return {
        {"Valid", receipt, "10.2.1"},
        {"WithoutDeclarationOrDocumentType",
         "<plist><dict><key>PackageVersion</key><string>10.2.1</string></dict></plist>", "10.2.1"},
        {"ByteOrderMark", "\xEF\xBB\xBF" + receipt, "10.2.1"},
        {"ByteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF" + receipt, std::nullopt},
        {"CommentsAndInstructionsBetweenEntries",
         xmlReceiptWith("<!-- <key>PackageVersion</key><string>no</string> -->\n"
                        "<?editor <dict> ?>\n<key>Other</key><!-- between --><string>x</string>\n"),
         "10.2.1"},
        {"CharacterData", xmlVersion("<string><![CDATA[10.<2>&amp;]]>.1</string>"),
         "10.<2>&amp;.1"},
        {"CharacterReferences",
         xmlVersion("<string>&lt;&gt;&amp;&quot;&apos;&#49;&#x30;&#x1F41B;</string>"),
         "<>&\"'10\U0001F41B"},
        {"KeyWrittenWithAReference",
         xmlPlist("<dict><key>Package&#86;ersion</key><string>10.2.1</string></dict>"), "10.2.1"},
        {"RepeatedKeyWrittenWithAReference",
         xmlPlist("<dict><key>PackageVersion</key><string>first</string>"
                  "<key>Package&#x56;ersion</key><string>10.2.1</string></dict>"),
         "10.2.1"},
        {"ZeroPaddedReferences", xmlVersion("<string>&#x0000031;&#00000048;.2.1</string>"),
         "10.2.1"},
        {"ZeroPaddedReferenceInAKey",
         xmlPlist("<dict><key>Package&#x000000000056;ersion</key><string>10.2.1</string></dict>"),
         "10.2.1"},
        {"AttributesWithMarkupCharactersInQuotes",
         "<plist version='1.0' note=\"a > b\"><dict><key>PackageVersion</key>"
         "<string>10.2.1</string></dict></plist>",
         "10.2.1"},
        {"EmptyText", xmlVersion("<string/>"), ""},
        {"WhitespaceKept", xmlVersion("<string>\t 10.2.1 \n</string>"), "\t 10.2.1 \n"},
        {"EscapedCarriageReturnKept", xmlVersion("<string>a&#13;&#10;b&#xD;</string>"), "a\r\nb\r"},
        {"InternalSubsetSkipped",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!-- ]> -->\n<!ENTITY a \"]>\">\n"
         "<!ENTITY b '<dict>'>\n<?note ]> ?>\n]>\n"
         "<plist><dict><key>PackageVersion</key><string>10.2.1</string></dict></plist>\n",
         "10.2.1"},
        {"LacksItsClosingPlistTag", receipt.substr(0, receipt.rfind("</plist>")), std::nullopt},
        {"LacksAllClosingTags", receipt.substr(0, receipt.rfind("</dict>")), std::nullopt},
        {"SecondValueInThePlist",
         xmlPlist("<dict><key>PackageVersion</key><string>10.2.1</string></dict><dict/>"),
         std::nullopt},
        {"TextInADictionary", xmlReceiptWith("junk"), std::nullopt},
        {"KeyWithoutValue", xmlReceiptWith("<key>Other</key>"), std::nullopt},
        {"ValueWithoutKey", xmlReceiptWith("<string>x</string>"), std::nullopt},
        {"KeyInAnArray", xmlReceiptWith("<key>Other</key><array><key>x</key></array>"),
         std::nullopt},
        {"ElementInAText", xmlVersion("<string>10.<b>2</b>.1</string>"), std::nullopt},
        {"MismatchedEndTag", xmlVersion("<string>10.2.1</key>"), std::nullopt},
        {"NestedPlist", xmlReceiptWith("<key>Other</key><plist/>"), std::nullopt},
        {"UnclosedComment", xmlReceiptWith("<!-- <key>a</key>"), std::nullopt},
        {"UnclosedCharacterData", xmlVersion("<string><![CDATA[10.2.1</string></dict></plist>"),
         std::nullopt},
        {"CharacterDataInADictionary", xmlReceiptWith("<![CDATA[x]]>"), std::nullopt},
        {"UnknownDeclaration", xmlReceiptWith("<!ELEMENT x ANY>"), std::nullopt},
        {"UnknownEntity", xmlVersion("<string>10.2.1&nbsp;</string>"), std::nullopt},
        {"BareAmpersand", xmlVersion("<string>10 & 2</string>"), std::nullopt},
        {"UpperCaseHexReference", xmlVersion("<string>&#X31;</string>"), std::nullopt},
        {"ReferenceAboveUnicode", xmlVersion("<string>&#x110000;</string>"), std::nullopt},
        {"ReferenceOverflowing", xmlVersion("<string>&#4294967345;</string>"), std::nullopt},
        {"EmptyReference", xmlVersion("<string>&#;&#x;</string>"), std::nullopt},
        {"ZeroPaddedReferenceAboveUnicode", xmlVersion("<string>&#x000110000;</string>"),
         std::nullopt},
        {"ValidScalars",
         xmlReceiptWith("<key>a</key><integer> -12</integer><key>b</key><integer>0x1F</integer>"
                        "<key>c</key><real>1.5e-3</real><key>d</key><real>-inf</real>"
                        "<key>e</key><data>\n\tMTAu\n\tMi4x\n</data><key>f</key><data></data>"
                        "<key>g</key><false></false><key>h</key><date>2016-10-04T09:12:44Z</date>"),
         "10.2.1"},
        {"IntegerNotANumber", xmlReceiptWith("<key>a</key><integer>abc</integer>"), std::nullopt},
        {"IntegerEmpty", xmlReceiptWith("<key>a</key><integer/>"), std::nullopt},
        {"IntegerWithoutDigits", xmlReceiptWith("<key>a</key><integer>0x</integer>"), std::nullopt},
        {"RealNotANumber", xmlReceiptWith("<key>a</key><real>1.2.3</real>"), std::nullopt},
        {"RealWithoutExponentDigits", xmlReceiptWith("<key>a</key><real>1e</real>"), std::nullopt},
        {"DateInAnotherForm", xmlReceiptWith("<key>a</key><date>4 Oct 2016</date>"), std::nullopt},
        {"TrueWithContents", xmlReceiptWith("<key>a</key><true>no</true>"), std::nullopt},
        {"UnknownElement", xmlReceiptWith("<key>a</key><version>1</version>"), std::nullopt},
        {"RawNulInAText", xmlVersion("<string>10.2\0.1</string>"s), std::nullopt},
        {"RawNulElsewhere", xmlReceiptWith("<key>Other</key><string>\0</string>"s), std::nullopt},
        {"NestedDictionaryWithoutAKeyLimit",
         [] {
             // One key more than in TenThousandKeys, so the two cases stand on either side of
             // 10,000 and both have to be read.
             std::string many;
             for (int i = 0; i < 10001; ++i)
                 many += "<key>k" + std::to_string(i) + "</key><true/>";
             return xmlReceiptWith("<key>Many</key><dict>" + many + "</dict>");
         }(),
         "10.2.1"},
        {"TenThousandKeys",
         [] {
             std::string many;
             for (int i = 0; i < 10000; ++i)
                 many += "<key>k" + std::to_string(i) + "</key><true/>";
             return xmlReceiptWith("<key>Many</key><dict>" + many + "</dict>");
         }(),
         "10.2.1"},
        {"NestedArrayWithoutAValueLimit",
         xmlReceiptWith("<key>Many</key><array>" + repeated("<true/>", 500000) + "</array>"),
         "10.2.1"},
        {"FourHundredThousandValues",
         xmlReceiptWith("<key>Many</key><array>" + repeated("<true/>", 400000) + "</array>"),
         "10.2.1"},
    };
}

class XmlPropertyList : public testing::TestWithParam<XmlCase> {};

TEST_P(XmlPropertyList, ReadsOnlyAWholeWellFormedFile)
{
    // The expected value is a text or nothing. With the version intact in most of the faulty
    // documents, nothing means that the document as a whole was refused.
    EXPECT_EQ(packageVersion(GetParam().document), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlPropertyList, testing::ValuesIn(xmlCases()),
                         [](const auto &tested) { return tested.param.name; });

// An empty key element, in either form, is an empty key like any other.
TEST(XmlPropertyList, ReadsAnEmptyKey)
{
    // Declared as std::string because the loop would otherwise yield character pointers, which
    // can't be joined with a literal. The last form holds a comment, which adds no characters to
    // the key.
    for (const std::string key : {"<key/>", "<key />", "<key></key>", "<key><!-- none --></key>"}) {
        SCOPED_TRACE(key);
        const auto dictionary =
            Dictionary::fromPropertyList(xmlReceiptWith(key + "<string>empty</string>"));
        ASSERT_TRUE(dictionary);
        // Looking up the empty key is an ordinary lookup, and the version beside it must remain
        // reachable, as the next line checks.
        EXPECT_EQ(dictionary->stringForKey(""), "empty");
        EXPECT_EQ(dictionary->stringForKey("PackageVersion"), "10.2.1");
    }
}

// The words of a real are read in any letter case, with or without a sign; nothing else is a
// word.
TEST(XmlPropertyList, ReadsTheWordsOfARealInAnyLetterCase)
{
    // The flag tells whether the spelling is a valid real. Blanks around a word are accepted,
    // blanks inside it are not, and neither are a second sign, a shortened word or further
    // characters at either end.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"nan", true},       {"NaN", true},       {"NAN", true},        {"-nan", true},
        {"inf", true},       {"Inf", true},       {"+Inf", true},       {"-INF", true},
        {"infinity", true},  {"+Infinity", true}, {"-INFINITY", true},  {"iNfInItY", true},
        {" \n-Inf\t", true}, {"infinit", false},  {"infinityy", false}, {"Infinite", false},
        {"na", false},       {"++inf", false},    {"in f", false},      {"NaN1", false},
        {"1Inf", false},     {"", false},
    };
    for (const auto &[spelling, isReal] : cases) {
        SCOPED_TRACE(spelling);
        // The real can't be asked for as a text, so its validity shows through the version next to
        // it: present if the spelling was accepted, absent if it made the file invalid.
        EXPECT_EQ(packageVersion(xmlReceiptWith("<key>a</key><real>" + spelling + "</real>")),
                  isReal ? std::optional<std::string>("10.2.1") : std::nullopt);
    }
}

TEST(XmlPropertyList, RefusesInvalidUtf8Anywhere)
{
    // Each one is a different way to break UTF-8, ranging from forms that a lax decoder would turn
    // into a character, such as the overlong full stop, to bytes that occur in no valid sequence.
    const std::vector<std::string> sequences = {
        "\xC0\xAE",         // overlong full stop
        "\xE0\x80\xAE",     // overlong in three bytes
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE2\x82",         // truncated
        "\x80",             // stray continuation byte
        "\xFF",
    };
    for (const auto &sequence : sequences) {
        // PrintToString escapes the bytes, so that invalid UTF-8 doesn't end up in the test
        // output.
        SCOPED_TRACE(testing::PrintToString(sequence));
        // Checked twice for each sequence: first in the value that is asked for, then in one that
        // nobody asks for, where a reader that decoded texts on demand would miss it.
        EXPECT_EQ(packageVersion(xmlVersion("<string>10.2.1" + sequence + "</string>")),
                  std::nullopt);
        EXPECT_EQ(
            packageVersion(xmlReceiptWith("<key>Other</key><string>" + sequence + "</string>")),
            std::nullopt);
    }
}

// A declared entity is refused wherever it is used, never resolved: the file that the entity
// names is watched, and is never opened.
TEST(XmlPropertyList, NeverReadsAnExternalEntity)
{
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const auto secret = std::filesystem::temp_directory_path() /
                        ("propertylist_test_entity_" + std::to_string(getpid()));
    // The temporary stream is closed at the end of the statement. That must happen before the
    // watch is set up, or the test's own opening and writing could be reported. The contents are a
    // plausible version, so a resolved entity would show in the result.
    std::ofstream(secret) << "10.2.1";
#ifdef __linux__
    // Only Linux tells whether a file is opened; elsewhere the values read must show it alone.
    const int watch = inotify_init1(IN_NONBLOCK);
    // The descriptor is non-blocking, which lets the read at the end return at once when no event
    // is waiting.
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, secret.c_str(), IN_OPEN | IN_ACCESS), 0);
#endif

    // Declares two external entities, one with a file address and one with a bare path, and an
    // internal one. The internal value contains the characters that end the subset, so the
    // declarations are skipped correctly only if quotes are respected.
    const std::string doctype = "<!DOCTYPE plist [\n<!ENTITY secret SYSTEM \"file://" +
                                secret.string() + "\">\n<!ENTITY other SYSTEM \"" +
                                secret.string() + "\">\n<!ENTITY text \"a ]> b\">\n]>\n";
    // Puts the same declarations in front of each value, so that the four checks differ in the
    // value alone.
    const auto document = [&](std::string_view value) {
        return "<?xml version=\"1.0\"?>\n" + doctype + "<plist><dict><key>PackageVersion</key>" +
               std::string(value) + "</dict></plist>\n";
    };
    EXPECT_EQ(packageVersion(document("<string>&secret;</string>")), std::nullopt);
    EXPECT_EQ(packageVersion(document("<string>&other;</string>")), std::nullopt);
    EXPECT_EQ(packageVersion(document("<string>&text;</string>")), std::nullopt);
    // Declaring entities is allowed as such. Without this check, the three refusals above could
    // just as well come from the document type.
    EXPECT_EQ(packageVersion(document("<string>declared only</string>")), "declared only");

#ifdef __linux__
    std::array<char, 4096> events{};
    // With nothing queued, a non-blocking read returns -1. A positive count would mean that the
    // file was opened or read while the documents were parsed.
    EXPECT_EQ(read(watch, events.data(), events.size()), -1) << "the entity's file was opened";
    close(watch);
#endif
    std::filesystem::remove(secret);
}

// Every prefix of a valid file is a broken file, up to the end of its last tag or brace.
TEST(PropertyListTruncation, NoPrefixOfAFileIsRead)
{
    // Covers the three encodings with one receipt. The string type is needed for ends_with in the
    // body.
    for (const std::string name : {"receipt.xml", "receipt.bplist", "receipt.oldstyle.plist"}) {
        const std::string whole = fixture(name);
        // For the binary file the whole length is needed, because its trailer is the last part and
        // no shorter piece has it in place.
        std::size_t complete = whole.size();
        // The closing tag has eight characters, so the sum is the position just after it. What
        // follows in the file may be cut without harm.
        if (name.ends_with(".xml"))
            complete = whole.rfind("</plist>") + 8;
        if (name.ends_with(".oldstyle.plist"))
            complete = whole.rfind('}') + 1;
        // Goes from the empty file up to one byte short of the whole. The complete file is left
        // out, as other tests read it.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << name << " cut at " << length);
            const auto read = packageVersion(std::string_view(whole).substr(0, length));
            // Before the complete length nothing may come out, even though the version was often
            // passed already; from there on it has to be found.
            EXPECT_EQ(read,
                      length < complete ? std::nullopt : std::optional<std::string>("10.2.1"));
        }
    }
}

// Names a fixture without its extension, one key, and the text expected for that key in either
// encoding.
struct FixtureCase {
    std::string name;
    std::string file;
    std::string key;
    std::optional<std::string> expected;
    friend void PrintTo(const FixtureCase &tested, std::ostream *out) { *out << tested.name; }
};

class PropertyListFixture : public testing::TestWithParam<FixtureCase> {};

// Each fixture exists in both encodings, made from the same source, and reads the same in both.
TEST_P(PropertyListFixture, ReadsTheSameInBothEncodings)
{
    // The extension is added here, so each case runs against both files and the trace tells which
    // of them failed.
    for (const std::string extension : {".xml", ".bplist"}) {
        SCOPED_TRACE(GetParam().file + extension);
        const auto dictionary = Dictionary::fromPropertyList(fixture(GetParam().file + extension));
        ASSERT_TRUE(dictionary);
        EXPECT_EQ(dictionary->stringForKey(GetParam().key), GetParam().expected);
    }
}

// Keys are compared exactly: letter case, a leading blank and composed against decomposed accents
// all make different keys. The key with a NUL needs the s suffix, since without it the literal
// would end early and ask for PackageVersion, which exists. Values of other types give no text,
// and a key that lies in a nested dictionary isn't found from the top.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PropertyListFixture,
    testing::Values(
        FixtureCase{"Receipt", "receipt", "PackageVersion", "10.2.1"},
        FixtureCase{"ReceiptIdentifier", "receipt", "PackageIdentifier", "com.mcafee.virusscan"},
        FixtureCase{"ReceiptWithoutProductVersion", "receipt", "ProductVersion", std::nullopt},
        FixtureCase{"SystemVersion", "system-version", "ProductVersion", "10.12.1"},
        FixtureCase{"SystemWithoutPackageVersion", "system-version", "PackageVersion",
                    std::nullopt},
        FixtureCase{"TextValue", "value-types", "Text", "10.2.1"},
        FixtureCase{"IntegerValue", "value-types", "Integer", std::nullopt},
        FixtureCase{"RealValue", "value-types", "Real", std::nullopt},
        FixtureCase{"BooleanValue", "value-types", "Boolean", std::nullopt},
        FixtureCase{"DateValue", "value-types", "Date", std::nullopt},
        FixtureCase{"DataValue", "value-types", "Data", std::nullopt},
        FixtureCase{"ArrayValue", "value-types", "Array", std::nullopt},
        FixtureCase{"DictionaryValue", "value-types", "Dictionary", std::nullopt},
        FixtureCase{"NestedKeyNotAtTheTop", "value-types", "PackageVersion", std::nullopt},
        FixtureCase{"ExactKey", "keys", "PackageVersion", "exact"},
        FixtureCase{"LowerCaseKey", "keys", "packageversion", "lower case"},
        FixtureCase{"UpperCaseKey", "keys", "PACKAGEVERSION", "upper case"},
        FixtureCase{"SpacedKey", "keys", " PackageVersion", "leading space"},
        FixtureCase{"MixedCaseKeyAbsent", "keys", "Packageversion", std::nullopt},
        FixtureCase{"ComposedKey", "keys", "Caf\u00E9", "composed"},
        FixtureCase{"DecomposedKey", "keys", "Cafe\u0301", "decomposed"},
        FixtureCase{"KeyWithNul", "keys", "PackageVersion\0"s, std::nullopt},
        FixtureCase{"NonAsciiText", "keys", "Text",
                    "\u00DCn\u00EFc\u00F6d\u00E9 \u2014 \U0001F41B"},
        FixtureCase{"WhitespaceAndCarriageReturnKept", "whitespace", "PackageVersion",
                    "\t 10.2.1 \r\n"},
        FixtureCase{"EmptyText", "whitespace", "Empty", ""}),
    [](const auto &tested) { return tested.param.name; });

TEST(PropertyListTopLevel, OnlyADictionaryIsADictionary)
{
    // Builds a file whose top object is the one the callback adds, of whatever type. The callback
    // returns that object's number.
    const auto binaryTop = [](const std::function<std::uint64_t(BinaryWriter &)> &top) {
        BinaryWriter writer;
        return writer.bytes(top(writer));
    };
    const std::vector<std::pair<std::string, bool>> cases = {
        // Read in the strings form, as a dictionary without its braces, blanks hold no key; a
        // file of nothing at all is no property list.
        {"", false},
        {"   \n", true},
        {"<?xml version=\"1.0\"?>", false},
        {xmlPlist(""), false},
        {"<plist/>", false},
        {xmlPlist("<array><string>10.2.1</string></array>"), false},
        {xmlPlist("<string>10.2.1</string>"), false},
        {xmlPlist("<integer>1021</integer>"), false},
        {xmlPlist("<dict/>"), true},
        {binaryTop([](BinaryWriter &w) { return w.array({w.ascii("10.2.1")}); }), false},
        {binaryTop([](BinaryWriter &w) { return w.ascii("10.2.1"); }), false},
        {binaryTop([](BinaryWriter &w) { return w.integer(1021); }), false},
        {binaryTop([](BinaryWriter &w) { return w.dictionary({}); }), true},
        {"bplist00" + xmlPlist("<dict/>"), false},
    };
    for (const auto &[bytes, isDictionary] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const auto dictionary = Dictionary::fromPropertyList(bytes);
        // Comparing the two states, and not just testing for success, covers the refusals too. It
        // stops the test on a mismatch, before the dictionary is used.
        ASSERT_EQ(dictionary.has_value(), isDictionary);
        if (dictionary) {
            EXPECT_EQ(dictionary->stringForKey("PackageVersion"), std::nullopt);
        }
    }
}

// A repeated key resolves as successive inserts would: the last entry wins, whatever it holds.
TEST(PropertyListDuplicateKeys, TheLastEntryWinsInEveryEncoding)
{
    // One value in three notations, so that a list of entries can be written out in each encoding
    // and must give the same answer. The binary form is a function because the value has to be
    // added to the writer of the file being built.
    struct Entry {
        std::string xml;
        std::function<std::uint64_t(BinaryWriter &)> binary;
        std::string oldStyle;
    };
    const Entry first{"<string>first</string>", [](BinaryWriter &w) { return w.ascii("first"); },
                      "first"};
    const Entry last{"<string>last</string>", [](BinaryWriter &w) { return w.ascii("last"); },
                     "\"last\""};
    // Stands for a value that isn't text. Old-style text has no numbers of its own, so data takes
    // that role there.
    const Entry number{"<integer>7</integer>", [](BinaryWriter &w) { return w.integer(7); },
                       "<07>"};
    // In the second case the last value isn't text, and the answer is nothing: the lookup must not
    // fall back to the earlier text.
    const std::vector<std::pair<std::vector<Entry>, std::optional<std::string>>> cases = {
        {{first, last}, "last"},
        {{first, number}, std::nullopt},
        {{number, last}, "last"},
        {{first, number, last}, "last"},
    };
    for (const auto &[entries, expected] : cases) {
        std::string xml;
        std::string oldStyle;
        BinaryWriter writer;
        std::vector<std::pair<std::string, std::uint64_t>> binaryEntries;
        for (const auto &entry : entries) {
            xml += "<key>PackageVersion</key>" + entry.xml;
            oldStyle += "PackageVersion = " + entry.oldStyle + ";\n";
            // Calls the function on this round's writer. The number it returns is valid in that
            // file alone, which is why the writer is created anew for each case.
            binaryEntries.emplace_back("PackageVersion", entry.binary(writer));
        }
        SCOPED_TRACE(xml);
        EXPECT_EQ(packageVersion(xmlPlist("<dict>" + xml + "</dict>")), expected);
        EXPECT_EQ(packageVersion(writer.bytes(writer.entries(binaryEntries))), expected);
        // The same entries with and without braces, so that the braced and the strings form are
        // both held to the rule.
        EXPECT_EQ(packageVersion("{\n" + oldStyle + "}\n"), expected);
        EXPECT_EQ(packageVersion(oldStyle), expected) << "in the strings form";
    }
}

// Where the platform's binary reader takes more, or less, than the format's rules say.
std::vector<BinaryCase> binaryPlatformCases()
{
    const std::string receipt = binaryReceiptWith([](BinaryWriter &w) { return w.ascii("x"); });
    // Sets one of the six trailer bytes before OffsetSize. The index counts from the trailer's
    // start, 32 bytes before the end.
    const auto withUnusedTrailerByte = [&](std::size_t index) {
        std::string bytes = receipt;
        bytes[bytes.size() - 32 + index] = '\x01';
        return bytes;
    };
    std::string gapBeforeTheTrailer = receipt;
    // Pushes the trailer back by one byte. The stored table offset stays correct, since the table
    // lies before the inserted byte; what breaks is that the table no longer ends where the
    // trailer begins.
    gapBeforeTheTrailer.insert(receipt.size() - 32, 1, '\0');
    // Puts an entry with an unusual key in front of the version, so the reader has to get past
    // that key before it comes to the one asked for.
    const auto withKey = [](const std::function<std::uint64_t(BinaryWriter &)> &key) {
        BinaryWriter w;
        const auto version = w.ascii("10.2.1");
        const auto other = key(w);
        return w.bytes(w.dictionary({{other, w.ascii("x")}, {w.ascii("PackageVersion"), version}}));
    };
    // The objects of the small receipt are numbered 0 to 4, so a reference to 5 is the first one
    // out of range. The low nibble of a UID marker is its length less one: 0x83 has four bytes and
    // is read, while 0x84 with five and 0x87 with eight are refused.
    return {
        {"FirstUnusedTrailerByteSet", withUnusedTrailerByte(0), std::nullopt},
        {"LastUnusedTrailerByteSet", withUnusedTrailerByte(5), std::nullopt},
        {"BytesBetweenTheOffsetTableAndTheTrailer", gapBeforeTheTrailer, std::nullopt},
        {"ReferenceEqualToTheObjectCount",
         // Five objects: the version, this array, the two keys and the top dictionary.
         binaryReceiptWith([](BinaryWriter &w) { return w.array({5}); }), std::nullopt},
        {"UidOfFourBytes",
         binaryReceiptWith([](BinaryWriter &w) { return w.raw("\x83\x00\x01\x02\x03"s); }),
         "10.2.1"},
        {"UidOfFiveBytes",
         binaryReceiptWith([](BinaryWriter &w) { return w.raw("\x84\x00\x01\x02\x03\x04"s); }),
         std::nullopt},
        {"UidOfEightBytes",
         binaryReceiptWith([](BinaryWriter &w) { return w.raw("\x87" + std::string(8, '\1')); }),
         std::nullopt},
        {"FillByteAsAValue", binaryReceiptWith([](BinaryWriter &w) { return w.raw("\x0F"); }),
         std::nullopt},
        {"FillByteInAnArray",
         binaryReceiptWith([](BinaryWriter &w) { return w.array({w.raw("\x0F")}); }), std::nullopt},
        {"NullAndBooleansAsValues", binaryReceiptWith([](BinaryWriter &w) {
             // The first marker is a zero byte and needs the s suffix, because a plain literal
             // would give an empty string and write no object at all.
             return w.array({w.raw("\x00"s), w.raw("\x08"), w.raw("\x09")});
         }),
         "10.2.1"},
        {"RealKey", withKey([](BinaryWriter &w) { return w.raw("\x23" + std::string(8, '\0')); }),
         "10.2.1"},
        {"DataKey", withKey([](BinaryWriter &w) {
             // The literal is split after the marker, since a and b are hex digits that the escape
             // would otherwise absorb. The marker announces two bytes of data.
             return w.raw("\x42"
                          "ab");
         }),
         "10.2.1"},
        {"BooleanKey", withKey([](BinaryWriter &w) { return w.raw("\x09"); }), "10.2.1"},
        {"UidKey", withKey([](BinaryWriter &w) { return w.raw("\x80\x01"); }), "10.2.1"},
        {"DictionaryKey", withKey([](BinaryWriter &w) { return w.dictionary({}); }), std::nullopt},
        {"LoneSurrogateInAUtf16Key",
         withKey([](BinaryWriter &w) { return w.utf16(u"PackageVersion\xD800"); }), "10.2.1"},
        {"LoneSurrogateInTheVersion",
         binaryWithVersion([](BinaryWriter &w) { return w.utf16(u"10.2.1\xDC00"); }),
         "10.2.1\uFFFD"},
        {"PairAfterALoneSurrogate",
         binaryWithVersion([](BinaryWriter &w) { return w.utf16(u"\xD83D\xD83D\xDC1B"); }),
         "\uFFFD\U0001F41B"},
    };
}

// Kept apart from BinaryPropertyList so that the names of the tests show which expectations follow
// the platform and not the format.
class BinaryPlatformReading : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryPlatformReading, ReadsWhatThePlatformReads)
{
    EXPECT_EQ(packageVersion(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BinaryPlatformReading, testing::ValuesIn(binaryPlatformCases()),
                         [](const auto &tested) { return tested.param.name; });

TEST(BinaryPlatformReading, ReadsEveryVersionDigitAsTheFirst)
{
    const std::string receipt =
        binaryWithVersion([](BinaryWriter &w) { return w.ascii("10.2.1"); });
    // Swaps the eight bytes of the header for eight others, so the stored offsets stay right and
    // the digit is the sole difference between the files.
    for (char digit = '0'; digit <= '9'; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(packageVersion("bplist0" + std::string(1, digit) + receipt.substr(8)), "10.2.1");
    }
    // Changes the digit before it instead, keeping the rest from position 7 on. Just the last
    // digit may vary; a different first one makes the file unreadable.
    EXPECT_EQ(packageVersion("bplist1" + receipt.substr(7)), std::nullopt);
}

// A key with a lone surrogate is equal to no key asked for, not even the one it shows as.
TEST(BinaryPlatformReading, LoneSurrogateMakesAKeyEqualToNoOther)
{
    // The key ends in a high surrogate without its partner. The file itself is valid, as the
    // assertion confirms, so the empty lookup can't be the result of a refusal.
    BinaryWriter w;
    const auto bytes = w.bytes(w.dictionary({{w.utf16(u"Package\xD800"), w.ascii("x")}}));
    const auto dictionary = Dictionary::fromPropertyList(bytes);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->stringForKey("Package\uFFFD"), std::nullopt);
}

} // namespace
