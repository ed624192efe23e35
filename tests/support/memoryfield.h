#pragma once

#include "statusfield.h"

#include <string>
#include <string_view>

// A status field without a window, for driving the delegate in tests.
class MemoryField : public platform::StatusField {
public:
    explicit MemoryField(std::string text = {})
        : text_(std::move(text))
    {
    }
    std::string stringValue() const override { return text_; }
    void setStringValue(std::string_view text) override { text_ = text; }

private:
    std::string text_;
};
