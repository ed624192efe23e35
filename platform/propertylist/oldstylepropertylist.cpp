#include "oldstylepropertylist.h"

#include "ascii.h"
#include "text.h"
#include "textencoding.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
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

// The text as UTF-8: UTF-16 after its byte-order mark, decoded into the storage; UTF-8
// otherwise, read where it lies, after its mark if it has one. Old-style text comes in no other
// encoding: UTF-32 and legacy encodings are not guessed at.
std::optional<std::string_view> textOf(std::string_view bytes, std::string &storage)
{
    const auto mark = text::byteOrderMarkOf(bytes);
    if (!mark) {
        if (!text::isValidUtf8(bytes))
            return std::nullopt;
        return bytes;
    }
    const std::string_view afterMark = bytes.substr(mark->length);
    if (mark->encoding == text::Encoding::Utf8) {
        if (!text::isValidUtf8(afterMark))
            return std::nullopt;
        return afterMark;
    }
    if (text::unitWidth(mark->encoding) != 2)
        return std::nullopt;
    auto decoded = text::decodedAsUtf8(afterMark, mark->encoding);
    if (!decoded)
        return std::nullopt;
    storage = std::move(*decoded);
    return storage;
}

// One pass over the whole text with an explicit stack of the open containers, so that neither
// the depth nor the size of the file reaches the call stack. Every step moves forward, and every
// search for a terminator starts where the last one ended, so the pass is linear. Only the top
// dictionary's keys and text values are decoded and kept; everything deeper is only checked.
class Reader {
public:
    Reader(std::string_view text, std::size_t maximumNesting)
        : text_(text)
        , maximumNesting_(maximumNesting)
    {
        entries_.reserveFor(text.size());
    }

    TopEntries takeEntries() { return std::move(entries_); }

    // A text that opens with a brace is one dictionary; any other is read in the strings form,
    // which also holds an empty text. A text of another single value (an array, data, a lone
    // string) is thereby refused: a lone string lacks the semicolon of a strings-form pair.
    bool run()
    {
        if (!skipBlanks())
            return false;
        const bool braced = !atEnd() && current() == '{';
        if (braced)
            ++position_;
        open_.push_back({Container::Dictionary, Step::KeyOrEnd, braced});
        while (skipBlanks()) {
            if (open_.empty())
                return atEnd();
            if (!step())
                return false;
        }
        return false;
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
        keeping_ = inTopDictionary();
        if (keeping_)
            entries_.beginKey();
        const bool read = string();
        if (keeping_)
            entries_.endKey();
        keeping_ = false;
        if (!read)
            return false;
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
        if (inTopDictionary())
            entries_.valueIsTheKey();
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

    bool value()
    {
        if (atEnd())
            return false;
        const char c = current();
        if (c == '{' || c == '(')
            return openContainer(c == '{' ? Container::Dictionary : Container::Array);
        if (c == '<') {
            if (!data())
                return false;
            valueDone();
            return true;
        }
        keeping_ = inTopDictionary();
        const bool read = string();
        if (keeping_)
            entries_.endTextValue();
        keeping_ = false;
        if (!read)
            return false;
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
        if (keeping_)
            entries_.texts().append(piece);
    }

    // ASCII inline: a run of control escapes calls this for every two bytes of the file.
    void keepCharacter(char32_t character)
    {
        if (!keeping_)
            return;
        if (character < 0x80)
            entries_.texts() += static_cast<char>(character);
        else
            text::appendUtf8(entries_.texts(), character);
    }

    // Blanks and comments, wherever blanks may stand; false on a comment that never ends.
    bool skipBlanks()
    {
        while (!atEnd()) {
            const std::string_view rest = text_.substr(position_);
            if (isBlank(rest.front())) {
                ++position_;
            } else if (rest.starts_with("//")) {
                const std::size_t lineEnd = text_.find_first_of("\n\r", position_ + 2);
                position_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd;
            } else if (rest.starts_with("/*")) {
                const std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos)
                    return false;
                position_ = end + 2;
            } else {
                break;
            }
        }
        return true;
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

    bool escape()
    {
        if (atEnd())
            return false;
        const char c = current();
        ++position_;
        if (c == 'U')
            return unicodeEscape();
        if (c >= '0' && c <= '7')
            return octalEscape(c);
        const auto control = controlEscape(c);
        if (!control)
            return false;
        keepCharacter(static_cast<unsigned char>(*control));
        return true;
    }

    // One to four hex digits: a UTF-16 unit, of which a high and a low surrogate written as two
    // escapes in a row make one character.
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

    bool unicodeEscape()
    {
        const auto unit = utf16Unit();
        if (!unit || text::isLowSurrogate(*unit))
            return false;
        if (!text::isHighSurrogate(*unit)) {
            keepCharacter(*unit);
            return true;
        }
        if (!text_.substr(position_).starts_with("\\U"))
            return false;
        position_ += 2;
        const auto low = utf16Unit();
        if (!low || !text::isLowSurrogate(*low))
            return false;
        keepCharacter(text::fromSurrogatePair(*unit, *low));
        return true;
    }

    // Octal escapes of ASCII only: above 127 the platform reads them in the NeXTSTEP character
    // set, which we do not map, so such a file is refused rather than shown wrongly.
    bool octalEscape(char first)
    {
        unsigned value = static_cast<unsigned>(first - '0');
        for (int digits = 1; digits < 3 && !atEnd() && current() >= '0' && current() <= '7';
             ++digits) {
            value = value * 8 + static_cast<unsigned>(current() - '0');
            ++position_;
        }
        if (value > 127)
            return false;
        keepCharacter(value);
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
                return true;
            }
            if (isBlank(c)) {
                ++position_;
                continue;
            }
            if (!ascii::hexDigitValue(c) || position_ + 1 == text_.size() ||
                !ascii::hexDigitValue(text_[position_ + 1]))
                return false;
            position_ += 2;
        }
        return false;
    }

    std::string_view text_;
    std::size_t maximumNesting_;
    bool keeping_ = false;
    std::size_t position_ = 0;
    std::vector<Frame> open_;
    TopEntries entries_;
};

} // namespace

std::optional<OldStylePropertyList> OldStylePropertyList::fromBytes(std::string_view bytes,
                                                                    std::size_t maximumNesting)
{
    std::string decoded;
    const auto text = textOf(bytes, decoded);
    if (!text)
        return std::nullopt;
    Reader reader(*text, maximumNesting);
    if (!reader.run())
        return std::nullopt;
    return OldStylePropertyList(reader.takeEntries());
}

OldStylePropertyList::OldStylePropertyList(TopEntries entries)
    : entries_(std::move(entries))
{
}

std::optional<std::string> OldStylePropertyList::stringForKey(std::string_view key) const
{
    return entries_.stringForKey(key);
}

} // namespace platform
