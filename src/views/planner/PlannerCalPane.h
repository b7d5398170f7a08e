#pragma once

#include "views/calendar/CalPane.h"

#include <vector>

namespace qv {

class TBitmapButton;
class TPlannerView;

/// A planner's calendar: the calendar pane with a second row of buttons below the base's, which starts with
/// fewer and more lines per entry. Its day number is yellow while it has the keyboard (the view has no
/// current pane). The view follows its date 250 ms after the last change (DateSettled).
class TPlannerCalPane : public TCalPane {
    Q_OBJECT

public:
    TPlannerCalPane(TPlannerView& view, TDatabaseSession& session, PackedDateTime date, QWidget* parent);
    ~TPlannerCalPane() override;

    /// Places the second row at SecondRowPlaces.
    int MeasureLayout(const QRect& area) override;

protected:
    /// Adds a button to the second row, after those made before it.
    TBitmapButton* AddButton(const char* picture, const char* name, StringId tip);
    /// The places of the second row's buttons, in the order they were added, for a pane of this width.
    virtual std::vector<QRect> SecondRowPlaces(int width) const = 0;
    void PaintHeader(QPainter& painter) override;

private:
    TPlannerView& view_;
    std::vector<TBitmapButton*> secondRow_;
};

}  // namespace qv
