#pragma once

#include "controls/Controls.h"

#include <QTimer>
#include <QWidget>

namespace qv {

/// The spin button "QVSpin". A held press repeats its steps from a timer, so the program goes on painting and
/// ticking while the user holds it.
class TSpinButton : public QWidget, public TQvSpin {
    Q_OBJECT

public:
    /// The delays between the steps of a held press: the first, how much sooner each next one comes, and the
    /// shortest.
    static constexpr int kFirstDelay = 300;
    static constexpr int kDelayDecrease = 50;
    static constexpr int kShortestDelay = 50;

    explicit TSpinButton(QWidget* parent = nullptr, std::uint32_t style = 0);

    QWidget* Widget() override { return this; }
    const char* ClassName() const override { return kSpinClassName; }
    TQvSpin* AsSpin() override { return this; }

    void SetRange(std::int16_t minimum, std::int16_t maximum) override;
    std::pair<std::int16_t, std::int16_t> Range() const override { return {minimum_, maximum_}; }
    void SetPosition(std::int16_t position) override;
    std::int16_t Position() const override { return position_; }
    void SetStyle(std::uint32_t style) override { style_ = style; }
    std::uint32_t Style() const override { return style_; }
    void SetChangeHandler(ChangeHandler handler) override { changed_ = std::move(handler); }
    void SetStepOrigin(StepOrigin origin) override { origin_ = std::move(origin); }
    void Step(SpinHalf half) override;
    SpinHalf PressedHalf() const override { return pressed_; }

    /// The half of the control that a point lies in: the upper half is above (height - 3) / 2, so a control
    /// of 3 pixels or less has only a lower half.
    SpinHalf HalfAt(QPoint point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void StepAtPointer();
    void RepeatStep();
    void ScheduleStep();
    void StopHolding();
    void Change(std::int16_t position, SpinCause cause);

    std::int16_t minimum_ = 0;
    std::int16_t maximum_ = 0;
    std::int16_t position_ = 0;
    std::uint32_t style_ = 0;
    SpinHalf pressed_ = SpinHalf::None;
    ChangeHandler changed_;
    StepOrigin origin_;

    bool holding_ = false;
    QTimer repeat_;
    int delay_ = kFirstDelay;
    QPoint pointer_;  ///< where the held mouse is now, in the control's coordinates
};

}  // namespace qv
