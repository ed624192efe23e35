#include "charsets.h"

#include "ascii.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <iconv.h>
#include <utility>

namespace platform::text {

namespace {

// A name a document may give its character set, and the names the C library's converter knows
// it by. Where glibc and the Mac's libiconv spell a set differently, both are listed, the one
// that opens is used; a set that only one of them has is unreadable on the other.
struct Charset {
    std::string_view name;
    const char *converter;
    const char *otherConverter = nullptr;
};

constexpr const char *macRoman = "MACINTOSH";

// The IANA names and the aliases that Macs write, matched ignoring case. Unicode's own
// encodings are not here: their byte-order marks and widths are the XML reader's to judge.
constexpr std::array charsets{
    Charset{"us-ascii", "US-ASCII"},
    Charset{"ascii", "US-ASCII"},
    Charset{"ansi_x3.4-1968", "US-ASCII"},
    Charset{"iso646-us", "US-ASCII"},
    Charset{"iso-ir-6", "US-ASCII"},
    Charset{"us", "US-ASCII"},
    Charset{"csascii", "US-ASCII"},
    Charset{"iso-8859-1", "ISO-8859-1"},
    Charset{"iso_8859-1", "ISO-8859-1"},
    Charset{"iso_8859-1:1987", "ISO-8859-1"},
    Charset{"iso8859-1", "ISO-8859-1"},
    Charset{"latin1", "ISO-8859-1"},
    Charset{"l1", "ISO-8859-1"},
    Charset{"iso-ir-100", "ISO-8859-1"},
    Charset{"cp819", "ISO-8859-1"},
    Charset{"ibm819", "ISO-8859-1"},
    Charset{"csisolatin1", "ISO-8859-1"},
    Charset{"iso-8859-2", "ISO-8859-2"},
    Charset{"latin2", "ISO-8859-2"},
    Charset{"iso-8859-3", "ISO-8859-3"},
    Charset{"latin3", "ISO-8859-3"},
    Charset{"iso-8859-4", "ISO-8859-4"},
    Charset{"latin4", "ISO-8859-4"},
    Charset{"iso-8859-5", "ISO-8859-5"},
    Charset{"cyrillic", "ISO-8859-5"},
    Charset{"iso-8859-6", "ISO-8859-6"},
    Charset{"arabic", "ISO-8859-6"},
    Charset{"iso-8859-7", "ISO-8859-7"},
    Charset{"greek", "ISO-8859-7"},
    Charset{"iso-8859-8", "ISO-8859-8"},
    Charset{"hebrew", "ISO-8859-8"},
    Charset{"iso-8859-9", "ISO-8859-9"},
    Charset{"latin5", "ISO-8859-9"},
    Charset{"iso-8859-10", "ISO-8859-10"},
    Charset{"latin6", "ISO-8859-10"},
    Charset{"iso-8859-11", "ISO-8859-11"},
    Charset{"tis-620", "TIS-620"},
    Charset{"iso-8859-13", "ISO-8859-13"},
    Charset{"iso-8859-14", "ISO-8859-14"},
    Charset{"iso-8859-15", "ISO-8859-15"},
    Charset{"latin-9", "ISO-8859-15"},
    Charset{"iso-8859-16", "ISO-8859-16"},
    Charset{"windows-1250", "CP1250"},
    Charset{"cp1250", "CP1250"},
    Charset{"windows-1251", "CP1251"},
    Charset{"cp1251", "CP1251"},
    Charset{"windows-1252", "CP1252"},
    Charset{"cp1252", "CP1252"},
    Charset{"x-cp1252", "CP1252"},
    Charset{"cswindows1252", "CP1252"},
    Charset{"windows-1253", "CP1253"},
    Charset{"cp1253", "CP1253"},
    Charset{"windows-1254", "CP1254"},
    Charset{"cp1254", "CP1254"},
    Charset{"windows-1255", "CP1255"},
    Charset{"cp1255", "CP1255"},
    Charset{"windows-1256", "CP1256"},
    Charset{"cp1256", "CP1256"},
    Charset{"windows-1257", "CP1257"},
    Charset{"cp1257", "CP1257"},
    Charset{"windows-1258", "CP1258"},
    Charset{"cp1258", "CP1258"},
    Charset{"windows-874", "CP874"},
    Charset{"cp874", "CP874"},
    // Mac OS Roman is MACINTOSH in both libraries; of the other Mac sets glibc has a few under
    // names of its own, and lacks the rest.
    Charset{"macintosh", macRoman},
    Charset{"mac", macRoman},
    Charset{"csmacintosh", macRoman},
    Charset{"macroman", macRoman},
    Charset{"x-mac-roman", macRoman},
    Charset{"x-mac-ce", "MACCENTRALEUROPE", "MAC-CENTRALEUROPE"},
    Charset{"x-mac-centraleurroman", "MACCENTRALEUROPE", "MAC-CENTRALEUROPE"},
    Charset{"x-mac-cyrillic", "MACCYRILLIC"},
    Charset{"x-mac-ukrainian", "MACUKRAINE", "MACUKRAINIAN"},
    Charset{"x-mac-icelandic", "MACICELAND", "MAC-IS"},
    Charset{"x-mac-greek", "MACGREEK"},
    Charset{"x-mac-turkish", "MACTURKISH"},
    Charset{"x-mac-croatian", "MACCROATIAN"},
    Charset{"x-mac-romanian", "MACROMANIA"},
    Charset{"x-mac-hebrew", "MACHEBREW"},
    Charset{"x-mac-arabic", "MACARABIC"},
    Charset{"x-mac-thai", "MACTHAI"},
    Charset{"shift_jis", "SHIFT_JIS"},
    Charset{"shift-jis", "SHIFT_JIS"},
    Charset{"sjis", "SHIFT_JIS"},
    Charset{"x-sjis", "SHIFT_JIS"},
    Charset{"ms_kanji", "SHIFT_JIS"},
    Charset{"csshiftjis", "SHIFT_JIS"},
    Charset{"windows-31j", "CP932"},
    Charset{"cp932", "CP932"},
    Charset{"euc-jp", "EUC-JP"},
    Charset{"x-euc-jp", "EUC-JP"},
    Charset{"cseucpkdfmtjapanese", "EUC-JP"},
    Charset{"iso-2022-jp", "ISO-2022-JP"},
    Charset{"csiso2022jp", "ISO-2022-JP"},
    Charset{"iso-2022-jp-2", "ISO-2022-JP-2"},
    Charset{"gb2312", "GB2312"},
    Charset{"csgb2312", "GB2312"},
    Charset{"euc-cn", "GB2312"},
    Charset{"x-euc-cn", "GB2312"},
    Charset{"gbk", "GBK"},
    Charset{"cp936", "GBK"},
    Charset{"windows-936", "GBK"},
    Charset{"ms936", "GBK"},
    Charset{"gb18030", "GB18030"},
    Charset{"hz-gb-2312", "HZ", "HZ-GB-2312"},
    Charset{"iso-2022-cn", "ISO-2022-CN"},
    Charset{"big5", "BIG5"},
    Charset{"csbig5", "BIG5"},
    Charset{"x-x-big5", "BIG5"},
    Charset{"big5-hkscs", "BIG5-HKSCS"},
    Charset{"cp950", "CP950"},
    Charset{"euc-kr", "EUC-KR"},
    Charset{"cseuckr", "EUC-KR"},
    Charset{"ks_c_5601-1987", "CP949"},
    Charset{"cp949", "CP949"},
    Charset{"iso-2022-kr", "ISO-2022-KR"},
    Charset{"euc-tw", "EUC-TW"},
    Charset{"koi8-r", "KOI8-R"},
    Charset{"cskoi8r", "KOI8-R"},
    Charset{"koi8-u", "KOI8-U"},
};

// The sets that spend more than one byte on a character, or keep a state from one byte to the
// next (glibc's Windows-1255 and 1258 hold a letter back to join it with the accents after it):
// they are converted whole. Every other set is one byte for each character.
constexpr std::array<std::string_view, 19> convertedWhole{
    "SHIFT_JIS", "CP932",       "EUC-JP",      "ISO-2022-JP", "ISO-2022-JP-2", "GB2312", "GBK",
    "GB18030",   "HZ",          "ISO-2022-CN", "BIG5",        "BIG5-HKSCS",    "CP950",  "EUC-KR",
    "CP949",     "ISO-2022-KR", "EUC-TW",      "CP1255",      "CP1258",
};

bool isOneBytePerCharacter(const Charset &charset)
{
    return std::find(convertedWhole.begin(), convertedWhole.end(), charset.converter) ==
           convertedWhole.end();
}

const Charset *charsetNamed(std::string_view name)
{
    const auto found = std::find_if(charsets.begin(), charsets.end(), [name](const Charset &set) {
        return ascii::equalIgnoringCase(set.name, name);
    });
    return found == charsets.end() ? nullptr : &*found;
}

// One conversion into UTF-8, closed when it goes out of scope.
class Converter {
public:
    explicit Converter(const Charset &charset)
        : handle_(iconv_open("UTF-8", charset.converter))
    {
        if (!isOpen() && charset.otherConverter)
            handle_ = iconv_open("UTF-8", charset.otherConverter);
    }
    ~Converter()
    {
        if (isOpen())
            iconv_close(handle_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isOpen() const { return handle_ != failed(); }

    // Converts all of the bytes into the text, a chunk of output at a time, so that the text is
    // the one buffer written and grows only as far as the output reaches. False at the first
    // byte sequence that is no character of the set, or one cut off at the end.
    bool convert(std::string_view bytes, std::string &text)
    {
        // The bytes are only read: the C interface just lacks the const.
        char *input = const_cast<char *>(bytes.data());
        std::size_t inputLeft = bytes.size();
        while (inputLeft > 0) {
            if (!convertChunk(input, inputLeft, text))
                return false;
        }
        return flushShiftState(text);
    }

private:
    static constexpr std::size_t chunkSize = std::size_t{64} * 1024;
    static constexpr std::size_t shiftRoom = 16;

    // iconv_open's failure, which the C library spells as this cast.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    static iconv_t failed() { return reinterpret_cast<iconv_t>(-1); }

    // Room for a chunk, or for what is left when that is less: three bytes of UTF-8 for each
    // byte of input and a few for a state's last word. A character that does not fit waits for
    // the next chunk.
    bool convertChunk(char *&input, std::size_t &inputLeft, std::string &text)
    {
        const std::size_t room = std::min(chunkSize, 3 * inputLeft + shiftRoom);
        const std::size_t used = text.size();
        text.resize(used + room);
        char *output = text.data() + used;
        std::size_t outputLeft = room;
        const std::size_t result = iconv(handle_, &input, &inputLeft, &output, &outputLeft);
        text.resize(used + room - outputLeft);
        return result != static_cast<std::size_t>(-1) || errno == E2BIG;
    }

    // A stateful set (ISO-2022-JP) may owe bytes that return it to its initial state.
    bool flushShiftState(std::string &text)
    {
        const std::size_t used = text.size();
        text.resize(used + shiftRoom);
        char *output = text.data() + used;
        std::size_t outputLeft = shiftRoom;
        const std::size_t result = iconv(handle_, nullptr, nullptr, &output, &outputLeft);
        text.resize(used + shiftRoom - outputLeft);
        return result != static_cast<std::size_t>(-1);
    }

    iconv_t handle_;
};

// glibc reads two bytes of Mac OS Roman otherwise than Apple's table, which the Mac's libiconv
// follows: 0xC6 as U+0394 GREEK CAPITAL LETTER DELTA for U+2206 INCREMENT, and the Apple logo
// 0xF0 as U+E01E for U+F8FF. No other byte of the set gives either, so they are put right after the
// conversion, which on a Mac never gives them.
std::string withApplesRoman(std::string text)
{
    for (const auto &[glibc, apple] :
         {std::pair<std::string_view, std::string_view>{"\u0394", "\u2206"},
          {"\uE01E", "\uF8FF"}}) {
        if (text.find(glibc) != std::string::npos)
            text = replacingOccurrences(text, glibc, apple);
    }
    return text;
}

std::optional<std::string> converted(Converter &converter, const Charset &charset,
                                     std::string_view bytes)
{
    std::string text;
    // Room for the widest case, three bytes of UTF-8 for one byte (the euro sign of a Windows
    // code page, a half-width katakana); pages never written to take no memory.
    text.reserve(bytes.size() * 3);
    if (!converter.convert(bytes, text))
        return std::nullopt;
    if (charset.converter == macRoman)
        return withApplesRoman(std::move(text));
    return text;
}

} // namespace

std::optional<SingleByteCharset> SingleByteCharset::named(std::string_view name)
{
    const Charset *charset = charsetNamed(name);
    if (!charset || !isOneBytePerCharacter(*charset))
        return std::nullopt;
    Converter converter(*charset);
    if (!converter.isOpen())
        return std::nullopt;
    SingleByteCharset table;
    for (unsigned value = 0; value < 0x100; ++value) {
        const char byte = static_cast<char>(value);
        const auto character = converted(converter, *charset, std::string_view(&byte, 1));
        // A set whose first half is not ASCII could not be read byte by byte as markup.
        if (value < 0x80 && character != std::string_view(&byte, 1))
            return std::nullopt;
        if (value >= 0x80 && character)
            table.upperHalf_[value - 0x80] = *character;
    }
    return table;
}

bool SingleByteCharset::isText(std::string_view bytes) const
{
    return std::none_of(bytes.begin(), bytes.end(), [this](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 && upperHalf_[value - 0x80].empty();
    });
}

void SingleByteCharset::appendAsUtf8(std::string &text, std::string_view bytes) const
{
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80)
            text += byte;
        else
            text += upperHalf_[value - 0x80];
    }
}

std::optional<std::string> decodedFromCharset(std::string_view bytes, std::string_view name)
{
    const Charset *charset = charsetNamed(name);
    if (!charset)
        return std::nullopt;
    Converter converter(*charset);
    if (!converter.isOpen())
        return std::nullopt;
    return converted(converter, *charset, bytes);
}

} // namespace platform::text
