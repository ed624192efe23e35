// The window is built in code, so that one source serves AppKit on a Mac and GNUstep alike,
// without an interface file that Xcode and GNUstep would each have to load the same way.
#include "appkitwindow.h"

#include "appdelegate.h"
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

NSString *const windowTitle = @"macOS Sierra Readiness";

struct FieldDescription {
    NSString *caption;
    NSString *accessibleName;
    NSString *accessibleDescription;
};

// In the order of the window's rows, and of the lines that Copy Results writes.
const FieldDescription fieldDescriptions[] = {
    {@"McAfee agent (needs 5.0.4):", @"Agent version",
     @"Version of the installed McAfee agent; macOS Sierra needs agent 5.0.4"},
    {@"VirusScan (needs 10.2.1):", @"VirusScan version",
     @"Version of the installed McAfee VirusScan; macOS Sierra needs VirusScan 10.2.1"},
    {@"Readiness, judged at launch:", @"Readiness verdict",
     @"Whether this Mac is ready for macOS Sierra, judged when the checker started; Recheck "
     @"does not change it"},
};
constexpr std::size_t fieldCount = std::size(fieldDescriptions);

// The fields are wide enough for the checker's longest message in the font the system gives;
// a longer text ends in an ellipsis.
NSString *const widestMessage = @"Unreadable VirusScan Receipt";

constexpr CGFloat margin = 20;
constexpr CGFloat spacing = 8;
constexpr CGFloat spaceAboveButton = 16;
constexpr CGFloat fieldTextPadding = 16;
constexpr CGFloat minimumButtonWidth = 100;

std::shared_ptr<platform::StatusField> fieldOf(const AppDelegate &delegate, std::size_t row)
{
    const std::shared_ptr<platform::StatusField> fields[] = {
        delegate.agent_version(), delegate.av_version(), delegate.osx_version()};
    return fields[row];
}

NSString *results(const AppDelegate &delegate)
{
    NSMutableString *text = [NSMutableString string];
    for (std::size_t row = 0; row < fieldCount; ++row) {
        NSString *shown = platform::displayableString(fieldOf(delegate, row)->stringValue());
        [text appendFormat:@"%@ %@\n", fieldDescriptions[row].caption, shown];
    }
    return text;
}

} // namespace

// The checker's window. AppKit presses the default button for the keypad's Enter as for Return;
// GNUstep only for Return, so the window hands an Enter that no control took on as a Return.
@interface SierraCheckerWindow : NSWindow
@end

@implementation SierraCheckerWindow

- (void)keyDown:(NSEvent *)event
{
    const unichar enter = NSEnterCharacter;
    if (![[event charactersIgnoringModifiers] isEqualToString:[NSString stringWithCharacters:&enter
                                                                                      length:1]]) {
        [super keyDown:event];
        return;
    }
    NSEvent *asReturn = [NSEvent keyEventWithType:[event type]
                                         location:[event locationInWindow]
                                    modifierFlags:[event modifierFlags]
                                        timestamp:[event timestamp]
                                     windowNumber:[event windowNumber]
                                          context:nil
                                       characters:@"\r"
                      charactersIgnoringModifiers:@"\r"
                                        isARepeat:[event isARepeat]
                                          keyCode:[event keyCode]];
    if (![self performKeyEquivalent:asReturn])
        [super keyDown:event];
}

@end

// The target of the window's and the menu's actions, on behalf of the delegate.
@interface SierraWindowActions : NSObject {
    AppDelegate *delegate_;
}
- (id)initForDelegate:(AppDelegate *)delegate;
- (void)recheck_pressed:(id)sender;
- (void)copyResults:(id)sender;
- (void)showAbout:(id)sender;
@end

@implementation SierraWindowActions

- (id)initForDelegate:(AppDelegate *)delegate
{
    self = [super init];
    if (self != nil)
        delegate_ = delegate;
    return self;
}

- (void)recheck_pressed:(id)sender
{
    (void)sender;
    delegate_->recheck_pressed(delegate_->check_button().get());
}

- (void)copyResults:(id)sender
{
    (void)sender;
    NSPasteboard *pasteboard = [NSPasteboard generalPasteboard];
    [pasteboard declareTypes:[NSArray arrayWithObject:NSStringPboardType] owner:nil];
    [pasteboard setString:results(*delegate_) forType:NSStringPboardType];
}

- (void)showAbout:(id)sender
{
    (void)sender;
    NSString *licence = @"Free software under the MIT licence.";
    NSString *credits = [NSString stringWithFormat:@"%@\n\n%@", @SIERRA_DESCRIPTION, licence];
    // AppKit shows the description from Credits, GNUstep from ApplicationDescription and its
    // licence from CopyrightDescription; each leaves alone the keys it does not know.
    NSDictionary *options = [NSDictionary
        dictionaryWithObjectsAndKeys:windowTitle, @"ApplicationName", @SIERRA_VERSION,
                                     @"ApplicationVersion", @SIERRA_COPYRIGHT, @"Copyright",
                                     licence, @"CopyrightDescription",
                                     [[[NSAttributedString alloc] initWithString:credits]
                                         autorelease],
                                     @"Credits", @SIERRA_DESCRIPTION, @"ApplicationDescription",
                                     nil];
    [NSApp orderFrontStandardAboutPanelWithOptions:options];
}

@end

namespace {

// AppKit on a Mac reads these from 10.10 on; GNUstep has no accessibility bus and no setters.
void describeForAssistiveTechnology(NSView *view, NSString *name, NSString *description)
{
    const std::pair<NSString *, NSString *> properties[] = {
        {@"setAccessibilityLabel:", name}, {@"setAccessibilityHelp:", description}};
    for (const auto &[setterName, value] : properties) {
        const SEL setter = NSSelectorFromString(setterName);
        if ([view respondsToSelector:setter])
            [view performSelector:setter withObject:value];
    }
}

NSTextField *captionLabel(NSString *caption)
{
    NSTextField *label = [[[NSTextField alloc] initWithFrame:NSZeroRect] autorelease];
    [label setStringValue:caption];
    [label setEditable:NO];
    [label setSelectable:NO];
    [label setBezeled:NO];
    [label setBordered:NO];
    [label setDrawsBackground:NO];
    [label setAlignment:NSRightTextAlignment];
    [label sizeToFit];
    return label;
}

NSTextField *statusTextField(const FieldDescription &description)
{
    NSTextField *field = [[[NSTextField alloc] initWithFrame:NSZeroRect] autorelease];
    [field setEditable:NO];
    [field setSelectable:YES];
    [field setBezeled:YES];
    [[field cell] setLineBreakMode:NSLineBreakByTruncatingTail];
    describeForAssistiveTechnology(field, description.accessibleName,
                                   description.accessibleDescription);
    return field;
}

CGFloat fieldWidth(NSTextField *field)
{
    NSDictionary *attributes = [NSDictionary dictionaryWithObject:[field font]
                                                           forKey:NSFontAttributeName];
    return [widestMessage sizeWithAttributes:attributes].width + fieldTextPadding;
}

NSButton *recheckButton(id target)
{
    NSButton *button = [[[NSButton alloc] initWithFrame:NSZeroRect] autorelease];
    [button setTitle:@"Recheck"];
    [button setBezelStyle:NSRoundedBezelStyle];
    [button setToolTip:@"Read the agent and VirusScan versions again"];
    // Return presses it, as the default button of the window.
    [button setKeyEquivalent:@"\r"];
    [button setTarget:target];
    [button setAction:@selector(recheck_pressed:)];
    describeForAssistiveTechnology(button, @"Recheck",
                                   @"Reads the agent and VirusScan versions again; the readiness "
                                   @"verdict stays as judged at launch");
    [button sizeToFit];
    return button;
}

struct WindowContents {
    NSTextField *captions[fieldCount];
    NSTextField *fields[fieldCount];
    NSButton *button;
};

// Captions right-aligned in one column, fields beside them, the button below at the right.
NSWindow *laidOutWindow(const WindowContents &contents)
{
    CGFloat captionWidth = 0;
    CGFloat rowHeight = 0;
    for (std::size_t row = 0; row < fieldCount; ++row) {
        captionWidth = std::max(captionWidth, NSWidth([contents.captions[row] frame]));
        rowHeight = std::max({rowHeight, NSHeight([contents.captions[row] frame]),
                              [[contents.fields[row] cell] cellSize].height});
    }
    const CGFloat fieldsWidth = fieldWidth(contents.fields[0]);
    const NSSize buttonSize =
        NSMakeSize(std::max(minimumButtonWidth, NSWidth([contents.button frame])),
                   NSHeight([contents.button frame]));
    const CGFloat width = margin + captionWidth + spacing + fieldsWidth + margin;
    const auto rows = static_cast<CGFloat>(fieldCount);
    const CGFloat rowsHeight = rows * rowHeight + (rows - 1) * spacing;
    const CGFloat height = margin + rowsHeight + spaceAboveButton + buttonSize.height + margin;

    NSWindow *window = [[[SierraCheckerWindow alloc]
        initWithContentRect:NSMakeRect(0, 0, width, height)
                  styleMask:NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask
                    backing:NSBackingStoreBuffered
                      defer:NO] autorelease];
    NSView *view = [window contentView];
    CGFloat y = height - margin;
    for (std::size_t row = 0; row < fieldCount; ++row) {
        y -= rowHeight;
        [contents.captions[row] setFrame:NSMakeRect(margin, y, captionWidth, rowHeight)];
        [contents.fields[row]
            setFrame:NSMakeRect(margin + captionWidth + spacing, y, fieldsWidth, rowHeight)];
        [view addSubview:contents.captions[row]];
        [view addSubview:contents.fields[row]];
        y -= spacing;
    }
    [contents.button setFrame:NSMakeRect(width - margin - buttonSize.width, margin,
                                         buttonSize.width, buttonSize.height)];
    [view addSubview:contents.button];
    return window;
}

// Tab goes through the fields and the button; focus starts on the button.
void linkKeyViews(NSWindow *window, const WindowContents &contents)
{
    for (std::size_t row = 0; row + 1 < fieldCount; ++row)
        [contents.fields[row] setNextKeyView:contents.fields[row + 1]];
    [contents.fields[fieldCount - 1] setNextKeyView:contents.button];
    [contents.button setNextKeyView:contents.fields[0]];
    [window setInitialFirstResponder:contents.button];
}

NSWindow *checkerWindow(const WindowContents &contents)
{
    NSWindow *window = laidOutWindow(contents);
    // The delegate and the loaded description own the window; closing it only hides it.
    [window setReleasedWhenClosed:NO];
    [window setTitle:windowTitle];
    linkKeyViews(window, contents);
    [window center];
    return window;
}

NSMenuItem *menuItem(NSString *title, SEL action, NSString *key, id target)
{
    NSMenuItem *item = [[[NSMenuItem alloc] initWithTitle:title action:action
                                            keyEquivalent:key] autorelease];
    [item setTarget:target];
    return item;
}

// GNUstep gives the separator as an object of the menu item protocol, AppKit as a menu item.
NSMenuItem *separatorItem()
{
    const id separator = [NSMenuItem separatorItem];
    return separator;
}

NSMenuItem *submenuItem(NSMenu *menu, NSString *title)
{
    NSMenuItem *item = [[[NSMenuItem alloc] initWithTitle:title action:NULL
                                            keyEquivalent:@""] autorelease];
    [item setSubmenu:menu];
    return item;
}

NSMenu *menuWithItems(NSString *title, std::initializer_list<NSMenuItem *> items)
{
    NSMenu *menu = [[[NSMenu alloc] initWithTitle:title] autorelease];
    for (NSMenuItem *item : items)
        [menu addItem:item];
    return menu;
}

// The application menu, File with Recheck on the platform's refresh key, and Edit, whose Copy
// and Select All go to the focused field. A key equivalent in upper case asks for Shift.
NSMenu *mainMenu(id actions)
{
    NSMenu *application = menuWithItems(windowTitle, {
        menuItem(@"About macOS Sierra Readiness", @selector(showAbout:), @"", actions),
            separatorItem(),
            menuItem(@"Quit macOS Sierra Readiness", @selector(terminate:), @"q", nil)
    });
    NSMenu *file = menuWithItems(
        @"File", { menuItem(@"Recheck", @selector(recheck_pressed:), @"r", actions) });
    NSMenu *edit = menuWithItems(@"Edit", {
        menuItem(@"Copy", @selector(copy:), @"c", nil),
            menuItem(@"Select All", @selector(selectAll:), @"a", nil), separatorItem(),
            menuItem(@"Copy Results", @selector(copyResults:), @"C", actions)
    });
    return menuWithItems(windowTitle, {submenuItem(application, windowTitle),
                                       submenuItem(file, @"File"), submenuItem(edit, @"Edit")});
}

WindowContents windowContents(id actions)
{
    WindowContents contents{};
    for (std::size_t row = 0; row < fieldCount; ++row) {
        contents.captions[row] = captionLabel(fieldDescriptions[row].caption);
        contents.fields[row] = statusTextField(fieldDescriptions[row]);
    }
    contents.button = recheckButton(actions);
    return contents;
}

void connectDelegate(AppDelegate &delegate, NSWindow *window, const WindowContents &contents)
{
    delegate.setCheck_button(std::make_shared<platform::AppKitButton>(contents.button));
    delegate.setExit_button(std::make_shared<platform::AppKitWindow>(window));
    delegate.setAgent_version(std::make_shared<platform::AppKitStatusField>(contents.fields[0]));
    delegate.setAv_version(std::make_shared<platform::AppKitStatusField>(contents.fields[1]));
    delegate.setOsx_version(std::make_shared<platform::AppKitStatusField>(contents.fields[2]));
}

} // namespace

platform::LoadedWindow loadMainWindow(platform::FileManager files)
{
    auto delegate = std::make_unique<AppDelegate>(std::move(files));
    SierraWindowActions *actions =
        [[[SierraWindowActions alloc] initForDelegate:delegate.get()] autorelease];
    const WindowContents contents = windowContents(actions);
    NSWindow *window = checkerWindow(contents);
    connectDelegate(*delegate, window, contents);

    platform::LoadedWindow loaded;
    loaded.window = platform::Retained<NSWindow>(window);
    loaded.mainMenu = platform::Retained<NSMenu>(mainMenu(actions));
    loaded.actionTarget = platform::Retained<NSObject>(actions);
    loaded.delegate = std::move(delegate);
    return loaded;
}
