#include "verdicticon.h"

#include "appkitcompat.h"
#include "embeddedimages.h"
#include "messages.h"

#include <array>
#include <string>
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

// Each picture is drawn a point a pixel at 1x and two pixels a point at 2x.
constexpr CGFloat iconSide = 16;

NSData *embeddedFile(std::string_view fileName)
{
    for (std::size_t index = 0; index < embeddedImageCount; ++index) {
        const EmbeddedImage &image = embeddedImages[index];
        if (image.fileName == fileName)
            return [NSData dataWithBytesNoCopy:const_cast<unsigned char *>(image.bytes)
                                        length:image.size
                                  freeWhenDone:NO];
    }
    return nil;
}

NSImage *iconImage(std::string_view name)
{
    NSImage *image = [[[NSImage alloc] initWithSize:NSMakeSize(iconSide, iconSide)] autorelease];
    const std::string fileName(name);
    for (const std::string &file : {fileName + ".png", fileName + "@2x.png"}) {
        NSBitmapImageRep *pixels = [NSBitmapImageRep imageRepWithData:embeddedFile(file)];
        if (pixels == nil)
            continue;
        [pixels setSize:NSMakeSize(iconSide, iconSide)];
        [image addRepresentation:pixels];
    }
    return image;
}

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
        if ([image respondsToSelector:@selector(setAccessibilityDescription:)])
            [image setAccessibilityDescription:known.name];
        return VerdictIcon{image, known.name, known.description};
    }
    return std::nullopt;
}
