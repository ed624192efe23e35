#include "versionmark.h"

#include "appkitcompat.h"
#include "appkitstrings.h"
#include "iconimage.h"

namespace {

VersionMark describedMark(std::string_view image, NSString *words)
{
    NSImage *picture = iconImage(image);
    if ([picture respondsToSelector:@selector(setAccessibilityDescription:)])
        [picture setAccessibilityDescription:words];
    return {picture, words};
}

} // namespace

VersionMark versionMarkFor(probes::Mark mark, std::string_view requiredVersion)
{
    NSString *version = platform::displayableString(requiredVersion);
    switch (mark) {
    case probes::Mark::met:
        return describedMark(
            "mark-met",
            [NSString stringWithFormat:NSLocalizedString(@"contains %@", nil), version]);
    case probes::Mark::not_met:
        return describedMark(
            "mark-not-met",
            [NSString stringWithFormat:NSLocalizedString(@"does not contain %@", nil), version]);
    case probes::Mark::unchecked:
        break;
    }
    return describedMark("mark-unchecked", NSLocalizedString(@"could not be read", nil));
}
