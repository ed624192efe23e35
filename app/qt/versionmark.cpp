/*
 * Maps a mark to a picture's path and translated words; the version is filled in after
 * translation, so one translated phrase serves every version.
 */
#include "versionmark.h"

#include <QCoreApplication>

VersionMark versionMarkFor(probes::Mark mark, const QString &requiredVersion)
{
    switch (mark) {
    case probes::Mark::met:
        return {QStringLiteral(":/icons/mark-met.rgba"),
                QCoreApplication::translate("VersionMark", "contains %1").arg(requiredVersion)};
    case probes::Mark::not_met:
        return {
            QStringLiteral(":/icons/mark-not-met.rgba"),
            QCoreApplication::translate("VersionMark", "does not contain %1").arg(requiredVersion)};
    case probes::Mark::unchecked:
        // Shares the final return, which also answers for a value outside the enumeration.
        break;
    }
    return {QStringLiteral(":/icons/mark-unchecked.rgba"),
            QCoreApplication::translate("VersionMark", "could not be read")};
}
