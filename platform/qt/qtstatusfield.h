#pragma once

#include "statusfield.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A status field shown by a read-only line edit. A line edit shows control characters as
// spaces and cannot hold bytes that are not UTF-8, so the field keeps the exact text it was
// given and reads that back; the line edit only displays it.
class QtStatusField : public StatusField {
public:
    explicit QtStatusField(QLineEdit *lineEdit);

    std::string stringValue() const override;
    void setStringValue(std::string_view text) override;

    QLineEdit *lineEdit() const { return lineEdit_; }

    // Told the exact text each time it is set, once the line edit shows it, so that what the
    // window shows beside the field follows every set, even one the line edit cannot tell apart
    // from the text before.
    using SetObserver = std::function<void(std::string_view text)>;
    void whenSet(SetObserver observer);

private:
    QPointer<QLineEdit> lineEdit_;
    std::string text_;
    SetObserver observer_;
};

} // namespace platform
