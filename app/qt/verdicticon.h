#pragma once

#include <QString>
#include <optional>

// How the window shows a verdict beside its text: an icon whose shape alone tells the verdicts
// apart, for readers who cannot tell its colours apart, and the words a screen reader says for
// it.
struct VerdictIcon {
    // The picture at one pixel a point; the same path with "@2x" before ".rgba" holds it at two.
    QString image;
    QString name;
    QString description;
};

// The icon of one of the four verdicts; any other text, such as an empty field, has none.
std::optional<VerdictIcon> verdictIconFor(const QString &verdict);
