#include "appkitaccessibility.h"

#include "appkitcompat.h"

namespace platform {

void describeForAssistiveTechnology(id element, NSString *label, NSString *help)
{
    if ([element respondsToSelector:@selector(setAccessibilityLabel:)])
        [element setAccessibilityLabel:label];
    if ([element respondsToSelector:@selector(setAccessibilityHelp:)])
        [element setAccessibilityHelp:help];
}

void linkTitleElement(id element, id title)
{
    if ([element respondsToSelector:@selector(setAccessibilityTitleUIElement:)])
        [element setAccessibilityTitleUIElement:title];
}

void announceValueChange(id element)
{
    NSAccessibilityPostNotification(element, NSAccessibilityValueChangedNotification);
}

// GNUstep 0.29 declares the announcement's names as AppKit has them from 10.7, and does nothing
// with the notification; the application is the element that speaks for itself.
void announce(NSString *words)
{
    NSDictionary *request = [NSDictionary
        dictionaryWithObjectsAndKeys:words, NSAccessibilityAnnouncementKey,
                                     [NSNumber numberWithInteger:NSAccessibilityPriorityMedium],
                                     NSAccessibilityPriorityKey, nil];
    NSAccessibilityPostNotificationWithUserInfo(
        NSApp, NSAccessibilityAnnouncementRequestedNotification, request);
}

} // namespace platform
