#include "verdicticon.h"

#include "appkitcompat.h"
#include "iconimage.h"
#include "messages.h"

#include <array>
#include <string_view>

namespace {

struct KnownVerdict {
    std::string_view text;
    std::string_view image;
    NSString *name;
    NSString *description;
};

// Only the delegate's verdicts, word for word, get an icon.
const std::array<KnownVerdict, 4> knownVerdicts{{
    {probes::up_to_date_message, "verdict-up-to-date", @"Up to date",
     @"Check mark: this Mac already runs macOS Sierra with the agent and VirusScan it needs"},
    {probes::ready_message, "verdict-ready", @"Ready",
     @"Arrow up: this Mac can be upgraded to macOS Sierra"},
    {probes::not_ready_message, "verdict-not-ready", @"Not ready",
     @"Warning sign: the agent or VirusScan must be updated before this Mac can be upgraded to "
     @"macOS Sierra"},
    {probes::unsupported_message, "verdict-unsupported", @"Unsupported",
     @"Stop sign: this Mac's system version cannot be upgraded to macOS Sierra"},
}};

bool isVerdict(NSString *shown, std::string_view verdict)
{
    NSString *known = [[[NSString alloc] initWithBytes:verdict.data()
                                                length:verdict.size()
                                              encoding:NSUTF8StringEncoding] autorelease];
    return [shown isEqualToString:known];
}

} // namespace

std::optional<VerdictIcon> verdictIconFor(NSString *verdict)
{
    for (const KnownVerdict &known : knownVerdicts) {
        if (!isVerdict(verdict, known.text))
            continue;
        NSImage *image = iconImage(known.image);
        NSString *name = NSLocalizedString(known.name, nil);
        if ([image respondsToSelector:@selector(setAccessibilityDescription:)])
            [image setAccessibilityDescription:name];
        return VerdictIcon{image, name, NSLocalizedString(known.description, nil)};
    }
    return std::nullopt;
}
