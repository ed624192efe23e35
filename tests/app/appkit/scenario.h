#pragma once

// What the scenarios of the AppKit tests share: the Mac they run on, and the window's parts as
// a scenario reaches and notes them.
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"
#include "applicationrun.h"
#include "machine.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace appkit_test {

inline const std::string upToDate = "macOS Sierra is up to date";
inline const Log launchedBeforeShown = {"launched: connected, window hidden",
                                        "event loop: window shown"};

// The Mac of the sample "up-to-date", in a folder of the test's own, so that a scenario may
// change its files.
struct UpToDateMac {
    UpToDateMac()
    {
        machine.place(agent_config_path, "probes/agent-5.0.4.283.xml");
        machine.place(receipt_path, "probes/receipt-10.2.1.plist");
        machine.place(system_version_path, "probes/system-10.12.1.plist");
    }
    Launch launch(std::vector<std::string> arguments = {"sierra-readiness"}) const
    {
        return Launch{std::move(arguments), machine.root()};
    }
    Machine machine;
};

inline Log concatenated(Log first, const Log &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline std::string utf8(NSString *string)
{
    return platform::utf8String(string);
}

inline void closeWindow(RunningApplication &application)
{
    [application.window performClose:nil];
}

inline NSButton *recheckButton(const RunningApplication &application)
{
    const auto button = application.delegate.check_button();
    return dynamic_cast<const platform::AppKitButton &>(*button).button();
}

// The text fields of the agent, VirusScan and verdict, in the window's order.
inline std::vector<NSTextField *> statusTextFields(const RunningApplication &application)
{
    std::vector<NSTextField *> fields;
    const AppDelegate &delegate = application.delegate;
    for (const auto &field :
         {delegate.agent_version(), delegate.av_version(), delegate.osx_version()})
        fields.push_back(dynamic_cast<const platform::AppKitStatusField &>(*field).textField());
    return fields;
}

// The image views beside the agent, VirusScan and verdict fields, in the window's order: the
// two marks and the verdict's icon.
inline std::vector<NSImageView *> iconViews(const RunningApplication &application)
{
    std::vector<NSImageView *> icons;
    NSArray *views = [[application.window contentView] subviews];
    for (NSUInteger index = 0; index < [views count]; ++index)
        if ([[views objectAtIndex:index] isKindOfClass:[NSImageView class]])
            icons.push_back([views objectAtIndex:index]);
    return icons;
}

inline std::string pixelsOf(NSBitmapImageRep *pixels)
{
    const auto bytes = static_cast<std::size_t>([pixels bytesPerRow] * [pixels pixelsHigh]);
    return {reinterpret_cast<const char *>([pixels bitmapData]), bytes};
}

// The pixels of a PNG of app/icons, decoded from the file as the window decodes the copy built
// into it, so that a picture built in wrongly, cut short or given to another verdict differs.
inline std::string iconPixels(const std::string &fileName)
{
    const std::string path = (std::filesystem::path(SIERRA_ICONS) / fileName).string();
    NSBitmapImageRep *pixels =
        [NSBitmapImageRep imageRepWithContentsOfFile:[NSString stringWithUTF8String:path.c_str()]];
    return pixels == nil ? std::string() : pixelsOf(pixels);
}

// Whether an image holds the project's picture at one and at two pixels a point, as drawn.
inline bool showsPicture(NSImage *image, const std::string &picture)
{
    NSArray *representations = [image representations];
    if ([representations count] != 2)
        return false;
    for (NSUInteger index = 0; index < [representations count]; ++index) {
        NSBitmapImageRep *pixels = [representations objectAtIndex:index];
        const std::string file = picture + ([pixels pixelsWide] > 16 ? "@2x.png" : ".png");
        if (pixelsOf(pixels) != iconPixels(file))
            return false;
    }
    return true;
}

} // namespace appkit_test
