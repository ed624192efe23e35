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

} // namespace platform
