#pragma once

#import <AppKit/AppKit.h>
#include <string_view>

// One of the window's pictures of app/icons, by its name without ".png", at one and at two
// pixels a point from the copies built into the binary, so that a Retina screen shows it sharp.
// Sixteen points square. Autoreleased.
NSImage *iconImage(std::string_view name);
