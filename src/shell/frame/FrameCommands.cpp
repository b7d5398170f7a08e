#include "shell/frame/FrameCommands.h"

namespace qv {
namespace {

using enum CommandId;
using K = MenuLine::Kind;

constexpr MenuLine Item(CommandId id, const char* text, const char* shortcut = "",
                        Enabling enabling = Enabling::Handler)
{
    return {K::Command, {id, text, shortcut, enabling}};
}
constexpr MenuLine Separator()
{
    return {K::Separator};
}
constexpr MenuLine Begin(const char* text)
{
    return {K::BeginPopup, {CommandId{}, text}};
}
constexpr MenuLine End()
{
    return {K::EndPopup};
}

constexpr Enabling kSelection = Enabling::Selection;
constexpr Enabling kView = Enabling::ActiveView;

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

constexpr MenuLine kWindow[] = {
    Item(ToggleRibbon, "&Ribbon"), Item(ToggleStatus, "&Status"), Separator(),
    Item(Tile, "&Tile"),           Item(Cascade, "&Cascade"),     Item(ArrangeIcons, "Arrange &Icons"),
    Item(CloseAll, "Close &All"),
};

constexpr MenuLine kHelp[] = {
    Item(HelpIndex, "&Index"),
    Item(About, "&About..."),
};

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

}  // namespace

std::span<const FramePopup> FramePopups()
{
    return kPopups;
}
std::span<const FrameCommand> HiddenCommands()
{
    return kHidden;
}
std::span<const ViewCommand> ViewCommands()
{
    return kViewCommands;
}

}  // namespace qv
