#pragma once

#include "statusfield.h"

#include <QLineEdit>
#include <QPointer>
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

private:
    QPointer<QLineEdit> lineEdit_;
    std::string text_;
};

} // namespace platform
