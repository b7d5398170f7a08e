#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "editing/schedule/FreeTimeSearch.h"
#endif
#include "widgets/HelpDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qv {

/// What Find Available Time needs of the Scheduler besides its Used Time rows. The search reads the maps
/// without painting; the Scheduler paints once, at the result.
class TFindTimeHost : public TFreeTimeRows {
public:
    /// Makes the stretch the range selection of the Used Time pane, or clears it, and repaints once. With a
    /// stretch the pane brings the hour of its first slot into view; without one it shows from `hour` on.
    virtual void ShowFound(const std::optional<FreeStretch>& stretch, int hour) = 0;
    /// Makes a Schedule entry for the chosen people in these slots (opening the entry dialog).
    virtual void AddMeeting(const FreeStretch& meeting) = 0;
};

/// Find Available Time: a length, whether weekends count, Find Next and Add. Each Find Next goes on after
/// the stretch it found last; a changed length starts over from the Scheduler's first page.
class TFindTimeDialog : public THelpDialog {
    Q_OBJECT

public:
    TFindTimeDialog(TFindTimeHost& host, FreeTimeRules rules, QWidget* parent);
    ~TFindTimeDialog() override;

    /// Runs the dialog over the Scheduler: says "No available times found." and returns at once when the
    /// business day is shorter than the length it starts with. `over` is the Scheduler's area right of its
    /// calendar, on the screen: the dialog stands centred on it, its top a little above the middle, so that
    /// the Used Time pane stays in sight.
    static void Run(TFindTimeHost& host, const FreeTimeRules& rules, QWidget* parent, const QRect& over);

    /// Where the dialog of this size stands over that area.
    static QPoint PlaceOver(const QRect& over, QSize size, int scrollBarHeight);

    /// Searches with what the fields hold. An unreadable or empty length keeps the focus on the field.
    /// While it pages through the days the events that wait are handled, and Esc stops it.
    void FindNext();
    /// Adds the meeting at the found stretch and closes; nothing when nothing was found.
    void Add();
    void reject() override;

private:
    void Search(MeetingLength length);

    TFindTimeHost& host_;
    FreeTimeRules rules_;
    TFreeTimeSearch search_;
    QComboBox* duration_;
    QCheckBox* weekends_;
    QLabel* result_;
    QPushButton* findNext_;
    QPushButton* add_;
};

}  // namespace qv
