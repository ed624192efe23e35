// The window is built in code, so that one source serves AppKit on a Mac and GNUstep alike,
// without an interface file that Xcode and GNUstep would each have to load the same way.
#include "appkitwindow.h"

#include "appdelegate.h"
#include "appkitaccessibility.h"
#include "appkitcompat.h"
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"
#include "verdicticon.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// The name the bundle gives the menu bar, so that the menus and About say the one name.
NSString *const applicationName = @SIERRA_APPLICATION_NAME;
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
constexpr std::size_t verdictRow = fieldCount - 1;

// The fields are wide enough for the checker's longest message in the font the system gives;
// a longer text ends in an ellipsis, and a wider window gives them the room.
NSString *const widestMessage = @"Unreadable VirusScan Receipt";

constexpr CGFloat margin = 20;
constexpr CGFloat spacing = 8;
constexpr CGFloat spaceAboveButton = 16;
constexpr CGFloat fieldTextPadding = 16;
constexpr CGFloat minimumButtonWidth = 100;
constexpr CGFloat iconSide = 16;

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

// Return, and Enter on the keypad, with nothing but the keypad's own flag held.
bool pressesDefaultButton(NSEvent *event)
{
    const unichar enter = NSEnterCharacter;
    NSString *key = [event charactersIgnoringModifiers];
    const bool returnOrEnter =
        [key isEqualToString:@"\r"] || [key isEqualToString:[NSString stringWithCharacters:&enter
                                                                                    length:1]];
    const NSEventModifierFlags held = [event modifierFlags] &
                                      NSEventModifierFlagDeviceIndependentFlagsMask &
                                      ~NSEventModifierFlagNumericPad;
    return returnOrEnter && held == 0;
}

} // namespace

// The checker's window. Return and Enter press Recheck whatever has the focus: AppKit gives a
// Return in a text field to the field first, and GNUstep presses the default button only for
// Return, not for the keypad's Enter. Tab and Shift-Tab move on from a field: while a field has
// the focus, the window's field editor holds it for the field, and GNUstep would otherwise
// look for the key view after the editor, which is in no loop, and go back to the first.
@interface SierraCheckerWindow : NSWindow
@end

@implementation SierraCheckerWindow

// The view that has the focus: for the window's field editor, the field it edits; nil when no
// view has it.
- (NSView *)focusedView
{
    const id focused = [self firstResponder];
    const bool editor = [focused isKindOfClass:[NSText class]] && [focused isFieldEditor];
    const id view = editor ? [focused delegate] : focused;
    return [view isKindOfClass:[NSView class]] ? view : nil;
}

- (void)selectNextKeyView:(id)sender
{
    NSView *focused = [self focusedView];
    if (focused == nil) {
        [super selectNextKeyView:sender];
        return;
    }
    [self selectKeyViewFollowingView:focused];
}

- (void)selectPreviousKeyView:(id)sender
{
    NSView *focused = [self focusedView];
    if (focused == nil) {
        [super selectPreviousKeyView:sender];
        return;
    }
    [self selectKeyViewPrecedingView:focused];
}

- (void)sendEvent:(NSEvent *)event
{
    NSButtonCell *defaultButton = [self defaultButtonCell];
    if ([event type] != NSEventTypeKeyDown || defaultButton == nil ||
        !pressesDefaultButton(event)) {
        [super sendEvent:event];
        return;
    }
    [static_cast<NSButton *>([defaultButton controlView]) performClick:self];
}

@end

// The verdict's field, with its icon beside it: the icon follows whatever text the field shows.
@interface SierraVerdictField : SierraStatusTextField {
    NSImageView *icon_;
}
- (void)setIconView:(NSImageView *)icon;
- (void)showIcon;
@end

@implementation SierraVerdictField

- (void)setIconView:(NSImageView *)icon
{
    icon_ = icon;
    [self showIcon];
}

- (void)setStringValue:(NSString *)text
{
    [super setStringValue:text];
    [self showIcon];
}

- (void)showIcon
{
    const std::optional<VerdictIcon> icon = verdictIconFor([self stringValue]);
    [icon_ setHidden:icon ? NO : YES];
    [icon_ setImage:icon ? icon->image : nil];
    platform::describeForAssistiveTechnology(icon_, icon ? icon->name : nil,
                                             icon ? icon->description : nil);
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
    [pasteboard declareTypes:[NSArray arrayWithObject:NSPasteboardTypeString] owner:nil];
    [pasteboard setString:results(*delegate_) forType:NSPasteboardTypeString];
}

// The options are given by the names both panels know them by: AppKit's constants for them
// arrived in 10.13, after the oldest Mac the checker runs on. Each panel leaves alone the keys it
// does not know.
- (void)showAbout:(id)sender
{
    (void)sender;
    NSString *licence = @"Free software under the MIT licence.";
    NSMutableDictionary *options = [NSMutableDictionary dictionary];
    [options setObject:applicationName forKey:@"ApplicationName"];
    [options setObject:@SIERRA_VERSION forKey:@"ApplicationVersion"];
    [options setObject:@SIERRA_COPYRIGHT forKey:@"Copyright"];
    // AppKit shows the description and the licence from Credits.
    NSString *credits = [NSString stringWithFormat:@"%@\n\n%@", @SIERRA_DESCRIPTION, licence];
    [options setObject:[[[NSAttributedString alloc] initWithString:credits] autorelease]
                forKey:@"Credits"];
#ifndef GNUSTEP
    // Beside the version AppKit shows the bundle's build number, which is the same; GNUstep would
    // show an empty one as "()".
    [options setObject:@"" forKey:@"Version"];
#endif
    // GNUstep shows the description from ApplicationDescription, the licence from
    // CopyrightDescription, and an "Unknown" author unless it is given an empty list.
    [options setObject:@SIERRA_DESCRIPTION forKey:@"ApplicationDescription"];
    [options setObject:licence forKey:@"CopyrightDescription"];
    [options setObject:[NSArray array] forKey:@"Authors"];
    [NSApp orderFrontStandardAboutPanelWithOptions:options];
}

@end

namespace {

NSTextField *captionLabel(NSString *caption)
{
    NSTextField *label = [[[NSTextField alloc] initWithFrame:NSZeroRect] autorelease];
    [label setStringValue:caption];
    [label setEditable:NO];
    [label setSelectable:NO];
    [label setBezeled:NO];
    [label setBordered:NO];
    [label setDrawsBackground:NO];
    [label setAlignment:NSTextAlignmentRight];
    [label sizeToFit];
    return label;
}

// Named and described for assistive technology, the field as well as its cell, which is what
// AppKit's accessibility reaches for a text field.
NSTextField *statusTextField(Class fieldClass, const FieldDescription &description)
{
    NSTextField *field = [[[fieldClass alloc] initWithFrame:NSZeroRect] autorelease];
    [field setEditable:NO];
    [field setSelectable:YES];
    [field setBezeled:YES];
    [[field cell] setLineBreakMode:NSLineBreakByTruncatingTail];
    const id elements[] = {field, [field cell]};
    for (const id element : elements)
        platform::describeForAssistiveTechnology(element, description.accessibleName,
                                                 description.accessibleDescription);
    return field;
}

NSImageView *verdictIconView()
{
    NSImageView *icon = [[[NSImageView alloc] initWithFrame:NSZeroRect] autorelease];
    [icon setImageScaling:NSImageScaleProportionallyDown];
    [icon setEditable:NO];
    [icon setHidden:YES];
    return icon;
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
    [button setBezelStyle:NSBezelStyleRounded];
    [button setToolTip:@"Read the agent and VirusScan versions again"];
    // Return presses it, as the default button of the window.
    [button setKeyEquivalent:@"\r"];
    [button setTarget:target];
    [button setAction:@selector(recheck_pressed:)];
    platform::describeForAssistiveTechnology(
        button, @"Recheck",
        @"Reads the agent and VirusScan versions again; the readiness verdict stays as judged at "
        @"launch");
    [button sizeToFit];
    return button;
}

struct WindowContents {
    NSTextField *captions[fieldCount];
    NSTextField *fields[fieldCount];
    NSImageView *verdictIcon;
    NSButton *button;
};

struct Layout {
    CGFloat captionWidth = 0;
    CGFloat rowHeight = 0;
    CGFloat fieldsWidth = 0;
    NSSize buttonSize{};
    NSSize content{};
};

// Captions right-aligned in one column, fields beside them, the verdict's icon after its field
// (the column kept for every row, so that the fields line up), the button below at the right.
Layout layoutOf(const WindowContents &contents)
{
    Layout layout;
    for (std::size_t row = 0; row < fieldCount; ++row) {
        layout.captionWidth =
            std::max(layout.captionWidth, NSWidth([contents.captions[row] frame]));
        layout.rowHeight = std::max({layout.rowHeight, NSHeight([contents.captions[row] frame]),
                                     [[contents.fields[row] cell] cellSize].height});
        layout.fieldsWidth = std::max(layout.fieldsWidth, fieldWidth(contents.fields[row]));
    }
    layout.buttonSize = NSMakeSize(std::max(minimumButtonWidth, NSWidth([contents.button frame])),
                                   NSHeight([contents.button frame]));
    const auto rows = static_cast<CGFloat>(fieldCount);
    const CGFloat rowsHeight = rows * layout.rowHeight + (rows - 1) * spacing;
    layout.content = NSMakeSize(
        margin + layout.captionWidth + spacing + layout.fieldsWidth + spacing + iconSide + margin,
        margin + rowsHeight + spaceAboveButton + layout.buttonSize.height + margin);
    return layout;
}

// As the window grows wider, the fields take the room; the rows stay at the top, the captions
// at the left, the icon after its field and the button at the bottom right.
void placeContents(NSView *view, const WindowContents &contents, const Layout &layout)
{
    const CGFloat fieldsX = margin + layout.captionWidth + spacing;
    CGFloat y = layout.content.height - margin;
    for (std::size_t row = 0; row < fieldCount; ++row) {
        y -= layout.rowHeight;
        NSTextField *caption = contents.captions[row];
        NSTextField *field = contents.fields[row];
        [caption setFrame:NSMakeRect(margin, y, layout.captionWidth, layout.rowHeight)];
        [caption setAutoresizingMask:NSViewMaxXMargin | NSViewMinYMargin];
        [field setFrame:NSMakeRect(fieldsX, y, layout.fieldsWidth, layout.rowHeight)];
        [field setAutoresizingMask:NSViewWidthSizable | NSViewMinYMargin];
        [view addSubview:caption];
        [view addSubview:field];
        if (row == verdictRow) {
            const CGFloat iconX = fieldsX + layout.fieldsWidth + spacing;
            [contents.verdictIcon setFrame:NSMakeRect(iconX, y + (layout.rowHeight - iconSide) / 2,
                                                      iconSide, iconSide)];
            [contents.verdictIcon setAutoresizingMask:NSViewMinXMargin | NSViewMinYMargin];
            [view addSubview:contents.verdictIcon];
        }
        y -= spacing;
    }
    [contents.button
        setFrame:NSMakeRect(layout.content.width - margin - layout.buttonSize.width, margin,
                            layout.buttonSize.width, layout.buttonSize.height)];
    [contents.button setAutoresizingMask:NSViewMinXMargin | NSViewMaxYMargin];
    [view addSubview:contents.button];
}

NSWindow *laidOutWindow(const WindowContents &contents)
{
    const Layout layout = layoutOf(contents);
    const NSRect frame = NSMakeRect(0, 0, layout.content.width, layout.content.height);
    NSWindow *window = [[[SierraCheckerWindow alloc]
        initWithContentRect:frame
                  styleMask:NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                            NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable
                    backing:NSBackingStoreBuffered
                      defer:NO] autorelease];
    // Wider, never narrower than the longest message needs; the rows never need more height.
    [window setContentMinSize:layout.content];
    [window setContentMaxSize:NSMakeSize(static_cast<CGFloat>(FLT_MAX), layout.content.height)];
    placeContents([window contentView], contents, layout);
    return window;
}

// Tab goes through the three fields and, where the system lets buttons take the focus, the
// button: GNUstep always does, a Mac only with Full Keyboard Access turned on. The focus
// starts on the button where it can take it, and on the first field otherwise.
void linkKeyViews(NSWindow *window, const WindowContents &contents)
{
    for (std::size_t row = 0; row + 1 < fieldCount; ++row)
        [contents.fields[row] setNextKeyView:contents.fields[row + 1]];
    [contents.fields[fieldCount - 1] setNextKeyView:contents.button];
    [contents.button setNextKeyView:contents.fields[0]];
    NSView *first = [contents.button canBecomeKeyView] ? static_cast<NSView *>(contents.button)
                                                       : contents.fields[0];
    [window setInitialFirstResponder:first];
    [window setDefaultButtonCell:[contents.button cell]];
}

void linkCaptionsToFields(const WindowContents &contents)
{
    for (std::size_t row = 0; row < fieldCount; ++row) {
        const id elements[] = {contents.fields[row], [contents.fields[row] cell]};
        for (const id element : elements)
            platform::linkTitleElement(element, contents.captions[row]);
    }
}

NSWindow *checkerWindow(const WindowContents &contents)
{
    NSWindow *window = laidOutWindow(contents);
    // The delegate and the loaded description own the window; closing it only hides it.
    [window setReleasedWhenClosed:NO];
    [window setTitle:windowTitle];
    linkKeyViews(window, contents);
    linkCaptionsToFields(contents);
    [window center];
    return window;
}

// A key equivalent in upper case asks for Shift; extra modifiers come besides Command.
NSMenuItem *menuItem(NSString *title, SEL action, NSString *key, id target,
                     NSEventModifierFlags modifiers = NSEventModifierFlagCommand)
{
    NSMenuItem *item = [[[NSMenuItem alloc] initWithTitle:title action:action
                                            keyEquivalent:key] autorelease];
    [item setTarget:target];
    [item setKeyEquivalentModifierMask:modifiers];
    return item;
}

// GNUstep gives the separator as an object of the menu item protocol, AppKit as a menu item.
NSMenuItem *separatorItem()
{
    const id separator = [NSMenuItem separatorItem];
    return separator;
}

NSMenuItem *submenuItem(NSMenu *menu)
{
    NSMenuItem *item = [[[NSMenuItem alloc] initWithTitle:[menu title]
                                                   action:NULL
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

NSString *withApplicationName(NSString *verb)
{
    return [NSString stringWithFormat:@"%@ %@", verb, applicationName];
}

// The application menu as a Mac lays it out. The items without a target go to the first
// responder that takes them: the application for Hide, Show All and Quit.
NSMenu *applicationMenu(id actions, NSMenu *services)
{
    return menuWithItems(applicationName, {
        menuItem(withApplicationName(@"About"), @selector(showAbout:), @"", actions, 0),
            separatorItem(), submenuItem(services), separatorItem(),
            menuItem(withApplicationName(@"Hide"), @selector(hide:), @"h", nil),
            menuItem(@"Hide Others", @selector(hideOtherApplications:), @"h", nil,
                     NSEventModifierFlagCommand | NSEventModifierFlagOption),
            menuItem(@"Show All", @selector(unhideAllApplications:), @"", nil, 0), separatorItem(),
            menuItem(withApplicationName(@"Quit"), @selector(terminate:), @"q", nil)
    });
}

// File with Recheck on the platform's refresh key; Edit, whose Copy and Select All go to the
// focused field; Window, whose items go to the key window.
NSMenu *mainMenu(id actions, NSMenu *services, NSMenu *windows)
{
    NSMenu *file = menuWithItems(@"File", {
        menuItem(@"Recheck", @selector(recheck_pressed:), @"r", actions), separatorItem(),
            menuItem(@"Close", @selector(performClose:), @"w", nil)
    });
    NSMenu *edit = menuWithItems(@"Edit", {
        menuItem(@"Copy", @selector(copy:), @"c", nil),
            menuItem(@"Select All", @selector(selectAll:), @"a", nil), separatorItem(),
            menuItem(@"Copy Results", @selector(copyResults:), @"C", actions)
    });
    return menuWithItems(applicationName,
                         {submenuItem(applicationMenu(actions, services)), submenuItem(file),
                          submenuItem(edit), submenuItem(windows)});
}

NSMenu *windowMenu()
{
    return menuWithItems(@"Window", {
        menuItem(@"Minimize", @selector(performMiniaturize:), @"m", nil),
            menuItem(@"Zoom", @selector(performZoom:), @"", nil, 0), separatorItem(),
            menuItem(@"Bring All to Front", @selector(arrangeInFront:), @"", nil, 0)
    });
}

WindowContents windowContents(id actions)
{
    WindowContents contents{};
    for (std::size_t row = 0; row < fieldCount; ++row) {
        contents.captions[row] = captionLabel(fieldDescriptions[row].caption);
        Class fieldClass = [SierraStatusTextField class];
        if (row == verdictRow)
            fieldClass = [SierraVerdictField class];
        contents.fields[row] = statusTextField(fieldClass, fieldDescriptions[row]);
    }
    NSTextField *verdict = contents.fields[verdictRow];
    [verdict setFont:[NSFont boldSystemFontOfSize:[NSFont systemFontSize]]];
    contents.verdictIcon = verdictIconView();
    [static_cast<SierraVerdictField *>(verdict) setIconView:contents.verdictIcon];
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

    NSMenu *services = [[[NSMenu alloc] initWithTitle:@"Services"] autorelease];
    NSMenu *windows = windowMenu();
    platform::LoadedWindow loaded;
    loaded.window = platform::Retained<NSWindow>(window);
    loaded.mainMenu = platform::Retained<NSMenu>(mainMenu(actions, services, windows));
    loaded.servicesMenu = platform::Retained<NSMenu>(services);
    loaded.windowsMenu = platform::Retained<NSMenu>(windows);
    loaded.actionTarget = platform::Retained<NSObject>(actions);
    loaded.delegate = std::move(delegate);
    return loaded;
}
