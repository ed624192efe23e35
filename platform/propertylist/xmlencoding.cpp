#include "xmlencoding.h"

#include "ascii.h"
#include "text.h"
#include "textencoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace platform::xml {

namespace {

using text::Encoding;

struct NamedEncoding {
    std::string_view name;
    Encoding encoding;
    // "UTF-16" and "UTF-32" leave the byte order to the mark.
    bool eitherByteOrder = false;
};

// The names are matched ignoring case.
constexpr std::array<NamedEncoding, 34> names{{
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"utf-16", Encoding::Utf16BigEndian, true},
    {"utf-16be", Encoding::Utf16BigEndian},
    {"utf-16le", Encoding::Utf16LittleEndian},
    {"utf-32", Encoding::Utf32BigEndian, true},
    {"utf-32be", Encoding::Utf32BigEndian},
    {"utf-32le", Encoding::Utf32LittleEndian},
    {"iso-8859-1", Encoding::Latin1},
    {"iso_8859-1", Encoding::Latin1},
    {"iso_8859-1:1987", Encoding::Latin1},
    {"iso8859-1", Encoding::Latin1},
    {"latin1", Encoding::Latin1},
    {"l1", Encoding::Latin1},
    {"iso-ir-100", Encoding::Latin1},
    {"cp819", Encoding::Latin1},
    {"ibm819", Encoding::Latin1},
    {"csisolatin1", Encoding::Latin1},
    {"us-ascii", Encoding::UsAscii},
    {"ascii", Encoding::UsAscii},
    {"ansi_x3.4-1968", Encoding::UsAscii},
    {"iso646-us", Encoding::UsAscii},
    {"iso-ir-6", Encoding::UsAscii},
    {"us", Encoding::UsAscii},
    {"csascii", Encoding::UsAscii},
    {"windows-1252", Encoding::Windows1252},
    {"cp1252", Encoding::Windows1252},
    {"x-cp1252", Encoding::Windows1252},
    {"macintosh", Encoding::MacRoman},
    {"mac", Encoding::MacRoman},
    {"x-mac-roman", Encoding::MacRoman},
    {"macroman", Encoding::MacRoman},
    {"csmacintosh", Encoding::MacRoman},
    {"cswindows1252", Encoding::Windows1252},
}};

// The encoding that a document's first bytes tell before its declaration is read: its
// byte-order mark's, or with no mark UTF-16's when they are "<?" in UTF-16, by which XML tells
// the byte order. Such a pattern is part of the document, so its length as a mark is 0.
std::optional<text::ByteOrderMark> leadingEncodingOf(std::string_view bytes)
{
    if (auto mark = text::byteOrderMarkOf(bytes))
        return mark;
    if (bytes.starts_with(std::string_view("\0<\0?", 4)))
        return text::ByteOrderMark{Encoding::Utf16BigEndian, 0};
    if (bytes.starts_with(std::string_view("<\0?\0", 4)))
        return text::ByteOrderMark{Encoding::Utf16LittleEndian, 0};
    return std::nullopt;
}

bool isXmlSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const NamedEncoding *encodingNamed(std::string_view name)
{
    const auto found = std::find_if(names.begin(), names.end(), [name](const NamedEncoding &named) {
        return ascii::equalIgnoringCase(named.name, name);
    });
    return found == names.end() ? nullptr : &*found;
}

bool agrees(const NamedEncoding &named, Encoding marked)
{
    if (named.encoding == marked)
        return true;
    return named.eitherByteOrder && text::unitWidth(named.encoding) == text::unitWidth(marked);
}

struct Span {
    std::size_t begin;
    std::size_t length;
};

// Where the value of the declaration's encoding stands: `<?xml` at the very start, then its
// pseudo-attributes up to `?>`. Nothing when there is no declaration or it names no encoding.
// A declaration that cannot be read names the empty encoding, which no reader knows, so that it
// spoils the document as an unknown name does rather than pass as one that names none.
std::optional<Span> declaredEncoding(std::string_view document)
{
    constexpr std::string_view opening = "<?xml";
    if (!document.starts_with(opening) || document.size() == opening.size() ||
        !isXmlSpace(static_cast<unsigned char>(document[opening.size()])))
        return std::nullopt;
    const std::size_t end = document.find("?>");
    if (end == std::string_view::npos)
        return Span{0, 0};
    const std::string_view declaration = document.substr(0, end);
    std::size_t at = opening.size();
    const auto skipSpace = [&] {
        while (at < declaration.size() && isXmlSpace(static_cast<unsigned char>(declaration[at])))
            ++at;
    };
    const auto unreadable = [&] {
        return Span{at, 0};
    };
    for (;;) {
        skipSpace();
        if (at == declaration.size())
            return std::nullopt;
        const std::size_t nameEnd = declaration.find_first_of(" \t\r\n=", at);
        if (nameEnd == std::string_view::npos)
            return unreadable();
        const std::string_view name = declaration.substr(at, nameEnd - at);
        at = nameEnd;
        skipSpace();
        if (at == declaration.size() || declaration[at] != '=')
            return unreadable();
        ++at;
        skipSpace();
        if (at == declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
            return unreadable();
        const std::size_t valueEnd = declaration.find(declaration[at], at + 1);
        if (valueEnd == std::string_view::npos)
            return unreadable();
        if (name == "encoding")
            return Span{at + 1, valueEnd - at - 1};
        at = valueEnd + 1;
    }
}

std::optional<std::string_view> declaredName(std::string_view document)
{
    const auto span = declaredEncoding(document);
    if (!span)
        return std::nullopt;
    return document.substr(span->begin, span->length);
}

// The encoding of a document without a mark: what its declaration names, UTF-8 when it names
// none. The declaration is ASCII in each encoding this may be, so it is read from the bytes.
std::optional<Encoding> declaredSingleByteEncoding(std::string_view bytes)
{
    const auto name = declaredName(bytes);
    if (!name)
        return Encoding::Utf8;
    const NamedEncoding *named = encodingNamed(*name);
    if (!named || text::unitWidth(named->encoding) != 1)
        return std::nullopt;
    return named->encoding;
}

std::optional<Document> unmarkedDocument(std::string_view bytes)
{
    const auto encoding = declaredSingleByteEncoding(bytes);
    if (!encoding)
        return std::nullopt;
    const bool valid = *encoding == Encoding::Utf8 ? text::isValidUtf8(bytes)
                                                   : text::isSingleByteText(bytes, *encoding);
    if (!valid)
        return std::nullopt;
    return Document{bytes, *encoding};
}

// Whether the document's declaration, if it has one, names the encoding its mark implies.
bool declarationAgrees(std::string_view document, Encoding marked)
{
    const auto name = declaredName(document);
    if (!name)
        return true;
    const NamedEncoding *named = encodingNamed(*name);
    return named && agrees(*named, marked);
}

// A document in UTF-8 is read where it lies, after its mark.
std::optional<Document> utf8DocumentAfterMark(std::string_view bytes,
                                              const text::ByteOrderMark &mark)
{
    const std::string_view document = bytes.substr(mark.length);
    if (!declarationAgrees(document, Encoding::Utf8) || !text::isValidUtf8(document))
        return std::nullopt;
    return Document{document, Encoding::Utf8};
}

std::optional<Document> decodedAfterMark(std::string_view bytes, const text::ByteOrderMark &mark,
                                         std::string &storage)
{
    auto document = text::decodedAsUtf8(bytes.substr(mark.length), mark.encoding);
    if (!document || !declarationAgrees(*document, mark.encoding))
        return std::nullopt;
    storage = std::move(*document);
    return Document{storage, Encoding::Utf8};
}

} // namespace

bool startsWithMarkup(std::string_view bytes)
{
    const auto mark = leadingEncodingOf(bytes);
    const Encoding encoding = mark ? mark->encoding : Encoding::Utf8;
    const std::size_t width = text::unitWidth(encoding);
    std::size_t at = mark ? mark->length : 0;
    for (; bytes.size() - at >= width; at += width) {
        const char32_t unit = text::unitAt(bytes, at, encoding);
        if (!isXmlSpace(unit))
            return unit == '<';
    }
    return false;
}

std::optional<Document> documentToRead(std::string_view bytes, std::string &storage)
{
    const auto mark = leadingEncodingOf(bytes);
    if (!mark)
        return unmarkedDocument(bytes);
    if (mark->encoding == Encoding::Utf8)
        return utf8DocumentAfterMark(bytes, *mark);
    return decodedAfterMark(bytes, *mark, storage);
}

} // namespace platform::xml
