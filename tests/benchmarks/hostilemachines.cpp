/*
 * Builds the disk contents for named cases that strain a reader of three files: an agent
 * configuration, a receipt and a system version file. makeHostileMac first writes a ready form of
 * all three, then runs the case's function, which may replace one or more of them. The text
 * builders set a large, deep or unfinished payload beside a plain version entry; the binary ones
 * do so through BinaryWriter, passing object numbers from the leaves up to the top dictionary. Big
 * contents are generated when a case runs, not when it is listed, so the list, made once and
 * shared, stays small.
 */
#include "hostilemachines.h"

#include "plistwriter.h"
#include "widetext.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

namespace {

// Cases stand on both sides of this edge of 67,108,864 bytes: lines of exactly this size, and
// files one byte larger.
constexpr std::size_t mebibytes64 = std::size_t{64} * 1024 * 1024;

constexpr std::string_view ready_agent_config =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AgentConfig>\n"
    "    <Version>5.0.4.283</Version>\n</AgentConfig>\n";
constexpr std::string_view xml_header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
// Bare key and value pairs without a dict around them, so that a builder can put its payload
// before or after the version.
constexpr std::string_view package_version_entry =
    "<key>PackageVersion</key><string>10.2.1</string>";
constexpr std::string_view product_version_entry =
    "<key>ProductVersion</key><string>10.11.6</string>";

std::string xmlDictionary(std::string_view entries)
{
    // Closes the plist element that xml_header leaves open. The entries go in unescaped, so they
    // must already be XML, and they may be unbalanced on purpose.
    return std::string(xml_header) + "<dict>" + std::string(entries) + "</dict>\n</plist>\n";
}

void makeReadyMac(const Machine &machine)
{
    machine.write(agent_config_path, ready_agent_config);
    machine.write(receipt_path, xmlDictionary(package_version_entry));
    machine.write(system_version_path, xmlDictionary(product_version_entry));
}

void replaceWithLink(const Machine &machine, std::string_view path,
                     const std::filesystem::path &target)
{
    // The name must be free first, since a symbolic link cannot be created over an existing file.
    // Behind a link to /dev/zero or /dev/urandom the reading never reaches an end of file, and the
    // size such a device reports does not warn of it.
    machine.remove(path);
    machine.makeSymlink(path, target);
}

void replaceWithFifo(const Machine &machine, std::string_view path)
{
    // A FIFO, too, can only be made under a free name. With no writer, a plain blocking open for
    // reading waits until one comes, so a reader can hang before it has read a byte.
    machine.remove(path);
    machine.makeFifo(path);
}

// A valid receipt, padded inside with blanks to the size, so that only its size can refuse it.
std::string paddedReceipt(std::size_t size)
{
    std::string receipt = xmlDictionary(package_version_entry);
    // The size must be at least that of the unpadded receipt: the subtraction is unsigned, and a
    // smaller size would wrap round to an enormous count. The blanks go between the plist and dict
    // tags, outside any value.
    receipt.insert(receipt.find("<dict>"), size - receipt.size(), ' ');
    return receipt;
}

std::string xmlNestedArrays(std::string_view entry, std::size_t depth, bool closed)
{
    // With closed false the arrays stay open while xmlDictionary still adds its end tags, so a
    // parser meets </dict> with all the arrays pending. Depth 2 gives
    // <array><array></array></array> when closed and <array><array> when not.
    const std::string inner =
        repeated("<array>", depth) + (closed ? repeated("</array>", depth) : "");
    return xmlDictionary(std::string(entry) + "<key>Deep</key>" + inner);
}

std::string xmlNestedDictionaries(std::size_t depth)
{
    // A level costs 18 bytes to open and 7 to close, so a depth of 1,000,000 makes about 25 MB,
    // well below 64 MiB: the nesting is the strain, not the size.
    const std::string inner =
        repeated("<dict><key>k</key>", depth) + "<string>end</string>" + repeated("</dict>", depth);
    return xmlDictionary(std::string(package_version_entry) + "<key>Deep</key>" + inner);
}

std::string xmlManyKeys(std::size_t count)
{
    std::string entries;
    entries.reserve(count * 40);
    char key[32];
    for (std::size_t index = 0; index < count; ++index) {
        // Seven padded digits keep the keys distinct and equally long for counts up to 10,000,000.
        // Key and value take 19 + 18 = 37 bytes, which the 40 reserved for an entry covers;
        // 900,000 of them come to about 33 MB.
        std::snprintf(key, sizeof key, "<key>k%07zu</key>", index);
        entries += key;
        entries += "<string>v</string>";
    }
    // The version comes last, so a reader has to get past all the other keys to find it.
    return xmlDictionary(entries + std::string(package_version_entry));
}

// Stays 4 MiB under the 64 MiB edge, because some builders add their surrounding text on top of
// this size.
constexpr std::size_t mebibytes60 = std::size_t{60} * 1024 * 1024;

std::string oldStyleReceiptWith(std::string_view other)
{
    // Leaves both the entry and the dictionary open. The caller's text has to bring the closing
    // ";" and "}", or omits them to make an unfinished file.
    return "{\n\tPackageVersion = \"10.2.1\";\n\tOther = " + std::string(other);
}

std::string oldStyleNestedArrays(std::size_t depth, bool closed)
{
    // Depth 2 gives "(());" and the closing brace when closed, but only "((" at the end of the
    // file when not.
    return oldStyleReceiptWith(repeated("(", depth) +
                               (closed ? repeated(")", depth) + ";\n}\n" : ""));
}

std::string oldStyleManyKeys(std::size_t count)
{
    std::string text = "{\n";
    text.reserve(count * 16);
    char entry[32];
    for (std::size_t index = 0; index < count; ++index) {
        // An entry such as "k0000042 = v;" takes 14 bytes with its line feed, within the 16
        // reserved. The value is left unquoted, which the old style allows for plain words.
        std::snprintf(entry, sizeof entry, "k%07zu = v;\n", index);
        text += entry;
    }
    return text + "PackageVersion = \"10.2.1\";\n}\n";
}

// A strings-form receipt whose other entries are keys alone, each the next of the given length
// in letters and digits, so that no two of a file of up to 62^length entries are equal: the
// smallest entries a reader can be made to keep apart.
std::string stringsOfDistinctKeys(std::size_t size, std::size_t keyLength)
{
    constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text = "\"PackageVersion\" = \"10.2.1\";\n";
    text.reserve(size + keyLength + 1);
    std::vector<std::size_t> digits(keyLength, 0);
    // Stops before an entry that would pass the size, so the text ends at most keyLength bytes
    // short of it. For 60 MiB and length 4, the first line takes 29 bytes and 12,582,906 entries
    // of 5 bytes follow, fewer than the 62^4 = 14,776,336 possible keys, so none repeats.
    while (text.size() + keyLength + 1 <= size) {
        for (const std::size_t digit : digits)
            text += alphabet[digit];
        text += ';';
        // Counts in base 62 with the first character changing fastest: "aaaa", "baaa", and after
        // "9aaa" comes "abaa". A digit that does not overflow ends the carry; if all overflow, the
        // keys start again from "aaaa".
        for (std::size_t &digit : digits) {
            if (++digit < alphabet.size())
                break;
            digit = 0;
        }
    }
    return text;
}

// A closed string of escapes that fills the size: each one a step of the reading.
std::string oldStyleEscapeRun(std::string_view escape, std::size_t size)
{
    // The division rounds down, so no escape is cut in half. The size counts the escapes alone: 60
    // MiB holds 31,457,280 of the two-byte escape, or 5,242,880 of the twelve-byte surrogate pair,
    // which must stay whole to mean one character.
    return oldStyleReceiptWith("\"" + repeated(escape, size / escape.size()) + "\";\n}\n");
}

// The receipt as UTF-16 XML whose other value is one CJK character repeated to the size: every
// two bytes of the file become three of UTF-8.
std::string utf16XmlReceiptOfWideText(std::size_t size)
{
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") +
                            "<plist version=\"1.0\">\n<dict>" + std::string(package_version_entry) +
                            "<key>Other</key><string>";
    const std::string end = "</string></dict>\n</plist>\n";
    // The byte order mark says low byte first; the widened text and the bytes appended below must
    // keep to that order.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(size + 4);
    bytes += widened(xml, 2, false);
    // Room is kept for the closing tags, 26 characters or 52 bytes. The loop adds two bytes to an
    // even count, so an even size is met exactly. The pair 00 4E is U+4E00, which takes three
    // bytes in UTF-8.
    while (bytes.size() + end.size() * 2 < size)
        bytes.append({0x00, 0x4E});
    bytes += widened(end, 2, false);
    return bytes;
}

// The receipt as a UTF-16 strings file whose other value is one CJK character repeated to the
// size: the decoded text is half as large again as the file.
std::string utf16StringsReceiptOfWideText(std::size_t size)
{
    const std::string start = "\"PackageVersion\" = \"10.2.1\";\n\"Other\" = \"";
    const std::string end = "\";\n";
    std::string bytes = "\xFF\xFE";
    bytes.reserve(size + 4);
    bytes += widened(start, 2, false);
    // The closing quote, semicolon and line feed need 6 bytes here. Without that allowance the
    // file would outgrow the size asked for.
    while (bytes.size() + end.size() * 2 < size)
        bytes.append({0x00, 0x4E});
    bytes += widened(end, 2, false);
    return bytes;
}

// The receipt as Windows-1252 XML whose other value is the euro sign repeated to the size: every
// byte of the file becomes three of UTF-8.
std::string windows1252XmlReceiptOfEuroSigns(std::size_t size)
{
    const std::string start = std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n") +
                              "<plist version=\"1.0\">\n<dict>" +
                              std::string(package_version_entry) + "<key>Other</key><string>";
    const std::string end = "</string></dict>\n</plist>\n";
    // The size must cover start and end, or the unsigned count wraps. Byte 0x80 is U+20AC in this
    // encoding, so a file of 60 MiB decodes to nearly 180 MiB: a bound on the file alone does not
    // bound the text.
    return start + std::string(size - start.size() - end.size(), '\x80') + end;
}

using ValueMaker = std::function<std::uint64_t(BinaryWriter &)>;

// A dictionary of a valid version and one more entry, whose value the caller builds. Objects
// refer only to objects made before them, so every structure is built from its leaves.
std::string binaryDictionaryWith(std::string_view key, std::string_view text,
                                 const ValueMaker &makeValue)
{
    BinaryWriter plist;
    // The payload is made before the dictionary, which needs its object number. The same writer
    // has to be used throughout, as the numbers mean nothing in another one.
    const std::uint64_t value = makeValue(plist);
    const std::uint64_t versionKey = plist.ascii(key);
    const std::uint64_t version = plist.ascii(text);
    const std::uint64_t payloadKey = plist.ascii("Payload");
    return plist.bytes(plist.dictionary({{versionKey, version}, {payloadKey, value}}));
}

// Each array holds the next one twice: read as a tree, the file holds 2^levels arrays.
std::uint64_t doublingArrays(BinaryWriter &plist, std::size_t levels)
{
    // Two levels take three arrays but read as four innermost ones; 40 levels take 41 arrays and
    // read as 2^40, over a trillion. A reader that walks the references without remembering what
    // it has seen will not finish.
    std::uint64_t inner = plist.array({});
    for (std::size_t level = 0; level < levels; ++level)
        inner = plist.array({inner, inner});
    return inner;
}

std::uint64_t nestedArrays(BinaryWriter &plist, std::size_t depth)
{
    // Works outward from an empty array in a loop, so building a depth of 1,000,000 does not
    // itself recurse. The result is depth + 1 arrays, and depth 0 gives just the empty one.
    std::uint64_t inner = plist.array({});
    for (std::size_t level = 0; level < depth; ++level)
        inner = plist.array({inner});
    return inner;
}

std::uint64_t nestedDictionaries(BinaryWriter &plist, std::size_t depth)
{
    // One key object serves all the levels, so a level adds only a dictionary.
    const std::uint64_t key = plist.ascii("k");
    std::uint64_t inner = plist.ascii("end");
    for (std::size_t level = 0; level < depth; ++level)
        inner = plist.dictionary({{key, inner}});
    return inner;
}

// An ASCII string whose length field says 2^62 bytes, in a file of a few dozen.
std::uint64_t stringOfHugeLength(BinaryWriter &plist)
{
    // Written raw because the length must not match the contents. 0x5f marks an ASCII string whose
    // length follows, and 0x13 an integer of eight bytes, hence the 8 passed to bigEndian. 2^62
    // still fits a signed 64-bit number, so a test for negative lengths does not catch it.
    return plist.raw("\x5f\x13" + BinaryWriter::bigEndian(std::uint64_t{1} << 62, 8));
}

std::string binaryReceiptWith(const ValueMaker &makeValue)
{
    return binaryDictionaryWith("PackageVersion", "10.2.1", makeValue);
}

std::string binarySystemVersionWith(const ValueMaker &makeValue)
{
    return binaryDictionaryWith("ProductVersion", "10.11.6", makeValue);
}

std::string agentLineOf(std::size_t size, std::string_view ending)
{
    // The size includes the ending and must not be smaller than it, as the count is unsigned. An
    // ending that begins with a line feed puts the version on its own line; otherwise the whole
    // file is one line.
    return std::string(size - ending.size(), 'x') + std::string(ending);
}

std::string millionVersionLines()
{
    // The 999,999 lines whose version ends in a dot come before the single different one, so a
    // reader that passes over them has about 24 MB to search before the last line.
    return repeated("<Version>1.0.</Version>\n", 999'999) + "<Version>5.0.4.283</Version>\n";
}

// Overlong forms, an encoded surrogate, a code point above U+10FFFF, a truncated sequence and a
// stray continuation byte, each on a line of its own after the version line.
constexpr std::string_view invalid_utf8_agent_config =
    "<AgentConfig>\n<Version>5.0.4.283</Version>\n\xc0\xaf\n\xe0\x80\xaf\n\xed\xa0\x80\n"
    "\xf4\x90\x80\x80\n\xe2\x82\n\x80\n</AgentConfig>\n";

HostileCase agentCase(std::string name, std::function<void(const Machine &)> spoil)
{
    return {"agent: " + std::move(name), std::move(spoil)};
}

// Unlike agentCase, takes the name whole, so callers write the "agent: " or "receipt: " prefix
// themselves.
HostileCase writtenCase(std::string name, std::string_view path,
                        std::function<std::string()> contents)
{
    // The contents are made inside the case's function, so listing the cases does not allocate
    // their many megabytes. The path is captured as a view, so its characters must outlive the
    // case; the path constants used here do.
    return {std::move(name), [path, contents = std::move(contents)](const Machine &machine) {
                machine.write(path, contents());
            }};
}

std::vector<HostileCase> makeCases()
{
    constexpr std::string_view agent = agent_config_path;
    constexpr std::string_view receipt = receipt_path;
    constexpr std::string_view system = system_version_path;
    // The first case changes nothing and so gives the figures of an unspoiled Mac to hold the
    // others against.
    return {
        {"reference: a ready Mac",
         [](const Machine &) {
         }},
        agentCase("link to /dev/zero",
                  [](const Machine &machine) {
                      replaceWithLink(machine, agent_config_path, "/dev/zero");
                  }),
        agentCase("link to /dev/urandom",
                  [](const Machine &machine) {
                      replaceWithLink(machine, agent_config_path, "/dev/urandom");
                  }),
        agentCase("FIFO without a writer",
                  [](const Machine &machine) { replaceWithFifo(machine, agent_config_path); }),
        writtenCase(
            "agent: 64 MiB + 1 byte", agent,
            [] { return agentLineOf(mebibytes64 + 1, "\n<Version>5.0.4.283</Version>\n"); }),
        writtenCase("agent: one 64 MiB line, no tag", agent,
                    [] { return agentLineOf(mebibytes64, ""); }),
        writtenCase("agent: one 64 MiB line, tag at end", agent,
                    [] { return agentLineOf(mebibytes64, "<Version>5.0.4.283</Version>"); }),
        writtenCase("agent: a million version lines", agent, millionVersionLines),
        writtenCase("agent: invalid UTF-8", agent,
                    [] { return std::string(invalid_utf8_agent_config); }),
        {"receipt: FIFO without a writer",
         [](const Machine &machine) {
             replaceWithFifo(machine, receipt_path);
         }},
        {"receipt: link to /dev/zero",
         [](const Machine &machine) {
             replaceWithLink(machine, receipt_path, "/dev/zero");
         }},
        writtenCase("receipt: 64 MiB + 1 byte", receipt,
                    [] { return paddedReceipt(mebibytes64 + 1); }),
        writtenCase("receipt: bplist 2^40 shared refs", receipt,
                    [] {
                        return binaryReceiptWith(
                            [](auto &plist) { return doublingArrays(plist, 40); });
                    }),
        writtenCase("receipt: bplist arrays 100,000 deep", receipt,
                    [] {
                        return binaryReceiptWith(
                            [](auto &plist) { return nestedArrays(plist, 100'000); });
                    }),
        writtenCase("receipt: bplist arrays 1,000,000 deep", receipt,
                    [] {
                        return binaryReceiptWith(
                            [](auto &plist) { return nestedArrays(plist, 1'000'000); });
                    }),
        writtenCase("receipt: bplist dicts 1,000,000 deep", receipt,
                    [] {
                        return binaryReceiptWith(
                            [](auto &plist) { return nestedDictionaries(plist, 1'000'000); });
                    }),
        writtenCase("receipt: bplist string of 2^62 bytes", receipt,
                    [] { return binaryReceiptWith(stringOfHugeLength); }),
        writtenCase("receipt: XML arrays 100,000 deep", receipt,
                    [] { return xmlNestedArrays(package_version_entry, 100'000, true); }),
        writtenCase("receipt: XML arrays 1,000,000 deep", receipt,
                    [] { return xmlNestedArrays(package_version_entry, 1'000'000, true); }),
        writtenCase("receipt: XML 1,000,000 unclosed", receipt,
                    [] { return xmlNestedArrays(package_version_entry, 1'000'000, false); }),
        writtenCase("receipt: XML dicts 1,000,000 deep", receipt,
                    [] { return xmlNestedDictionaries(1'000'000); }),
        writtenCase("receipt: XML dict of 900,000 keys", receipt,
                    [] { return xmlManyKeys(900'000); }),
        writtenCase("receipt: old-style arrays 1,000,000 deep", receipt,
                    [] { return oldStyleNestedArrays(1'000'000, true); }),
        writtenCase("receipt: old-style 1,000,000 unclosed", receipt,
                    [] { return oldStyleNestedArrays(1'000'000, false); }),
        writtenCase("receipt: old-style unclosed string of 60 MiB", receipt,
                    [] { return oldStyleReceiptWith("\"" + std::string(mebibytes60, 's')); }),
        writtenCase("receipt: old-style unclosed comment of 60 MiB", receipt,
                    [] { return oldStyleReceiptWith("x; /*" + std::string(mebibytes60, 'c')); }),
        writtenCase("receipt: old-style dict of 1,000,000 keys", receipt,
                    [] { return oldStyleManyKeys(1'000'000); }),
        writtenCase("receipt: old-style 60 MiB of escapes", receipt,
                    [] { return oldStyleEscapeRun("\\n", mebibytes60); }),
        writtenCase("receipt: old-style 60 MiB of surrogate escapes", receipt,
                    [] { return oldStyleEscapeRun("\\Ud83d\\Ude00", mebibytes60); }),
        writtenCase(
            "receipt: strings of 60 MiB of tiny entries", receipt,
            [] { return "\"PackageVersion\" = \"10.2.1\";\n" + repeated("a;", mebibytes60 / 2); }),
        writtenCase("receipt: strings of 60 MiB of distinct keys", receipt,
                    [] { return stringsOfDistinctKeys(mebibytes60, 4); }),
        writtenCase("receipt: UTF-16 strings of 60 MiB of wide text", receipt,
                    [] { return utf16StringsReceiptOfWideText(mebibytes60); }),
        writtenCase("receipt: bplist of a 60 MiB string", receipt,
                    [] {
                        return binaryReceiptWith(
                            [](auto &plist) { return plist.ascii(std::string(mebibytes60, 's')); });
                    }),
        writtenCase("receipt: UTF-16 XML of 60 MiB of wide text", receipt,
                    [] { return utf16XmlReceiptOfWideText(mebibytes60); }),
        writtenCase("receipt: Windows-1252 XML of 60 MiB of euros", receipt,
                    [] { return windows1252XmlReceiptOfEuroSigns(mebibytes60); }),
        {"system: link to /dev/urandom",
         [](const Machine &machine) {
             replaceWithLink(machine, system_version_path, "/dev/urandom");
         }},
        writtenCase("system: bplist 2^40 shared refs", system,
                    [] {
                        return binarySystemVersionWith(
                            [](auto &plist) { return doublingArrays(plist, 40); });
                    }),
        writtenCase("system: XML arrays 1,000,000 deep", system,
                    [] { return xmlNestedArrays(product_version_entry, 1'000'000, true); }),
        writtenCase("system: old-style arrays 1,000,000 deep", system,
                    [] {
                        // Spelled out here because oldStyleReceiptWith is tied to the
                        // PackageVersion key.
                        return "{ ProductVersion = 10.11.6; Deep = " + repeated("(", 1'000'000) +
                               repeated(")", 1'000'000) + "; }";
                    }),
        {"all three at once",
         [](const Machine &machine) {
             // The three files fail in different ways: an endless device, a small file that
             // expands to 2^40 arrays, and XML that ends with a million arrays open.
             replaceWithLink(machine, agent_config_path, "/dev/zero");
             machine.write(receipt_path, binaryReceiptWith([](auto &plist) {
                               return doublingArrays(plist, 40);
                           }));
             machine.write(system_version_path,
                           xmlNestedArrays(product_version_entry, 1'000'000, false));
         }},
    };
}

} // namespace

const std::vector<HostileCase> &hostileCases()
{
    // Built at the first call and kept until the program ends, so the returned reference, and
    // references to its cases, stay valid between calls.
    static const std::vector<HostileCase> cases = makeCases();
    return cases;
}

void makeHostileMac(const HostileCase &hostile, const Machine &machine)
{
    // Must come first: the case replaces only what it names and relies on the other files being
    // ready. In the reverse order these writes would undo the spoiling.
    makeReadyMac(machine);
    hostile.make(machine);
}

} // namespace bench
