#pragma once

#include "retained.h"
#include "statusfield.h"

#import <AppKit/AppKit.h>
#include <string>
#include <string_view>

namespace platform {

// A status field shown by a read-only, selectable text field. An NSString cannot hold bytes
// that are not UTF-8, and AppKit may change a text it lays out, so the field keeps the exact
// text it was given and reads that back; the text field only displays it.
class AppKitStatusField : public StatusField {
public:
    explicit AppKitStatusField(NSTextField *textField);

    std::string stringValue() const override;
    void setStringValue(std::string_view text) override;

    NSTextField *textField() const { return textField_.get(); }

private:
    Retained<NSTextField> textField_;
    std::string text_;
};

} // namespace platform
