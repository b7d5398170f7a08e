#pragma once

#include "entries/ViewType.h"
#include "resources/CommandId.h"

#include <cstdint>
#include <span>

namespace qv {

/// Who decides, besides having a handler, whether a command is enabled.
enum class Enabling : std::uint8_t {
    Handler,     ///< enabled whenever it has one
    Selection,   ///< UpdateEntryMenu, by the selection's size and the user's rights; greyed at first
    ActiveView,  ///< UpdateSearchMenu and the active view; greyed at first
    Editor,      ///< a text editor has the focus
};

/// One command of the menus: its number, its text with the mnemonic, its shortcut in portable form and what
/// enables it. Its status-line help is the string with the command's number.
struct FrameCommand {
    CommandId id;
    const char* text;
    const char* shortcut = "";
    Enabling enabling = Enabling::Handler;
};

/// One line of a popup: a command, a separator, or the start or end of a nested popup whose text is given.
struct MenuLine {
    enum class Kind : std::uint8_t { Command, Separator, BeginPopup, EndPopup };

    Kind kind;
    FrameCommand command{};
};

/// A popup of the menu bar and the string that is its status-line help.
struct FramePopup {
    const char* text;
    int helpString;
    std::span<const MenuLine> lines;
};

/// The menu bar from left to right.
std::span<const FramePopup> FramePopups();

/// Commands that no menu shows but a key or a button reaches.
std::span<const FrameCommand> HiddenCommands();

/// The View commands and the views they open, in menu order.
struct ViewCommand {
    CommandId command;
    ViewType type;
};
std::span<const ViewCommand> ViewCommands();

/// The status-line help of the frame's own system menu.
inline constexpr int kSystemMenuHelp = 900;

}  // namespace qv
