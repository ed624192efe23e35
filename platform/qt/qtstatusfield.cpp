#include "qtstatusfield.h"

#include <QString>
#include <limits>
#include <utility>

namespace platform {

namespace {

// A line edit lays out its whole text at once: a text of many megabytes, such as a version line
// that fills a damaged file, would take seconds and gigabytes to show. No one reads that far
// along one line, so the display ends here, while the field keeps the whole text.
constexpr std::size_t displayedCharacterLimit = 100000;

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The text as the line edit shows it: whole, or its first characters and an ellipsis.
QString displayedText(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!startsCharacter(text[at]) || characters++ < displayedCharacterLimit)
            continue;
        const std::string_view shown = text.substr(0, at);
        return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())) + u'\u2026';
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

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
    lineEdit_->setText(displayedText(text));
    // A text wider than the field shows its beginning, where a version or message starts.
    lineEdit_->setCursorPosition(0);
    if (observer_)
        observer_(text_);
}

void QtStatusField::whenSet(SetObserver observer)
{
    observer_ = std::move(observer);
}

} // namespace platform
