#include "xmlpropertylist.h"

#include "ascii.h"
#include "text.h"
#include "textencoding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameByte(char c)
{
    constexpr std::string_view notInNames = " \t\n\r/>=<&\"'!?";
    return notInNames.find(c) == std::string_view::npos;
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
        const auto digit = ascii::hexDigitValue(c);
        if (!digit || *digit >= base)
            return std::nullopt;
        value = value * base + *digit;
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    return value;
}

// The unit that the text between '&' and ';' stands for: one of XML's five predefined entities
// or a character reference. A Mac takes a reference as one unit of UTF-16, whatever character
// it is, a control character or NUL alike; a surrogate is paired with the next reference by the
// caller. A reference beyond 16 bits is read as the character it names, where a Mac would cut
// it to its low 16 bits, which is no reading of what was written. A declared entity is never
// read: it could name another file.
std::optional<char32_t> referencedUnit(std::string_view name)
{
    constexpr std::pair<std::string_view, char32_t> predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto &[entity, character] : predefined) {
        if (name == entity)
            return character;
    }
    if (!name.starts_with('#'))
        return std::nullopt;
    const auto value = characterReferenceValue(name.substr(1));
    if (!value)
        return std::nullopt;
    return static_cast<char32_t>(*value);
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

std::string_view withoutLeadingXmlSpace(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// The magnitude that the digits of the base spell, all of the text; nothing when it is empty,
// holds another character, or does not fit in 64 bits.
std::optional<std::uint64_t> magnitudeOf(std::string_view digits, unsigned base)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = ascii::hexDigitValue(c);
        if (!digit || *digit >= base)
            return std::nullopt;
        if (value > (std::numeric_limits<std::uint64_t>::max() - *digit) / base)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

// An integer as a Mac reads it: blanks before the sign and between the sign and the digits, none
// after them, and a value that 64 bits hold, signed when negative and unsigned otherwise.
bool isIntegerText(std::string_view text)
{
    text = withoutLeadingXmlSpace(text);
    const bool negative = text.starts_with('-');
    text = withoutLeadingXmlSpace(withoutSign(text));
    unsigned base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    const auto magnitude = magnitudeOf(text, base);
    if (!magnitude)
        return false;
    constexpr std::uint64_t mostNegative = std::uint64_t{1} << 63;
    return !negative || *magnitude <= mostNegative;
}

// A Mac reads the words of a real in any letter case: NaN, Inf, -INFINITY.
bool isRealWord(std::string_view text)
{
    using ascii::equalIgnoringCase;
    return equalIgnoringCase(text, "nan") || equalIgnoringCase(text, "inf") ||
           equalIgnoringCase(text, "infinity");
}

bool isRealText(std::string_view text)
{
    text = withoutSign(trimmingXmlSpace(text));
    if (isRealWord(text))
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

// The one form that property lists write dates in: 2016-10-04T09:12:44Z, with no blank around.
bool isDateText(std::string_view text)
{
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == 'd' ? !isDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

// The contents of every scalar are checked, used or not: a corrupt value anywhere spoils the
// file. Integers and dates are checked as written, so a comment or reference inside one is
// refused; a real is checked as the text it reads as; data holds no markup, and a Mac skips
// every character of it that is not of base64, so nothing else of it can be wrong.
bool isValidScalar(std::string_view element, std::string_view contents)
{
    if (element == "string" || element == "key" || element == "data" || element == "real")
        return true;
    if (element == "true" || element == "false")
        return contents.empty();
    if (element == "integer")
        return isIntegerText(contents);
    if (element == "date")
        return isDateText(contents);
    return false;
}

// `<data/>` is no data to a Mac, where `<data></data>` is empty data.
bool isValidEmptyElement(std::string_view element)
{
    return element != "data" && isValidScalar(element, {});
}

bool holdsElements(std::string_view name)
{
    return name == "plist" || name == "array" || name == "dict";
}

bool isCollection(std::string_view name)
{
    return name == "array" || name == "dict";
}

// One pass over the whole document that checks it and keeps the entries of its top dictionary.
// The open elements are kept on a stack bounded by the nesting limit, so that no document can
// make this pass go deeper than that; every text is decoded once, as it is passed, so that the
// reading stays linear whatever the document holds.
class DocumentReader {
public:
    DocumentReader(std::string_view document, const text::SingleByteCharset *charset,
                   std::size_t maximumNesting)
        : document_(document)
        , charset_(charset)
        , maximumNesting_(maximumNesting)
    {
        // A byte of a single-byte character set takes up to three in UTF-8.
        entries_.reserveFor(charset ? 3 * document.size() : document.size());
    }

    // Whether the document is well-formed up to the end of its root element and its top level
    // is a dictionary. Reading ends with the root, as a Mac's does: whatever follows it is not
    // looked at.
    bool run()
    {
        while (position_ < document_.size() && !rootDone_) {
            const std::size_t next = nextMarkupOrReference();
            if (!characterData(document_.substr(position_, next - position_)))
                return false;
            position_ = next;
            if (position_ == document_.size())
                break;
            if (!(document_[position_] == '&' ? reference() : markup()))
                return false;
        }
        return rootDone_ && topDepth_ != 0;
    }

    // Where the root element ends, once run() has read it.
    std::size_t rootEnd() const { return position_; }

    TopEntries takeEntries() { return std::move(entries_); }

private:
    struct Element {
        std::string_view name;
        std::size_t contents = 0;
        std::size_t children = 0;
    };

    // Where the next '<' or '&' is, or the end: the bytes in between are character data. In data
    // a Mac takes '&' as one more character that is not of base64.
    std::size_t nextMarkupOrReference() const
    {
        const bool referencesRead = !inLeafNamed("data");
        std::size_t at = position_;
        while (at < document_.size() && document_[at] != '<' &&
               (document_[at] != '&' || !referencesRead))
            ++at;
        return at;
    }

    bool inLeaf() const { return !open_.empty() && !holdsElements(open_.back().name); }

    bool inLeafNamed(std::string_view name) const
    {
        return !open_.empty() && open_.back().name == name;
    }

    // A string and a real are read as text, which holds character data and references, but no
    // comment or instruction.
    bool inText() const { return inLeafNamed("string") || inLeafNamed("real"); }

    bool characterData(std::string_view text)
    {
        if (inLeaf()) {
            keep(text);
            return true;
        }
        return std::all_of(text.begin(), text.end(), isXmlSpace);
    }

    // Where the text of the leaf being read goes: the top dictionary's entries for its keys and
    // texts, the real's own text for a real, nowhere for the rest.
    std::string *keptText()
    {
        if (keeping_)
            return &entries_.texts();
        if (inLeafNamed("real"))
            return &realText_;
        return nullptr;
    }

    // Line ends are kept as written, a CR or CR LF as much as a reference to one: a Mac does not
    // turn them into LF.
    void keep(std::string_view text)
    {
        std::string *kept = keptText();
        if (!kept)
            return;
        if (charset_)
            charset_->appendAsUtf8(*kept, text);
        else
            kept->append(text);
    }

    struct Reference {
        char32_t unit;
        std::size_t end;
    };

    std::optional<Reference> referenceAt(std::size_t at) const
    {
        if (at == document_.size() || document_[at] != '&')
            return std::nullopt;
        const std::size_t end = document_.find(';', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const auto unit = referencedUnit(document_.substr(at + 1, end - at - 1));
        if (!unit)
            return std::nullopt;
        return Reference{*unit, end + 1};
    }

    // A high surrogate followed right away by a reference to a low one is one character; a
    // surrogate alone stands for nothing, and is dropped as a Mac drops it.
    bool reference()
    {
        if (!inLeaf())
            return false;
        const auto first = referenceAt(position_);
        if (!first)
            return false;
        position_ = first->end;
        char32_t character = first->unit;
        if (text::isHighSurrogate(character)) {
            const auto second = referenceAt(position_);
            if (!second || !text::isLowSurrogate(second->unit))
                return true;
            character = text::fromSurrogatePair(character, second->unit);
            position_ = second->end;
        } else if (text::isLowSurrogate(character)) {
            return true;
        }
        if (std::string *kept = keptText())
            text::appendUtf8(*kept, character);
        return true;
    }

    bool markup()
    {
        const std::string_view rest = document_.substr(position_);
        if (inLeafNamed("data") && !rest.starts_with("</"))
            return false;
        if (inText() && !rest.starts_with("<![CDATA[") && !rest.starts_with("</"))
            return false;
        if (rest.starts_with("<?"))
            return skipPast(position_ + 2, "?>");
        if (rest.starts_with("<!--"))
            return skipPast(position_ + 4, "-->");
        if (rest.starts_with("<![CDATA["))
            return characterDataSection();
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

    bool characterDataSection()
    {
        const std::size_t from = position_ + 9;
        if (!inLeaf() || !skipPast(from, "]]>"))
            return false;
        keep(document_.substr(from, position_ - 3 - from));
        return true;
    }

    // The document type is skipped whole, internal subset included; its declarations are never
    // used, since only the predefined entities may be referred to.
    bool doctype()
    {
        if (rootSeen_ || seenDocumentType_)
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
                seenDocumentType_ = true;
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
        if (element.name == "real" && !isRealText(realText_))
            return false;
        if (isCollection(element.name))
            --collectionDepth_;
        finishKept(element.name);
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
        if (name == "dict" && isTopValue())
            topDepth_ = open_.size() + 1;
        startKept(name);
        if (isEmpty) {
            finishKept(name);
            rootDone_ = open_.empty();
            return holdsElements(name) || isValidEmptyElement(name);
        }
        if (isCollection(name))
            ++collectionDepth_;
        if (name == "real")
            realText_.clear();
        open_.push_back(Element{name, position_});
        return true;
    }

    // Whether an element starting now is the value of the whole property list: the root itself
    // or the one child of a plist root.
    bool isTopValue() const
    {
        return open_.empty() || (open_.size() == 1 && open_.front().name == "plist");
    }

    bool isInTopDictionary() const { return topDepth_ != 0 && open_.size() == topDepth_; }

    // A key or a text of the top dictionary is decoded from here to its end tag; any other value
    // there leaves its key without a text.
    void startKept(std::string_view name)
    {
        if (!isInTopDictionary())
            return;
        if (name == "key")
            entries_.beginKey();
        keeping_ = name == "key" || name == "string";
    }

    void finishKept(std::string_view name)
    {
        if (!keeping_)
            return;
        keeping_ = false;
        if (name == "key")
            entries_.endKey();
        else
            entries_.endTextValue();
    }

    // Counts the new element as a child of the open one: a dictionary alternates keys and
    // values, a key belongs only in a dictionary, and the property list holds a single value.
    bool adopt(std::string_view name)
    {
        rootSeen_ = true;
        if (open_.empty())
            return true;
        if (name == "plist")
            return false;
        Element &parent = open_.back();
        const bool isKey = name == "key";
        if (parent.name == "dict") {
            const bool keyExpected = parent.children % 2 == 0;
            if (isKey != keyExpected)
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
                !referencedUnit(value.substr(at + 1, end - at - 1)))
                return false;
            at = end;
        }
        return true;
    }

    std::string_view document_;
    const text::SingleByteCharset *charset_;
    std::size_t maximumNesting_;
    std::size_t position_ = 0;
    std::vector<Element> open_;
    std::size_t collectionDepth_ = 0;
    bool rootSeen_ = false;
    bool rootDone_ = false;
    bool seenDocumentType_ = false;
    // The depth of the open elements inside the top dictionary; zero until it starts.
    std::size_t topDepth_ = 0;
    bool keeping_ = false;
    // The text of the real being read, which is checked as a real once it ends.
    std::string realText_;
    TopEntries entries_;
};

// What the reader read of the document, up to the end of its root, must be characters of its
// encoding without NUL.
bool isValidRead(std::string_view read, const text::SingleByteCharset *charset)
{
    if (read.find('\0') != std::string_view::npos)
        return false;
    return charset ? charset->isText(read) : text::isValidUtf8(read);
}

} // namespace

std::optional<XmlPropertyList> XmlPropertyList::fromBytes(std::string_view bytes,
                                                          const text::SingleByteCharset *charset,
                                                          std::size_t maximumNesting)
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    DocumentReader reader(bytes, charset, maximumNesting);
    if (!reader.run() || !isValidRead(bytes.substr(0, reader.rootEnd()), charset))
        return std::nullopt;
    return XmlPropertyList(reader.takeEntries());
}

XmlPropertyList::XmlPropertyList(TopEntries entries)
    : entries_(std::move(entries))
{
}

std::optional<std::string> XmlPropertyList::stringForKey(std::string_view key) const
{
    return entries_.stringForKey(key);
}

} // namespace platform
