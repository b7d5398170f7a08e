#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "widgets/calendar/MonthPainter.h"
#endif

#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>

namespace qv {

class PackedDateTime;
class TMonthPainter;

/// The month calendar wherever a date is picked: a six-week grid of day numbers under the weekday names, on
/// the grey face, with the selected day framed. The arrows move the selection by a day or a week, Page Up and
/// Page Down by a month, End to the month's last day and Home to today; a click selects the day under the
/// mouse. The grid follows the user's first day of the week.
///
/// Every key that goes down reports dateChanged, also one that leaves the date as it was. Enter (as it is
/// released) and a release of the mouse on the selected day report dateChosen; Esc reports escaped.
/// Tab is left to the dialog.
class TCalendarControl : public QWidget {
    Q_OBJECT

public:
    /// Which way ScrollRows moves the grid.
    enum class Scroll { None, Earlier, Later };

    /// With no font, the parent's font at normal weight.
    explicit TCalendarControl(QWidget* parent = nullptr, std::optional<QFont> font = std::nullopt);
    ~TCalendarControl() override;

    PackedDateTime SelectedDate() const;
    PackedDateTime FirstShown() const;

    /// Selects the date, aligns the grid on its month and repaints the grid; then dateChanged.
    void SetDate(PackedDateTime date);
    /// Selects the date and repaints only `invalid` (nothing for an empty rectangle), leaving the grid where
    /// it is; then dateChanged.
    void SetDate(PackedDateTime date, const QRect& invalid);

    /// Puts the date in the top-left cell. Without one: the week of the first of the selected month, by the
    /// user's first day of the week.
    void SetFirstShown(std::optional<PackedDateTime> date = std::nullopt);

    /// Moves the grid one week, when the selection lies in the row at that edge (row 0 for Earlier, row 5 for
    /// Later), so that the selection can follow without leaving the view. The pane's week buttons use it.
    void ScrollRows(Scroll direction);

    /// Takes a key as if it had been typed into the control, for an owner that passes on the keys it is
    /// given. The event is accepted, but for the keys that the control leaves to its window (F1, Tab and
    /// Backtab).
    void TakeKey(QKeyEvent& event) { keyPressEvent(&event); }

    /// The date of the cell under a point of the control; nothing outside the grid.
    std::optional<PackedDateTime> DateAtPoint(QPoint point) const;

    /// The painter, for owners that size themselves to the grid before it is first painted.
    TMonthPainter& Painter() { return *painter_; }
    /// The font the grid is drawn in.
    QFont CalendarFont() const;

    /// Measures the grid for the control's font with its corner at (0, 0), as the first paint would.
    void MeasureGrid();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void dateChanged();
    void dateChosen();
    void escaped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void EnsureLayout();
    QRect WholeGrid() const;

    std::unique_ptr<TMonthPainter> painter_;
    std::optional<QFont> ownFont_;
    bool laidOut_ = false;
    bool pressed_ = false;
};

}  // namespace qv
