/*
 * Finds a verdict by its exact text in a constant table and builds the icon from the matching
 * entry: the resource path as it stands, the name and description translated at the time of the
 * call.
 */
#include "verdicticon.h"

#include "messages.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <array>
#include <string_view>

namespace {

struct KnownVerdict {
    // Views the same message constant that the probes namespace declares, so a reworded message
    // still finds its icon.
    std::string_view text;
    const char *image;
    // Stays in English as the key for translation: QT_TRANSLATE_NOOP only marks the words for
    // extraction, since the table is built before a translator can be installed.
    const char *name;
    const char *description;
};

// Only the delegate's verdicts, word for word, get an icon; its words are translated, the verdicts
// never are.
constexpr std::array<KnownVerdict, 4> knownVerdicts{{
    {probes::up_to_date_message, ":/icons/verdict-up-to-date.rgba",
     QT_TRANSLATE_NOOP("VerdictIcon", "Up to date"),
     QT_TRANSLATE_NOOP("VerdictIcon", "Check mark: this Mac already runs macOS Sierra with the "
                                      "agent and VirusScan it needs")},
    {probes::ready_message, ":/icons/verdict-ready.rgba", QT_TRANSLATE_NOOP("VerdictIcon", "Ready"),
     QT_TRANSLATE_NOOP("VerdictIcon", "Arrow up: this Mac can be upgraded to macOS Sierra")},
    {probes::not_ready_message, ":/icons/verdict-not-ready.rgba",
     QT_TRANSLATE_NOOP("VerdictIcon", "Not ready"),
     QT_TRANSLATE_NOOP("VerdictIcon", "Warning sign: the agent or VirusScan must be updated "
                                      "before this Mac can be upgraded to macOS Sierra")},
    {probes::unsupported_message, ":/icons/verdict-unsupported.rgba",
     QT_TRANSLATE_NOOP("VerdictIcon", "Unsupported"),
     QT_TRANSLATE_NOOP("VerdictIcon",
                       "Stop sign: this Mac's system version cannot be upgraded to macOS Sierra")},
}};

} // namespace

std::optional<VerdictIcon> verdictIconFor(const QString &verdict)
{
    for (const KnownVerdict &known : knownVerdicts) {
        // The size is passed along because a string_view need not end in a null character.
        if (verdict != QLatin1String(known.text.data(), static_cast<qsizetype>(known.text.size())))
            continue;
        // The context must match the one in the table's marks, or the lookup falls back to
        // English.
        return VerdictIcon{QString::fromLatin1(known.image),
                           QCoreApplication::translate("VerdictIcon", known.name),
                           QCoreApplication::translate("VerdictIcon", known.description)};
    }
    return std::nullopt;
}
