#include "binarypropertylist.h"

#include "text.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view magicStem = "bplist0";
constexpr std::uint64_t headerSize = magicStem.size() + 1;
constexpr std::uint64_t trailerSize = 32;

enum class Kind {
    Simple,
    Integer,
    Real,
    Date,
    Data,
    AsciiString,
    Utf16String,
    Uid,
    Array,
    Set,
    Dictionary,
};

// Where an object's contents lie: `count` is its length in bytes, in UTF-16 units or in
// entries, as its kind counts it; `end` is one past its last byte.
struct Object {
    Kind kind = Kind::Simple;
    std::uint64_t contents = 0;
    std::uint64_t count = 0;
    std::uint64_t end = 0;
};

bool isContainer(Kind kind)
{
    return kind == Kind::Array || kind == Kind::Set || kind == Kind::Dictionary;
}

bool isString(Kind kind)
{
    return kind == Kind::AsciiString || kind == Kind::Utf16String;
}

// The trailer's first bytes are unused, and the platform refuses a file that sets any of them.
constexpr std::uint64_t unusedTrailerBytes = 6;

// Offsets and references may take any width that a 64-bit number fits in.
bool isValidSize(std::uint8_t size)
{
    return size >= 1 && size <= 8;
}

std::uint64_t readBigEndian(std::string_view bytes, std::uint64_t at, std::uint64_t width)
{
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool isHighSurrogate(std::uint64_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint64_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Reads objects out of bytes whose trailer has been checked: every offset, length and reference
// is checked against the file before it is used, so no object can reach into the header, the
// offset table or the trailer, whatever its fields say.
class Reader {
public:
    Reader(std::string_view bytes, const BinaryPropertyList::Trailer &trailer)
        : bytes_(bytes)
        , trailer_(trailer)
    {
    }

    std::optional<Object> object(std::uint64_t reference) const
    {
        if (reference >= trailer_.objectCount)
            return std::nullopt;
        const std::uint64_t offset =
            readBigEndian(bytes_, trailer_.offsetTableOffset + reference * trailer_.offsetSize,
                          trailer_.offsetSize);
        if (offset < headerSize)
            return std::nullopt;
        return objectAt(offset);
    }

    std::uint64_t reference(const Object &container, std::uint64_t index) const
    {
        return readBigEndian(bytes_, container.contents + index * trailer_.referenceSize,
                             trailer_.referenceSize);
    }

    // The text of a string object, or nothing when it is not one or is ASCII with a byte above
    // it. A lone surrogate in UTF-16 is kept, as U+FFFD.
    std::optional<std::string> text(const Object &string) const
    {
        if (string.kind == Kind::AsciiString)
            return asciiText(string);
        if (string.kind == Kind::Utf16String)
            return utf16Text(string, LoneSurrogate::Replaced);
        return std::nullopt;
    }

    // Whether a string object can be read as text, checked in place, without a copy of it: a
    // UTF-16 one always can.
    bool isReadable(const Object &string) const
    {
        return string.kind != Kind::AsciiString || isAscii(string);
    }

    // Whether a string object holds the text, at a cost bounded by the text's length and not by
    // the object's: a long key shared by many entries is compared once per entry. A key of
    // another kind, or one that holds a lone surrogate, equals no text asked for.
    bool holdsText(const Object &string, std::string_view wanted) const
    {
        if (string.kind == Kind::AsciiString)
            return bytes_.substr(string.contents, string.count) == wanted;
        // Every UTF-16 unit becomes at least one byte of UTF-8.
        if (string.kind != Kind::Utf16String || string.count > wanted.size())
            return false;
        return utf16Text(string, LoneSurrogate::Unequal) == wanted;
    }

private:
    std::uint64_t objectsEnd() const { return trailer_.offsetTableOffset; }

    std::optional<Object> objectAt(std::uint64_t offset) const
    {
        if (offset >= objectsEnd())
            return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes_[offset]);
        const unsigned type = marker >> 4;
        const unsigned info = marker & 0x0Fu;
        const std::uint64_t next = offset + 1;
        switch (type) {
        case 0x0:
            // Null, false and true; the fill byte 0x0F pads and is no value.
            if (info != 0x0 && info != 0x8 && info != 0x9)
                return std::nullopt;
            return sized(Kind::Simple, next, 0, 1);
        case 0x1:
            if (info > 4)
                return std::nullopt;
            return sized(Kind::Integer, next, std::uint64_t{1} << info, 1);
        case 0x2:
            if (info != 2 && info != 3)
                return std::nullopt;
            return sized(Kind::Real, next, std::uint64_t{1} << info, 1);
        case 0x3:
            if (info != 3)
                return std::nullopt;
            return sized(Kind::Date, next, 8, 1);
        case 0x4:
            return counted(Kind::Data, next, info, 1);
        case 0x5:
            return counted(Kind::AsciiString, next, info, 1);
        case 0x6:
            return counted(Kind::Utf16String, next, info, 2);
        case 0x8:
            // A UID numbers an object of an archive in at most 32 bits.
            if (info > 3)
                return std::nullopt;
            return sized(Kind::Uid, next, info + std::uint64_t{1}, 1);
        case 0xA:
            return counted(Kind::Array, next, info, trailer_.referenceSize);
        case 0xC:
            return counted(Kind::Set, next, info, trailer_.referenceSize);
        case 0xD:
            return counted(Kind::Dictionary, next, info, std::uint64_t{2} * trailer_.referenceSize);
        default:
            return std::nullopt;
        }
    }

    // An object whose count sits in the marker's low bits, or, when they are all set, in an
    // integer object that follows the marker.
    std::optional<Object> counted(Kind kind, std::uint64_t at, unsigned info,
                                  std::uint64_t unitSize) const
    {
        if (info != 0xF)
            return sized(kind, at, info, unitSize);
        const auto length = objectAt(at);
        if (!length || length->kind != Kind::Integer || length->count > 8)
            return std::nullopt;
        const std::uint64_t count = readBigEndian(bytes_, length->contents, length->count);
        if (length->count == 8 && count > std::uint64_t{std::numeric_limits<std::int64_t>::max()})
            return std::nullopt;
        return sized(kind, length->end, count, unitSize);
    }

    std::optional<Object> sized(Kind kind, std::uint64_t contents, std::uint64_t count,
                                std::uint64_t unitSize) const
    {
        if (contents > objectsEnd() || count > (objectsEnd() - contents) / unitSize)
            return std::nullopt;
        return Object{kind, contents, count, contents + count * unitSize};
    }

    bool isAscii(const Object &string) const
    {
        const std::string_view text = bytes_.substr(string.contents, string.count);
        return std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    }

    std::optional<std::string> asciiText(const Object &string) const
    {
        if (!isAscii(string))
            return std::nullopt;
        return std::string(bytes_.substr(string.contents, string.count));
    }

    // What a surrogate without its other half becomes: U+FFFD in a text shown, or nothing at
    // all for a key compared, which then equals no text.
    enum class LoneSurrogate { Replaced, Unequal };

    std::uint64_t unitAt(const Object &string, std::uint64_t index) const
    {
        return readBigEndian(bytes_, string.contents + 2 * index, 2);
    }

    std::optional<std::string> utf16Text(const Object &string, LoneSurrogate lone) const
    {
        std::string out;
        out.reserve(string.count);
        for (std::uint64_t i = 0; i < string.count; ++i) {
            const std::uint64_t unit = unitAt(string, i);
            const bool paired = isHighSurrogate(unit) && i + 1 < string.count &&
                                isLowSurrogate(unitAt(string, i + 1));
            if (paired) {
                const std::uint64_t low = unitAt(string, ++i);
                text::appendUtf8(
                    out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
            } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
                if (lone == LoneSurrogate::Unequal)
                    return std::nullopt;
                text::appendUtf8(out, U'\uFFFD');
            } else {
                text::appendUtf8(out, static_cast<char32_t>(unit));
            }
        }
        return out;
    }

    std::string_view bytes_;
    BinaryPropertyList::Trailer trailer_;
};

std::optional<BinaryPropertyList::Trailer> readTrailer(std::string_view bytes)
{
    if (bytes.size() < headerSize + 1 + trailerSize)
        return std::nullopt;
    const std::uint64_t at = bytes.size() - trailerSize;
    const std::string_view unused = bytes.substr(at, unusedTrailerBytes);
    if (unused.find_first_not_of('\0') != std::string_view::npos)
        return std::nullopt;
    BinaryPropertyList::Trailer trailer;
    trailer.offsetSize = static_cast<std::uint8_t>(bytes[at + 6]);
    trailer.referenceSize = static_cast<std::uint8_t>(bytes[at + 7]);
    trailer.objectCount = readBigEndian(bytes, at + 8, 8);
    trailer.topObject = readBigEndian(bytes, at + 16, 8);
    trailer.offsetTableOffset = readBigEndian(bytes, at + 24, 8);
    if (!isValidSize(trailer.offsetSize) || !isValidSize(trailer.referenceSize))
        return std::nullopt;
    if (trailer.objectCount == 0 || trailer.topObject >= trailer.objectCount)
        return std::nullopt;
    if (trailer.offsetTableOffset <= headerSize || trailer.offsetTableOffset > at)
        return std::nullopt;
    // The offset table ends where the trailer starts: the platform refuses bytes between them.
    if ((at - trailer.offsetTableOffset) % trailer.offsetSize != 0 ||
        trailer.objectCount != (at - trailer.offsetTableOffset) / trailer.offsetSize)
        return std::nullopt;
    return trailer;
}

// Walks the object graph from the top object depth first with a stack of its own, so that the
// file's nesting never reaches the call stack. Each object is checked once and remembers the
// nesting below it: an object shared by many containers costs one check, and its remembered
// height still bounds the nesting on every path that reaches it.
class GraphCheck {
public:
    GraphCheck(const Reader &reader, std::uint64_t objectCount, std::size_t maximumNesting)
        : reader_(reader)
        , maximumNesting_(std::min<std::size_t>(maximumNesting, heightLimit))
        , state_(objectCount, unvisited)
    {
    }

    bool run(std::uint64_t top)
    {
        const auto object = reader_.object(top);
        if (!object || object->kind != Kind::Dictionary || !enter(top, *object))
            return false;
        while (!stack_.empty()) {
            if (!step())
                return false;
        }
        return true;
    }

private:
    struct Frame {
        std::uint64_t reference;
        Object object;
        std::uint64_t nextChild;
        std::uint32_t height;
    };

    // An object's state: not yet reached, on the stack, or checked with its height added to
    // doneBase. Two bytes an object keep the memory for a file of tiny objects near its size.
    static constexpr std::uint16_t unvisited = 0;
    static constexpr std::uint16_t inProgress = 1;
    static constexpr std::uint16_t doneBase = 2;
    static constexpr std::uint16_t heightLimit =
        std::numeric_limits<std::uint16_t>::max() - doneBase;

    static std::uint64_t childCount(const Object &container)
    {
        return container.kind == Kind::Dictionary ? 2 * container.count : container.count;
    }

    bool step()
    {
        Frame &frame = stack_.back();
        if (frame.nextChild == childCount(frame.object)) {
            finish();
            return true;
        }
        const bool isKey =
            frame.object.kind == Kind::Dictionary && frame.nextChild < frame.object.count;
        const std::uint64_t child = reader_.reference(frame.object, frame.nextChild++);
        return visit(child, isKey);
    }

    bool visit(std::uint64_t reference, bool isKey)
    {
        // A key may be any object but a container; only a text key is ever asked for.
        const auto object = reader_.object(reference);
        if (!object || (isKey && isContainer(object->kind)))
            return false;
        const std::uint16_t state = state_[reference];
        if (state == inProgress)
            return false;
        if (state != unvisited)
            return reached(static_cast<std::uint32_t>(state - doneBase));
        if (isContainer(object->kind))
            return enter(reference, *object);
        if (isString(object->kind) && !reader_.isReadable(*object))
            return false;
        state_[reference] = doneBase;
        return true;
    }

    // A container checked before, reached again below the current one.
    bool reached(std::uint32_t height)
    {
        if (stack_.size() + height > maximumNesting_)
            return false;
        raiseParent(height);
        return true;
    }

    bool enter(std::uint64_t reference, const Object &object)
    {
        if (stack_.size() == maximumNesting_)
            return false;
        state_[reference] = inProgress;
        stack_.push_back(Frame{reference, object, 0, 0});
        return true;
    }

    void finish()
    {
        const Frame frame = stack_.back();
        stack_.pop_back();
        const std::uint32_t height = frame.height + 1;
        state_[frame.reference] = static_cast<std::uint16_t>(doneBase + height);
        raiseParent(height);
    }

    void raiseParent(std::uint32_t height)
    {
        if (!stack_.empty())
            stack_.back().height = std::max(stack_.back().height, height);
    }

    const Reader &reader_;
    std::size_t maximumNesting_;
    std::vector<std::uint16_t> state_;
    std::vector<Frame> stack_;
};

} // namespace

bool BinaryPropertyList::hasMagic(std::string_view bytes)
{
    return bytes.size() >= headerSize && bytes.starts_with(magicStem) &&
           bytes[magicStem.size()] >= '0' && bytes[magicStem.size()] <= '9';
}

std::optional<BinaryPropertyList> BinaryPropertyList::fromBytes(std::string &bytes,
                                                                std::size_t maximumNesting)
{
    if (!hasMagic(bytes))
        return std::nullopt;
    const auto trailer = readTrailer(bytes);
    if (!trailer)
        return std::nullopt;
    const Reader reader(bytes, *trailer);
    GraphCheck check(reader, trailer->objectCount, maximumNesting);
    if (!check.run(trailer->topObject))
        return std::nullopt;
    return BinaryPropertyList(std::move(bytes), *trailer);
}

BinaryPropertyList::BinaryPropertyList(std::string bytes, Trailer trailer)
    : bytes_(std::move(bytes))
    , trailer_(trailer)
{
}

std::optional<std::string> BinaryPropertyList::stringForKey(std::string_view key) const
{
    const Reader reader(bytes_, trailer_);
    const auto top = reader.object(trailer_.topObject);
    if (!top)
        return std::nullopt;
    for (std::uint64_t entry = top->count; entry-- > 0;) {
        const auto storedKey = reader.object(reader.reference(*top, entry));
        if (!storedKey || !reader.holdsText(*storedKey, key))
            continue;
        const auto value = reader.object(reader.reference(*top, top->count + entry));
        if (!value)
            return std::nullopt;
        return reader.text(*value);
    }
    return std::nullopt;
}

} // namespace platform
