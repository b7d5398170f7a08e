#pragma once

#include "shell/bars/ButtonBar.h"

#include <optional>

namespace qv {

struct ButtonKindInfo {
    const char* name;       ///< the picture in resources/icons, and the button's objectName
    const char* shortText;  ///< shown while there is no picture
    std::optional<CommandId> command;
};

/// Null for what is not a kind.
const ButtonKindInfo* FindButtonKind(ButtonKind kind);

/// The buttons of the Search menu, which start greyed until the menu's state is known.
bool IsSearchButton(ButtonKind kind);

}  // namespace qv
