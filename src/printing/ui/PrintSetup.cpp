#include "printing/ui/PrintSetup.h"

#include "printing/PrinterChoice.h"
#include "printing/ui/QtPrintDevice.h"
#include "widgets/Help.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrinter>

namespace qv {

bool RunPrintSetup(PrinterChoice& printer, QWidget* parent)
{
    TQtPrintDevice device(printer);
    QPrinter& qt = device.Printer();
    QPageSetupDialog dialog(&qt, parent);
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    // Its Help opens the manual where the asking window is, as F1 does.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->addButton(QDialogButtonBox::Help);
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                         [&dialog] { ShowHelp(&dialog, gHelpContext); });
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // The set-up shows paper and orientation; the rest of the mode (the bin, the copies) stays the choice's.
    DeviceMode mode = device.Mode();
    const DeviceMode set = ModeOfPrinter(qt);
    mode.orientation = set.orientation;
    mode.paperSize = set.paperSize;
    mode.paperWidth = set.paperWidth;
    mode.paperLength = set.paperLength;
    printer.device = device.DeviceName();
    printer.mode = mode;
    return true;
}

}  // namespace qv
