#pragma once

#include "printing/ReportPrinter.h"
#include "widgets/HelpDialog.h"

#include <QElapsedTimer>

class QLabel;

// The "Printing..." window while a report is laid out and printed, with the page reached and Cancel. It is
// application-modal, so that only it takes input (disabling the frame would disable it too, as the frame's
// child). The run calls ShowPage and Cancelled between its steps, in the middle of an index walk; these pump
// the events by elapsed time, and only this window's are served at once: the others' timers and the watched
// sockets (notices) wait until the pump is over, and queued work that reads the database, such as a pane's
// fill, waits while the database is busy (TDatabaseBusy, WhenDatabaseFree).

namespace qv {

class TPrintingDialog : public THelpDialog, public TPrintProgress {
    Q_OBJECT

public:
    /// Events are handled when at least this long has passed since they were handled last.
    static constexpr int kPumpMilliseconds = 50;

    explicit TPrintingDialog(QWidget* parent);
    ~TPrintingDialog() override;

    void ShowPage(int page) override;
    /// Handles the events that wait, then says whether Cancel has been pressed.
    bool Cancelled() override;

    /// Cancel and Esc come here: they set the flag and close the window; the run stops at its next page.
    void reject() override;

private:
    class THoldBack;

    void Pump();

    QLabel* page_;
    bool cancelled_ = false;
    QElapsedTimer sincePump_;
};

}  // namespace qv
