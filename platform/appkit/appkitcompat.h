#pragma once

// The window is written in the names of Apple's current SDK, so that it builds there without a
// deprecation warning. GNUstep 0.29 still spells a few of them the old way, and lacks the
// accessibility setters that AppKit gained in 10.10; this header gives GNUstep those names, so
// that the same sources build on both.

#import <AppKit/AppKit.h>

#ifdef GNUSTEP

inline constexpr NSBezelStyle NSBezelStyleRounded = NSRoundedBezelStyle;

inline constexpr NSEventType NSEventTypeKeyDown = NSKeyDown;
inline constexpr NSEventType NSEventTypeKeyUp = NSKeyUp;

inline constexpr NSEventModifierFlags NSEventModifierFlagShift = NSShiftKeyMask;
inline constexpr NSEventModifierFlags NSEventModifierFlagOption = NSAlternateKeyMask;
inline constexpr NSEventModifierFlags NSEventModifierFlagCommand = NSCommandKeyMask;
inline constexpr NSEventModifierFlags NSEventModifierFlagNumericPad = NSNumericPadKeyMask;
inline constexpr NSEventModifierFlags NSEventModifierFlagDeviceIndependentFlagsMask =
    NSDeviceIndependentModifierFlagsMask;

// Declared only, never implemented here: GNUstep's objects do not answer them, so every call
// goes through respondsToSelector: first, as it must on a Mac older than 10.10 as well.
@interface NSObject (SierraAccessibilitySetters)
- (void)setAccessibilityLabel:(NSString *)label;
- (void)setAccessibilityHelp:(NSString *)help;
- (void)setAccessibilityTitleUIElement:(id)element;
@end

@interface NSImage (SierraAccessibilitySetters)
- (void)setAccessibilityDescription:(NSString *)description;
@end

#endif
