#pragma once

#include "storage/PackedDate.h"

#include <functional>
#include <optional>

class QWidget;

// Find Date asks for a day with the search layer's dialog, which the program installs when it starts. Until
// then the command does nothing.

namespace qv {

/// The day chosen, starting from `start`; nothing when cancelled.
using FindDatePrompt = std::function<std::optional<PackedDateTime>(PackedDateTime start, QWidget* parent)>;

void SetFindDatePrompt(FindDatePrompt prompt);
bool HasFindDatePrompt();

}  // namespace qv
