#pragma once

#ifndef SIERRA_TEXT_INTERNALS
#error "Case folding is the text operations' own: use text.h"
#endif

namespace platform::text {

// The simple case folding of one code point: the one code point that stands for its letter
// whatever the case, or the code point itself when it has no case or folds only to several
// code points. Folding never changes the length of a text in code points.
char32_t foldCase(char32_t codePoint);

} // namespace platform::text
