#pragma once

#include "retained.h"
#include "statusfield.h"

#import <AppKit/AppKit.h>
#include <functional>
#include <string>
#include <string_view>

// The text field that shows a status: it shows a text too long for it whole on hovering, and
// looks again whenever its width changes, as the window is resized.
@interface SierraStatusTextField : NSTextField
@end

namespace platform {

// A status field shown by a read-only, selectable text field. An NSString cannot hold bytes
// that are not UTF-8, and AppKit may change a text it lays out, so the field keeps the exact
// text it was given and reads that back; the text field only displays it.
class AppKitStatusField : public StatusField {
public:
    explicit AppKitStatusField(NSTextField *textField);

    std::string stringValue() const override;
    // A text that differs from the one shown is announced to assistive technology.
    void setStringValue(std::string_view text) override;

    // Told the exact text each time one is set, once the field shows it, so that what stands
    // beside the field follows the text the probes judge rather than the one displayed.
    void whenSet(std::function<void(std::string_view text)> observer);

    NSTextField *textField() const { return textField_.get(); }

private:
    Retained<NSTextField> textField_;
    std::string text_;
    std::function<void(std::string_view text)> observer_;
};

} // namespace platform
