#include "controls/SpinButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

/// Lines of one logical pixel, both ends included, drawn as rectangles so that they stay sharp at any scale.
void HorizontalLine(QPainter& painter, int x1, int x2, int y, const QColor& color)
{
    painter.fillRect(QRect(QPoint(std::min(x1, x2), y), QPoint(std::max(x1, x2), y)), color);
}

void VerticalLine(QPainter& painter, int x, int y1, int y2, const QColor& color)
{
    painter.fillRect(QRect(QPoint(x, std::min(y1, y2)), QPoint(x, std::max(y1, y2))), color);
}

/// The two triangles' size in a control of the given size: a base of an odd number of pixels, and a height
/// that leaves a tenth of the half free above and below.
struct TriangleSize {
    int base = 0;
    int height = 0;
};

TriangleSize TrianglesFor(int width, int halfHeight)
{
    const int tall = halfHeight / 10 <= 0 ? halfHeight - 2 : halfHeight - 2 * (halfHeight / 10);
    const int free = width - 3;
    int wide = free / 10 <= 0 ? free - 2 : free - 2 * (free / 10);
    if (wide % 2 == 0)
        wide -= 1;
    if (wide < 2 * tall)
        return {wide, std::min(tall, (wide + 2) / 2)};
    return {2 * tall - 1, tall};
}

void Triangle(QPainter& painter, QPoint left, QPoint right, QPoint apex, const QColor& color)
{
    if (right.x() < left.x())
        return;
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(QPolygon({left, right, apex}));
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent, std::uint32_t style) : QWidget(parent), style_(style)
{
    setObjectName(QString::fromLatin1(kSpinClassName));
    setFocusPolicy(Qt::NoFocus);  // the owner's field beside it takes the focus and the keys
    setAttribute(Qt::WA_OpaquePaintEvent);
    repeat_.setSingleShot(true);
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, &TSpinButton::RepeatStep);
}

void TSpinButton::SetRange(std::int16_t minimum, std::int16_t maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void TSpinButton::SetPosition(std::int16_t position)
{
    Change(position, SpinCause::Set);
}

void TSpinButton::Change(std::int16_t position, SpinCause cause)
{
    position_ = position;
    if (changed_)
        changed_(position_, cause);
}

void TSpinButton::Step(SpinHalf half)
{
    if (half == SpinHalf::None)
        return;
    const std::optional<std::int16_t> shown = origin_ ? origin_() : std::nullopt;
    const std::int16_t from = shown.value_or(position_);
    const bool wraps = (style_ & kSpinWrap) != 0;
    std::int16_t to = from;
    if (half == SpinHalf::Up) {
        if (from < maximum_)
            to = static_cast<std::int16_t>(from + 1);
        else if (wraps)
            to = minimum_;
    } else {
        if (from > minimum_)
            to = static_cast<std::int16_t>(from - 1);
        else if (wraps)
            to = maximum_;
    }
    // A step from a value that the owner shows but the control does not hold yet always reports, so that the
    // owner shows the result even where it equals the old position.
    if (to != position_ || from != position_)
        Change(to, half == SpinHalf::Up ? SpinCause::StepUp : SpinCause::StepDown);
}

SpinHalf TSpinButton::HalfAt(QPoint point) const
{
    return point.y() < (height() - 3) / 2 ? SpinHalf::Up : SpinHalf::Down;
}

QSize TSpinButton::sizeHint() const
{
    // Two halves of an arrow each, beside a field of the usual height.
    const int field = fontMetrics().height() + 8;
    return {std::max(14, field * 2 / 3), std::max(20, field)};
}

void TSpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    const QColor face = colors.color(QPalette::Button);
    const QColor light = colors.color(QPalette::Light);
    const QColor shadow = colors.color(QPalette::Dark);
    const QColor ink = colors.color(QPalette::ButtonText);
    const int r = width();
    const int b = height();
    painter.fillRect(rect(), face);

    const int half = (b - 3) / 2;
    const auto [base, tall] = TrianglesFor(r, half);
    HorizontalLine(painter, 0, r - 1, half + 1, ink);

    const int x0 = (r - base - 3) / 2 + 1;
    if (tall > 0) {
        const int upperBase = half - (half - tall) / 2;
        Triangle(painter, {x0, upperBase}, {x0 + base - 1, upperBase}, {x0 + base / 2, upperBase - tall + 1},
                 ink);
        const int lowerBase = half + (half - tall) / 2 + 2;
        Triangle(painter, {x0, lowerBase}, {x0 + base - 1, lowerBase}, {x0 + base / 2, lowerBase + tall - 1},
                 ink);
    }

    // The raised frame: light along the top and the left, a double shadow along the right and the bottom.
    HorizontalLine(painter, 0, r - 1, 0, light);
    VerticalLine(painter, 0, 0, b - 1, light);
    VerticalLine(painter, r - 1, 0, b - 2, shadow);
    HorizontalLine(painter, 0, r - 1, b - 1, shadow);
    HorizontalLine(painter, 1, r - 3, b - 2, shadow);
    VerticalLine(painter, r - 2, 1, b - 2, shadow);

    // A pressed half looks sunken: its shadow moves to the top and the left.
    if (pressed_ != SpinHalf::None) {
        const int divide = half + 1;
        const int top = pressed_ == SpinHalf::Up ? 0 : divide;
        const int bottom = pressed_ == SpinHalf::Up ? divide : b;
        painter.fillRect(QRect(QPoint(r - 2, top + 1), QPoint(r - 1, bottom - 1)), face);
        if (pressed_ == SpinHalf::Down)
            painter.fillRect(QRect(QPoint(1, b - 2), QPoint(r - 1, b - 1)), face);
        HorizontalLine(painter, 0, r - 1, top, shadow);
        VerticalLine(painter, 0, top, bottom - 1, shadow);
    }
}

void TSpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    holding_ = true;
    pointer_ = event->position().toPoint();
    pressed_ = HalfAt(pointer_);
    update();
    // The first step comes at once; the next ones follow ever sooner while the button is held.
    delay_ = kFirstDelay;
    StepAtPointer();
    ScheduleStep();
}

void TSpinButton::RepeatStep()
{
    StepAtPointer();
    ScheduleStep();
}

void TSpinButton::ScheduleStep()
{
    if (!holding_)
        return;  // a handler released the control
    repeat_.start(delay_);
    if (delay_ > kShortestDelay)
        delay_ -= kDelayDecrease;
}

void TSpinButton::StepAtPointer()
{
    // Outside the control the steps pause; back over a half they go on in that half's direction.
    if (!rect().contains(pointer_)) {
        if (pressed_ != SpinHalf::None) {
            pressed_ = SpinHalf::None;
            update();
        }
        return;
    }
    const SpinHalf half = HalfAt(pointer_);
    if (half != pressed_) {
        pressed_ = half;
        update();
    }
    Step(half);
}

void TSpinButton::mouseMoveEvent(QMouseEvent* event)
{
    if (holding_)
        pointer_ = event->position().toPoint();
    QWidget::mouseMoveEvent(event);
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    StopHolding();
}

void TSpinButton::StopHolding()
{
    holding_ = false;
    repeat_.stop();
    if (pressed_ != SpinHalf::None) {
        pressed_ = SpinHalf::None;
        update();
    }
}

void TSpinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        Step(SpinHalf::Up);
    else if (event->key() == Qt::Key_Down)
        Step(SpinHalf::Down);
    else
        QWidget::keyPressEvent(event);
}

void TSpinButton::hideEvent(QHideEvent* event)
{
    StopHolding();
    QWidget::hideEvent(event);
}

void TSpinButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        StopHolding();
    QWidget::changeEvent(event);
}

bool TSpinButton::event(QEvent* event)
{
    // A press ends where the control can no longer hear its release: hidden, disabled, or in a window that
    // another has come up over, such as a box that the owner showed.
    if (event->type() == QEvent::WindowDeactivate)
        StopHolding();
    return QWidget::event(event);
}

}  // namespace qv
