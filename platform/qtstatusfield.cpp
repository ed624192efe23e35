#include "qtstatusfield.h"

#include <QString>
#include <limits>

namespace platform {

QtStatusField::QtStatusField(QLineEdit *lineEdit)
    : lineEdit_(lineEdit)
    , text_(lineEdit->text().toStdString())
{
    // The field keeps the exact text, so the display must never be edited away from it.
    lineEdit->setReadOnly(true);
    // A line edit cuts its text at 32767 characters unless told otherwise.
    lineEdit->setMaxLength(std::numeric_limits<int>::max());
}

std::string QtStatusField::stringValue() const
{
    return text_;
}

void QtStatusField::setStringValue(std::string_view text)
{
    text_ = text;
    if (lineEdit_ == nullptr)
        return;
    // setText announces the change to assistive technology when the text differs.
    lineEdit_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A text wider than the field shows its beginning, where a version or message starts.
    lineEdit_->setCursorPosition(0);
}

} // namespace platform
