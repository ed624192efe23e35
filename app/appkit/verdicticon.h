#pragma once

#import <AppKit/AppKit.h>
#include <optional>

// How the window shows a verdict beside its text: an icon whose shape alone tells the verdicts
// apart, for readers who cannot tell its colours apart, and the words a screen reader says for
// it. The same pictures and words as the Qt window's.
struct VerdictIcon {
    // At one and at two pixels a point, so that a Retina screen shows it sharp. Autoreleased.
    NSImage *image;
    NSString *name;
    NSString *description;
};

// The icon of one of the four verdicts; any other text, such as an empty field, has none.
std::optional<VerdictIcon> verdictIconFor(NSString *verdict);
