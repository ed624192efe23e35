#include "appkitstrings.h"

#include "text.h"

namespace platform {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// How many bytes the UTF-8 sequence that starts with this byte claims; 0 for a byte that
// cannot start one.
std::size_t claimedSequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80)
        return 1;
    if (byte >= 0xC2 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF4)
        return 4;
    return 0;
}

std::string replacingMalformedSequences(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::string_view sequence = bytes.substr(at, claimedSequenceLength(bytes[at]));
        if (!sequence.empty() && text::isValidUtf8(sequence)) {
            text += sequence;
            at += sequence.size();
            continue;
        }
        text::appendUtf8(text, replacementCharacter);
        ++at;
    }
    return text;
}

NSString *stringFromValidUtf8(std::string_view text)
{
    NSString *string = [[NSString alloc] initWithBytes:text.data()
                                                length:text.size()
                                              encoding:NSUTF8StringEncoding];
    return [string autorelease];
}

} // namespace

NSString *displayableString(std::string_view text)
{
    if (text::isValidUtf8(text))
        return stringFromValidUtf8(text);
    return stringFromValidUtf8(replacingMalformedSequences(text));
}

NSString *displayableString(std::string_view text, std::size_t characterLimit)
{
    NSString *string = displayableString(text);
    if ([string length] <= characterLimit)
        return string;
    const NSRange cut = [string rangeOfComposedCharacterSequenceAtIndex:characterLimit];
    return [[string substringToIndex:cut.location] stringByAppendingString:@"\u2026"];
}

std::string utf8String(NSString *string)
{
    NSData *bytes = [string dataUsingEncoding:NSUTF8StringEncoding];
    if (bytes == nil)
        return {};
    return {static_cast<const char *>([bytes bytes]), [bytes length]};
}

} // namespace platform
