// The status field over a line edit: whatever text a probe sets is the text that is read back,
// and the line edit shows it as plain text, whole unless it is longer than anyone reads.
#include "qtstatusfield.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace std::string_literals;

struct RoundTrip {
    const char *name;
    std::string text;
};

class StatusFieldRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(StatusFieldRoundTrip, ReadsBackExactlyTheTextThatWasSet)
{
    QLineEdit lineEdit;
    platform::QtStatusField field(&lineEdit);

    field.setStringValue(GetParam().text);

    EXPECT_EQ(field.stringValue(), GetParam().text);
}

TEST_P(StatusFieldRoundTrip, ShowsTheWholeTextAsPlainText)
{
    const std::string &text = GetParam().text;
    QLineEdit lineEdit;
    platform::QtStatusField field(&lineEdit);

    field.setStringValue(text);

    EXPECT_EQ(lineEdit.text(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatusFieldRoundTrip,
    testing::Values(
        RoundTrip{"Empty", ""}, RoundTrip{"Version", "5.0.4.283"},
        RoundTrip{"CarriageReturn", "5.0.4.283\r"}, RoundTrip{"LineFeed", "first\nsecond"},
        RoundTrip{"Tab", "\t10.2.1\t"}, RoundTrip{"LeadingSpaces", "   10.12.1"},
        RoundTrip{"NonAscii", "Versi\xC3\xB3n \xE2\x80\x83 \xE7\x89\x88 \xF0\x9F\x8D\x8E"},
        RoundTrip{"Nul", "5.0\0.4"s}, RoundTrip{"RichTextLookalike", "<b>10.2.1</b>&amp;"},
        RoundTrip{"LongerThanALineEditHolds", std::string(100'000, '7')}),
    [](const testing::TestParamInfo<RoundTrip> &row) { return std::string(row.param.name); });

// A text of megabytes on one line, as a damaged file may hold, must not stall the window.
TEST(StatusField, ShowsOnlyTheBeginningOfAHugeText)
{
    const std::string accented = "\xC3\xA9";
    std::string text;
    for (int i = 0; i < 1'000'000; ++i)
        text += accented;
    QLineEdit lineEdit;
    platform::QtStatusField field(&lineEdit);

    field.setStringValue(text);

    EXPECT_EQ(field.stringValue(), text);
    EXPECT_EQ(lineEdit.text(), QString(100'000, QChar(0xE9)) + QChar(0x2026));
}

TEST(StatusField, ReadsBackBytesThatAreNotUtf8)
{
    const std::string bytes = "5.0\xFF\xC3";
    QLineEdit lineEdit;
    platform::QtStatusField field(&lineEdit);

    field.setStringValue(bytes);

    EXPECT_EQ(field.stringValue(), bytes);
}

TEST(StatusField, StartsWithTheTextTheWindowGaveIt)
{
    QLineEdit lineEdit(QString::fromUtf8("Checking\xE2\x80\xA6"));
    const platform::QtStatusField field(&lineEdit);

    EXPECT_EQ(field.stringValue(), "Checking\xE2\x80\xA6");
}

TEST(StatusField, OutlivesItsLineEdit)
{
    auto lineEdit = std::make_unique<QLineEdit>();
    platform::QtStatusField field(lineEdit.get());
    field.setStringValue("10.2.1");

    lineEdit.reset();
    field.setStringValue("NOT FOUND");

    EXPECT_EQ(field.lineEdit(), nullptr);
    EXPECT_EQ(field.stringValue(), "NOT FOUND");
}

} // namespace
