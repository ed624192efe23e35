#include "xmlpropertylist.h"

#include "text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <plist/plist.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// libplist checks every new key against all earlier keys of its dictionary, so a dictionary of
// n keys costs n² (900,000 keys take 16 s). At 10,000 keys that check costs less than parsing
// the dictionary's own bytes, so even a file made of nothing but such dictionaries parses in
// time linear in its size; no receipt or version file comes near that many keys.
constexpr std::size_t maximumKeysPerDictionary = 10000;

// libplist holds every value in a node of about a hundred bytes, fifteen times what the
// smallest value takes in the file, so a file of nothing but tiny values would cost a gigabyte.
// This bound keeps the tree within about fifty megabytes; no receipt or version file holds
// more than a few dozen values.
constexpr std::size_t maximumValues = 500000;

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isNameByte(char c)
{
    constexpr std::string_view notInNames = " \t\n\r/>=<&\"'!?";
    return notInNames.find(c) == std::string_view::npos;
}

// XML reads every CR LF pair and every lone CR as LF before anything else; libplist keeps them
// raw, so the document it sees is normalised first. A CR written as &#13; stays a CR.
std::string withXmlLineEnds(std::string_view document)
{
    std::string out;
    out.reserve(document.size());
    std::size_t from = 0;
    for (std::size_t cr = document.find('\r'); cr != std::string_view::npos;
         cr = document.find('\r', from)) {
        out.append(document.substr(from, cr - from));
        out += '\n';
        from = cr + 1;
        if (from < document.size() && document[from] == '\n')
            ++from;
    }
    out.append(document.substr(from));
    return out;
}

std::optional<std::uint32_t> characterReferenceValue(std::string_view digits)
{
    unsigned base = 10;
    if (digits.starts_with('x')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    return value;
}

// The text between '&' and ';': one of XML's five predefined entities or a reference to an XML
// character. libplist knows no other entity, and a declared one could name another file.
bool isAllowedReference(std::string_view name)
{
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
        return true;
    if (!name.starts_with('#'))
        return false;
    const auto value = characterReferenceValue(name.substr(1));
    return value && isXmlChar(*value);
}

std::string_view trimmingXmlSpace(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t digitsAt(std::string_view text, std::size_t at, bool (*isDigitOfBase)(char))
{
    std::size_t end = at;
    while (end < text.size() && isDigitOfBase(text[end]))
        ++end;
    return end - at;
}

std::string_view withoutSign(std::string_view text)
{
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    return text;
}

bool isIntegerText(std::string_view text)
{
    text = withoutSign(trimmingXmlSpace(text));
    if (text.starts_with("0x") || text.starts_with("0X"))
        return text.size() > 2 && digitsAt(text, 2, isHexDigit) == text.size() - 2;
    return !text.empty() && digitsAt(text, 0, isDigit) == text.size();
}

bool isRealText(std::string_view text)
{
    text = withoutSign(trimmingXmlSpace(text));
    if (text == "nan" || text == "inf" || text == "infinity")
        return true;
    std::size_t at = digitsAt(text, 0, isDigit);
    std::size_t mantissaDigits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digitsAt(text, at + 1, isDigit);
        mantissaDigits += fraction;
        at += 1 + fraction;
    }
    if (mantissaDigits == 0)
        return false;
    if (at == text.size())
        return true;
    if (text[at] != 'e' && text[at] != 'E')
        return false;
    const std::string_view exponent = withoutSign(text.substr(at + 1));
    return !exponent.empty() && digitsAt(exponent, 0, isDigit) == exponent.size();
}

// The one form that property lists write dates in: 2016-10-04T09:12:44Z.
bool isDateText(std::string_view text)
{
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
    text = trimmingXmlSpace(text);
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == 'd' ? !isDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

bool isBase64Text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isXmlSpace(c) || isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '+' || c == '/' || c == '=';
    });
}

// libplist takes whatever an integer, real, date or data element holds and makes a value of it
// silently, so their contents are checked here: a corrupt value anywhere spoils the file. The
// check is on the raw contents, so a comment or reference inside such an element is refused.
bool isValidScalar(std::string_view element, std::string_view contents)
{
    if (element == "string" || element == "key")
        return true;
    if (element == "true" || element == "false")
        return contents.empty();
    if (element == "integer")
        return isIntegerText(contents);
    if (element == "real")
        return isRealText(contents);
    if (element == "date")
        return isDateText(contents);
    if (element == "data")
        return isBase64Text(contents);
    return false;
}

bool holdsElements(std::string_view name)
{
    return name == "plist" || name == "array" || name == "dict";
}

bool isCollection(std::string_view name)
{
    return name == "array" || name == "dict";
}

// One pass over the whole document that accepts only what libplist reads correctly: it keeps
// the open elements on a stack bounded by the nesting limit, so that no document can make
// libplist, or this pass, go deeper than that.
class DocumentCheck {
public:
    DocumentCheck(std::string_view document, std::size_t maximumNesting)
        : document_(document)
        , maximumNesting_(maximumNesting)
    {
    }

    struct Span {
        std::size_t begin;
        std::size_t length;
    };

    // Where the document type declaration lies, once run() has found one.
    std::optional<Span> documentType() const { return documentType_; }

    bool run()
    {
        while (position_ < document_.size()) {
            const std::size_t next = nextMarkupOrReference();
            if (!characterData(document_.substr(position_, next - position_)))
                return false;
            position_ = next;
            if (position_ == document_.size())
                break;
            if (!(document_[position_] == '&' ? reference() : markup()))
                return false;
        }
        return rootSeen_ && open_.empty();
    }

private:
    struct Element {
        std::string_view name;
        std::size_t contents = 0;
        std::size_t children = 0;
    };

    // Where the next '<' or '&' is, or the end: the bytes in between are character data.
    std::size_t nextMarkupOrReference() const
    {
        std::size_t at = position_;
        while (at < document_.size() && document_[at] != '<' && document_[at] != '&')
            ++at;
        return at;
    }

    bool inLeaf() const { return !open_.empty() && !holdsElements(open_.back().name); }

    bool characterData(std::string_view text) const
    {
        if (text.find("]]>") != std::string_view::npos)
            return false;
        if (inLeaf())
            return true;
        return std::all_of(text.begin(), text.end(), isXmlSpace);
    }

    bool reference()
    {
        if (!inLeaf())
            return false;
        const std::size_t end = document_.find(';', position_);
        if (end == std::string_view::npos)
            return false;
        if (!isAllowedReference(document_.substr(position_ + 1, end - position_ - 1)))
            return false;
        position_ = end + 1;
        return true;
    }

    bool markup()
    {
        const std::string_view rest = document_.substr(position_);
        if (rest.starts_with("<?"))
            return skipPast(position_ + 2, "?>");
        if (rest.starts_with("<!--"))
            return skipPast(position_ + 4, "-->");
        if (rest.starts_with("<![CDATA["))
            return inLeaf() && skipPast(position_ + 9, "]]>");
        if (rest.starts_with("<!DOCTYPE"))
            return doctype();
        if (rest.starts_with("</"))
            return endTag();
        if (rest.starts_with("<!"))
            return false;
        return startTag();
    }

    bool skipPast(std::size_t from, std::string_view terminator)
    {
        const std::size_t at = document_.find(terminator, from);
        if (at == std::string_view::npos)
            return false;
        position_ = at + terminator.size();
        return true;
    }

    // The document type is skipped whole, internal subset included; its declarations are never
    // used, since only the predefined entities may be referred to.
    bool doctype()
    {
        if (rootSeen_ || documentType_)
            return false;
        bool inSubset = false;
        std::size_t at = position_ + 9;
        while (at < document_.size()) {
            const char c = document_[at];
            const std::string_view rest = document_.substr(at);
            if (c == '"' || c == '\'') {
                at = document_.find(c, at + 1);
            } else if (inSubset && rest.starts_with("<!--")) {
                at = afterTerminator(at + 4, "-->");
            } else if (inSubset && rest.starts_with("<?")) {
                at = afterTerminator(at + 2, "?>");
            } else if (c == '>' && !inSubset) {
                documentType_ = Span{position_, at + 1 - position_};
                position_ = at + 1;
                return true;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            }
            if (at == std::string_view::npos)
                return false;
            ++at;
        }
        return false;
    }

    // The last byte of the terminator found from `from`, so that the caller's step passes it.
    std::size_t afterTerminator(std::size_t from, std::string_view terminator) const
    {
        const std::size_t found = document_.find(terminator, from);
        if (found == std::string_view::npos)
            return found;
        return found + terminator.size() - 1;
    }

    std::string_view nameAt(std::size_t from) const
    {
        std::size_t end = from;
        while (end < document_.size() && isNameByte(document_[end]))
            ++end;
        return document_.substr(from, end - from);
    }

    void skipSpace()
    {
        while (position_ < document_.size() && isXmlSpace(document_[position_]))
            ++position_;
    }

    bool endTag()
    {
        const std::size_t tagStart = position_;
        const std::string_view name = nameAt(position_ + 2);
        position_ += 2 + name.size();
        skipSpace();
        if (position_ == document_.size() || document_[position_] != '>')
            return false;
        ++position_;
        if (open_.empty() || open_.back().name != name)
            return false;
        return close(tagStart);
    }

    bool close(std::size_t tagStart)
    {
        const Element element = open_.back();
        open_.pop_back();
        if (element.name == "dict" && element.children % 2 != 0)
            return false;
        const auto contents = document_.substr(element.contents, tagStart - element.contents);
        if (!holdsElements(element.name) && !isValidScalar(element.name, contents))
            return false;
        if (isCollection(element.name))
            --collectionDepth_;
        rootDone_ = open_.empty();
        return true;
    }

    bool startTag()
    {
        const std::string_view name = nameAt(position_ + 1);
        if (name.empty() || rootDone_ || inLeaf())
            return false;
        position_ += 1 + name.size();
        bool isEmpty = false;
        if (!attributes(isEmpty) || !adopt(name))
            return false;
        if (isCollection(name) && collectionDepth_ == maximumNesting_)
            return false;
        if (isEmpty) {
            rootDone_ = open_.empty();
            return holdsElements(name) || isValidScalar(name, {});
        }
        if (isCollection(name))
            ++collectionDepth_;
        open_.push_back(Element{name, position_});
        return true;
    }

    // Counts the new element as a child of the open one: a dictionary alternates keys and
    // values, a key belongs only in a dictionary, and the property list holds a single value.
    bool adopt(std::string_view name)
    {
        rootSeen_ = true;
        if (open_.empty())
            return true;
        if (name == "plist" || ++values_ > maximumValues)
            return false;
        Element &parent = open_.back();
        const bool isKey = name == "key";
        if (parent.name == "dict") {
            const bool keyExpected = parent.children % 2 == 0;
            if (isKey != keyExpected)
                return false;
            if (isKey && parent.children / 2 == maximumKeysPerDictionary)
                return false;
        } else if (isKey || (parent.name == "plist" && parent.children > 0)) {
            return false;
        }
        ++parent.children;
        return true;
    }

    bool attributes(bool &isEmpty)
    {
        while (true) {
            const std::size_t before = position_;
            skipSpace();
            if (document_.substr(position_).starts_with("/>")) {
                position_ += 2;
                isEmpty = true;
                return true;
            }
            if (document_.substr(position_).starts_with(">")) {
                ++position_;
                return true;
            }
            if (position_ == before || !attribute())
                return false;
        }
    }

    bool attribute()
    {
        const std::string_view name = nameAt(position_);
        if (name.empty())
            return false;
        position_ += name.size();
        skipSpace();
        if (position_ == document_.size() || document_[position_] != '=')
            return false;
        ++position_;
        skipSpace();
        if (position_ == document_.size())
            return false;
        const char quote = document_[position_];
        if (quote != '"' && quote != '\'')
            return false;
        const std::size_t end = document_.find(quote, position_ + 1);
        if (end == std::string_view::npos)
            return false;
        const std::string_view value = document_.substr(position_ + 1, end - position_ - 1);
        position_ = end + 1;
        return isAllowedAttributeValue(value);
    }

    static bool isAllowedAttributeValue(std::string_view value)
    {
        if (value.find('<') != std::string_view::npos)
            return false;
        for (std::size_t at = value.find('&'); at != std::string_view::npos;
             at = value.find('&', at + 1)) {
            const std::size_t end = value.find(';', at);
            if (end == std::string_view::npos ||
                !isAllowedReference(value.substr(at + 1, end - at - 1)))
                return false;
            at = end;
        }
        return true;
    }

    std::string_view document_;
    std::size_t maximumNesting_;
    std::size_t position_ = 0;
    std::vector<Element> open_;
    std::size_t collectionDepth_ = 0;
    std::size_t values_ = 0;
    bool rootSeen_ = false;
    bool rootDone_ = false;
    std::optional<Span> documentType_;
};

bool isAcceptableDocument(std::string_view document)
{
    return document.size() <= std::numeric_limits<std::uint32_t>::max() &&
           document.find('\0') == std::string_view::npos && text::isValidUtf8(document);
}

} // namespace

void XmlPropertyList::PlistFree::operator()(void *node) const
{
    plist_free(node);
}

std::optional<XmlPropertyList> XmlPropertyList::fromBytes(std::string_view bytes,
                                                          std::size_t maximumNesting)
{
    if (bytes.starts_with(byteOrderMark))
        bytes.remove_prefix(byteOrderMark.size());
    if (!isAcceptableDocument(bytes))
        return std::nullopt;
    std::string document = withXmlLineEnds(bytes);
    DocumentCheck check(document, maximumNesting);
    if (!check.run())
        return std::nullopt;
    // libplist skips a document type by searching for "]>", which a comment or an instruction
    // in the internal subset may hold; its declarations are never used, so it is blanked.
    if (const auto documentType = check.documentType())
        document.replace(documentType->begin, documentType->length, documentType->length, ' ');
    plist_t parsed = nullptr;
    plist_from_xml(document.data(), static_cast<std::uint32_t>(document.size()), &parsed);
    Node top(parsed);
    if (!top || plist_get_node_type(top.get()) != PLIST_DICT)
        return std::nullopt;
    return XmlPropertyList(std::move(top));
}

XmlPropertyList::XmlPropertyList(Node top)
    : top_(std::move(top))
{
}

std::optional<std::string> XmlPropertyList::stringForKey(std::string_view key) const
{
    if (key.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string name(key);
    const plist_t value = plist_dict_get_item(top_.get(), name.c_str());
    if (!value || plist_get_node_type(value) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char *stored = plist_get_string_ptr(value, &length);
    if (!stored)
        return std::nullopt;
    std::string result(stored, length);
    if (!text::isValidUtf8(result))
        return std::nullopt;
    return result;
}

} // namespace platform
