/*
 * Compares a verdict with the table's texts in order and, at the first exact match, returns the
 * icon's path with its name and description translated during the call.
 */
#include "verdicticon.h"

#include <QCoreApplication>
#include <array>

namespace {

struct KnownVerdict {
    const char *text;
    const char *image;
    // Both the name and the description serve as translation keys, so changing a word here loses
    // its translation until the catalogue follows.
    const char *name;
    const char *description;
};

// The texts are the delegate's verdicts, word for word: only they get an icon.
constexpr std::array<KnownVerdict, 4> knownVerdicts{{
    {"macOS Sierra is up to date", ":/icons/verdict-up-to-date.rgba", "Up to date",
     "Check mark: this Mac already runs macOS Sierra with the agent and VirusScan it needs"},
    {"READY for macOS Sierra", ":/icons/verdict-ready.rgba", "Ready",
     "Arrow up: this Mac can be upgraded to macOS Sierra"},
    {"NOT ready for macOS Sierra", ":/icons/verdict-not-ready.rgba", "Not ready",
     "Warning sign: the agent or VirusScan must be updated before this Mac can be upgraded to "
     "macOS "
     "Sierra"},
    {"Unsupported OS X Version", ":/icons/verdict-unsupported.rgba", "Unsupported",
     "Stop sign: this Mac's system version cannot be upgraded to macOS Sierra"},
}};

} // namespace

std::optional<VerdictIcon> verdictIconFor(const QString &verdict)
{
    for (const KnownVerdict &known : knownVerdicts) {
        // The comparison is case-sensitive: "READY for macOS Sierra" fails on the first entry and
        // matches the second, while "Ready for macOS Sierra" matches none.
        if (verdict != QLatin1String(known.text))
            continue;
        return VerdictIcon{QString::fromLatin1(known.image),
                           QCoreApplication::translate("VerdictIcon", known.name),
                           QCoreApplication::translate("VerdictIcon", known.description)};
    }
    return std::nullopt;
}
