#pragma once

#import <AppKit/AppKit.h>

namespace platform {

// What assistive technology such as VoiceOver says for an element of the window: its name and
// its longer description. AppKit takes both from 10.10 on; GNUstep has no accessibility and
// takes neither, so an element that cannot hold them is left as it is.
void describeForAssistiveTechnology(id element, NSString *label, NSString *help);

// The caption that names a field, so that a screen reader reads it with the field.
void linkTitleElement(id element, id title);

// Tells assistive technology that the text an element shows has changed, so that it says so.
void announceValueChange(id element);

// Asks assistive technology to say the words, politely: after what it is saying, not breaking
// in.
void announce(NSString *words);

} // namespace platform
