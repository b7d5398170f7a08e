/*
 * Chooses the entry menu's commands from counts of the selected entries, without touching a
 * widget.
 */
#include "views/pane/EntryMenu.h"

#include <algorithm>

namespace qv {

std::vector<EntryMenuItem> EntryMenuItems(const EntryMenuFacts& facts)
{
    using enum CommandId;
    if (facts.selected == 0)
        return {};

    std::vector<CommandId> changeType = {ChangeToNote, ChangeToAddress, ChangeToSchedule, ChangeToTask};
    if (facts.networkDatabase)
        changeType.push_back(ChangeToMessage);

    const bool several = facts.selected > 1;
    // facts.schedules is not consulted: a selection without any other kind counts as schedules
    // only. One schedule and one task together still offer FinishEntry.
    const bool onlySchedules =
        facts.tasks == 0 && facts.addresses == 0 && facts.notes == 0 && facts.messages == 0;
    const struct {
        CommandId command;
        bool shown;
    } kItems[] = {
        {ModifyEntry, true},
        {DeleteEntry, true},
        {FinishEntry, !onlySchedules},
        {PositionNote, !several && facts.notebookByPosition && facts.notes > 0},
        {DuplicateEntry, !several},
        {ChangeType, !several && facts.messages == 0},
        {Export, true},
        {PhoneDialer, !several && facts.addresses > 0},
        {Copy, !several},
    };
    std::vector<EntryMenuItem> items;
    // The order of kItems is the order of the menu. Only ChangeType gets a filled popup; an empty
    // one marks a plain command.
    for (const auto& [command, shown] : kItems)
        if (shown)
            items.push_back({command, command == ChangeType ? changeType : std::vector<CommandId>{}});
    return items;
}

}  // namespace qv
