#include "oldstylepropertylist.h"

#include "ascii.h"
#include "text.h"
#include "textencoding.h"

#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Unicode's line and paragraph separators, which the platform takes as blanks, in UTF-8.
constexpr std::string_view lineSeparator = "\u2028";
constexpr std::string_view paragraphSeparator = "\u2029";

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool startsWithSeparator(std::string_view text)
{
    return text.starts_with(lineSeparator) || text.starts_with(paragraphSeparator);
}

// Between the hex pairs of data the platform takes fewer blanks than between values: no
// vertical tab, no form feed, no comment. The length of the one the text starts with, or zero.
std::size_t dataBlankLength(std::string_view text)
{
    const char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        return 1;
    return startsWithSeparator(text) ? lineSeparator.size() : 0;
}

// The characters of the NeXTSTEP character set from 0x80 on, as the set's published tables give
// them in Unicode; zero where the set has no character.
constexpr std::array<char16_t, 128> nextstepUpperHalf = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, // 0x80
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, //
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, // 0x90
    0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7, //
    0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7, // 0xA0
    0x00A4, 0x0027, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, //
    0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022, // 0xB0
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, //
    0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, // 0xC0
    0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7, //
    0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2, // 0xD0
    0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, //
    0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1, // 0xE0
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5, //
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD, // 0xF0
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0x0000, 0x0000, //
};

// The character that a byte of the NeXTSTEP character set stands for, which an octal escape
// writes; nothing for a value that is no byte or a byte without a character.
std::optional<char32_t> nextstepCharacter(unsigned byte)
{
    if (byte < 0x80)
        return byte;
    if (byte > 0xFF || nextstepUpperHalf[byte - 0x80] == 0)
        return std::nullopt;
    return nextstepUpperHalf[byte - 0x80];
}

bool isUnquotedCharacter(char c)
{
    constexpr std::string_view punctuation = "_$/:.-";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           punctuation.find(c) != std::string_view::npos;
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

std::optional<char> controlEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '\\':
    case '"':
    case '\'':
    case '\n':
        return c;
    default:
        return std::nullopt;
    }
}

// The text as UTF-8, and where it starts in the storage: UTF-16 after its byte-order mark,
// decoded into a storage of its own; UTF-8 otherwise, kept in the bytes themselves, after its
// mark if it has one. Old-style text comes in no other encoding: UTF-32 and legacy encodings
// are not guessed at.
std::optional<std::pair<std::string, std::size_t>> textOf(std::string bytes)
{
    const auto mark = text::byteOrderMarkOf(bytes);
    const std::size_t start = mark ? mark->length : 0;
    const std::string_view afterMark = std::string_view(bytes).substr(start);
    if (!mark || mark->encoding == text::Encoding::Utf8) {
        if (!text::isValidUtf8(afterMark))
            return std::nullopt;
        return std::pair{std::move(bytes), start};
    }
    if (text::unitWidth(mark->encoding) != 2)
        return std::nullopt;
    auto decoded = text::decodedAsUtf8(afterMark, mark->encoding);
    if (!decoded)
        return std::nullopt;
    return std::pair{std::move(*decoded), std::size_t{0}};
}

// One pass over the whole text with an explicit stack of the open containers, so that neither
// the depth nor the size of the file reaches the call stack. Every step moves forward, and every
// search for a terminator starts where the last one ended, so the pass is linear. A pass that
// looks for a key decodes only the top dictionary's keys, and of the values only the key's;
// everything else is only checked.
class Reader {
public:
    Reader(std::string_view text, std::size_t maximumNesting)
        : text_(text)
        , maximumNesting_(maximumNesting)
    {
    }

    void lookFor(std::string_view key) { wanted_ = key; }

    // The text of the last entry of the key looked for, once the pass has run.
    std::optional<std::string> takeFound() { return std::move(found_); }

    // A text that opens with a brace is one dictionary; any other is read in the strings form,
    // which also holds a text of nothing but blanks. A text of another single value (an array,
    // data, a lone string) is thereby refused: a lone string lacks the semicolon of a
    // strings-form pair.
    bool run()
    {
        skipBlanks();
        const bool braced = !atEnd() && current() == '{';
        if (braced)
            ++position_;
        open_.push_back({Container::Dictionary, Step::KeyOrEnd, braced});
        for (;;) {
            skipBlanks();
            if (open_.empty())
                return atEnd();
            if (!step())
                return false;
        }
    }

private:
    enum class Container { Dictionary, Array };
    enum class Step { KeyOrEnd, EqualsOrSemicolon, Value, Semicolon, ValueOrEnd, CommaOrEnd };

    struct Frame {
        Container container;
        Step step;
        bool braced;
    };

    bool atEnd() const { return position_ == text_.size(); }

    char current() const { return text_[position_]; }

    bool inTopDictionary() const { return open_.size() == 1; }

    // Whether the value about to be read is the one of a top key looked for.
    bool atWantedValue() const { return matched_ && inTopDictionary(); }

    bool step()
    {
        Frame &frame = open_.back();
        switch (frame.step) {
        case Step::KeyOrEnd:
            return keyOrEnd(frame);
        case Step::EqualsOrSemicolon:
            return equalsOrSemicolon(frame);
        case Step::Value:
            return value();
        case Step::Semicolon:
            return punctuation(frame, ';', Step::KeyOrEnd);
        case Step::ValueOrEnd:
            if (!atEnd() && current() == ')')
                return closeContainer();
            return value();
        case Step::CommaOrEnd:
            if (!atEnd() && current() == ')')
                return closeContainer();
            return punctuation(frame, ',', Step::ValueOrEnd);
        }
        return false;
    }

    bool keyOrEnd(Frame &frame)
    {
        if (atEnd()) {
            if (frame.braced)
                return false;
            open_.pop_back();
            return true;
        }
        if (frame.braced && current() == '}')
            return closeContainer();
        const bool comparing = wanted_ && inTopDictionary();
        if (comparing) {
            key_.clear();
            decoding_ = &key_;
        }
        const bool read = string();
        decoding_ = nullptr;
        if (!read)
            return false;
        matched_ = comparing && key_ == *wanted_;
        frame.step = Step::EqualsOrSemicolon;
        return true;
    }

    // A key alone before its semicolon stands for the key mapped to itself.
    bool equalsOrSemicolon(Frame &frame)
    {
        if (atEnd())
            return false;
        if (current() == '=') {
            ++position_;
            frame.step = Step::Value;
            return true;
        }
        if (current() != ';')
            return false;
        ++position_;
        if (atWantedValue())
            found_ = std::string(*wanted_);
        frame.step = Step::KeyOrEnd;
        return true;
    }

    bool punctuation(Frame &frame, char expected, Step next)
    {
        if (atEnd() || current() != expected)
            return false;
        ++position_;
        frame.step = next;
        return true;
    }

    // The last entry wins whatever it holds: a value that is no text leaves the key none.
    bool value()
    {
        if (atEnd())
            return false;
        const bool wanted = atWantedValue();
        const char c = current();
        if (c == '{' || c == '(' || c == '<') {
            if (wanted)
                found_.reset();
            if (c == '<')
                return data();
            return openContainer(c == '{' ? Container::Dictionary : Container::Array);
        }
        if (wanted) {
            value_.clear();
            decoding_ = &value_;
        }
        const bool read = string();
        decoding_ = nullptr;
        if (!read)
            return false;
        if (wanted)
            found_ = std::move(value_);
        valueDone();
        return true;
    }

    bool openContainer(Container container)
    {
        if (open_.size() >= maximumNesting_)
            return false;
        ++position_;
        const Step first = container == Container::Dictionary ? Step::KeyOrEnd : Step::ValueOrEnd;
        open_.push_back({container, first, true});
        return true;
    }

    bool closeContainer()
    {
        ++position_;
        open_.pop_back();
        if (!open_.empty())
            valueDone();
        return true;
    }

    void valueDone()
    {
        Frame &parent = open_.back();
        parent.step = parent.container == Container::Array ? Step::CommaOrEnd : Step::Semicolon;
    }

    void keep(std::string_view piece)
    {
        if (decoding_)
            decoding_->append(piece);
    }

    // ASCII inline: a run of control escapes calls this for every two bytes of the file.
    void keepCharacter(char32_t character)
    {
        if (!decoding_)
            return;
        if (character < 0x80)
            *decoding_ += static_cast<char>(character);
        else
            text::appendUtf8(*decoding_, character);
    }

    // A UTF-16 unit that is half of no pair. In a value it becomes U+FFFD, as the text is UTF-8.
    // In a key it is written as the surrogate's own three bytes, which no UTF-8 key asked for
    // holds, so that such a key is equal to no other.
    void keepLoneSurrogate(char32_t unit)
    {
        if (decoding_)
            text::appendUtf8(*decoding_, decoding_ == &key_ ? unit : U'\uFFFD');
    }

    // Where the comment that starts here ends: at the next line end, the separators included,
    // or at the end of the text.
    std::size_t lineEndFrom(std::size_t from) const
    {
        for (std::size_t at = text_.find_first_of("\n\r\xE2", from); at != std::string_view::npos;
             at = text_.find_first_of("\n\r\xE2", at + 1)) {
            const std::string_view rest = text_.substr(at);
            if (rest.front() != '\xE2' || rest.starts_with(lineSeparator) ||
                rest.starts_with(paragraphSeparator))
                return at;
        }
        return text_.size();
    }

    // Blanks and comments, wherever blanks may stand. A comment still open at the end of the
    // text ends there, as the platform reads it. The first byte decides inline in most cases:
    // this is called before every token and, in a file of blanks, for every byte.
    void skipBlanks()
    {
        while (!atEnd()) {
            const char c = current();
            if (isAsciiBlank(c)) {
                ++position_;
                continue;
            }
            // What starts neither a separator nor a comment is no blank.
            if (c != '/' && c != lineSeparator.front())
                return;
            const std::string_view rest = text_.substr(position_);
            if (startsWithSeparator(rest)) {
                position_ += lineSeparator.size();
            } else if (rest.starts_with("//")) {
                position_ = lineEndFrom(position_ + 2);
            } else if (rest.starts_with("/*")) {
                const std::size_t end = text_.find("*/", position_ + 2);
                position_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                break;
            }
        }
    }

    bool string()
    {
        if (atEnd())
            return false;
        if (isQuote(current()))
            return quoted();
        const std::size_t start = position_;
        while (!atEnd() && isUnquotedCharacter(current()))
            ++position_;
        keep(text_.substr(start, position_ - start));
        return position_ > start;
    }

    // The next backslash from here that stands before `end`. Escapes often follow each other, so
    // one that stands right here is taken without a search.
    std::size_t backslashBefore(std::size_t end) const
    {
        if (position_ < end && current() == '\\')
            return position_;
        return text_.substr(0, end).find('\\', position_);
    }

    // The closing quote is searched for once, and again only after an escape has taken the
    // quote found; backslashes only up to it. Each search thus ends where its successor starts,
    // so a long run of escapes costs its length, and an unclosed string one pass.
    bool quoted()
    {
        const char quote = current();
        ++position_;
        std::size_t closing = text_.find(quote, position_);
        for (;;) {
            if (closing == std::string_view::npos)
                return false;
            const std::size_t backslash = backslashBefore(closing);
            if (backslash == std::string_view::npos) {
                keep(text_.substr(position_, closing - position_));
                position_ = closing + 1;
                return true;
            }
            keep(text_.substr(position_, backslash - position_));
            position_ = backslash + 1;
            if (!escape())
                return false;
            if (position_ > closing)
                closing = text_.find(quote, position_);
        }
    }

    // Called after a backslash that stands before the closing quote, so a character follows.
    bool escape()
    {
        const char c = current();
        if (c == 'U') {
            ++position_;
            return unicodeEscape();
        }
        if (c >= '0' && c <= '7') {
            ++position_;
            return octalEscape(c);
        }
        if (const auto control = controlEscape(c)) {
            ++position_;
            keepCharacter(static_cast<unsigned char>(*control));
        }
        // Any other character stands for itself: it is left in place, to be kept with the text
        // that follows it.
        return true;
    }

    // One to four hex digits: a UTF-16 unit.
    std::optional<char32_t> utf16Unit()
    {
        char32_t unit = 0;
        std::size_t digits = 0;
        for (; digits < 4 && !atEnd(); ++digits) {
            const auto digit = ascii::hexDigitValue(current());
            if (!digit)
                break;
            unit = unit * 16 + *digit;
            ++position_;
        }
        if (digits == 0)
            return std::nullopt;
        return unit;
    }

    // The low surrogate that a \U escape right here writes; the escape is left in place when
    // it writes anything else.
    std::optional<char32_t> lowSurrogateEscape()
    {
        if (!text_.substr(position_).starts_with("\\U"))
            return std::nullopt;
        const std::size_t start = position_;
        position_ += 2;
        const auto low = utf16Unit();
        if (low && text::isLowSurrogate(*low))
            return low;
        position_ = start;
        return std::nullopt;
    }

    // A high and a low surrogate written as two escapes in a row make one character; a
    // surrogate without its other half is kept alone.
    bool unicodeEscape()
    {
        const auto unit = utf16Unit();
        if (!unit)
            return false;
        if (text::isHighSurrogate(*unit)) {
            if (const auto low = lowSurrogateEscape()) {
                keepCharacter(text::fromSurrogatePair(*unit, *low));
                return true;
            }
        }
        if (text::isHighSurrogate(*unit) || text::isLowSurrogate(*unit))
            keepLoneSurrogate(*unit);
        else
            keepCharacter(*unit);
        return true;
    }
    // One to three octal digits: a byte of the NeXTSTEP character set, which is ASCII below
    // 0x80. A value that is no byte, or a byte the set leaves undefined, is refused rather than
    // shown as a guess.
    bool octalEscape(char first)
    {
        unsigned value = static_cast<unsigned>(first - '0');
        for (int digits = 1; digits < 3 && !atEnd() && current() >= '0' && current() <= '7';
             ++digits) {
            value = value * 8 + static_cast<unsigned>(current() - '0');
            ++position_;
        }
        const auto character = nextstepCharacter(value);
        if (!character)
            return false;
        keepCharacter(*character);
        return true;
    }

    // Pairs of hex digits with blanks between the pairs, up to the closing bracket.
    bool data()
    {
        ++position_;
        while (!atEnd()) {
            const char c = current();
            if (c == '>') {
                ++position_;
                valueDone();
                return true;
            }
            if (ascii::hexDigitValue(c)) {
                if (position_ + 1 == text_.size() || !ascii::hexDigitValue(text_[position_ + 1]))
                    return false;
                position_ += 2;
                continue;
            }
            const std::size_t blank = dataBlankLength(text_.substr(position_));
            if (blank == 0)
                return false;
            position_ += blank;
        }
        return false;
    }

    std::string_view text_;
    std::size_t maximumNesting_;
    std::size_t position_ = 0;
    std::vector<Frame> open_;
    std::optional<std::string_view> wanted_;
    bool matched_ = false;
    std::string *decoding_ = nullptr;
    std::string key_;
    std::string value_;
    std::optional<std::string> found_;
};

} // namespace

std::optional<OldStylePropertyList> OldStylePropertyList::fromBytes(std::string bytes,
                                                                    std::size_t maximumNesting)
{
    // The platform reads no dictionary in a file of nothing, though it reads an empty one in a
    // file of blanks.
    if (bytes.empty())
        return std::nullopt;
    auto text = textOf(std::move(bytes));
    if (!text)
        return std::nullopt;
    OldStylePropertyList list(std::move(text->first), text->second);
    Reader reader(list.text(), maximumNesting);
    if (!reader.run())
        return std::nullopt;
    return list;
}

OldStylePropertyList::OldStylePropertyList(std::string storage, std::size_t textStart)
    : storage_(std::move(storage))
    , textStart_(textStart)
{
}

std::string_view OldStylePropertyList::text() const
{
    return std::string_view(storage_).substr(textStart_);
}

// The text was checked whole when it was read, nesting and all, so this pass cannot fail.
std::optional<std::string> OldStylePropertyList::stringForKey(std::string_view key) const
{
    Reader reader(text(), std::numeric_limits<std::size_t>::max());
    reader.lookFor(key);
    reader.run();
    return reader.takeFound();
}

} // namespace platform
