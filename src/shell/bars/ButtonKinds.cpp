/*
 * Describes each button kind in one table and translates layouts to and from the list of numbers
 * kept in the settings file. The kind is the index into that table, and lookups test it with
 * IsButtonKind before they use it. Reading turns unusable items into empty slots, while writing
 * leaves out empty slots and repeated buttons.
 */
#include "shell/bars/ButtonKinds.h"

#include "resources/Strings.h"
#include "shell/bars/ButtonBar.h"
#include "storage/settings/Profile.h"
#include "storage/settings/ValueText.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace qv {
namespace {

constexpr std::string_view kMiscSection = "Misc";
constexpr std::string_view kButtonBarKey = "ButtonBar";
constexpr std::size_t kItemLimit = 40;

using enum CommandId;

/// Indexed by kind. The picture's name is also the button's objectName.
constexpr ButtonKindInfo kKinds[] = {
    {"gap", "", std::nullopt},
    {"import-entries", "Imp", Import},
    {"export-entries", "Exp", Export},
    {"print", "Print", Print},
    {"exit", "Exit", Exit},
    {"new-entry", "New", std::nullopt},
    {"modify-entry", "Mod", ModifyEntry},
    {"delete-entry", "Del", DeleteEntry},
    {"finish-entry", "Fin", FinishEntry},
    {"copy-to-clipboard", "Copy", Copy},
    {"duplicate-entry", "Dup", DuplicateEntry},
    {"change-entry-type", "Type", std::nullopt},
    {"position-note", "Pos", PositionNote},
    {"daily-planner", "Day", DailyPlanner},
    {"weekly-planner", "Week", WeeklyPlanner},
    {"monthly-planner", "Month", MonthlyPlanner},
    {"scheduler", "Sched", Scheduler},
    {"task-list", "Tasks", TaskList},
    {"address-book", "Addr", AddressBook},
    {"notebook", "Notes", Notebook},
    {"messages", "Msgs", Messages},
    {"global-list", "All", GlobalList},
    {"search-by-word", "Word", SearchByWord},
    {"search-by-assignee", "Who", SearchByAssignee},
    {"search-by-category", "Cat", SearchByCategory},
    {"search-by-priority", "Prio", SearchByPriority},
    {"search-by-entry-type", "Kind", SearchByType},
    {"clear-search", "Clear", ClearSearch},
    {"apply-last-search", "Last", ApplyLastSearch},
    {"scan-time", "Scan", ScanTime},
    {"find", "Find", Find},
    {"calendar-tool", "Cal", Calendar},
    {"phone-dialer", "Dial", PhoneDialer},
    {"mail-merge", "Merge", MailMerge},
    {"send-external-mail", "Mail", SendExternalEmail},
};
// This checks the number of rows, not their order. Kinds are stored in users' settings as row
// numbers, so moving a row would change saved bars, and also the default layout, the names and the
// range in IsSearchButton.
static_assert(std::size(kKinds) == kLastButton + 1);

constexpr ButtonKind kDefaultLayout[] = {0,  13, 14, 15, 16, 17, 18, 19, 20, 21, 0, 23, 24,
                                         22, 29, 27, 0,  5,  6,  7,  8,  9,  0,  3, 32};

/// A decimal number of a kind, and nothing else.
std::optional<ButtonKind> ParseKind(std::string_view item)
{
    item = TrimBlanks(item.substr(0, kItemLimit));
    // all_of accepts an empty range, hence the separate test. Two digits are enough for 34: "007"
    // and "-5" are refused here, while "35" passes and fails IsButtonKind below.
    if (item.empty() || item.size() > 2 || !std::all_of(item.begin(), item.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    const ButtonKind kind = ParseSettingNumber(item);
    return IsButtonKind(kind) ? std::optional(kind) : std::nullopt;
}

}  // namespace

const ButtonKindInfo* FindButtonKind(ButtonKind kind)
{
    return IsButtonKind(kind) ? &kKinds[kind] : nullptr;
}

ButtonBarLayout DefaultButtonLayout()
{
    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    std::copy(std::begin(kDefaultLayout), std::end(kDefaultLayout), layout.begin());
    return layout;
}

std::optional<CommandId> ButtonKindCommand(ButtonKind kind)
{
    const ButtonKindInfo* info = FindButtonKind(kind);
    return info != nullptr ? info->command : std::nullopt;
}

StringId ButtonKindName(ButtonKind kind)
{
    // The names must stay consecutive and in kind order: kind 12 takes the twelfth string after
    // ButtonSpace. Whatever is not a kind gets the gap's name.
    return static_cast<StringId>(static_cast<int>(StringId::ButtonSpace) + (IsButtonKind(kind) ? kind : 0));
}

const char* ButtonKindIcon(ButtonKind kind)
{
    return kind != kGapButton && IsButtonKind(kind) ? kKinds[kind].name : nullptr;
}

bool IsSearchButton(ButtonKind kind)
{
    // Covers the rows from search-by-word to find, with clear-search and scan-time between them.
    return kind >= 22 && kind <= 30;
}

std::optional<ButtonBarLayout> ReadButtonLayout(TProfile& profile)
{
    if (!profile.OpenSection(kMiscSection) || !profile.ReadList(kButtonBarKey))
        return std::nullopt;
    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    for (ButtonKind& slot : layout) {
        const auto item = profile.NextListItem();
        if (!item)
            break;
        // A bad item still uses up its slot: "5", "x", "0" gives 5, an empty slot and 0. Items
        // after the 35th are not read.
        slot = ParseKind(*item).value_or(kEmptySlot);
    }
    return layout;
}

bool WriteButtonLayout(TProfile& profile, const ButtonBarLayout& layout)
{
    std::vector<std::string> items;
    std::array<bool, kLastButton + 1> taken{};
    for (const ButtonKind kind : layout) {
        // exchange marks a button as taken and tells whether it was already, so 5, 35, 0, 5, 0 is
        // written as 5, 0, 0. The holes close up, and the next read finds the kinds side by side.
        if (!IsButtonKind(kind) || (kind != kGapButton && std::exchange(taken[kind], true)))
            continue;
        items.push_back(std::to_string(kind));
    }
    profile.SetSection(kMiscSection);
    return profile.WriteList(kButtonBarKey, items);
}

}  // namespace qv
