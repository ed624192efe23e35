#pragma once

#include "requirements.h"

#include <QString>

// How the window shows a mark beside a version field: a picture whose shape alone tells the
// three marks apart, for readers who cannot tell its colours apart, and the words that its
// tooltip and a screen reader say for it.
struct VersionMark {
    // The picture at one pixel a point; the same path with "@2x" before ".rgba" holds it at two.
    QString image;
    QString words;
};

// The mark of a field whose text stands so against the required version.
VersionMark versionMarkFor(probes::Mark mark, const QString &requiredVersion);
