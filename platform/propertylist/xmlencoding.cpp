#include "xmlencoding.h"

#include "ascii.h"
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

// Unicode's own encodings by name, matched ignoring case; every other name is a character set's.
constexpr std::array<NamedEncoding, 8> unicodeNames{{
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"utf-16", Encoding::Utf16BigEndian, true},
    {"utf-16be", Encoding::Utf16BigEndian},
    {"utf-16le", Encoding::Utf16LittleEndian},
    {"utf-32", Encoding::Utf32BigEndian, true},
    {"utf-32be", Encoding::Utf32BigEndian},
    {"utf-32le", Encoding::Utf32LittleEndian},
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

const NamedEncoding *unicodeEncodingNamed(std::string_view name)
{
    const auto found =
        std::find_if(unicodeNames.begin(), unicodeNames.end(), [name](const NamedEncoding &named) {
            return ascii::equalIgnoringCase(named.name, name);
        });
    return found == unicodeNames.end() ? nullptr : &*found;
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

// The decoded document, moved into the storage that outlives the reading.
std::optional<Document> keptIn(std::string &storage, std::optional<std::string> decoded)
{
    if (!decoded)
        return std::nullopt;
    storage = std::move(*decoded);
    return Document{storage, std::nullopt};
}

std::optional<std::string_view> declaredName(std::string_view document)
{
    const auto span = declaredEncoding(document);
    if (!span)
        return std::nullopt;
    return document.substr(span->begin, span->length);
}

// A document without a mark and without UTF-16's pattern is in UTF-8 unless its declaration
// names a character set: one of a byte per character is read as it stands, any other is
// converted whole into the storage as UTF-8. The declaration is ASCII in each set this may be,
// so it is read from the bytes. A name of UTF-16 or UTF-32 cannot be right for bytes whose
// declaration reads as ASCII.
std::optional<Document> unmarkedDocument(std::string_view bytes, std::string &storage)
{
    const auto name = declaredName(bytes);
    if (!name)
        return Document{bytes, std::nullopt};
    if (const NamedEncoding *named = unicodeEncodingNamed(*name)) {
        if (named->encoding != Encoding::Utf8)
            return std::nullopt;
        return Document{bytes, std::nullopt};
    }
    if (auto charset = text::SingleByteCharset::named(*name))
        return Document{bytes, std::move(charset)};
    return keptIn(storage, text::decodedFromCharset(bytes, *name));
}

// Whether the document's declaration, if it has one, names the encoding its first bytes imply.
bool declarationAgrees(std::string_view document, Encoding implied)
{
    const auto name = declaredName(document);
    if (!name)
        return true;
    const NamedEncoding *named = unicodeEncodingNamed(*name);
    return named && agrees(*named, implied);
}

// UTF-16 without a mark, told by its first characters, must not be declared as another.
std::optional<Document> unmarkedUtf16Document(std::string_view bytes, Encoding encoding,
                                              std::string &storage)
{
    auto document = text::decodedAsUtf8(bytes, encoding);
    if (!document || !declarationAgrees(*document, encoding))
        return std::nullopt;
    return keptIn(storage, std::move(document));
}

// The mark decides, and the declaration is not looked at, as a Mac reads it: a UTF-16 mark
// before a declaration of UTF-8 is UTF-16.
std::optional<Document> markedDocument(std::string_view bytes, const text::ByteOrderMark &mark,
                                       std::string &storage)
{
    const std::string_view document = bytes.substr(mark.length);
    if (mark.encoding == Encoding::Utf8)
        return Document{document, std::nullopt};
    return keptIn(storage, text::decodedAsUtf8(document, mark.encoding));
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
        return unmarkedDocument(bytes, storage);
    if (mark->length == 0)
        return unmarkedUtf16Document(bytes, mark->encoding, storage);
    return markedDocument(bytes, *mark, storage);
}

} // namespace platform::xml
