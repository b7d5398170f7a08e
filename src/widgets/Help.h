#pragma once

#include "resources/HelpContext.h"

class QWidget;

// The manual is the Markdown pages of docs/manual. A line `<!-- help: 150 155 -->` above a heading makes that
// heading the topic of those contexts.

namespace qv {

/// The topic that F1 and the Help buttons open now.
inline HelpContext gHelpContext = HelpContext::Index;

/// Opens the manual at the topic, or at its index when there is no such topic. It can be read while the
/// window that asked for it is modal.
void ShowHelp(QWidget* asking, HelpContext context);

bool HasHelpTopic(HelpContext context);

/// Makes F1 open the current topic wherever the focus is: in a dialog, a menu or a view. The program's start
/// calls it once.
void InstallHelpKey();

/// Takes the F1 key back and closes the manual, for shut-down.
void CloseHelp();

}  // namespace qv
