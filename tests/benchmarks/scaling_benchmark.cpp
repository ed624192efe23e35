// How the property-list reading scales with the size of the file, construct by construct: for
// each row, a receipt of about N bytes made mostly of that construct is read at a small and at a
// large size, and the median processor time at the large size is divided by the one at the
// small size. With a large size four times the small one, about 4 is linear; anything well
// above it grows faster than the file. The first row copies a file of each size, as the yardstick
// for what the caches and fresh pages add to a linear cost in the same run.
//
//   scaling_benchmark [--quick] [--runs N] [--small MIB] [--large MIB] [ROW...]
//
// --quick  one run of each size, for a check that the benchmark works
// ROW      only the rows of the constructs or encodings named (all by default)

#include "measure.h"
#include "plistwriter.h"
#include "propertylist.h"
#include "widetext.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The XML, old-style and strings makers spell this version out in their text, so a change here has
// to be made there as well.
constexpr std::string_view expectedVersion = "10.2.1";

// One row of the table: a reader's construct and the maker of a receipt of about the given
// size made mostly of it. The receipt's PackageVersion is 10.2.1, so that a file the reading
// refuses shows as such instead of as a fast figure.
struct Construct {
    // A name is unique only within its encoding: "keys" appears under XML, binary, old-style and
    // strings.
    std::string_view name;
    std::string_view encoding;
    // printRow calls this once for the small size and once for the large one, so the shape must
    // stay the same while only the amount grows.
    std::function<std::string(std::size_t size)> make;
};

// Rounds up, so the filler is at least the size. 1 MiB of a five-byte piece gives 1048576 / 5 + 1
// = 209716 pieces, or 1048580 bytes. The piece must not be empty, as its length is the divisor.
std::size_t timesToFill(std::size_t size, std::string_view piece)
{
    return size / piece.size() + 1;
}

// The other entries go straight into the dictionary, so they must be whole pairs of key and value,
// or text allowed between them such as comments.
std::string xmlReceipt(std::string_view otherEntries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>PackageVersion</key>\n\t<string>10.2.1</string>\n" +
           std::string(otherEntries) + "</dict>\n</plist>\n";
}

// A receipt whose other entry is one element with the contents repeated to the size.
std::string xmlReceiptWithValue(std::string_view element, std::string_view piece, std::size_t size)
{
    // The name is used for both tags, so it cannot carry attributes.
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    return xmlReceipt("\t<key>Other</key>" + open + repeated(piece, timesToFill(size, piece)) +
                      close + "\n");
}

// A receipt whose other entries are the piece repeated to the size.
std::string xmlReceiptWithEntries(std::string_view piece, std::size_t size)
{
    // The piece lands between entries of the dictionary, so it has to be complete in itself.
    return xmlReceipt(repeated(piece, timesToFill(size, piece)));
}

// Distinct keys k0, k1, k2 and so on make the dictionary grow with the file, where a repeated key
// would leave it small. The value must be one whole element. The loop stops at the first entry
// that reaches the size.
std::string numberedEntries(std::size_t size, std::string_view value)
{
    std::string entries;
    entries.reserve(size + 64);
    for (std::size_t index = 0; entries.size() < size; ++index)
        entries += "<key>k" + std::to_string(index) + "</key>" + std::string(value);
    return entries;
}

// Blocks of collections nested close to the bound, side by side, so that the file grows while
// its depth does not.
std::string nestedBlocks(std::string_view open, std::string_view innermost, std::string_view close,
                         std::size_t size)
{
    constexpr std::size_t depth = 1000;
    // With <array> and </array> a block has 1000 * (7 + 8) = 15000 bytes, so 1 MiB takes 70 blocks
    // and 4 MiB takes 280, all equally deep.
    const std::string block =
        repeated(open, depth) + std::string(innermost) + repeated(close, depth);
    return repeated(block, timesToFill(size, block));
}

std::string xmlDocumentType(std::size_t size)
{
    // Each line hides ]> in a quoted value, in a comment and in an instruction. Finding the real
    // end of the declaration takes a scan that knows all three, and the quoted <dict> must not
    // pass for the root's content.
    const std::string_view declaration = "<!ENTITY e \"]> <dict>\"><!-- ]> --><?pi ]> ?>\n";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n" +
           repeated(declaration, timesToFill(size, declaration)) +
           "]>\n<plist><dict><key>PackageVersion</key><string>10.2.1</string></dict></plist>\n";
}

// All attributes sit in one start tag. Their names differ because XML forbids a repeated one
// there, which makes a check of each name against the earlier ones part of what this row can
// reveal.
std::string xmlAttributes(std::size_t size)
{
    std::string attributes;
    attributes.reserve(size + 64);
    for (std::size_t index = 0; attributes.size() < size; ++index)
        attributes += " a" + std::to_string(index) + "=\"x &amp; y\"";
    return "<plist" + attributes +
           "><dict><key>PackageVersion</key><string>10.2.1</string></dict></plist>\n";
}

// The receipt's XML with each character written as UTF-16, so that the decoding comes first.
std::string utf16LittleEndian(std::string_view ascii)
{
    // The result has twice the length plus two bytes for the mark, so callers that aim at a size
    // pass text of half of it.
    return "\xFF\xFE" + widened(ascii, 2, false);
}

// Each of the other entries has to bring its own semicolon, since nothing is added between them
// and the closing brace.
std::string oldStyleReceipt(std::string_view otherEntries)
{
    return "{\n\tPackageVersion = \"10.2.1\";\n" + std::string(otherEntries) + "}\n";
}

// A receipt whose other entry's value opens with `open`, holds the piece repeated to the size
// and ends with `close`.
std::string oldStyleReceiptWithValue(std::string_view open, std::string_view piece,
                                     std::string_view close, std::size_t size)
{
    // Opening with ( and closing with ) around the piece "v", gives an array, and empty strings
    // for both give a bare unquoted value.
    return oldStyleReceipt("\tOther = " + std::string(open) +
                           repeated(piece, timesToFill(size, piece)) + std::string(close) + ";\n");
}

// The piece must be a whole entry with its semicolon, or a comment or whitespace that may stand
// between entries.
std::string oldStyleReceiptWithEntries(std::string_view piece, std::size_t size)
{
    return oldStyleReceipt(repeated(piece, timesToFill(size, piece)));
}

// The old-style counterpart of numberedEntries, also used for strings files, as it adds no braces.
// Entries read k0 = v; and so on, each with a key of its own.
std::string oldStyleNumberedEntries(std::size_t size, std::string_view value)
{
    std::string entries;
    entries.reserve(size + 64);
    for (std::size_t index = 0; entries.size() < size; ++index)
        entries += "k" + std::to_string(index) + " = " + std::string(value) + ";\n";
    return entries;
}

// One array element nested close to the bound, and its comma.
std::string oldStyleNestedBlock(std::string_view open, std::string_view innermost,
                                std::string_view close)
{
    constexpr std::size_t depth = 1000;
    // The trailing comma lets the block repeat inside one outer array. With ( and ) a block has
    // 2001 bytes, so 1 MiB takes 525 of them.
    return repeated(open, depth) + std::string(innermost) + repeated(close, depth) + ",";
}

// other adds its objects to the same writer and returns the number of the topmost one, which the
// dictionary then refers to. The numbers mean nothing in another writer.
std::string binaryReceipt(const std::function<std::uint64_t(BinaryWriter &)> &other,
                          unsigned referenceSize = 0)
{
    BinaryWriter writer(referenceSize);
    const auto version = writer.ascii(expectedVersion);
    // Has to run before the dictionary is made, which needs the number of its value.
    const auto value = other(writer);
    return writer.bytes(writer.entries({{"PackageVersion", version}, {"Other", value}}));
}

// Budgets 16 bytes for an entry, so 1 MiB gives 65536 keys. They share one value object, which
// leaves the keys as the part that grows, and PackageVersion is the last entry.
std::string binaryManyKeys(std::size_t size)
{
    BinaryWriter writer;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    const auto value = writer.ascii("v");
    for (std::size_t index = 0; index < size / 16; ++index)
        entries.emplace_back(writer.ascii("k" + std::to_string(index)), value);
    entries.emplace_back(writer.ascii("PackageVersion"), writer.ascii(expectedVersion));
    return writer.bytes(writer.dictionary(entries));
}

// One long key object shared by every entry of the top dictionary but the first, so that the
// search for the key, last entry first, meets it at every entry.
std::string binarySharedKey(std::size_t size)
{
    BinaryWriter writer;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries = {
        {writer.ascii("PackageVersion"), writer.ascii(expectedVersion)}};
    // At 1 MiB the key has 524288 characters and 262144 entries share it. Going through the key
    // anew at each entry would take 2^37 steps, and 16 times as many at 4 MiB, so the ratio would
    // show it at once.
    const auto key = writer.ascii(std::string(size / 2, 'k'));
    const auto value = writer.ascii("v");
    // With one-byte references an entry takes two bytes here, so these fill about the half of the
    // size that the key leaves.
    entries.insert(entries.end(), size / 4, {key, value});
    return writer.bytes(writer.dictionary(entries));
}

// Each string is its own object with its own text, "0", "1" and so on, so both the objects and the
// references to them grow with the count.
std::uint64_t manySmallStrings(BinaryWriter &writer, std::size_t count)
{
    std::vector<std::uint64_t> strings;
    for (std::size_t index = 0; index < count; ++index)
        strings.push_back(writer.ascii(std::to_string(index)));
    return writer.array(strings);
}

std::uint64_t nestedBinaryBlocks(BinaryWriter &writer, std::size_t size)
{
    std::vector<std::uint64_t> blocks;
    // Counts a level as 6 bytes and a block of 1000 levels as 6000, so 1 MiB gives 175 blocks.
    for (std::size_t written = 0; written < size; written += 1000 * 6) {
        // Built from the inside out, since an array needs the number of its member first. The
        // empty array and 999 wrappers around it make 1000 levels.
        std::uint64_t inner = writer.array({});
        for (int level = 1; level < 1000; ++level)
            inner = writer.array({inner});
        blocks.push_back(inner);
    }
    return writer.array(blocks);
}

// The rows are printed in this order. Most pieces are chosen so that one feature of the syntax
// makes up nearly the whole file, and so that repeating the piece leaves the receipt readable.
std::vector<Construct> constructs()
{
    return {
        {"references", "XML",
         [](std::size_t size) {
             // Five bytes of input for one character of text.
             return xmlReceiptWithValue("string", "&amp;", size);
         }},
        {"character-references", "XML",
         [](std::size_t size) {
             return xmlReceiptWithValue("string", "&#65;", size);
         }},
        {"zero-padded-references", "XML",
         [](std::size_t size) {
             // The leading zeros add length without changing the value, which is still hexadecimal
             // 41, the letter A.
             return xmlReceiptWithValue("string", "&#x0000041;", size);
         }},
        {"references-in-a-key", "XML",
         [](std::size_t size) {
             // Puts the references in a key instead of a value, and <true/> completes the entry.
             return xmlReceipt("<key>" + repeated("&lt;", timesToFill(size, "&lt;")) +
                               "</key><true/>");
         }},
        {"comments", "XML",
         [](std::size_t size) {
             return xmlReceiptWithEntries("<!-- a comment -->\n", size);
         }},
        {"comments-in-a-text", "XML",
         [](std::size_t size) {
             // The comments cut one key's text into many short runs that have to be joined again.
             return xmlReceipt("<key>" + repeated("a<!-- c -->", timesToFill(size, "a<!-- c -->")) +
                               "</key><true/>");
         }},
        {"instructions", "XML",
         [](std::size_t size) {
             return xmlReceiptWithEntries("<?pi a ?>\n", size);
         }},
        {"character-data", "XML",
         [](std::size_t size) {
             // Inside the section <, & and > are plain text, so each piece adds exactly these
             // three characters.
             return xmlReceiptWithValue("string", "<![CDATA[<&>]]>", size);
         }},
        {"keys", "XML",
         [](std::size_t size) {
             return xmlReceipt(numberedEntries(size, "<string>v</string>"));
         }},
        {"duplicate-keys", "XML",
         [](std::size_t size) {
             // The same key throughout, so the file grows while the dictionary keeps two keys.
             return xmlReceiptWithEntries("<key>Other</key><string>v</string>", size);
         }},
        {"empty-keys", "XML",
         [](std::size_t size) {
             // Both elements are empty, which leaves the cost of the entries themselves.
             return xmlReceiptWithEntries("<key/><string/>", size);
         }},
        {"long-key", "XML",
         [](std::size_t size) {
             return xmlReceipt("<key>" + std::string(size, 'k') + "</key><true/>");
         }},
        {"values", "XML",
         [](std::size_t size) {
             return xmlReceiptWithValue("array", "<string>v</string>", size);
         }},
        {"scalars", "XML",
         [](std::size_t size) {
             return xmlReceiptWithValue("array", "<integer>7</integer><real>-Inf</real><true/>",
                                        size);
         }},
        {"nesting", "XML",
         [](std::size_t size) {
             // A key takes one value, so the blocks need an outer array to stand side by side.
             return xmlReceipt("<key>Other</key><array>" +
                               nestedBlocks("<array>", "", "</array>", size) + "</array>");
         }},
        {"nested-dictionaries", "XML",
         [](std::size_t size) {
             // Each <key>k</key> needs a value, and <true/> serves as the innermost one.
             return xmlReceipt("<key>Other</key><array>" +
                               nestedBlocks("<dict><key>k</key>", "<true/>", "</dict>", size) +
                               "</array>");
         }},
        {"long-string", "XML",
         [](std::size_t size) {
             return xmlReceiptWithValue("string", "0123456789abcdef", size);
         }},
        {"line-ends", "XML",
         [](std::size_t size) {
             // XML turns both \r\n and a lone \r into \n, so "a\r\nb\r" is read as "a\nb\n", four
             // characters from five bytes.
             return xmlReceiptWithValue("string", "a\r\nb\r", size);
         }},
        {"data", "XML",
         [](std::size_t size) {
             // Eight characters of base64 make whole groups of four, so the piece repeats without
             // padding. The line break and tab have to be skipped between them.
             return xmlReceiptWithValue("data", "MTAuMi4x\n\t", size);
         }},
        {"whitespace", "XML",
         [](std::size_t size) {
             return xmlReceiptWithEntries(" \t\r\n", size);
         }},
        {"document-type", "XML", xmlDocumentType},
        {"attributes", "XML", xmlAttributes},
        {"utf16-text", "XML",
         [](std::size_t size) {
             // Half the size, as utf16LittleEndian doubles it. The declaration is changed while
             // the text still has one byte per character.
             std::string receipt = xmlReceiptWithValue("string", "0123456789abcdef", size / 2);
             receipt.replace(receipt.find("UTF-8"), 5, "UTF-16");
             return utf16LittleEndian(receipt);
         }},
        {"latin1-text", "XML",
         [](std::size_t size) {
             // The first 38 characters are the UTF-8 declaration of xmlReceipt up to its ?>, which
             // the new one replaces. A change to that declaration would change the 38. The bytes
             // \xE9 and \xE8 are one letter each here and two bytes each in UTF-8.
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                    xmlReceiptWithValue("string", "caf\xE9 cr\xE8me ", size).substr(38);
         }},
        {"keys", "binary", binaryManyKeys},
        {"shared-key", "binary", binarySharedKey},
        {"long-string", "binary",
         [](std::size_t size) {
             return binaryReceipt(
                 [size](BinaryWriter &w) { return w.ascii(std::string(size, 's')); });
         }},
        {"long-utf16-string", "binary",
         [](std::size_t size) {
             // Half the size counts units of two bytes, and the character lies outside ASCII.
             return binaryReceipt(
                 [size](BinaryWriter &w) { return w.utf16(std::u16string(size / 2, u'\u00E9')); });
         }},
        {"values", "binary",
         [](std::size_t size) {
             return binaryReceipt(
                 [size](BinaryWriter &w) { return manySmallStrings(w, size / 8); });
         }},
        {"shared-values", "binary",
         [](std::size_t size) {
             return binaryReceipt([size](BinaryWriter &w) {
                 // At 1 MiB, 262144 references lead to one string of 1000 bytes. A separate copy
                 // for each would come to about 262 MB.
                 const auto shared = w.ascii(std::string(1000, 's'));
                 return w.array(std::vector<std::uint64_t>(size / 4, shared));
             });
         }},
        {"data", "binary",
         [](std::size_t size) {
             return binaryReceipt([size](BinaryWriter &w) {
                 // Type 4 with the length in front is how a binary property list stores data, so
                 // the object is the marker followed by the bytes.
                 return w.raw(BinaryWriter::marker(0x4, size) + std::string(size, 'd'));
             });
         }},
        {"nesting", "binary",
         [](std::size_t size) {
             return binaryReceipt([size](BinaryWriter &w) { return nestedBinaryBlocks(w, size); });
         }},
        {"three-byte-references", "binary",
         [](std::size_t size) {
             // Three bytes, like the seven of the next row, is a width that no ordinary integer
             // type has, so the references have to be put together from their bytes.
             return binaryReceipt([size](BinaryWriter &w) { return manySmallStrings(w, size / 8); },
                                  3);
         }},
        {"seven-byte-references", "binary",
         [](std::size_t size) {
             // Dividing by 12 instead of 8 allows for the wider references, to keep the file near
             // the size.
             return binaryReceipt(
                 [size](BinaryWriter &w) { return manySmallStrings(w, size / 12); }, 7);
         }},
        {"escapes", "old-style",
         [](std::size_t size) {
             // The file holds the escapes \n, \", \t and \\, eight bytes for four characters.
             return oldStyleReceiptWithValue("\"", "\\n\\\"\\t\\\\", "\"", size);
         }},
        {"unicode-escapes", "old-style",
         [](std::size_t size) {
             // The last two escapes are the halves of a surrogate pair and have to be joined, so
             // 18 bytes give two characters.
             return oldStyleReceiptWithValue("\"", "\\U00e9\\Ud83d\\Ude00", "\"", size);
         }},
        {"octal-escapes", "old-style",
         [](std::size_t size) {
             // Mixes three digits with one: \7 ends at the next backslash, so the reader cannot
             // count on a fixed length. The values are 65, 7 and 9.
             return oldStyleReceiptWithValue("\"", "\\101\\7\\011", "\"", size);
         }},
        {"line-comments", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithEntries("// a comment\n", size);
         }},
        {"comments", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithEntries("/* a comment */\n", size);
         }},
        {"keys", "old-style",
         [](std::size_t size) {
             return oldStyleReceipt(oldStyleNumberedEntries(size, "v"));
         }},
        {"duplicate-keys", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithEntries("Other = \"v\";\n", size);
         }},
        {"keys-alone", "old-style",
         [](std::size_t size) {
             // A key followed directly by its semicolon, with neither an equals sign nor a value.
             return oldStyleReceiptWithEntries("Other;", size);
         }},
        {"values", "old-style",
         [](std::size_t size) {
             // Each element brings its comma, so the array also ends with one before the closing
             // parenthesis.
             return oldStyleReceiptWithValue("(", "\"v\", ", ")", size);
         }},
        {"nesting", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithValue("(", oldStyleNestedBlock("(", "", ")"), ")", size);
         }},
        {"nested-dictionaries", "old-style",
         [](std::size_t size) {
             // Two levels of this block would read {k={k=v;};}, and here there are 1000.
             return oldStyleReceiptWithValue("(", oldStyleNestedBlock("{k=", "v", ";}"), ")", size);
         }},
        {"long-string", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithValue("\"", "0123456789abcdef", "\"", size);
         }},
        {"long-unquoted-string", "old-style",
         [](std::size_t size) {
             // Without quotes, the semicolon after the value is what ends the string.
             return oldStyleReceiptWithValue("", "0123456789abcdef", "", size);
         }},
        {"data", "old-style",
         [](std::size_t size) {
             // Groups of eight hexadecimal digits are whole bytes, and the spaces between them are
             // skipped.
             return oldStyleReceiptWithValue("<", "0fbd777f 1c2735ae ", ">", size);
         }},
        {"whitespace", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithEntries(" \t\r\n", size);
         }},
        {"utf16-text", "old-style",
         [](std::size_t size) {
             return utf16LittleEndian(
                 oldStyleReceiptWithValue("\"", "0123456789abcdef", "\"", size / 2));
         }},
        {"keys", "strings",
         [](std::size_t size) {
             // A strings file is the inside of a dictionary without its braces, so the entries
             // start at the very top.
             return "\"PackageVersion\" = \"10.2.1\";\n" +
                    oldStyleNumberedEntries(size, "\"a localised text\"");
         }},
        {"comments", "strings",
         [](std::size_t size) {
             // The apostrophe in the comment must not be taken for the start of a quoted string,
             // or the entry after it would be swallowed.
             return "\"PackageVersion\" = \"10.2.1\";\n" +
                    repeated("/* a translator's note */\n\"k\" = \"v\";\n",
                             timesToFill(size, "/* a translator's note */\n\"k\" = \"v\";\n"));
         }},
    };
}

// A receipt declared in the character set, its other entry a text of the piece repeated to about
// the size, converted whole to UTF-8 before it is read.
std::string xmlReceiptInCharset(std::string_view charset, std::string_view piece, std::size_t size)
{
    std::string receipt = xmlReceiptWithValue("string", piece, size);
    // The first UTF-8 in the text is the one in the declaration. The piece must already be in the
    // bytes of the named character set, as nothing here converts it.
    receipt.replace(receipt.find("UTF-8"), 5, charset);
    return receipt;
}

// The paths of reading that a Mac's reader takes where a strict XML reader takes another: the
// character sets converted by the C library, what follows the root, the characters data skips,
// references read as units of UTF-16, and scalars read the Mac's way.
std::vector<Construct> macReadingConstructs()
{
    return {
        {"shift-jis-text", "XML",
         [](std::size_t size) {
             // The second double-byte character ends in the ASCII byte {, and \xB1 is a character
             // of one byte, so lengths vary within the piece.
             return xmlReceiptInCharset("Shift_JIS", "\x93\xFA\x96{ abc \xB1", size);
         }},
        {"iso-2022-jp-text", "XML",
         [](std::size_t size) {
             // The piece switches to double-byte characters and back to ASCII by escape sequences.
             // Without the switch back, the closing tag would be read as such characters too.
             return xmlReceiptInCharset("ISO-2022-JP", "\x1B$BF|K\\\x1B(B abc ", size);
         }},
        {"gb18030-text", "XML",
         [](std::size_t size) {
             // One character of two bytes, one of four, then ASCII.
             return xmlReceiptInCharset("GB18030", "\xC8\xD5\x94\x39\xFC\x36 abc ", size);
         }},
        {"windows-1251-text", "XML",
         [](std::size_t size) {
             return xmlReceiptInCharset("windows-1251", "\xCF\xF0\xE8 abc ", size);
         }},
        {"text-after-the-root", "XML",
         [](std::size_t size) {
             // A complete receipt first, then text that would be an error inside it: a tag left
             // open and a bare ampersand.
             return xmlReceipt("") +
                    repeated("junk <plist> & ", timesToFill(size, "junk <plist> & "));
         }},
        {"nul-after-the-root", "XML",
         [](std::size_t size) {
             return xmlReceipt("") + std::string(size, '\0');
         }},
        {"data-skipped-characters", "XML",
         [](std::size_t size) {
             // Characters outside the base64 alphabet stand among those that count, so the decoder
             // has to drop them one by one.
             return xmlReceiptWithValue("data", "MT*Au !~ &", size);
         }},
        {"surrogate-pair-references", "XML",
         [](std::size_t size) {
             // Two references of eight bytes each name the halves of one character, U+1F600.
             return xmlReceiptWithValue("string", "&#xD83D;&#xDE00;", size);
         }},
        {"lone-surrogate-references", "XML",
         [](std::size_t size) {
             // The letter a separates the high halves, so none of them finds a partner.
             return xmlReceiptWithValue("string", "&#xD800;a", size);
         }},
        {"signed-integers", "XML",
         [](std::size_t size) {
             // 9223372036854775808 is 2^63, which fits a signed 64-bit integer only when negative.
             // The space between sign and digits has to be accepted as well.
             return xmlReceiptWithValue("array", "<integer>- 9223372036854775808</integer>", size);
         }},
        {"reals-with-references", "XML",
         [](std::size_t size) {
             // &#49; is 1 and &#45; is the minus sign, so the text is the number 1.5e-3.
             return xmlReceiptWithValue("array", "<real>&#49;.5e&#45;3</real>", size);
         }},
    };
}

// The paths of the old-style and binary readings that only the platform's leniencies take.
std::vector<Construct> platformReadingConstructs()
{
    return {
        {"unknown-escapes", "old-style",
         [](std::size_t size) {
             // None of these three letters has a meaning after a backslash.
             return oldStyleReceiptWithValue("\"", "\\q\\/\\-", "\"", size);
         }},
        {"lone-surrogate-escapes", "old-style",
         [](std::size_t size) {
             // \U0041 keeps the high half apart from the low one, and in the next repetition a low
             // half comes before a high one, so nothing pairs up.
             return oldStyleReceiptWithValue("\"", "\\Ud83d\\U0041\\Udc00", "\"", size);
         }},
        {"lone-surrogate-keys", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithEntries("\"\\Ud83d\" = v;\n", size);
         }},
        {"nextstep-octal-escapes", "old-style",
         [](std::size_t size) {
             // Octal 341, 256 and 200 are 225, 174 and 128. All lie above ASCII, where NextStep's
             // character set differs from Unicode.
             return oldStyleReceiptWithValue("\"", "\\341\\256\\200", "\"", size);
         }},
        {"open-comment", "old-style",
         [](std::size_t size) {
             // The comment opens after the closing brace and is never closed, so it runs to the
             // end of the file.
             return oldStyleReceipt("") + "/*" +
                    repeated("a comment ", timesToFill(size, "a comment "));
         }},
        {"separators", "old-style",
         [](std::size_t size) {
             // The line and paragraph separators stand between entries, where they have to be
             // skipped like whitespace.
             return oldStyleReceiptWithEntries("\u2028\u2029", size);
         }},
        {"separator-line-comments", "old-style",
         [](std::size_t size) {
             // U+2027 and U+2028 differ only in the last of their three UTF-8 bytes, and just the
             // second ends the comment. Stopping at the first would leave stray bytes in front of
             // the next entry.
             return oldStyleReceiptWithEntries("// a comment \u2027\u2028", size);
         }},
        {"separators-in-data", "old-style",
         [](std::size_t size) {
             return oldStyleReceiptWithValue("<",
                                             "0fbd\u2028"
                                             "777f\u2029",
                                             ">", size);
         }},
        {"tiny-entries", "strings",
         [](std::size_t size) {
             // Two bytes for an entry, so 1 MiB holds 524289 of them.
             return "\"PackageVersion\" = \"10.2.1\";\n" + repeated("a;", timesToFill(size, "a;"));
         }},
        {"magic-text", "strings",
         [](std::size_t size) {
             // The file starts with the mark of a binary property list but is text, so the reading
             // must not settle on the first eight bytes alone.
             return "bplist00 = x;\n\"PackageVersion\" = \"10.2.1\";\n" +
                    oldStyleNumberedEntries(size, "\"a localised text\"");
         }},
        {"lone-surrogates", "binary",
         [](std::size_t size) {
             return binaryReceipt(
                 [size](BinaryWriter &w) { return w.utf16(std::u16string(size / 2, u'\xD800')); });
         }},
        {"lone-surrogate-keys", "binary",
         [](std::size_t size) {
             BinaryWriter writer;
             std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
             const auto value = writer.ascii("v");
             // Each key has a lone low half in its middle, followed by a counter that sets it
             // apart from its neighbours.
             for (std::size_t index = 0; index < size / 16; ++index)
                 entries.emplace_back(writer.utf16(u"k\xDC00" + std::u16string(1, char16_t(index))),
                                      value);
             entries.emplace_back(writer.ascii("PackageVersion"), writer.ascii(expectedVersion));
             return writer.bytes(writer.dictionary(entries));
         }},
        {"integer-keys", "binary",
         [](std::size_t size) {
             BinaryWriter writer;
             std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
             const auto value = writer.ascii("v");
             // The keys are integer objects where a dictionary normally has strings, and
             // PackageVersion comes after all of them.
             for (std::size_t index = 0; index < size / 16; ++index)
                 entries.emplace_back(writer.integer(index), value);
             entries.emplace_back(writer.ascii("PackageVersion"), writer.ascii(expectedVersion));
             return writer.bytes(writer.dictionary(entries));
         }},
    };
}

// Time that this process waits or that other processes use is not counted, so a busy machine
// disturbs the ratios less than with a wall clock.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Reading {
    double seconds = 0;
    // True when the expected content came out. printRow prints no ratio without it.
    bool read = false;
};

// The whole reading a probe does: the dictionary, then the one key.
Reading timedReading(const std::string &bytes)
{
    const double start = processorSeconds();
    const auto dictionary = platform::Dictionary::fromPropertyList(bytes);
    // A refused file gives no dictionary and so no version. The comparison below is then false,
    // and the quick failure is not reported as a fast reading.
    const auto version = dictionary ? dictionary->stringForKey("PackageVersion") : std::nullopt;
    // The clock is read before the comparison and while the dictionary still exists, so freeing it
    // is not part of the time.
    return {processorSeconds() - start, version == expectedVersion};
}

// The yardstick: one copy of the file into a fresh string, which costs its length and no more,
// yet on a real machine grows faster than the size once the file outgrows the caches. A
// construct's ratio is linear when it is near 4 or near this one's.
Reading timedCopy(const std::string &bytes)
{
    const double start = processorSeconds();
    const std::string copy(bytes);
    // Looks at the end of the copy, so the bytes must not be empty.
    const bool read = copy.size() == bytes.size() && copy.back() == bytes.back();
    return {processorSeconds() - start, read};
}

// The file is made once by the caller and outside the timing, and all runs read the same bytes. A
// single run that fails makes the whole result unread.
Reading medianReading(const std::string &bytes, int runs,
                      const std::function<Reading(const std::string &)> &timed)
{
    std::vector<double> seconds;
    bool read = true;
    for (int run = 0; run < runs; ++run) {
        const Reading reading = timed(bytes);
        seconds.push_back(reading.seconds);
        read = read && reading.read;
    }
    return {bench::median(seconds), read};
}

struct Options {
    int runs = 5;
    // The sizes need only differ, but their quotient is the ratio that a linear construct shows: 4
    // / 1 = 4 by default.
    double smallMiB = 1;
    double largeMiB = 4;
    std::vector<std::string> rows;
};

// Does not return, so parsedOptions can call it wherever an argument is wrong.
[[noreturn]] void usage(const char *program)
{
    std::fprintf(stderr, "usage: %s [--quick] [--runs N] [--small MIB] [--large MIB] [ROW...]\n",
                 program);
    std::exit(2);
}

Options parsedOptions(int argc, char **argv)
{
    Options options;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        // An option that needs a value but comes last matches none of the branches for it, falls
        // through to the test for -- and ends in usage. That test therefore has to follow the
        // known options.
        const bool hasValue = at + 1 < argc;
        if (argument == "--quick")
            options.runs = 1;
        else if (argument == "--runs" && hasValue)
            options.runs = std::max(1, std::atoi(argv[++at]));
        else if (argument == "--small" && hasValue)
            options.smallMiB = std::atof(argv[++at]);
        else if (argument == "--large" && hasValue)
            options.largeMiB = std::atof(argv[++at]);
        else if (argument.starts_with("--"))
            usage(argv[0]);
        else
            options.rows.emplace_back(argument);
    }
    // atof gives 0 for text that is no number, so a bad size ends here too. For the runs, atoi's 0
    // is raised to 1 instead.
    if (options.smallMiB <= 0 || options.largeMiB <= options.smallMiB)
        usage(argv[0]);
    return options;
}

// A word matches a name or an encoding: "binary" picks all rows of that encoding, and "keys" picks
// four rows across the encodings. A word that matches nothing selects no row.
bool isChosen(const Options &options, const Construct &construct)
{
    if (options.rows.empty())
        return true;
    return std::any_of(options.rows.begin(), options.rows.end(), [&](const std::string &row) {
        return row == construct.name || row == construct.encoding;
    });
}

// Drops a fraction of a byte; 0.5 gives 524288.
std::size_t bytesOf(double mebibytes)
{
    return static_cast<std::size_t>(mebibytes * bench::mebibyte);
}

void printRow(const Construct &construct, const Options &options,
              const std::function<Reading(const std::string &)> &timed)
{
    // The small file is freed at the end of this statement, before the large one is made, so the
    // two are not in memory together.
    const Reading small =
        medianReading(construct.make(bytesOf(options.smallMiB)), options.runs, timed);
    const Reading large =
        medianReading(construct.make(bytesOf(options.largeMiB)), options.runs, timed);
    // With 10 ms and 40.5 ms the ratio reads 4.05. It is left out unless both sizes were read,
    // since the time of a refusal says nothing about growth.
    const std::string ratio = small.read && large.read
                                  ? bench::formatted("%.2f", large.seconds / small.seconds)
                                  : std::string("NOT READ");
    std::printf("%-24s %-8s %12.2f %12.2f %8s\n", std::string(construct.name).c_str(),
                std::string(construct.encoding).c_str(), small.seconds * 1e3, large.seconds * 1e3,
                ratio.c_str());
    // Shows each row as soon as it is done, also when the output goes to a file or a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parsedOptions(argc, argv);
    std::printf("Processor time of one reading (dictionary and key), median of %d runs; "
                "ratio = time at %g MiB / time at %g MiB (linear: %g)\n\n",
                options.runs, options.largeMiB, options.smallMiB,
                options.largeMiB / options.smallMiB);
    std::printf("%-24s %-8s %12s %12s %8s\n", "construct", "encoding", "small ms", "large ms",
                "ratio");
    const Construct baseline{"copy-of-the-file", "baseline", [](std::size_t size) {
                                 return std::string(size, 's');
                             }};
    // Printed whichever rows are chosen, since the other ratios are judged against it.
    printRow(baseline, options, timedCopy);
    // The tables are built anew here, but they hold makers and not files, so a row that is not
    // chosen costs no large buffer.
    for (const auto &table : {constructs(), macReadingConstructs(), platformReadingConstructs()}) {
        for (const Construct &construct : table) {
            if (isChosen(options, construct))
                printRow(construct, options, timedReading);
        }
    }
    return 0;
}
