#pragma once

// What the scenarios of the AppKit tests share: the Mac they run on, and the window's parts as
// a scenario reaches and notes them.
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"
#include "applicationrun.h"
#include "machine.h"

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

} // namespace appkit_test
