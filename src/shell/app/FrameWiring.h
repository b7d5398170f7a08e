#pragma once

namespace qv {

class TMainFrame;

/// Gives the frame's commands the work of the windows around it: the database dialogs, the set-up dialogs,
/// About and the commands over the selection. Commands whose work comes later stay greyed.
void InstallCommands(TMainFrame& frame);

}  // namespace qv
