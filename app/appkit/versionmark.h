#pragma once

#include "requirements.h"

#import <AppKit/AppKit.h>
#include <string_view>

// How the window shows a mark beside a version field: a picture whose shape alone tells the
// three marks apart, for readers who cannot tell its colours apart, and the words that its
// tooltip and a screen reader say for it. The same pictures and words as the Qt window's.
struct VersionMark {
    // At one and at two pixels a point. Autoreleased.
    NSImage *image;
    NSString *words;
};

// The mark of a field whose text stands so against the required version.
VersionMark versionMarkFor(probes::Mark mark, std::string_view requiredVersion);
