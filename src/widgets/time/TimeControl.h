#pragma once

#include "widgets/HelpDialog.h"

#include <optional>

class QLabel;

namespace qv {

class TBitmapButton;

/// A twelve-hour time scale with an arrow under the time of day that it marks. A click sets the time to the
/// quarter hour (a click 3 minutes past one goes on to the next), a drag to 5 minutes, and Left and Right
/// step 5 minutes. The scale scrolls by whole hours to keep a set time in view, but not for the time it
/// starts with, which may lie outside. Enter and Esc are left to the dialog.
///
/// Minutes are of the day, 0-1440, where 1440 is the midnight that ends it.
class TTimeControl : public QWidget {
    Q_OBJECT

public:
    /// The minutes are kept within 0-1440 and the first minute shown is put on the hour within 0-720.
    TTimeControl(int minutes, int first, QWidget* parent = nullptr);

    int Value() const { return value_; }
    int First() const { return first_; }
    /// Where the arrow was painted last; -1 before the first paint.
    int ShownValue() const { return shownValue_; }

    /// Scrolls the scale when the minute is out of view.
    void SetValue(int minutes);
    void SetFirst(int first);
    void ScrollEarlier() { SetFirst(first_ - 60); }
    void ScrollLater() { SetFirst(first_ + 60); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The arrow stands at a new minute (also at the first paint).
    void valueShown(int minutes);
    /// The mouse button was released over the control.
    void valueAccepted(int minutes);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetFromX(int x, int step);

    int shownFirst_ = -1;
    int shownValue_ = -1;
    int first_;
    int value_;
    bool capturing_ = false;
};

inline constexpr HelpContext kTimePickerHelp{350};

/// The popup that holds a time control beside a time field: the scale opens on 7a-7p, whatever the time, with
/// buttons either side that scroll it by an hour and the time shown as text below. Releasing the mouse on the
/// scale, or Enter, takes the time shown; Esc and Cancel leave the caller's time alone.
class TTimePickerDialog : public THelpDialog {
    Q_OBJECT

public:
    static constexpr int kOpeningFirst = 420;  ///< 7 a.m.

    /// `minutes` is a minute of the day; kNoTime (no time) opens on 1440. With an anchor (a field's rectangle
    /// on the screen) the popup opens beside it (PickerPosition).
    TTimePickerDialog(int minutes, std::optional<QRect> anchor, QWidget* parent = nullptr,
                      HelpContext help = kTimePickerHelp);

    /// The minutes shown when the dialog closed (or now, while it is open).
    int Minutes() const;

    TTimeControl& Control() const { return *control_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowTime(int minutes);

    TTimeControl* control_;
    QLabel* timeText_;
    TBitmapButton* earlier_;
    TBitmapButton* later_;
    std::optional<QRect> anchor_;
    bool placed_ = false;
};

}  // namespace qv
