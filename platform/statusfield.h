#pragma once

#include "objects.h"

#include <string>
#include <string_view>

namespace platform {

// A text display of the window whose text can be set and read back. Its displayed text is
// the whole state of the checker, so reading it back must give exactly the text that was set,
// whatever it holds: carriage returns, tabs, NUL, any length.
class StatusField : public Object {
public:
    virtual std::string stringValue() const = 0;
    virtual void setStringValue(std::string_view text) = 0;
};

} // namespace platform
