#include "appkitstatusfield.h"

#include "appkitaccessibility.h"
#include "appkitstrings.h"

#include <cstddef>
#include <utility>

namespace {

// A text field lays out its whole text at once: a text of many megabytes, such as a version
// line that fills a damaged file, would stall the window. No one reads that far along one
// line, so the display ends here, while the field keeps the whole text.
constexpr std::size_t displayedCharacterLimit = 100000;

// A text wider than the field ends in an ellipsis; hovering shows it whole.
void showWholeTextOnHoverWhenCut(NSTextField *field)
{
    const bool cut = [[field cell] cellSize].width > NSWidth([field bounds]);
    [field setToolTip:cut ? [field stringValue] : nil];
}

} // namespace

// GNUstep resizes a view with its window through setFrame:, AppKit through setFrameSize:.
@implementation SierraStatusTextField

- (void)setFrame:(NSRect)frame
{
    [super setFrame:frame];
    showWholeTextOnHoverWhenCut(self);
}

- (void)setFrameSize:(NSSize)size
{
    [super setFrameSize:size];
    showWholeTextOnHoverWhenCut(self);
}

@end

namespace platform {

AppKitStatusField::AppKitStatusField(NSTextField *textField)
    : textField_(textField)
    , text_(utf8String([textField stringValue]))
{
    // The field keeps the exact text, so the display must never be edited away from it; it
    // stays selectable, so that a version can be copied into a ticket.
    [textField setEditable:NO];
    [textField setSelectable:YES];
}

std::string AppKitStatusField::stringValue() const
{
    return text_;
}

void AppKitStatusField::setStringValue(std::string_view text)
{
    const bool changed = text != text_;
    text_ = text;
    NSTextField *field = textField_.get();
    [field setStringValue:displayableString(text, displayedCharacterLimit)];
    showWholeTextOnHoverWhenCut(field);
    if (changed)
        announceValueChange(field);
    if (observer_)
        observer_(text_);
}

void AppKitStatusField::whenSet(std::function<void(std::string_view text)> observer)
{
    observer_ = std::move(observer);
}

} // namespace platform
