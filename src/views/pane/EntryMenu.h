#pragma once

#include "resources/CommandId.h"

#include <vector>

namespace qv {

/// What decides which items the entry menu offers.
struct EntryMenuFacts {
    int selected = 0;
    int schedules = 0;
    int tasks = 0;  ///< both types of task
    int addresses = 0;
    int notes = 0;
    int messages = 0;
    bool networkDatabase = false;
    bool notebookByPosition = false;  ///< the view is a Notebook sorted by position
};

/// One item of the entry menu: a command, or the Change Type popup with its commands.
struct EntryMenuItem {
    CommandId command;
    std::vector<CommandId> popup;
};

/// The items of the menu for the selection, in order; nothing when nothing is selected, and then no menu
/// opens.
std::vector<EntryMenuItem> EntryMenuItems(const EntryMenuFacts& facts);

}  // namespace qv
