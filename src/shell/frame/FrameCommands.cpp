/*
 * Keeps the frame's menus as constant tables and hands them out as spans, so nothing here changes
 * at run time. A popup is a flat list of lines in which a begin line and an end line bracket a
 * nested popup; TMainFrame::BuildMenus walks it with a stack and makes an action for each command
 * line. Hidden commands, second keys, the commands that open views and the items of the active
 * view have tables of their own, tied together by command number. The order of the lines is the
 * order on screen, and popups are also addressed by their position.
 */
#include "shell/frame/FrameCommands.h"

namespace qv {
namespace {

using enum CommandId;
using K = MenuLine::Kind;

// Without a shortcut the text stays empty, which AddCommand takes as no key. Without a rule the
// command waits for no selection, view or editor.
constexpr MenuLine Item(CommandId id, const char* text, const char* shortcut = "",
                        Enabling enabling = Enabling::Handler)
{
    return {K::Command, {id, text, shortcut, enabling}};
}
constexpr MenuLine Separator()
{
    return {K::Separator};
}
// The command number is a filler: BuildMenus reads just the text of a begin line.
constexpr MenuLine Begin(const char* text)
{
    return {K::BeginPopup, {CommandId{}, text}};
}
// Each Begin needs its End in the same table, because BuildMenus takes a menu off its stack here.
// A surplus End would take off the popup itself, and the next line would have no menu to go to.
constexpr MenuLine End()
{
    return {K::EndPopup};
}

constexpr Enabling kSelection = Enabling::Selection;
constexpr Enabling kView = Enabling::ActiveView;

// The doubled ampersand in "Recurring && Multiday" shows as one; a single one would turn the
// character after it into the mnemonic.
constexpr MenuLine kFile[] = {
    Item(NewDatabase, "&New Database..."),
    Item(OpenDatabase, "&Open Database..."),
    Separator(),
    Item(RenameDatabase, "Rena&me Database..."),
    Item(DeleteDatabase, "&Delete Database"),
    Separator(),
    Item(Import, "&Import Entries..."),
    Item(Export, "&Export Entries..."),
    Separator(),
    Item(Translate, "&Translate..."),
    Begin("Re&build"),
    Item(RebuildDatabase, "Entire &Database..."),
    Item(RebuildRecurring, "&Recurring && Multiday Entries..."),
    End(),
    Separator(),
    Item(PrintSetup, "P&rint Setup..."),
    Item(Print, "&Print..."),
    Separator(),
    Item(Exit, "E&xit", "Alt+F4"),
};

// The tab in "&New Entry\tCtrl+N" puts the key into the shortcut column. A nested popup has no
// shortcut of its own; the key belongs to the hidden command NewEntry, so the two must be changed
// together.
constexpr MenuLine kEdit[] = {
    Item(Cut, "Cu&t", "Ctrl+X", Enabling::Editor),
    Item(Copy, "&Copy Entry", "Ctrl+C", kSelection),
    Item(Paste, "&Paste", "Ctrl+V", Enabling::Editor),
    Item(SelectAll, "Select &All", "", kView),
    Separator(),
    Begin("&New Entry\tCtrl+N"),
    Item(NewNote, "&Note"),
    Item(NewAddress, "&Address"),
    Item(NewSchedule, "&Schedule"),
    Item(NewTask, "&Task"),
    Item(NewMessage, "&Message"),
    End(),
    Item(ModifyEntry, "&Modify Entry", "Ctrl+M", kSelection),
    Item(DeleteEntry, "&Delete Entry", "Del", kSelection),
    Item(FinishEntry, "&Finish Entry", "", kSelection),
    Item(PositionNote, "P&osition Note", "", kSelection),
    Item(DuplicateEntry, "D&uplicate Entry", "", kSelection),
    Begin("C&hange Entry Type"),
    Item(ChangeToNote, "&Note", "", kSelection),
    Item(ChangeToAddress, "&Address", "", kSelection),
    Item(ChangeToSchedule, "&Schedule", "", kSelection),
    Item(ChangeToTask, "&Task", "", kSelection),
    Item(ChangeToMessage, "&Message", "", kSelection),
    End(),
};

// The underscore keeps this table apart from kView, the enabling rule. ShowViewItems appends the
// active view's own items after these.
constexpr MenuLine kView_[] = {
    Item(DailyPlanner, "&Daily Planner"),
    Item(WeeklyPlanner, "&Weekly Planner"),
    Item(MonthlyPlanner, "Mont&hly Planner"),
    Item(Scheduler, "&Scheduler"),
    Item(TaskList, "&Task List"),
    Item(AddressBook, "&Address Book"),
    Item(Notebook, "&Notebook"),
    Item(Messages, "&Messages"),
    Item(GlobalList, "&Global List"),
};

constexpr MenuLine kSearch[] = {
    Item(SearchByWord, "by &Word...", "Ctrl+W", kView),
    Item(SearchByAssignee, "by &Assignee...", "Ctrl+A", kView),
    Item(SearchByCategory, "by &Category...", "Ctrl+Y", kView),
    Item(SearchByPriority, "by &Priority...", "", kView),
    Item(SearchByType, "by &Entry Type...", "", kView),
    Separator(),
    Item(ClearSearch, "Clear &Search", "Ctrl+S", kView),
    Item(ApplyLastSearch, "Apply &Last Search", "Ctrl+L", kView),
    Separator(),
    Item(ScanTime, "Scan &Time", "Ctrl+T", kView),
    Item(Find, "&Find Name", "Ctrl+F", kView),
    Item(Replace, "&Replace...", "Ctrl+R", kView),
};

constexpr MenuLine kTools[] = {
    Item(Calendar, "&Calendar"),
    Item(PhoneDialer, "&Phone Dialer...", "Ctrl+P"),
    Item(MailMerge, "&Mail Merge..."),
    Item(Proxy, "Pro&xy..."),
    Item(SpeedupTextSearch, "&Speedup Text Search..."),
    Item(SendExternalEmail, "Send &External Email..."),
};

constexpr MenuLine kOptions[] = {
    Item(CategorySetup, "&Category Setup..."),
    Item(AssigneeSetup, "&Assignee Setup..."),
    Item(Preferences, "&Preferences..."),
    Item(DialerSetup, "&Dialer Setup..."),
    Item(StartupScreen, "&Startup Screen..."),
    Item(DatabaseSetup, "Data&base Setup..."),
    Item(NetworkUserSetup, "&Network User Setup..."),
};

// ListViewsInWindowMenu adds the open views below these lines each time the popup opens.
constexpr MenuLine kWindow[] = {
    Item(ToggleRibbon, "&Ribbon"), Item(ToggleStatus, "&Status"), Separator(),
    Item(Tile, "&Tile"),           Item(Cascade, "&Cascade"),     Item(ArrangeIcons, "Arrange &Icons"),
    Item(CloseAll, "Close &All"),
};

constexpr MenuLine kHelp[] = {
    Item(HelpIndex, "&Index"),
    Item(About, "&About..."),
};

// The positions count from 0 and are used as indexes: Edit is 1 for kEditPopup, View is 2 in
// ViewItemCommand::popup and Search is 3 for kSearchPopup. Moving a popup means changing those
// numbers too.
constexpr FramePopup kPopups[] = {
    {"&File", 902, kFile},     {"&Edit", 903, kEdit},   {"&View", 904, kView_},
    {"&Search", 905, kSearch}, {"&Tools", 906, kTools}, {"&Options", 907, kOptions},
    {"&Window", 908, kWindow}, {"&Help", 909, kHelp},
};

// New Entry pops the Add menu; Grow/Shrink Text is the active view's.
constexpr FrameCommand kHidden[] = {
    {NewEntry, "&New Entry", "Ctrl+N"},
    {GrowText, "&Grow/Shrink Text", "Ctrl+G", kView},
};

// AddCommand looks here just for commands that have a first shortcut. Search by Word thus answers
// to Ctrl+W, which its item shows, and to Ctrl+K.
constexpr FrameCommand kSecondKeys[] = {
    {SearchByWord, "", "Ctrl+K"},
};

// SetViewMaker finds by this table the command that opens a type of view, and OnSubWindowActivated
// finds the item to check.
constexpr ViewCommand kViewCommands[] = {
    {DailyPlanner, ViewType::DailyPlanner},
    {WeeklyPlanner, ViewType::WeeklyPlanner},
    {MonthlyPlanner, ViewType::MonthlyPlanner},
    {Scheduler, ViewType::Scheduler},
    {TaskList, ViewType::TaskList},
    {AddressBook, ViewType::AddressBook},
    {Notebook, ViewType::Notebook},
    {Messages, ViewType::Messages},
    {GlobalList, ViewType::GlobalList},
};

using V = ViewType;
using VK = ViewItemKind;
// The index of Search in kPopups. Items that name no popup join View, which is 2.
constexpr int kSearchPopup = 3;

// Whatever the view shows them with, they start as they read when the part is hidden.
constexpr ViewItemCommand kViewItems[] = {
    {{ToggleCalendar, "Show &Calendar", "", kView},
     ViewKinds({V::DailyPlanner, V::WeeklyPlanner, V::Scheduler}),
     VK::Toggle,
     2,
     86,
     85},
    {{SevenDayMonth, "&7 Day", "", kView}, ViewKinds({V::MonthlyPlanner}), VK::Choice},
    {{FiveDayMonth, "&5 Day", "", kView}, ViewKinds({V::MonthlyPlanner}), VK::Choice},
    {{SortByName, "sort by Nam&e", "", kView}, ViewKinds({V::AddressBook}), VK::Choice},
    {{SortByOrganization, "sort by &Organization", "", kView}, ViewKinds({V::AddressBook}), VK::Choice},
    {{SortByZip, "sort by &Zip Code", "", kView}, ViewKinds({V::AddressBook}), VK::Choice},
    {{SortByFollowUp, "sort by Date D&ue", "", kView}, ViewKinds({V::AddressBook}), VK::Choice},
    {{ToggleAddresses, "Show Add&resses", "", kView}, ViewKinds({V::AddressBook}), VK::Toggle, 2, 67, 66},
    {{IncomingMessages, "&Incoming Messages", "", kView}, ViewKinds({V::Messages}), VK::Choice},
    {{OutgoingMessages, "&Outgoing Messages", "", kView}, ViewKinds({V::Messages}), VK::Choice},
    {{SavedMessages, "Incoming Histor&y", "", kView}, ViewKinds({V::Messages}), VK::Choice},
    {{SortByPosition, "sort by &Position", "", kView}, ViewKinds({V::Notebook}), VK::Choice},
    {{SortByDateDue, "sort by Date D&ue", "", kView}, ViewKinds({V::Notebook}), VK::Choice},
    {{UnfinishedTasks, "&Unfinished Tasks", "", kView}, ViewKinds({V::TaskList}), VK::Choice},
    {{FinishedTasks, "&Finished Tasks", "", kView}, ViewKinds({V::TaskList}), VK::Choice},
    {{ToggleTimer, "Show T&imer", "", kView}, ViewKinds({V::TaskList}), VK::Toggle, 2, 69, 68},
    {{ToggleTimeOnList, "Show Time on &List", "", kView},
     ViewKinds({V::TaskList, V::Notebook, V::AddressBook, V::Messages}),
     VK::Toggle,
     2,
     65,
     64},
    {{SaveSettings, "Sa&ve Settings...", "", kView},
     ViewKinds({V::TaskList, V::Notebook, V::AddressBook, V::Messages, V::GlobalList, V::DailyPlanner,
                V::WeeklyPlanner, V::MonthlyPlanner, V::Scheduler})},
    {{FindAvailableTime, "Find A&vailable Time...", "", kView},
     ViewKinds({V::Scheduler}),
     VK::Plain,
     kSearchPopup},
};

}  // namespace

// The spans point into static tables, so they stay valid as long as the program runs.
std::span<const ViewItemCommand> ViewItemCommands()
{
    return kViewItems;
}

// Null for a command that is not an item of a view, such as Exit; callers then pass it over. The
// pointer leads into the table and must not be deleted.
const ViewItemCommand* FindViewItemCommand(CommandId command)
{
    for (const ViewItemCommand& item : kViewItems)
        if (item.command.id == command)
            return &item;
    return nullptr;
}

std::span<const FramePopup> FramePopups()
{
    return kPopups;
}
// AddCommand gives these no menu but still adds them to the frame, which is what makes their
// shortcuts work.
std::span<const FrameCommand> HiddenCommands()
{
    return kHidden;
}
std::span<const FrameCommand> SecondShortcuts()
{
    return kSecondKeys;
}
std::span<const ViewCommand> ViewCommands()
{
    return kViewCommands;
}

}  // namespace qv
