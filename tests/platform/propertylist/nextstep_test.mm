#include "packageversion.h"

#import <Foundation/Foundation.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace {

// What an octal escape of the byte reads as in old-style text, or nothing when it is refused.
std::optional<std::string> octalEscapeRead(unsigned byte)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", byte);
    return packageVersion("PackageVersion = \"" + std::string(escape) + "\";");
}

// The byte in the NeXTSTEP encoding of the platform library, as UTF-8; nothing when the library
// has no character for it.
std::optional<std::string> platformLibraryCharacter(unsigned byte)
{
    NSAutoreleasePool *pool = [[NSAutoreleasePool alloc] init];
    const unsigned char bytes[] = {static_cast<unsigned char>(byte)};
    NSString *text = [[NSString alloc] initWithBytes:bytes
                                              length:1
                                            encoding:NSNEXTSTEPStringEncoding];
    std::optional<std::string> character;
    if (text && [text length] == 1 && [text characterAtIndex:0] != 0)
        character = std::string([text UTF8String]);
    [text release];
    [pool release];
    return character;
}

// GNUstep's table puts Arabic presentation forms (U+FBA9 and the like) where the set has the
// single quote, the single guillemets and the low quotation marks; those five are the set's own
// documented characters here instead.
const std::set<unsigned> gapsOfTheLibrary = {0xA9, 0xAC, 0xAD, 0xB8, 0xB9};

TEST(NextstepCharacterSet, OctalEscapesReadAsTheLibrarysEncoding)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        if (gapsOfTheLibrary.count(byte) != 0)
            continue;
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        EXPECT_EQ(octalEscapeRead(byte), platformLibraryCharacter(byte));
    }
}

TEST(NextstepCharacterSet, TheLibraryStillLacksTheFiveCharacters)
{
    for (const unsigned byte : gapsOfTheLibrary) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const auto character = platformLibraryCharacter(byte);
        ASSERT_TRUE(character);
        EXPECT_NE(octalEscapeRead(byte), character);
    }
}

} // namespace
