#pragma once

#include "entries/ViewType.h"
#include "resources/CommandId.h"

#include <cstdint>
#include <initializer_list>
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

/// A second key of a command, which its menu item does not show.
std::span<const FrameCommand> SecondShortcuts();

/// The View commands and the views they open, in menu order.
struct ViewCommand {
    CommandId command;
    ViewType type;
};
std::span<const ViewCommand> ViewCommands();

/// How the frame shows a view's own item.
enum class ViewItemKind : std::uint8_t {
    Plain,   ///< carried out by the view
    Choice,  ///< one of a group, checked while the view is so: a sort, a mode, the month's columns
    Toggle,  ///< shows or hides a part of the view, and is relabelled to say what choosing it does next
};

/// One of the items that the active view adds to the menus. The frame hands it to the active view only when
/// that is of one of the kinds named.
struct ViewItemCommand {
    FrameCommand command;
    std::uint16_t views;  ///< bit n for the view type n
    ViewItemKind kind = ViewItemKind::Plain;
    int popup = 2;     ///< View; Search for Find Available Time
    int onLabel = 0;   ///< string of a toggle while its part is shown
    int offLabel = 0;  ///< and while it is hidden
};
std::span<const ViewItemCommand> ViewItemCommands();

constexpr std::uint16_t ViewKinds(std::initializer_list<ViewType> types)
{
    std::uint16_t mask = 0;
    for (const ViewType type : types)
        mask |= static_cast<std::uint16_t>(1U << static_cast<unsigned>(type));
    return mask;
}
constexpr bool TakesView(const ViewItemCommand& item, ViewType type)
{
    return (item.views & ViewKinds({type})) != 0;
}
const ViewItemCommand* FindViewItemCommand(CommandId command);

/// The status-line help of the frame's own system menu.
inline constexpr int kSystemMenuHelp = 900;

}  // namespace qv
