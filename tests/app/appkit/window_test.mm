// The window as the person at a Mac meets it: its fields, the verdict's icon, resizing, the
// keyboard, the menus, About, and what assistive technology is told. Each run is the whole
// application in a process of its own, as in application_test.mm.
#include "appkitcompat.h"
#include "scenario.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace appkit_test;

#ifdef GNUSTEP
// GNUstep has no accessibility: its objects take none of the setters that AppKit has from 10.10
// on, and posting a notification does nothing. Here they note what the window gives them, so
// that the test sees what a Mac's assistive technology would be told.
struct AccessibilityRecord {
    std::map<const void *, std::map<std::string, std::string>> texts;
    std::map<const void *, const void *> titleElements;
    std::vector<std::pair<const void *, std::string>> posted;
    // Each announcement as its element, words and priority.
    std::vector<std::string> announced;
};

AccessibilityRecord &accessibilityRecord()
{
    static AccessibilityRecord record;
    return record;
}
#endif

} // namespace

#ifdef GNUSTEP

@implementation NSObject (SierraAccessibilitySetters)

- (void)setAccessibilityLabel:(NSString *)label
{
    accessibilityRecord().texts[self]["label"] = label == nil ? "(none)" : utf8(label);
}

- (void)setAccessibilityHelp:(NSString *)help
{
    accessibilityRecord().texts[self]["help"] = help == nil ? "(none)" : utf8(help);
}

- (void)setAccessibilityTitleUIElement:(id)element
{
    accessibilityRecord().titleElements[self] = element;
}

@end

@implementation NSImage (SierraAccessibilitySetters)

- (void)setAccessibilityDescription:(NSString *)description
{
    accessibilityRecord().texts[self]["description"] = utf8(description);
}

@end

// Linked before GNUstep's own, which does nothing; the application's calls come here.
extern "C" void NSAccessibilityPostNotification(id element, NSString *notification)
{
    const bool valueChanged =
        [notification isEqualToString:NSAccessibilityValueChangedNotification];
    accessibilityRecord().posted.emplace_back(element,
                                              valueChanged ? "value changed" : utf8(notification));
}

extern "C" void NSAccessibilityPostNotificationWithUserInfo(id element, NSString *notification,
                                                            NSDictionary *userInfo)
{
    if (![notification isEqualToString:NSAccessibilityAnnouncementRequestedNotification]) {
        accessibilityRecord().posted.emplace_back(element, utf8(notification));
        return;
    }
    const id priority = [userInfo objectForKey:NSAccessibilityPriorityKey];
    accessibilityRecord().announced.push_back(
        std::string(element == NSApp ? "the application" : "something else") + " says \"" +
        utf8([userInfo objectForKey:NSAccessibilityAnnouncementKey]) + "\" at priority " +
        std::to_string([priority integerValue]));
}

#endif

namespace {

std::string accessibilityText(id element, const std::string &attribute)
{
#ifdef GNUSTEP
    auto &texts = accessibilityRecord().texts;
    const auto found = texts.find(element);
    if (found == texts.end() || !found->second.contains(attribute))
        return "(none)";
    return found->second.at(attribute);
#else
    NSString *text = attribute == "label"  ? [element accessibilityLabel]
                     : attribute == "help" ? [element accessibilityHelp]
                                           : [element accessibilityDescription];
    return text == nil ? "(none)" : utf8(text);
#endif
}

id titleElementOf(id element)
{
#ifdef GNUSTEP
    const auto &links = accessibilityRecord().titleElements;
    const auto found = links.find(element);
    return found == links.end() ? nil : static_cast<id>(const_cast<void *>(found->second));
#else
    return [element accessibilityTitleUIElement];
#endif
}

// The controls of the window by the names the notes give them, in the key-view order.
struct Control {
    std::string name;
    NSView *view;
};

std::vector<Control> controls(const RunningApplication &application)
{
    const std::vector<NSTextField *> fields = statusTextFields(application);
    return {{"agent", fields[0]},
            {"VirusScan", fields[1]},
            {"verdict", fields[2]},
            {"Recheck", recheckButton(application)}};
}

// The control that has the focus: a text field holds it through the window's field editor.
std::string focusedControl(const RunningApplication &application)
{
    id focused = [application.window firstResponder];
    if ([focused isKindOfClass:[NSText class]] && [focused isFieldEditor])
        focused = [focused delegate];
    for (const Control &control : controls(application))
        if (control.view == focused)
            return control.name;
    return "elsewhere";
}

std::string modifierNames(NSEventModifierFlags modifiers)
{
    std::string names;
    const std::pair<NSEventModifierFlags, const char *> known[] = {
        {NSEventModifierFlagShift, "Shift-"},
        {NSEventModifierFlagOption, "Option-"},
        {NSEventModifierFlagCommand, "Command-"}};
    for (const auto &[flag, name] : known)
        if ((modifiers & flag) != 0)
            names += name;
    return names;
}

// The items that the toolkit adds of its own: the list of windows, and on a Mac dictation, the
// character palette and full screen.
bool addedByTheToolkit(const std::string &action)
{
    for (const char *added : {"makeKeyAndOrderFront:", "startDictation:",
                              "orderFrontCharacterPalette:", "toggleFullScreen:"})
        if (action == added)
            return true;
    return false;
}

// Each menu item as a line: the menus above it, its title, its key with its modifiers and its
// action. The Services menu is the system's to fill, and the items the toolkit adds are its
// own, so neither is listed.
void noteMenu(RunningApplication &application, NSMenu *menu, const std::string &path)
{
    NSArray *items = [menu itemArray];
    for (NSUInteger index = 0; index < [items count]; ++index) {
        NSMenuItem *item = [items objectAtIndex:index];
        const std::string action = utf8(NSStringFromSelector([item action]));
        if ([item isSeparatorItem] || addedByTheToolkit(action))
            continue;
        const std::string title = path + utf8([item title]);
        if ([item submenu] == [NSApp servicesMenu]) {
            application.note("menu " + title + ": the system's services");
            continue;
        }
        if ([item hasSubmenu]) {
            noteMenu(application, [item submenu], title + " > ");
            continue;
        }
        const std::string key = utf8([item keyEquivalent]);
        const std::string shortcut =
            key.empty() ? "" : " [" + modifierNames([item keyEquivalentModifierMask]) + key + "]";
        application.note("menu " + title + shortcut + " " + action);
    }
}

void noteControls(RunningApplication &application)
{
    NSArray *views = [[application.window contentView] subviews];
    for (NSUInteger index = 0; index < [views count]; ++index) {
        NSView *view = [views objectAtIndex:index];
        if ([view isKindOfClass:[NSImageView class]] || [view isHidden])
            continue;
        if ([view isKindOfClass:[NSButton class]]) {
            NSButton *button = static_cast<NSButton *>(view);
            application.note("button " + utf8([button title]) + " [" +
                             utf8([button keyEquivalent]) + "] " +
                             utf8(NSStringFromSelector([button action])));
            continue;
        }
        NSTextField *field = static_cast<NSTextField *>(view);
        const std::string kind = [field isSelectable] ? "field " : "caption ";
        application.note(kind + ([field isEditable] ? "editable " : "read-only ") +
                         utf8([field stringValue]));
    }
}

// The window as the person at the Mac finds it, and the menus as a Mac lays them out, with one
// name for the application in all of them.
TEST(Window, HasItsTitleCaptionsFieldsDefaultButtonAndTheMacsMenus)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            application.note("title " + utf8([application.window title]));
            noteControls(application);
            application.note([application.window defaultButtonCell] ==
                                     [recheckButton(application) cell]
                                 ? "Recheck is the default button"
                                 : "no default button");
            noteMenu(application, [NSApp mainMenu], "");
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(
        ending.log,
        concatenated(launchedBeforeShown,
                     {"title macOS Sierra Readiness",
                      "caption read-only McAfee agent (needs 5.0.4):",
                      "field read-only 5.0.4.283",
                      "caption read-only VirusScan (needs 10.2.1):",
                      "field read-only 10.2.1",
                      "caption read-only Readiness, judged at launch:",
                      "field read-only " + upToDate,
                      "button Recheck [\r] recheck_pressed:",
                      "Recheck is the default button",
                      "menu Sierra Ready > About Sierra Ready showAbout:",
                      "menu Sierra Ready > Services: the system's services",
                      "menu Sierra Ready > Hide Sierra Ready [Command-h] hide:",
                      "menu Sierra Ready > Hide Others [Option-Command-h] hideOtherApplications:",
                      "menu Sierra Ready > Show All unhideAllApplications:",
                      "menu Sierra Ready > Quit Sierra Ready [Command-q] terminate:",
                      "menu File > Recheck [Command-r] recheck_pressed:",
                      "menu File > Close [Command-w] performClose:",
                      "menu Edit > Copy [Command-c] copy:",
                      "menu Edit > Select All [Command-a] selectAll:",
                      "menu Edit > Copy Results [Command-C] copyResults:",
                      "menu Window > Minimize [Command-m] performMiniaturize:",
                      "menu Window > Zoom performZoom:",
                      "menu Window > Bring All to Front arrangeInFront:",
                      "asked to end"}));
}

// Tab from each control reaches the next, and every field is reached; the button is in the loop
// where the system lets buttons take the focus (always on GNUstep, on a Mac with Full Keyboard
// Access). Shift-Tab goes the other way round. The focus starts on the first of them.
TEST(Keyboard, TabFromEachControlReachesTheNextAndShiftTabThePrevious)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            const bool buttonTakesFocus = [recheckButton(application) canBecomeKeyView];
            application.note(buttonTakesFocus ? "button takes the focus" : "button does not");
            application.note("starts on " + focusedControl(application));
            const unichar backTab = NSBackTabCharacter;
            const std::pair<NSString *, NSEventModifierFlags> moves[] = {
                {@"\t", 0},
                {[NSString stringWithCharacters:&backTab length:1], NSEventModifierFlagShift}};
            for (const auto &[key, modifiers] : moves) {
                for (const Control &control : controls(application)) {
                    if (control.view == recheckButton(application) && !buttonTakesFocus)
                        continue;
                    [application.window makeFirstResponder:nil];
                    [application.window makeFirstResponder:control.view];
                    appkit_test::pressKey(application.window, key, modifiers);
                    application.note(control.name + (modifiers == 0 ? " > " : " < ") +
                                     focusedControl(application));
                }
            }
            closeWindow(application);
        });

    ASSERT_GE(ending.log.size(), 3U);
    const bool buttonTakesFocus = ending.log[2] == "button takes the focus";
    const Log withButton = {"starts on Recheck", "agent > VirusScan",   "VirusScan > verdict",
                            "verdict > Recheck", "Recheck > agent",     "agent < Recheck",
                            "VirusScan < agent", "verdict < VirusScan", "Recheck < verdict"};
    const Log withoutButton = {"starts on agent",    "agent > VirusScan", "VirusScan > verdict",
                               "verdict > agent",    "agent < verdict",   "VirusScan < agent",
                               "verdict < VirusScan"};
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown,
                           concatenated({ending.log[2]},
                                        concatenated(buttonTakesFocus ? withButton : withoutButton,
                                                     {"asked to end"}))));
}

struct RecheckKey {
    const char *name;
    unichar key;
    NSEventModifierFlags modifiers;
};

class RecheckKeys : public testing::TestWithParam<RecheckKey> {};

// Whichever control has the focus, the key rechecks: the agent field, made stale first, shows
// the agent's version again. The button is left out where it cannot take the focus.
TEST_P(RecheckKeys, RecheckWhateverHasTheFocus)
{
    const RecheckKey &recheckKey = GetParam();
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&](RunningApplication &application) {
            NSString *key = [NSString stringWithCharacters:&recheckKey.key length:1];
            const bool buttonTakesFocus = [recheckButton(application) canBecomeKeyView];
            application.note(buttonTakesFocus ? "button takes the focus" : "button does not");
            for (const Control &control : controls(application)) {
                if (control.view == recheckButton(application) && !buttonTakesFocus)
                    continue;
                [application.window makeFirstResponder:nil];
                [application.window makeFirstResponder:control.view];
                application.delegate.agent_version()->setStringValue("stale");
                const std::string focused = focusedControl(application);
                appkit_test::pressKey(application.window, key, recheckKey.modifiers);
                application.note(focused + ": " + shownTexts(application.delegate)[0]);
            }
            closeWindow(application);
        });

    ASSERT_GE(ending.log.size(), 3U);
    const bool buttonTakesFocus = ending.log[2] == "button takes the focus";
    const Log fields = {"agent: 5.0.4.283", "VirusScan: 5.0.4.283", "verdict: 5.0.4.283"};
    const Log withButton = concatenated(fields, {"Recheck: 5.0.4.283"});
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(
                  launchedBeforeShown,
                  concatenated({ending.log[2]}, concatenated(buttonTakesFocus ? withButton : fields,
                                                             {"asked to end"}))));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RecheckKeys,
    testing::Values(RecheckKey{"Return", '\r', 0},
                    RecheckKey{"KeypadEnter", NSEnterCharacter, NSEventModifierFlagNumericPad},
                    RecheckKey{"CommandR", 'r', NSEventModifierFlagCommand}),
    [](const testing::TestParamInfo<RecheckKey> &row) { return std::string(row.param.name); });

// Chooses an item of one of the main menu's menus, as a click on it does.
void chooseMenuItem(NSString *menuTitle, NSString *itemTitle)
{
    NSMenu *menu = [[[NSApp mainMenu] itemWithTitle:menuTitle] submenu];
    [menu performActionForItemAtIndex:[menu indexOfItemWithTitle:itemTitle]];
}

struct MenuUse {
    const char *name;
    std::function<void(RunningApplication &)> use;
    std::function<bool(RunningApplication &)> done;
};

class MenuItems : public testing::TestWithParam<MenuUse> {};

// The Window and application menus' items do what a Mac does with them, by their keys or
// chosen. Close and Quit are among the ways the application ends (application_test.mm).
TEST_P(MenuItems, DoWhatTheySay)
{
    const MenuUse &menuUse = GetParam();
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&](RunningApplication &application) {
            menuUse.use(application);
            // GNUstep does some of it once the window server answers, after the scenario.
            appkit_test::runWhen([=]() mutable { return menuUse.done(application); },
                                 [=]() mutable {
                                     application.note(menuUse.done(application) ? "done"
                                                                                : "not done");
                                     appkit_test::endRun();
                                 });
        });

    EXPECT_EQ(ending.status, appkit_test::endedByScenario);
    EXPECT_EQ(ending.log, concatenated(launchedBeforeShown, {"done"}));
}

std::vector<MenuUse> menuUses()
{
    std::vector<MenuUse> uses = {
        {"MinimizeKey",
         [](RunningApplication &application) {
             appkit_test::pressKey(application.window, @"m", NSEventModifierFlagCommand);
         },
         [](RunningApplication &application) {
             return [application.window isMiniaturized] == YES;
         }},
        {"HideKey",
         [](RunningApplication &application) {
             appkit_test::pressKey(application.window, @"h", NSEventModifierFlagCommand);
         },
         [](RunningApplication &) {
             return [NSApp isHidden] == YES;
         }},
        {"ShowAllAfterHide",
         [](RunningApplication &) {
             [NSApp hide:nil];
             chooseMenuItem(@SIERRA_APPLICATION_NAME, @"Show All");
         },
         [](RunningApplication &) {
             return [NSApp isHidden] == NO;
         }},
    };
#ifndef GNUSTEP
    // The window opens at its narrowest; zoomed, it takes the screen's width. Zoom presses the
    // window's zoom button, and GNUstep's windows here have none: there it leaves the window as
    // it is.
    uses.push_back({"Zoom", [](RunningApplication &) { chooseMenuItem(@"Window", @"Zoom"); },
                    [](RunningApplication &application) {
                        return NSWidth([[application.window contentView] frame]) >
                               [application.window contentMinSize].width;
                    }});
#endif
    return uses;
}

INSTANTIATE_TEST_SUITE_P(Uses, MenuItems, testing::ValuesIn(menuUses()),
                         [](const testing::TestParamInfo<MenuUse> &row) {
                             return std::string(row.param.name);
                         });

// What the icon beside the verdict shows and says: its size in points, whether its pictures
// are the pixels of the project's icon, and its words for assistive technology.
std::string describedIcon(NSImageView *icon, const std::string &drawn)
{
    if ([icon isHidden] || [icon image] == nil)
        return [icon image] == nil && [icon isHidden] ? "no icon" : "an icon half shown";
    NSImage *image = [icon image];
    std::string description = std::to_string(static_cast<int>([image size].width)) + " points";
    NSArray *representations = [image representations];
    for (NSUInteger index = 0; index < [representations count]; ++index) {
        NSBitmapImageRep *pixels = [representations objectAtIndex:index];
        const std::string file = drawn + ([pixels pixelsWide] > 16 ? "@2x.png" : ".png");
        description += ", " + std::to_string([pixels pixelsWide]) + " pixels " +
                       (pixelsOf(pixels) == iconPixels(file) ? "as drawn" : "otherwise");
    }
    return description + "; " + accessibilityText(icon, "label") + ": " +
           accessibilityText(icon, "help") + "; image: " + accessibilityText(image, "description");
}

NSImageView *verdictIcon(const RunningApplication &application)
{
    return iconViews(application).at(2);
}

struct IconCase {
    std::string verdict;
    std::string image;
    std::string name;
    std::string description;
};

// The verdict is bold, with the project's icon of its verdict beside it at one and two pixels a
// point, named and described; any other text has no icon.
TEST(VerdictIcon, FollowsTheVerdictInBoldWithThePicturesAndWordsOfEach)
{
    const std::vector<IconCase> cases = {
        {upToDate, "verdict-up-to-date", "Up to date",
         "Check mark: this Mac already runs macOS Sierra with the agent and VirusScan it needs"},
        {"READY for macOS Sierra", "verdict-ready", "Ready",
         "Arrow up: this Mac can be upgraded to macOS Sierra"},
        {"NOT ready for macOS Sierra", "verdict-not-ready", "Not ready",
         "Warning sign: the agent or VirusScan must be updated before this Mac can be upgraded "
         "to macOS Sierra"},
        {"Unsupported OS X Version", "verdict-unsupported", "Unsupported",
         "Stop sign: this Mac's system version cannot be upgraded to macOS Sierra"},
        {"READY for macOS Sierra ", "", "", ""},
        {"", "", "", ""},
    };
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&cases](RunningApplication &application) {
            NSFont *font = [statusTextFields(application)[2] font];
            const bool bold =
                ([[NSFontManager sharedFontManager] traitsOfFont:font] & NSBoldFontMask) != 0;
            application.note(bold ? "bold" : "not bold");
            for (const IconCase &iconCase : cases) {
                application.delegate.osx_version()->setStringValue(iconCase.verdict);
                application.note(describedIcon(verdictIcon(application), iconCase.image));
            }
            closeWindow(application);
        });

    Log expected = concatenated(launchedBeforeShown, {"bold"});
    for (const IconCase &iconCase : cases) {
        if (iconCase.image.empty()) {
            expected.push_back("no icon");
            continue;
        }
        expected.push_back("16 points, 16 pixels as drawn, 32 pixels as drawn; " + iconCase.name +
                           ": " + iconCase.description + "; image: " + iconCase.name);
    }
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

std::string horizontally(NSView *view)
{
    const NSRect frame = [view frame];
    return std::to_string(static_cast<int>(NSMinX(frame))) + "+" +
           std::to_string(static_cast<int>(NSWidth(frame)));
}

// A wider window gives its room to the fields; the captions stay, the icon and the button keep
// to the right. The window is never narrower than its first size, and never taller.
TEST(Window, GrowsItsFieldsWithItsWidth)
{
    constexpr int wider = 200;
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            NSWindow *window = application.window;
            const NSSize first = [[window contentView] frame].size;
            const bool resizable = ([window styleMask] & NSWindowStyleMaskResizable) != 0;
            const bool limits = NSEqualSizes([window contentMinSize], first) &&
                                [window contentMaxSize].height == first.height &&
                                [window contentMaxSize].width > first.width + wider;
            application.note(resizable && limits ? "resizable in width only" : "fixed");
            NSView *const views[] = {[statusTextFields(application)[0] superview],
                                     statusTextFields(application)[0],
                                     statusTextFields(application)[2],
                                     verdictIcon(application),
                                     recheckButton(application)};
            std::vector<std::string> before;
            for (NSView *view : views)
                before.push_back(horizontally(view));
            [window setContentSize:NSMakeSize(first.width + wider, first.height)];
            for (std::size_t index = 1; index < std::size(views); ++index)
                application.note(before[index] + " to " + horizontally(views[index]));
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    ASSERT_EQ(ending.log.size(), 8U);
    EXPECT_EQ(ending.log[2], "resizable in width only");
    const auto moved = [](const std::string &line, int byX, int byWidth) {
        const std::size_t plus = line.find('+');
        const std::size_t to = line.find(" to ");
        const int x = std::stoi(line.substr(0, plus));
        const int width = std::stoi(line.substr(plus + 1, to - plus - 1));
        return std::to_string(x) + "+" + std::to_string(width) + " to " + std::to_string(x + byX) +
               "+" + std::to_string(width + byWidth);
    };
    EXPECT_EQ(ending.log[3], moved(ending.log[3], 0, wider)) << "the agent field";
    EXPECT_EQ(ending.log[4], moved(ending.log[4], 0, wider)) << "the verdict field";
    EXPECT_EQ(ending.log[5], moved(ending.log[5], wider, 0)) << "the icon";
    EXPECT_EQ(ending.log[6], moved(ending.log[6], wider, 0)) << "the button";
}

// A text wider than its field is shown whole on hovering; one that fits needs no tooltip, and
// a window made wide enough for the text takes the tooltip away.
TEST(StatusField, ShowsATextTooLongForItsFieldWholeInATooltip)
{
    const std::string longVersion = "5.0.4.283 " + std::string(60, 'x');
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&longVersion](RunningApplication &application) {
            NSTextField *shown = statusTextFields(application)[0];
            const auto noteToolTip = [&] {
                application.note([shown toolTip] == nil ? "no tooltip"
                                                        : "tooltip " + utf8([shown toolTip]));
            };
            for (const std::string &text : {std::string("5.0.4.283"), longVersion}) {
                application.delegate.agent_version()->setStringValue(text);
                noteToolTip();
            }
            const NSSize size = [[application.window contentView] frame].size;
            [application.window setContentSize:NSMakeSize(size.width + 600, size.height)];
            noteToolTip();
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, concatenated(launchedBeforeShown, {"no tooltip", "tooltip " + longVersion,
                                                             "no tooltip", "asked to end"}));
}

// What a screen reader is told of each field, its cell, its caption and the button, and that a
// Recheck announces the fields it changes and only those.
TEST(Accessibility, NamesDescribesAndLinksEachFieldAndAnnouncesChanges)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&mac](RunningApplication &application) {
            const std::vector<NSTextField *> fields = statusTextFields(application);
            for (NSTextField *field : fields) {
                const id elements[] = {field, [field cell]};
                for (const id element : elements) {
                    NSTextField *title = titleElementOf(element);
                    application.note(accessibilityText(element, "label") + " (" +
                                     accessibilityText(element, "help") + "), titled " +
                                     (title == nil ? "by nothing" : utf8([title stringValue])));
                }
            }
            application.note(accessibilityText(recheckButton(application), "label") + " (" +
                             accessibilityText(recheckButton(application), "help") + ")");
#ifdef GNUSTEP
            accessibilityRecord().posted.clear();
            mac.machine.remove(agent_config_path);
            [recheckButton(application) performClick:nil];
            for (const auto &[element, notification] : accessibilityRecord().posted)
                application.note(notification + " of " +
                                 (element == fields[0]   ? "the agent field"
                                  : element == fields[1] ? "the VirusScan field"
                                                         : "something else"));
#else
            (void)mac;
#endif
            closeWindow(application);
        });

    const std::string agent = "Agent version (Version of the installed McAfee agent; macOS "
                              "Sierra needs agent 5.0.4), titled McAfee agent (needs 5.0.4):";
    const std::string virusScan = "VirusScan version (Version of the installed McAfee VirusScan; "
                                  "macOS Sierra needs VirusScan 10.2.1), titled VirusScan (needs "
                                  "10.2.1):";
    const std::string verdict = "Readiness verdict (Whether this Mac is ready for macOS Sierra, "
                                "judged when the checker started; Recheck does not change it), "
                                "titled Readiness, judged at launch:";
    Log expected = concatenated(
        launchedBeforeShown,
        {agent, agent, virusScan, virusScan, verdict, verdict,
         "Recheck (Reads the agent and VirusScan versions again; the readiness verdict stays as "
         "judged at launch)"});
#ifdef GNUSTEP
    expected.push_back("value changed of the agent field");
#endif
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

// Every text that a view of the panel shows, depth first.
void collectTexts(NSView *view, std::vector<std::string> &texts)
{
    if ([view isKindOfClass:[NSTextField class]])
        texts.push_back(utf8([static_cast<NSTextField *>(view) stringValue]));
    if ([view isKindOfClass:[NSText class]]) {
        const id text = view;
        texts.push_back(utf8([text string]));
    }
    NSArray *subviews = [view subviews];
    for (NSUInteger index = 0; index < [subviews count]; ++index)
        collectTexts([subviews objectAtIndex:index], texts);
}

// GNUstep shows its menus in windows of the application's own; AppKit has no menu views, and
// shows the menu bar in no window of the application's list.
bool showsAMenu(NSView *view)
{
#ifdef GNUSTEP
    if ([view isKindOfClass:[NSMenuView class]])
        return true;
    NSArray *subviews = [view subviews];
    for (NSUInteger index = 0; index < [subviews count]; ++index)
        if (showsAMenu([subviews objectAtIndex:index]))
            return true;
#else
    (void)view;
#endif
    return false;
}

// The one window shown besides the checker's own and the menus.
NSWindow *panelOtherThan(NSWindow *window)
{
    NSArray *windows = [NSApp windows];
    for (NSUInteger index = 0; index < [windows count]; ++index) {
        NSWindow *other = [windows objectAtIndex:index];
        if (other != window && [other isVisible] && !showsAMenu([other contentView]))
            return other;
    }
    return nil;
}

// About, from the application menu, names the application, its version, what it does, its
// copyright and licence, and no author that it does not have nor an empty build number.
TEST(About, ShowsNameVersionDescriptionCopyrightAndLicence)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            NSMenu *applicationMenu = [[[NSApp mainMenu] itemAtIndex:0] submenu];
            [applicationMenu performActionForItemAtIndex:0];
            NSWindow *const checker = application.window;
            appkit_test::runWhen(
                [=] { return panelOtherThan(checker) != nil; },
                [=]() mutable {
                    std::vector<std::string> texts;
                    NSWindow *panel = panelOtherThan(application.window);
                    collectTexts([panel contentView], texts);
                    std::string all;
                    for (const std::string &text : texts)
                        all += text + "\n";
                    for (const std::string wanted :
                         {"Sierra Ready", "1.0.0",
                          "Tells whether this Mac is ready for the upgrade to macOS Sierra",
                          "Copyright (c) 2026 The Sierra Readiness developers", "MIT licence"})
                        application.note(all.find(wanted) != std::string::npos
                                             ? "shows " + wanted
                                             : "lacks " + wanted + " in " + all);
                    for (const std::string unwanted : {"Unknown", "Author", "()"})
                        if (all.find(unwanted) != std::string::npos)
                            application.note("shows " + unwanted + " in " + all);
                    appkit_test::endRun();
                });
        });

    EXPECT_EQ(ending.status, appkit_test::endedByScenario);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown,
                           {"shows Sierra Ready", "shows 1.0.0",
                            "shows Tells whether this Mac is ready for the upgrade to macOS Sierra",
                            "shows Copyright (c) 2026 The Sierra Readiness developers",
                            "shows MIT licence"}));
}

struct MarkCase {
    std::string agent;
    std::string virusScan;
    std::string agentMark;
    std::string virusScanMark;
};

std::string pictureOf(const std::string &words)
{
    if (words.starts_with("contains"))
        return "mark-met";
    if (words.starts_with("does not"))
        return "mark-not-met";
    return "mark-unchecked";
}

// What a mark shows and says: whether it holds its picture as drawn, its tooltip, and its words
// for assistive technology.
std::string describedMark(NSImageView *mark, const std::string &words)
{
    if ([mark isHidden])
        return "no mark";
    NSImage *image = [mark image];
    return std::string(showsPicture(image, pictureOf(words)) ? "as drawn" : "drawn otherwise") +
           "; tooltip " + utf8([mark toolTip]) + "; " + accessibilityText(mark, "label") + " (" +
           accessibilityText(mark, "help") + "); image: " + accessibilityText(image, "description");
}

// Each field's mark judges its exact text by the verdict's own test, follows it whenever it is
// set, and changes neither the field's text nor the verdict.
TEST(Marks, FollowEachVersionFieldsTextWithPictureAndWords)
{
    const std::vector<MarkCase> cases = {
        {"5.0.4.283", "10.2.1", "contains 5.0.4", "contains 10.2.1"},
        {"15.0.4", "10.2.10", "contains 5.0.4", "contains 10.2.1"},
        {"5.0.3.100", "10.5.0", "does not contain 5.0.4", "does not contain 10.2.1"},
        {"", " ", "does not contain 5.0.4", "does not contain 10.2.1"},
        {"NOT FOUND", "NOT FOUND", "could not be read", "could not be read"},
        {"Bad Agent Found", "Unreadable VirusScan Receipt", "could not be read",
         "could not be read"},
        {"Unreadable Agent File", "not found", "could not be read", "does not contain 10.2.1"},
    };
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&cases](RunningApplication &application) {
            const std::vector<NSImageView *> marks = iconViews(application);
            for (const MarkCase &markCase : cases) {
                application.delegate.agent_version()->setStringValue(markCase.agent);
                application.delegate.av_version()->setStringValue(markCase.virusScan);
                application.note(describedMark(marks[0], markCase.agentMark));
                application.note(describedMark(marks[1], markCase.virusScanMark));
                const std::vector<std::string> shown = shownTexts(application.delegate);
                const bool unchanged =
                    shown == std::vector<std::string>{markCase.agent, markCase.virusScan, upToDate};
                application.note(unchanged ? "texts unchanged" : "texts changed");
            }
            closeWindow(application);
        });

    const std::string agentHelp = "Whether the agent version contains 5.0.4, which macOS Sierra "
                                  "needs";
    const std::string virusScanHelp = "Whether the VirusScan version contains 10.2.1, which "
                                      "macOS Sierra needs";
    Log expected = launchedBeforeShown;
    for (const MarkCase &markCase : cases) {
        for (const auto &[words, help] :
             {std::pair{markCase.agentMark, agentHelp}, {markCase.virusScanMark, virusScanHelp}})
            expected.push_back("as drawn; tooltip " + words + "; " + words + " (" + help +
                               "); image: " + words);
        expected.push_back("texts unchanged");
    }
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

struct PartingCase {
    const char *name;
    const char *agentAtLaunch;
    // The agent's configuration before the Recheck, or none to remove it.
    const char *agentAtRecheck;
    std::string verdict;
    std::string marksAfter;
};

class VersionsPart : public testing::TestWithParam<PartingCase> {};

std::string resultsLine(const std::string &caption, const std::string &text)
{
    return caption + " " + text + "\n";
}

// A Recheck that leaves the marks telling otherwise than the launch verdict shows the note,
// copies it after the marks and says it with what it found; a Recheck that brings them back
// together takes it away. The verdict stays as judged.
TEST_P(VersionsPart, ARecheckThatPartsTheMarksFromTheVerdictShowsTheNote)
{
    const PartingCase &parting = GetParam();
    const UpToDateMac mac;
    mac.machine.place(agent_config_path, parting.agentAtLaunch);

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&](RunningApplication &application) {
            const auto noteState = [&] {
                NSView *note = nil;
                NSArray *views = [[application.window contentView] subviews];
                for (NSUInteger index = 0; index < [views count]; ++index) {
                    NSView *view = [views objectAtIndex:index];
                    if ([view isKindOfClass:[NSTextField class]] &&
                        utf8([static_cast<NSTextField *>(view) stringValue]).starts_with("The "))
                        note = view;
                }
                application.note(note == nil       ? "no note"
                                 : [note isHidden] ? "note hidden"
                                                   : "note shown");
            };
            const auto copyResults = [&] {
                appkit_test::pressKey(application.window, @"C",
                                      NSEventModifierFlagCommand | NSEventModifierFlagShift);
                application.note(appkit_test::pasteboardText());
            };
            noteState();
            if (parting.agentAtRecheck == nullptr)
                mac.machine.remove(agent_config_path);
            else
                mac.machine.place(agent_config_path, parting.agentAtRecheck);
#ifdef GNUSTEP
            accessibilityRecord().announced.clear();
#endif
            [recheckButton(application) performClick:nil];
            noteState();
            copyResults();
#ifdef GNUSTEP
            for (const std::string &announcement : accessibilityRecord().announced)
                application.note(announcement);
#endif
            mac.machine.place(agent_config_path, parting.agentAtLaunch);
            [recheckButton(application) performClick:nil];
            noteState();
            closeWindow(application);
        });

    const std::string note =
        "The versions changed since this verdict: start the checker again for a new one.";
    const std::string agentAfter = parting.agentAtRecheck == nullptr ? "NOT FOUND" : "5.0.4.283";
    Log expected = concatenated(
        launchedBeforeShown, {"note hidden", "note shown",
                              resultsLine("McAfee agent (needs 5.0.4):", agentAfter) +
                                  resultsLine("VirusScan (needs 10.2.1):", "10.2.1") +
                                  resultsLine("Readiness, judged at launch:", parting.verdict) +
                                  resultsLine("Agent mark:", parting.marksAfter) +
                                  resultsLine("VirusScan mark:", "contains 10.2.1") + note + "\n"});
#ifdef GNUSTEP
    expected.push_back("the application says \"Rechecked: agent " + parting.marksAfter +
                       ", VirusScan contains 10.2.1. " + note + "\" at priority 50");
#endif
    expected.push_back("note hidden");
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rechecks, VersionsPart,
    testing::Values(PartingCase{"AgentGoneFromAnUpToDateMac", "probes/agent-5.0.4.283.xml", nullptr,
                                "macOS Sierra is up to date", "could not be read"},
                    PartingCase{"AgentUpdatedOnAMacNotReady", "probes/agent-5.1.0.xml",
                                "probes/agent-5.0.4.283.xml", "NOT ready for macOS Sierra",
                                "contains 5.0.4"}),
    [](const testing::TestParamInfo<PartingCase> &row) { return std::string(row.param.name); });

#ifdef GNUSTEP
// The verdict is told once at launch, politely, after the window is shown; a Recheck that finds
// what the verdict judged is told what it found, with no note. Setting the verdict's field
// again tells nothing more.
TEST(Announcements, TellTheLaunchVerdictOnceAndWhatEachRecheckFound)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            for (const std::string &announcement : accessibilityRecord().announced)
                application.note(announcement);
            accessibilityRecord().announced.clear();
            application.delegate.osx_version()->setStringValue("READY for macOS Sierra");
            [recheckButton(application) performClick:nil];
            appkit_test::pressKey(application.window, @"r", NSEventModifierFlagCommand);
            // Looked at from the event loop, after anything the window leaves for it.
            appkit_test::runWhen([] { return true; },
                                 [application]() mutable {
                                     for (const std::string &announcement :
                                          accessibilityRecord().announced)
                                         application.note(announcement);
                                     appkit_test::endRun();
                                 });
        });

    const std::string found =
        "the application says \"Rechecked: agent contains 5.0.4, VirusScan contains 10.2.1.\" at "
        "priority 50";
    EXPECT_EQ(ending.status, appkit_test::endedByScenario);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown,
                           {"the application says \"Judged at launch: macOS Sierra is up to "
                            "date\" at priority 50",
                            found, found}));
}
#endif

// The system's language, as each AppKit reads it from the argument domain of its defaults.
#ifdef GNUSTEP
const std::vector<std::string> inGerman = {"sierra-readiness", "-NSLanguages", "(German)"};
#else
const std::vector<std::string> inGerman = {"sierra-readiness", "-AppleLanguages", "(de)"};
#endif

// On a German system every caption, menu, tooltip, mark and note is in German, from the window's
// table; the versions, the probes' messages and the verdict stay the system's own texts, in the
// fields, in Copy Results and in what is announced.
TEST(Translation, ShowsTheWindowInGermanAndLeavesTheSystemsOwnTextsAsTheyAre)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(inGerman), [&mac](RunningApplication &application) {
            noteControls(application);
            application.note("tooltip " + utf8([recheckButton(application) toolTip]));
            const std::vector<NSImageView *> icons = iconViews(application);
            application.note("verdict icon " + accessibilityText(icons[2], "label"));
            noteMenu(application, [NSApp mainMenu], "");
            mac.machine.remove(agent_config_path);
#ifdef GNUSTEP
            accessibilityRecord().announced.clear();
#endif
            [recheckButton(application) performClick:nil];
            for (NSImageView *mark : {icons[0], icons[1]})
                application.note("mark " + utf8([mark toolTip]));
            appkit_test::pressKey(application.window, @"C",
                                  NSEventModifierFlagCommand | NSEventModifierFlagShift);
            application.note(appkit_test::pasteboardText());
#ifdef GNUSTEP
            for (const std::string &announcement : accessibilityRecord().announced)
                application.note(announcement);
#endif
            closeWindow(application);
        });

    const std::string note = "Die Versionen haben sich seit diesem Urteil geändert: Starten Sie "
                             "die Prüfung neu für ein neues.";
    Log expected = concatenated(
        launchedBeforeShown,
        {"caption read-only McAfee-Agent (benötigt 5.0.4):",
         "field read-only 5.0.4.283",
         "caption read-only VirusScan (benötigt 10.2.1):",
         "field read-only 10.2.1",
         "caption read-only Bereitschaft, beim Start beurteilt:",
         "field read-only " + upToDate,
         "button Erneut prüfen [\r] recheck_pressed:",
         "tooltip Agent- und VirusScan-Version erneut lesen",
         "verdict icon Aktuell",
         "menu Sierra Ready > Über Sierra Ready showAbout:",
         "menu Sierra Ready > Dienste: the system's services",
         "menu Sierra Ready > Sierra Ready ausblenden [Command-h] hide:",
         "menu Sierra Ready > Andere ausblenden [Option-Command-h] hideOtherApplications:",
         "menu Sierra Ready > Alle einblenden unhideAllApplications:",
         "menu Sierra Ready > Sierra Ready beenden [Command-q] terminate:",
         "menu Ablage > Erneut prüfen [Command-r] recheck_pressed:",
         "menu Ablage > Schließen [Command-w] performClose:",
         "menu Bearbeiten > Kopieren [Command-c] copy:",
         "menu Bearbeiten > Alles auswählen [Command-a] selectAll:",
         "menu Bearbeiten > Ergebnisse kopieren [Command-C] copyResults:",
         "menu Fenster > Im Dock ablegen [Command-m] performMiniaturize:",
         "menu Fenster > Zoomen performZoom:",
         "menu Fenster > Alle nach vorne bringen arrangeInFront:",
         "mark konnte nicht gelesen werden",
         "mark enthält 10.2.1",
         "McAfee-Agent (benötigt 5.0.4): NOT FOUND\n"
         "VirusScan (benötigt 10.2.1): 10.2.1\n"
         "Bereitschaft, beim Start beurteilt: " +
             upToDate +
             "\n"
             "Agent-Markierung: konnte nicht gelesen werden\n"
             "VirusScan-Markierung: enthält 10.2.1\n" +
             note + "\n"});
#ifdef GNUSTEP
    expected.push_back("the application says \"Erneut geprüft: Agent konnte nicht gelesen werden, "
                       "VirusScan enthält 10.2.1. " +
                       note + "\" at priority 50");
#endif
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

// A language the window has no words in falls back to English, never to German, the one other
// language it has; on a Mac, where English has a table of its own, as on GNUstep.
TEST(Translation, FallsBackToEnglishForALanguageItLacks)
{
    const UpToDateMac mac;
#ifdef GNUSTEP
    const std::vector<std::string> inFrench = {"sierra-readiness", "-NSLanguages", "(French)"};
#else
    const std::vector<std::string> inFrench = {"sierra-readiness", "-AppleLanguages", "(fr)"};
#endif

    const Ending ending =
        appkit_test::runApplication(mac.launch(inFrench), [](RunningApplication &application) {
            application.note(utf8([recheckButton(application) title]));
            application.note(utf8([iconViews(application)[0] toolTip]));
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown, {"Recheck", "contains 5.0.4", "asked to end"}));
}

} // namespace
