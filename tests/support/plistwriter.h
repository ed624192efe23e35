#pragma once

// Property lists made by hand, for the tests and the benchmarks.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes binary property lists object by object, so that a test or a benchmark can state exactly
// the bytes it needs: broken ones, shared references, extreme depth, declared sizes far beyond
// the file. An object's number is its place in the order of adding.
class BinaryWriter {
public:
    // References and offsets take the given widths in bytes; by default the narrowest of 1, 2,
    // 4 and 8 that numbers every object of the file and reaches its offset table.
    explicit BinaryWriter(unsigned referenceSize = 0, unsigned offsetSize = 0)
        : referenceSize_(referenceSize)
        , offsetSize_(offsetSize)
    {
    }

    std::uint64_t next() const { return objects_.size(); }

    // An object given as its encoded bytes, declared sizes and all.
    std::uint64_t raw(std::string encoded) { return add(std::move(encoded), {}); }

    std::uint64_t ascii(std::string_view text)
    {
        return raw(marker(0x5, text.size()) + std::string(text));
    }

    std::uint64_t utf16(std::u16string_view text)
    {
        std::string encoded = marker(0x6, text.size());
        for (const char16_t unit : text) {
            encoded += static_cast<char>(unit >> 8);
            encoded += static_cast<char>(unit & 0xFF);
        }
        return raw(std::move(encoded));
    }

    std::uint64_t integer(std::uint64_t value) { return raw("\x13" + bigEndian(value, 8)); }

    std::uint64_t array(std::vector<std::uint64_t> elements)
    {
        std::string head = marker(0xA, elements.size());
        return add(std::move(head), std::move(elements));
    }

    std::uint64_t dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>> &entries)
    {
        std::vector<std::uint64_t> references;
        for (const auto &entry : entries)
            references.push_back(entry.first);
        for (const auto &entry : entries)
            references.push_back(entry.second);
        return add(marker(0xD, entries.size()), std::move(references));
    }

    // A dictionary of the given key texts and values.
    std::uint64_t entries(const std::vector<std::pair<std::string, std::uint64_t>> &entries)
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
        for (const auto &[key, value] : entries)
            pairs.emplace_back(ascii(key), value);
        return dictionary(pairs);
    }

    std::string bytes(std::uint64_t top) const
    {
        const unsigned referenceSize = referenceSize_ ? referenceSize_ : bytesFor(objects_.size());
        std::string out = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const Object &object : objects_) {
            offsets.push_back(out.size());
            out += object.head;
            for (const std::uint64_t reference : object.references)
                out += bigEndian(reference, referenceSize);
        }
        const std::uint64_t tableOffset = out.size();
        const unsigned offsetSize = offsetSize_ ? offsetSize_ : bytesFor(tableOffset);
        for (const std::uint64_t offset : offsets)
            out += bigEndian(offset, offsetSize);
        out += std::string(6, '\0');
        out += static_cast<char>(offsetSize);
        out += static_cast<char>(referenceSize);
        out += bigEndian(objects_.size(), 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
        return out;
    }

    static std::string bigEndian(std::uint64_t value, unsigned width)
    {
        std::string out;
        for (unsigned i = width; i-- > 0;)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    }

    // A marker with its count: in the low bits, or in an integer that follows.
    static std::string marker(unsigned type, std::uint64_t count)
    {
        if (count < 15)
            return std::string(1, static_cast<char>((type << 4) | count));
        return std::string(1, static_cast<char>((type << 4) | 0xF)) + "\x13" + bigEndian(count, 8);
    }

private:
    struct Object {
        std::string head;
        std::vector<std::uint64_t> references;
    };

    static unsigned bytesFor(std::uint64_t value)
    {
        if (value <= 0xFF)
            return 1;
        if (value <= 0xFFFF)
            return 2;
        return value <= 0xFFFFFFFF ? 4 : 8;
    }

    std::uint64_t add(std::string head, std::vector<std::uint64_t> references)
    {
        objects_.push_back({std::move(head), std::move(references)});
        return objects_.size() - 1;
    }

    unsigned referenceSize_;
    unsigned offsetSize_;
    std::vector<Object> objects_;
};

// The piece written the given number of times over.
inline std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}
