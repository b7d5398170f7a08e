/*
 * Lets the user pick a time of day on a horizontal scale with an arrow, alone or in a small popup
 * with scroll buttons and a text of the time. Mouse and keys all go through SetValue, which stores
 * the value and asks for a repaint. The paint then compares with what it last drew and emits
 * valueShown, from which the popup updates its text. Releasing the mouse over the scale emits
 * valueAccepted, which closes the popup with that time. Painting and hit-testing lay out the scale
 * from the same width and label, so they agree on where each minute lies.
 */
#include "widgets/time/TimeControl.h"

#include "entries/format/DateText.h"
#include "storage/PackedDate.h"
#include "storage/Text.h"
#include "widgets/QtText.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Drawing.h"
#include "widgets/pictures/Pictures.h"
#include "widgets/time/TimeScale.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>

#include <algorithm>

namespace qv {
namespace {

// Steps in minutes: a press snaps coarsely, while a drag or an arrow key can then adjust more
// finely.
constexpr int kClickStep = 15;
constexpr int kDragStep = 5;
constexpr int kKeyStep = 5;

/// The widest hour label, which the scale leaves room for at its ends.
constexpr char kWidestLabel[] = "12m";

void DrawArrow(QPainter& painter, const ScaleTicks& ticks, int first, int minute, int height, QColor colour)
{
    // The value may lie outside the stretch shown, for instance after scrolling; the arrow is then
    // left out. Both ends of the scale still count as inside.
    if (minute < first || minute > first + kScaleMinutes)
        return;
    // Multiplying before dividing keeps the minutes within the hour. With hours 40 pixels wide, 90
    // minutes after first lie 40 * 90 / 60 = 60 pixels right of the first tick.
    const int px = ticks.hourWidth * (minute - first) / kMinutesPerHour + ticks.x[0];
    const int a = height / 2;
    const int b = 3 * a / 8;
    // The width is always odd, so the tip can stand exactly over the middle. For a height of 40, a
    // is 20, b is 7 and w is 13: the tip is at y 21, the head's base at 27 and the shaft's end at
    // 33.
    const int w = 2 * b - 1;
    const int x0 = px - w / 2;
    const int y0 = a + b;
    const QPolygon outline({{x0, y0},
                            {x0 + w / 3, y0},
                            {x0 + w / 3, a + 2 * b - 1},
                            {x0 + w - w / 3 - 1, a + 2 * b - 1},
                            {x0 + w - w / 3 - 1, y0},
                            {x0 + w - 1, y0},
                            {px, a + 1}});
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(outline);
}

}  // namespace

// --- The control
// ----------------------------------------------------------------------------------------------

TTimeControl::TTimeControl(int minutes, int first, QWidget* parent)
    : QWidget(parent), first_(ClampScaleFirst(first)), value_(std::clamp(minutes, 0, kEndOfDay))
{
    setObjectName(QStringLiteral("timeScale"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background for such a widget, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTimeControl::SetValue(int minutes)
{
    // Clamped before the scale is scrolled, so that the scroll never aims at a time outside the
    // day.
    minutes = std::clamp(minutes, 0, kEndOfDay);
    first_ = ScrollScaleTo(first_, minutes);
    value_ = minutes;
    // Compared with what was last painted, not with the value before the call. Value() changes at
    // once, but valueShown follows only with the paint.
    if (value_ != shownValue_ || first_ != shownFirst_)
        update();
}

void TTimeControl::SetFirst(int first)
{
    // Only the stretch shown moves; the value stays, even if it is now out of sight.
    first_ = std::clamp(first, 0, kScaleMinutes);
    if (first_ != shownFirst_)
        update();
}

QSize TTimeControl::sizeHint() const
{
    // As wide as 48 average characters and two and a half lines high: room for thirteen labels.
    const QFontMetrics metrics(font());
    return {48 * metrics.averageCharWidth(), 5 * (metrics.height() + metrics.leading()) / 2};
}

QSize TTimeControl::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {13 * metrics.horizontalAdvance(QLatin1String(kWidestLabel)), 2 * metrics.height()};
}

void TTimeControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void TTimeControl::paintEvent(QPaintEvent*)
{
    const int width = this->width();
    const int height = this->height();
    QPainter painter(this);
    // This fill covers the whole widget, as the opaque paint attribute demands.
    painter.fillRect(rect(), kFaceGrey);
    const QFontMetrics metrics(font());
    const ScaleTicks ticks = LayOutScale(width, metrics.horizontalAdvance(QLatin1String(kWidestLabel)));
    const int middle = height / 2;

    // The scale: a line, the hours, and the quarters between them.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, middle, width, middle);
    for (std::size_t i = 0; i < ticks.x.size(); ++i) {
        const int x = ticks.x[i];
        painter.drawLine(x, middle, x, middle + height / 4);
        // No quarters follow the last tick, where the scale ends.
        if (i + 1 == ticks.x.size())
            break;
        // Whole pixels only: an hour of 42 pixels has its marks at 10, 20 and 30. The half hour's
        // mark is twice as long as the other two.
        const int quarter = ticks.hourWidth / 4;
        painter.drawLine(x + quarter, middle, x + quarter, middle + height / 16);
        painter.drawLine(x + 2 * quarter, middle, x + 2 * quarter, middle + height / 8);
        painter.drawLine(x + 3 * quarter, middle, x + 3 * quarter, middle + height / 16);
    }

    // A shown value of -1 means nothing has been painted yet. The shown pair is brought up to date
    // before the signal goes out, so a listener that calls SetValue is compared with this paint.
    const bool moved = shownValue_ != -1 && (value_ != shownValue_ || first_ != shownFirst_);
    const bool firstPaint = shownValue_ == -1;
    shownValue_ = value_;
    shownFirst_ = first_;
    DrawArrow(painter, ticks, first_, value_, height, Qt::black);

    // The hour labels, on the grey above the line.
    const int textHeight = metrics.height() + metrics.leading();
    // In a low widget the labels start at the top edge and get less height instead of a negative
    // position.
    const int top = std::max(0, middle - 1 - textHeight);
    painter.setPen(Qt::black);
    for (int mark = 0; mark <= kScaleHours; ++mark) {
        // Each box is one hour wide and centred on its tick, so neighbouring labels do not wipe
        // each other out.
        const QRect box(ticks.x[static_cast<std::size_t>(mark)] - (ticks.hourWidth + 1) / 2, top,
                        ticks.hourWidth, middle - 1 - top);
        painter.fillRect(box, kFaceGrey);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, FromAnsi(HourLabel(first_, mark)));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // One pixel less each way, because drawRect with a one-pixel pen covers a pixel more than
        // the rectangle's size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // A repaint that changes nothing, such as one for the focus frame, emits no signal. The first
    // paint does, which gives listeners their starting value.
    if (firstPaint || moved)
        Q_EMIT valueShown(value_);
}

void TTimeControl::SetFromX(int x, int step)
{
    const int width = this->width();
    const ScaleTicks ticks = LayOutScale(width, fontMetrics().horizontalAdvance(QLatin1String(kWidestLabel)));
    SetValue(RoundToStep(MinuteAtX(ticks, first_, x), StepRounding::Nearest, step));
}

void TTimeControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const ScaleTicks ticks =
        LayOutScale(width(), fontMetrics().horizontalAdvance(QLatin1String(kWidestLabel)));
    const int x = event->position().toPoint().x();
    // A press left of the first tick takes neither focus nor capture, so the drag and release
    // after it do nothing to the time.
    if (x < ticks.x[0])
        return;
    setFocus(Qt::MouseFocusReason);
    capturing_ = true;
    SetFromX(x, kClickStep);
}

void TTimeControl::mouseMoveEvent(QMouseEvent* event)
{
    if (capturing_ && (event->buttons() & Qt::LeftButton))
        SetFromX(event->position().toPoint().x(), kDragStep);
}

void TTimeControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!capturing_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    capturing_ = false;
    // The grab keeps the mouse's messages; only a release over the scale's height takes the time.
    const int y = event->position().toPoint().y();
    // After a release above or below the scale the dragged value stays set, but it is not
    // accepted.
    if (y >= 0 && y < height())
        Q_EMIT valueAccepted(value_);
}

void TTimeControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // Rounding against the direction of travel stops at the next multiple of five: 487 goes
        // left to 485 by way of 482, and right to 490 by way of 492. A value already on a multiple
        // moves the full step, and SetValue clamps at the ends of the day.
        SetValue(RoundToStep(value_ - kKeyStep, StepRounding::Up, kKeyStep));
        break;
    case Qt::Key_Right:
        SetValue(RoundToStep(value_ + kKeyStep, StepRounding::Down, kKeyStep));
        break;
    default:
        // Other keys go to the base class, so the dialog around the control can still get Enter
        // and Esc.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// --- The picker
// -----------------------------------------------------------------------------------------------

TTimePickerDialog::TTimePickerDialog(int minutes, std::optional<QRect> anchor, QWidget* parent,
                                     HelpContext help)
    : THelpDialog(LoadText(StringId::TimePickerTitle), help, parent),
      control_(new TTimeControl(minutes == kNoTime ? kEndOfDay : minutes, kOpeningFirst)),
      timeText_(Named(new QLabel, "time")),
      earlier_(Named(new TBitmapButton(picture::kPreviousWeek), "earlier")),
      later_(Named(new TBitmapButton(picture::kNextWeek), "later")), anchor_(anchor)
{
    // CustomizeWindowHint without any title hints gives a window with no title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    for (TBitmapButton* button : {earlier_, later_}) {
        // Clicking a scroll button leaves the keyboard focus on the scale, while Tab still reaches
        // the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoRepeat(false);
    }
    earlier_->setToolTip(LoadText(StringId::TimeScaleEarlier));
    earlier_->setAccessibleName(earlier_->toolTip());
    later_->setToolTip(LoadText(StringId::TimeScaleLater));
    later_->setAccessibleName(later_->toolTip());

    auto* scale = new QFrame;
    scale->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* row = new QHBoxLayout(scale);
    row->addWidget(earlier_, 0, Qt::AlignVCenter);
    row->addWidget(control_, 1);
    row->addWidget(later_, 0, Qt::AlignVCenter);
    Body()->addWidget(scale);

    // The time shown sits at the left of the row of buttons, in a sunken box.
    auto* timeBox = new QFrame;
    timeBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* boxLayout = new QHBoxLayout(timeBox);
    boxLayout->setContentsMargins(6, 2, 6, 2);
    timeText_->setAlignment(Qt::AlignCenter);
    // Room for a wide time from the start, so the box does not change size as the time moves.
    timeText_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("12:00pm ")));
    boxLayout->addWidget(timeText_);
    auto* buttonRow = qobject_cast<QBoxLayout*>(layout());
    if (buttonRow) {
        // Below the scale, beside the dialog's own buttons.
        auto* bottom = new QHBoxLayout;
        // The button box leaves its old place before it joins the new row, as a widget belongs in
        // one layout only.
        buttonRow->removeWidget(ButtonBox());
        bottom->addWidget(timeBox);
        bottom->addWidget(ButtonBox(), 1);
        buttonRow->addLayout(bottom);
    } else {
        Body()->addWidget(timeBox);
    }

    // The first paint emits valueShown, so the text needs no setting here.
    connect(control_, &TTimeControl::valueShown, this, &TTimePickerDialog::ShowTime);
    connect(control_, &TTimeControl::valueAccepted, this, [this](int shown) {
        // The value may have changed since the last paint, so the text is set directly before the
        // dialog closes.
        ShowTime(shown);
        accept();
    });
    connect(earlier_, &QAbstractButton::clicked, control_, &TTimeControl::ScrollEarlier);
    connect(later_, &QAbstractButton::clicked, control_, &TTimeControl::ScrollLater);
    // The popup opens on the scale. It is no focus proxy of the dialog: Tab, coming round past Help, would
    // land on it again and never reach the buttons.
    control_->setFocus(Qt::OtherFocusReason);
}

int TTimePickerDialog::Minutes() const
{
    // A picker opened with kNoTime starts at kEndOfDay and gives that back if nothing was moved.
    return control_->Value();
}

void TTimePickerDialog::ShowTime(int minutes)
{
    timeText_->setText(FromAnsi(Trim(FormatTime(minutes, TimePadding::None))));
}

void TTimePickerDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // Placed only at the first showing, so a later one leaves the window where it is. Without an
    // anchor its position is not set here.
    if (placed_ || !anchor_)
        return;
    placed_ = true;
    move(PickerPosition(*anchor_, frameGeometry().size()));
}

}  // namespace qv
