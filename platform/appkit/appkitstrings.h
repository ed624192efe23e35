#pragma once

#import <Foundation/Foundation.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text as AppKit can show it: UTF-8 as it is, and each byte that is not part of UTF-8 as
// U+FFFD, since an NSString cannot hold such bytes. Autoreleased.
NSString *displayableString(std::string_view text);

// The same text, cut after its first characters (whole composed characters) with an ellipsis
// when it is longer.
NSString *displayableString(std::string_view text, std::size_t characterLimit);

std::string utf8String(NSString *string);

} // namespace platform
