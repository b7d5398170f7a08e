#include "views/timeslots/TimeSlotPane.h"

#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "storage/userdef/Preferences.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/rows/RowPainter.h"
#include "views/timeslots/HourColumn.h"
#include "views/timeslots/TimeThumb.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

TTimeSlotPane::TTimeSlotPane(TPaneHost& host, TTimeSlots& slots, int number, QWidget* parent)
    : TViewPane(host, number, parent), slots_(slots)
{
}

TTimeSlotPane::~TTimeSlotPane()
{
    DestroyTimeTip();
}

QRect TTimeSlotPane::GetBoxTextRect(const TPaneColumn& column) const
{
    QRect rect = TViewPane::GetBoxTextRect(column);
    if (slots_.SlotMinutes() != 0)
        rect.setLeft(rect.left() + slots_.HourColumnWidth() + SideMargin());
    return rect;
}

bool TTimeSlotPane::RecordRow(const TEntry& entry, TEntryBox& box, const RowContext& context)
{
    if (slots_.SlotMinutes() == 0 || entry.recordId != 0)
        return TViewPane::RecordRow(entry, box, context);

    // The row of a slot: nothing stored, only its time, and whether an appointment covers it.
    const int minute = entry.Header().mainDate.Minute();
    box.Clear(EntryType::Schedule);
    box.dateTime = entry.Header().mainDate;
    box.timeOfDay = static_cast<std::int16_t>(minute);
    box.key = entry.currentKey;
    box.SetIndex(Index());
    if (slots_.IsSlotFree(minute))
        box.state |= TEntryBox::kFreeSlot;
    return RecordEmptyRow(box, Cache());
}

void TTimeSlotPane::PaintEntries(QPainter& painter)
{
    TViewPane::PaintEntries(painter);
    if (slots_.SlotMinutes() == 0)
        return;
    SyncTimeBar();
    for (const TPaneColumn& column : Columns())
        PaintHourColumn(painter, column);
}

void TTimeSlotPane::PaintHourColumn(QPainter& painter, const TPaneColumn& column)
{
    if (column.boxes.empty())
        return;
    QRect r = column.rect.translated(SideMargin(), TopMargin());
    if ((Options() & kBarOnLeft) != 0)
        r.translate(BarWidth(), 0);
    r.setWidth(slots_.HourColumnWidth());

    painter.save();
    const QFont font = View().ViewFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.fillRect(r, Background());
    painter.setClipRect(r.adjusted(0, 0, 1, 0));

    const bool military = gDisplayOptions.Has(DisplayOption::MilitaryTime);
    const bool halves = LinesPerEntry() > 1 || slots_.SlotMinutes() < kMinutesPerHour;
    std::vector<int> minutes;
    minutes.reserve(column.boxes.size());
    for (const TEntryBox& box : column.boxes)
        minutes.push_back(box.timeOfDay);
    for (const HourLabel& label : HourColumnLabels(minutes, military, halves)) {
        const int top = column.boxes[label.row].rect.top();
        painter.drawLine(r.left(), top, r.right(), top);
        const QRect line(r.left() + SideMargin(), top + TopMargin(), r.width() - SideMargin(),
                         metrics.height());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(label.hour.c_str()));
        if (!label.half.empty())
            painter.drawText(line.translated(0, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromLatin1(label.half.c_str()));
    }
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom());
    painter.restore();
}

void TTimeSlotPane::VerticalScroll(ScrollAction action, int position)
{
    const int slice = slots_.SlotMinutes();
    if (slice == 0) {
        TViewPane::VerticalScroll(action, position);
        return;
    }
    const int p = TimeThumb();
    const int max = TimeThumbMaximum(slice);
    switch (action) {
    case ScrollAction::ThumbTrack:
        ShowTimeTip(position);
        return;
    case ScrollAction::ThumbPosition:
    case ScrollAction::Bottom: {
        DestroyTimeTip();
        const int slot = action == ScrollAction::Bottom ? max : position;
        SelectKey(Index(), TimeThumbKey(slots_.SlotDay(), slice, slot), false);
        break;
    }
    case ScrollAction::LineUp:
    case ScrollAction::PageUp:
        if (p <= 0)
            return;
        ScrollBackward(action == ScrollAction::LineUp ? PaintState::LineUp : PaintState::PageUp);
        break;
    case ScrollAction::LineDown:
    case ScrollAction::PageDown:
        if (p >= max)
            return;
        ScrollForward(action == ScrollAction::LineDown ? PaintState::LineDown : PaintState::Reset);
        break;
    }
    Refresh(false, true);
    SyncTimeBar();
    View().LoadEditor();
}

int TTimeSlotPane::TimeThumb() const
{
    const int slice = slots_.SlotMinutes();
    // Once the row of midnight at the day's end is on the page, the thumb stands at the end.
    if (const TEntryBox* bottom = BottomBox(); bottom != nullptr && bottom->timeOfDay == kEndOfDay)
        return TimeThumbMaximum(slice);
    return TopBox() != nullptr ? TimeThumbPosition(TopBox()->key, slice) : 0;
}

void TTimeSlotPane::SyncTimeBar()
{
    TIndexScrollBar* bar = VerticalBar();
    if (bar == nullptr || bar->isSliderDown())
        return;
    const int slice = slots_.SlotMinutes();
    const QSignalBlocker quiet(bar);
    bar->setRange(0, TimeThumbMaximum(slice));
    bar->setPageStep(1);
    bar->setValue(TimeThumb());
    bar->setEnabled(true);
}

QString TTimeSlotPane::TimeTipText() const
{
    return tip_ != nullptr ? tip_->text() : QString();
}

void TTimeSlotPane::ShowTimeTip(int position)
{
    TIndexScrollBar* bar = VerticalBar();
    QWidget* parent = View().TipParent();
    if (bar == nullptr || parent == nullptr)
        return;
    if (tip_ == nullptr) {
        tip_ = new QLabel(parent);
        tip_->setObjectName(QStringLiteral("timeTip"));
        tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
        tip_->setAlignment(Qt::AlignCenter);
        tip_->setAutoFillBackground(true);
        tip_->setBackgroundRole(QPalette::Button);
        tip_->setTextFormat(Qt::PlainText);

        // Seven characters of the desktop's font, beside the middle of the bar, on the side away from the
        // pane's boxes.
        const QFontMetrics metrics(QApplication::font());
        const int border = 1;
        const int width = 7 * metrics.maxWidth() + 3 * border;
        const int height = metrics.height() + metrics.leading() + 3 * border;
        const QPoint barTopLeft =
            bar->mapTo(bar->window(), QPoint(0, 0)) - parent->mapTo(parent->window(), QPoint(0, 0));
        const bool right = (Options() & kBarOnLeft) != 0;
        const int x =
            right ? barTopLeft.x() + 3 * bar->width() / 2 : barTopLeft.x() - width - bar->width() / 2;
        tip_->setGeometry(x, barTopLeft.y() + bar->height() / 2 - height / 2, width, height);
        tip_->show();
        tip_->raise();
    }
    const std::string text = TimeThumbTip(slots_.SlotMinutes(), position);
    tip_->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void TTimeSlotPane::DestroyTimeTip()
{
    delete tip_;
    tip_ = nullptr;
}

void TTimeSlotPane::HandleKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || slots_.SlotMinutes() == 0 || (CurrentBox() != nullptr && !CurrentBox()->IsEmpty())) {
        TViewPane::HandleKey(event);
        return;
    }
    OpenSlot(CurrentBox());
    RedrawFrames();
}

void TTimeSlotPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    TPaneColumn* column = CurrentColumn();
    TEntryBox* box = column == nullptr
                         ? nullptr
                         : column->BoxAtPoint(event->position().toPoint() + QPoint(HorizontalOffset(), 0));
    if (event->button() != Qt::LeftButton || slots_.SlotMinutes() == 0 || box == nullptr || !box->IsEmpty()) {
        TViewPane::mouseDoubleClickEvent(event);
        return;
    }
    gSelection.Clear(false, true);
    SetCurrentBox(box);
    OpenSlot(box);
}

void TTimeSlotPane::OpenSlot(const TEntryBox* box)
{
    // A busy slot, or a box that is not a slot's row, makes nothing.
    if (box == nullptr || !IsSlotRow(*box) || (box->state & TEntryBox::kFreeSlot) == 0)
        return;
    View().NewEntry(*this, box->timeOfDay);
}

}  // namespace qv
