#pragma once

class QWidget;

// The printing system's set-up of a printer: its paper, orientation and the like, as Print Setup shows them.

namespace qv {

struct PrinterChoice;

/// Runs the set-up on the printer of the choice. On OK the choice names the printer and holds the settings
/// that the user made; Cancel leaves it as it was. False when cancelled. Its Help, like F1, opens the manual
/// at the current topic.
bool RunPrintSetup(PrinterChoice& printer, QWidget* parent);

}  // namespace qv
