// The window is built in code, so that one source serves AppKit on a Mac and GNUstep alike,
// without an interface file that Xcode and GNUstep would each have to load the same way.
#include "appkitwindow.h"

#include "appdelegate.h"
#include "appkitaccessibility.h"
#include "appkitcompat.h"
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"
#include "requirements.h"
#include "verdicticon.h"
#include "versionmark.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The name the bundle gives the menu bar, so that the menus and About say the one name.
NSString *const applicationName = @SIERRA_APPLICATION_NAME;
NSString *const windowTitle = @"macOS Sierra Readiness";

// In English, the keys of the translations: each is looked up where it is shown.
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

// The two version rows, each with its mark: what the row's text must contain, what a screen
// reader says the mark is about, and how Copy Results names it.
struct MarkDescription {
    std::string_view requiredVersion;
    NSString *accessibleDescription;
    NSString *resultsCaption;
};

const MarkDescription markDescriptions[] = {
    {probes::required_agent_version,
     @"Whether the agent version contains 5.0.4, which macOS Sierra needs", @"Agent mark:"},
    {probes::required_virusscan_version,
     @"Whether the VirusScan version contains 10.2.1, which macOS Sierra needs",
     @"VirusScan mark:"},
};
constexpr std::size_t markCount = std::size(markDescriptions);

NSString *const versionsPartNote =
    @"The versions changed since this verdict: start the checker again for a new one.";

// The fields are wide enough for the checker's longest message in the font the system gives;
// a longer text ends in an ellipsis, and a wider window gives them the room.
NSString *const widestMessage = @"Unreadable VirusScan Receipt";

constexpr CGFloat margin = 20;
constexpr CGFloat spacing = 8;
constexpr CGFloat spaceAboveButton = 16;
constexpr CGFloat fieldTextPadding = 16;
constexpr CGFloat minimumButtonWidth = 100;
constexpr CGFloat iconSide = 16;
// The note beside the button wraps onto as many lines as its words need at the first width; the
// cell keeps a little of that width for its own margins.
constexpr CGFloat noteCellMargins = 8;

std::shared_ptr<platform::StatusField> fieldOf(const AppDelegate &delegate, std::size_t row)
{
    const std::shared_ptr<platform::StatusField> fields[] = {
        delegate.agent_version(), delegate.av_version(), delegate.osx_version()};
    return fields[row];
}

probes::Mark markOf(const AppDelegate &delegate, std::size_t row)
{
    return probes::mark_for(fieldOf(delegate, row)->stringValue(),
                            markDescriptions[row].requiredVersion);
}

// The mark judges the field's exact text, as the verdict does, never the text as displayed. Its
// name says what it found, its help what it is about.
void showMark(NSImageView *view, std::string_view text, const MarkDescription &description)
{
    const std::string_view required = description.requiredVersion;
    const VersionMark mark = versionMarkFor(probes::mark_for(text, required), required);
    [view setImage:mark.image];
    [view setToolTip:mark.words];
    [view setHidden:NO];
    platform::describeForAssistiveTechnology(
        view, mark.words, NSLocalizedString(description.accessibleDescription, nil));
}

bool allFieldsConnected(const AppDelegate &delegate)
{
    return delegate.agent_version() && delegate.av_version() && delegate.osx_version();
}

bool versionsPartFromVerdict(const AppDelegate &delegate)
{
    return probes::marks_part_from_verdict(fieldOf(delegate, verdictRow)->stringValue(),
                                           markOf(delegate, 0), markOf(delegate, 1));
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

// The target of the window's and the menu's actions, on behalf of the delegate, and what
// follows the fields: the marks beside the versions, the note below the verdict, and what a
// screen reader is told.
@interface SierraWindowActions : NSObject {
    AppDelegate *delegate_;
    NSImageView *marks_[markCount];
    NSTextField *note_;
    bool launchAnnounced_;
}
- (id)initForDelegate:(AppDelegate *)delegate;
- (void)followFieldsWithMarks:(NSImageView *const *)marks note:(NSTextField *)note;
- (void)showNoteWhenVersionsPart;
- (void)announceLaunchVerdict:(NSString *)verdict;
- (void)announce:(NSString *)words;
- (NSString *)marksInWords;
- (NSString *)results;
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

// Each field's observer is the field's own: the fields are set one by one at launch, and the
// note waits until all three are there.
- (void)followFieldsWithMarks:(NSImageView *const *)marks note:(NSTextField *)note
{
    std::copy(marks, marks + markCount, marks_);
    note_ = note;
    for (std::size_t row = 0; row < markCount; ++row) {
        auto &field = dynamic_cast<platform::AppKitStatusField &>(*fieldOf(*delegate_, row));
        NSImageView *mark = marks_[row];
        const MarkDescription &description = markDescriptions[row];
        // Captured by copy: Objective-C++ reads a capture list that starts with self as a message.
        SierraWindowActions *actions = self;
        field.whenSet([=, &description](std::string_view text) {
            showMark(mark, text, description);
            [actions showNoteWhenVersionsPart];
        });
    }
    auto &verdict = dynamic_cast<platform::AppKitStatusField &>(*fieldOf(*delegate_, verdictRow));
    SierraWindowActions *actions = self;
    verdict.whenSet([=](std::string_view text) {
        [actions showNoteWhenVersionsPart];
        [actions announceLaunchVerdict:platform::displayableString(text)];
    });
}

- (void)showNoteWhenVersionsPart
{
    if (!allFieldsConnected(*delegate_))
        return;
    [note_ setHidden:versionsPartFromVerdict(*delegate_) ? NO : YES];
}

// Told once the event loop runs, after the window is shown and the application active, as a
// screen reader would not say it for an application that is not yet in front.
- (void)announceLaunchVerdict:(NSString *)verdict
{
    if (launchAnnounced_)
        return;
    launchAnnounced_ = true;
    NSString *words =
        [NSString stringWithFormat:NSLocalizedString(@"Judged at launch: %@", nil), verdict];
    [self performSelector:@selector(announce:) withObject:words afterDelay:0];
}

- (void)announce:(NSString *)words
{
    platform::announce(words);
}

- (NSString *)marksInWords
{
    return [NSString stringWithFormat:NSLocalizedString(@"agent %@, VirusScan %@", nil),
                                      [marks_[0] toolTip], [marks_[1] toolTip]];
}

// What a Recheck found, and the note with it when it shows, since a screen reader hears the
// note nowhere else.
- (void)recheck_pressed:(id)sender
{
    (void)sender;
    delegate_->recheck_pressed(delegate_->check_button().get());
    NSString *found =
        [NSString stringWithFormat:NSLocalizedString(@"Rechecked: %@.", nil), [self marksInWords]];
    if ([note_ isHidden]) {
        platform::announce(found);
        return;
    }
    platform::announce([NSString stringWithFormat:@"%@ %@", found, [note_ stringValue]]);
}

// What a reader of the three lines might miss comes after them, so that the lines that help
// requests have always carried stay first and as they were.
- (NSString *)results
{
    NSMutableString *text = [NSMutableString string];
    for (std::size_t row = 0; row < fieldCount; ++row) {
        NSString *shown = platform::displayableString(fieldOf(*delegate_, row)->stringValue());
        [text
            appendFormat:@"%@ %@\n", NSLocalizedString(fieldDescriptions[row].caption, nil), shown];
    }
    for (std::size_t row = 0; row < markCount; ++row)
        if (![marks_[row] isHidden])
            [text appendFormat:@"%@ %@\n",
                               NSLocalizedString(markDescriptions[row].resultsCaption, nil),
                               [marks_[row] toolTip]];
    if (![note_ isHidden])
        [text appendFormat:@"%@\n", [note_ stringValue]];
    return text;
}

- (void)copyResults:(id)sender
{
    (void)sender;
    NSPasteboard *pasteboard = [NSPasteboard generalPasteboard];
    [pasteboard declareTypes:[NSArray arrayWithObject:NSPasteboardTypeString] owner:nil];
    [pasteboard setString:[self results] forType:NSPasteboardTypeString];
}

// The options are given by the names both panels know them by: AppKit's constants for them
// arrived in 10.13, after the oldest Mac the checker runs on. Each panel leaves alone the keys it
// does not know.
- (void)showAbout:(id)sender
{
    (void)sender;
    NSString *licence = NSLocalizedString(@"Free software under the MIT licence.", nil);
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
        platform::describeForAssistiveTechnology(
            element, NSLocalizedString(description.accessibleName, nil),
            NSLocalizedString(description.accessibleDescription, nil));
    return field;
}

NSImageView *iconView()
{
    NSImageView *icon = [[[NSImageView alloc] initWithFrame:NSZeroRect] autorelease];
    [icon setImageScaling:NSImageScaleProportionallyDown];
    [icon setEditable:NO];
    [icon setHidden:YES];
    return icon;
}

// Hidden until a Recheck leaves the versions telling otherwise than the verdict.
NSTextField *noteLabel()
{
    NSTextField *note = [[[NSTextField alloc] initWithFrame:NSZeroRect] autorelease];
    [note setStringValue:NSLocalizedString(versionsPartNote, nil)];
    [note setEditable:NO];
    [note setSelectable:NO];
    [note setBezeled:NO];
    [note setBordered:NO];
    [note setDrawsBackground:NO];
    [[note cell] setWraps:YES];
    [[note cell] setLineBreakMode:NSLineBreakByWordWrapping];
    [note setHidden:YES];
    return note;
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
    [button setTitle:NSLocalizedString(@"Recheck", nil)];
    [button setBezelStyle:NSBezelStyleRounded];
    [button setToolTip:NSLocalizedString(@"Read the agent and VirusScan versions again", nil)];
    // Return presses it, as the default button of the window.
    [button setKeyEquivalent:@"\r"];
    [button setTarget:target];
    [button setAction:@selector(recheck_pressed:)];
    platform::describeForAssistiveTechnology(
        button, NSLocalizedString(@"Recheck", nil),
        NSLocalizedString(@"Reads the agent and VirusScan versions again; the readiness verdict "
                          @"stays as judged at launch",
                          nil));
    [button sizeToFit];
    return button;
}

struct WindowContents {
    NSTextField *captions[fieldCount];
    NSTextField *fields[fieldCount];
    // Beside each row's field: the marks of the versions, then the verdict's icon.
    NSImageView *icons[fieldCount];
    NSTextField *note;
    NSButton *button;
};

struct Layout {
    CGFloat captionWidth = 0;
    CGFloat rowHeight = 0;
    CGFloat fieldsWidth = 0;
    NSSize buttonSize{};
    CGFloat noteWidth = 0;
    CGFloat bottomHeight = 0;
    NSSize content{};
};

// How many lines the label's words take, wrapped between words at this width. Counted here, as
// GNUstep's cell gives the size of one line for a text that wraps.
int wrappedLineCount(NSTextField *label, CGFloat width)
{
    NSDictionary *attributes = [NSDictionary dictionaryWithObject:[label font]
                                                           forKey:NSFontAttributeName];
    NSArray *words = [[label stringValue] componentsSeparatedByString:@" "];
    const CGFloat space = [@" " sizeWithAttributes:attributes].width;
    int lines = 1;
    CGFloat line = 0;
    for (NSUInteger index = 0; index < [words count]; ++index) {
        const CGFloat word = [[words objectAtIndex:index] sizeWithAttributes:attributes].width;
        const CGFloat wider = line == 0 ? word : line + space + word;
        if (wider <= width || line == 0) {
            line = wider;
            continue;
        }
        ++lines;
        line = word;
    }
    return lines;
}

CGFloat wrappedHeight(NSTextField *label, CGFloat width)
{
    const CGFloat oneLine = [[label cell] cellSize].height;
    return oneLine * static_cast<CGFloat>(wrappedLineCount(label, width - noteCellMargins));
}

// Captions right-aligned in one column, fields beside them, each field's mark or icon after it,
// the button below at the right and the note beside it, as wide as the rows leave it.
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
    const CGFloat width =
        margin + layout.captionWidth + spacing + layout.fieldsWidth + spacing + iconSide + margin;
    layout.noteWidth = width - margin - layout.buttonSize.width - spacing - margin;
    layout.bottomHeight =
        std::max(layout.buttonSize.height, wrappedHeight(contents.note, layout.noteWidth));
    layout.content =
        NSMakeSize(width, margin + rowsHeight + spaceAboveButton + layout.bottomHeight + margin);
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
        NSImageView *icon = contents.icons[row];
        const CGFloat iconX = fieldsX + layout.fieldsWidth + spacing;
        [icon
            setFrame:NSMakeRect(iconX, y + (layout.rowHeight - iconSide) / 2, iconSide, iconSide)];
        [icon setAutoresizingMask:NSViewMinXMargin | NSViewMinYMargin];
        [view addSubview:icon];
        y -= spacing;
    }
    const CGFloat buttonY = margin + layout.bottomHeight - layout.buttonSize.height;
    [contents.button
        setFrame:NSMakeRect(layout.content.width - margin - layout.buttonSize.width, buttonY,
                            layout.buttonSize.width, layout.buttonSize.height)];
    [contents.button setAutoresizingMask:NSViewMinXMargin | NSViewMaxYMargin];
    [view addSubview:contents.button];
    [contents.note setFrame:NSMakeRect(margin, margin, layout.noteWidth, layout.bottomHeight)];
    [contents.note setAutoresizingMask:NSViewWidthSizable | NSViewMaxYMargin];
    [view addSubview:contents.note];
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

// The format, such as "About %@", in the person's language, where the name may go anywhere.
NSString *withApplicationName(NSString *format)
{
    return [format stringByReplacingOccurrencesOfString:@"%@" withString:applicationName];
}

// The application menu as a Mac lays it out. The items without a target go to the first
// responder that takes them: the application for Hide, Show All and Quit.
NSMenu *applicationMenu(id actions, NSMenu *services)
{
    return menuWithItems(applicationName, {
        menuItem(withApplicationName(NSLocalizedString(@"About %@", nil)), @selector(showAbout:),
                 @"", actions, 0),
            separatorItem(), submenuItem(services), separatorItem(),
            menuItem(withApplicationName(NSLocalizedString(@"Hide %@", nil)), @selector(hide:),
                     @"h", nil),
            menuItem(NSLocalizedString(@"Hide Others", nil), @selector(hideOtherApplications:),
                     @"h", nil, NSEventModifierFlagCommand | NSEventModifierFlagOption),
            menuItem(NSLocalizedString(@"Show All", nil), @selector(unhideAllApplications:), @"",
                     nil, 0),
            separatorItem(),
            menuItem(withApplicationName(NSLocalizedString(@"Quit %@", nil)), @selector(terminate:),
                     @"q", nil)
    });
}

// File with Recheck on the platform's refresh key; Edit, whose Copy and Select All go to the
// focused field; Window, whose items go to the key window.
NSMenu *mainMenu(id actions, NSMenu *services, NSMenu *windows)
{
    NSMenu *file = menuWithItems(NSLocalizedString(@"File", nil), {
        menuItem(NSLocalizedString(@"Recheck", nil), @selector(recheck_pressed:), @"r", actions),
            separatorItem(),
            menuItem(NSLocalizedString(@"Close", nil), @selector(performClose:), @"w", nil)
    });
    NSMenu *edit = menuWithItems(NSLocalizedString(@"Edit", nil), {
        menuItem(NSLocalizedString(@"Copy", nil), @selector(copy:), @"c", nil),
            menuItem(NSLocalizedString(@"Select All", nil), @selector(selectAll:), @"a", nil),
            separatorItem(),
            menuItem(NSLocalizedString(@"Copy Results", nil), @selector(copyResults:), @"C",
                     actions)
    });
    return menuWithItems(applicationName,
                         {submenuItem(applicationMenu(actions, services)), submenuItem(file),
                          submenuItem(edit), submenuItem(windows)});
}

NSMenu *windowMenu()
{
    return menuWithItems(NSLocalizedString(@"Window", nil), {
        menuItem(NSLocalizedString(@"Minimize", nil), @selector(performMiniaturize:), @"m", nil),
            menuItem(NSLocalizedString(@"Zoom", nil), @selector(performZoom:), @"", nil, 0),
            separatorItem(),
            menuItem(NSLocalizedString(@"Bring All to Front", nil), @selector(arrangeInFront:), @"",
                     nil, 0)
    });
}

WindowContents windowContents(id actions)
{
    WindowContents contents{};
    for (std::size_t row = 0; row < fieldCount; ++row) {
        contents.captions[row] =
            captionLabel(NSLocalizedString(fieldDescriptions[row].caption, nil));
        Class fieldClass = [SierraStatusTextField class];
        if (row == verdictRow)
            fieldClass = [SierraVerdictField class];
        contents.fields[row] = statusTextField(fieldClass, fieldDescriptions[row]);
    }
    for (std::size_t row = 0; row < markCount; ++row)
        contents.icons[row] = iconView();
    NSTextField *verdict = contents.fields[verdictRow];
    [verdict setFont:[NSFont boldSystemFontOfSize:[NSFont systemFontSize]]];
    contents.icons[verdictRow] = iconView();
    [static_cast<SierraVerdictField *>(verdict) setIconView:contents.icons[verdictRow]];
    contents.note = noteLabel();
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
    [actions followFieldsWithMarks:contents.icons note:contents.note];

    NSMenu *services =
        [[[NSMenu alloc] initWithTitle:NSLocalizedString(@"Services", nil)] autorelease];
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
