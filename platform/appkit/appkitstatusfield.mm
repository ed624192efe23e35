#include "appkitstatusfield.h"

#include "appkitstrings.h"

#include <cstddef>

namespace platform {

namespace {

// A text field lays out its whole text at once: a text of many megabytes, such as a version
// line that fills a damaged file, would stall the window. No one reads that far along one
// line, so the display ends here, while the field keeps the whole text.
constexpr std::size_t displayedCharacterLimit = 100000;

} // namespace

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
    text_ = text;
    NSTextField *field = textField_.get();
    NSString *shown = displayableString(text, displayedCharacterLimit);
    [field setStringValue:shown];
    // A text wider than the field ends in an ellipsis; hovering shows it whole.
    const bool cut = [[field cell] cellSize].width > NSWidth([field bounds]);
    [field setToolTip:cut ? shown : nil];
}

} // namespace platform
