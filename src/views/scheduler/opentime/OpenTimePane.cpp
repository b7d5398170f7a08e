/*
 * Draws the Scheduler's busy-time maps as rows of time slots and turns presses, drags and keys on
 * them into requests to the host. BuildColumns fixes the sizes, the row count and one box per row;
 * painting and hit testing then read those, so a layout must come first. The base pane does the
 * shared drawing and input and asks the derived pane, through virtual calls, what a row stands
 * for: a day or a person. The range selection belongs to the host: a press fills it, a drag
 * changes it, and a release passes it on as a zoom or a new entry and clears it. Sideways
 * scrolling changes only the first hour, while vertical scrolling moves the host's days or the
 * attendee pane's first person.
 */
#include "views/scheduler/opentime/OpenTimePane.h"

#include "entries/DatabaseSession.h"
#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "storage/userdef/Preferences.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/SchedulerScrollBars.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace qv {

namespace {

const QColor kHourLine(192, 192, 192);
const QColor kClash(255, 0, 0);

/// The highlight, unless it cannot be told from the text: then pure blue.
QColor SelectionColour(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    return highlight == palette.color(QPalette::WindowText) ? QColor(0, 0, 255) : highlight;
}

QFont LabelFont(QFont font)
{
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

// --- TOpenTimePane ---------------------------------------------------------------------------------------

TOpenTimePane::TOpenTimePane(TPaneHost& view, TOpenTimeHost& scheduler, int number, QWidget* parent)
    : TViewPane(view, number, parent), scheduler_(scheduler),
      firstHour_(std::clamp(gPreferences.businessDayStart / 60, 0, kLastHour))
{
    // Without tracking, Qt sends moves only while a button is down, and mouseMoveEvent could not
    // change the cursor as the pointer passes over free and busy time.
    setMouseTracking(true);
    // The bar below the rows scrolls the hours.
    SetOwnHorizontalBar(true);
    // Qt emits this signal for the user's actions before the bar takes its new value, so a dragged
    // thumb is read from sliderPosition(), not value(). HorizontalScrollTo then writes the
    // resulting hour back into the bar.
    connect(HorizontalBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return HorizontalScrollTo(ScrollStep::LineBack);
        case QAbstractSlider::SliderSingleStepAdd:
            return HorizontalScrollTo(ScrollStep::LineOn);
        case QAbstractSlider::SliderPageStepSub:
            return HorizontalScrollTo(ScrollStep::PageBack);
        case QAbstractSlider::SliderPageStepAdd:
            return HorizontalScrollTo(ScrollStep::PageOn);
        case QAbstractSlider::SliderToMinimum:
            return HorizontalScrollTo(ScrollStep::Top);
        case QAbstractSlider::SliderToMaximum:
            return HorizontalScrollTo(ScrollStep::Bottom);
        case QAbstractSlider::SliderMove:
            return HorizontalScrollTo(ScrollStep::Thumb, HorizontalBar()->sliderPosition());
        default:
            return;
        }
    });
}

TOpenTimePane::~TOpenTimePane() = default;

bool TOpenTimePane::IsViewsCurrentPane() const
{
    // A host that is not a TViewWindow has no current pane to compare with, so the answer is false
    // and no row gets the dotted frame.
    const auto* window = dynamic_cast<const TViewWindow*>(&View());
    return window != nullptr && window->CurrentPane() == this;
}

void TOpenTimePane::UpdateMetrics()
{
    const QFontMetrics font(View().ViewFont());
    metrics_ = OpenTimeMetrics(OpenTimeFont{font.height(), font.leading(), font.averageCharWidth()});
    // The pane may be laid out before it is shown: the bar counts once it is not hidden.
    const int hBar =
        HorizontalBar() != nullptr && !HorizontalBar()->isHidden() ? HorizontalBar()->height() : 0;
    rows_ = RowsThatFit(metrics_.font, height(), hBar);
}

int TOpenTimePane::GetColumnCount() const
{
    // What the base pane calls a column is a row here; the count includes a last row that is only
    // partly visible.
    return rows_.rows;
}

void TOpenTimePane::GetClientLayout(TPaneColumn& column, int number)
{
    column.number = number;
    column.rect = RowRect(number);
    // Each row has a single box covering all of it. Its address stands for the row: SetCurrentRow
    // stores it and CurrentRow looks for it.
    column.boxes.assign(1, TEntryBox{});
    column.boxes.front().rect = column.rect;
    if (QScrollBar* bar = HorizontalBar()) {
        // Setting range and value here must not look like a change to whoever listens to the bar;
        // it still redraws itself while its signals are blocked.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, kLastHour);
        bar->setSingleStep(1);
        bar->setPageStep(metrics_.HourPage(width()));
        bar->setValue(firstHour_);
    }
}

void TOpenTimePane::BuildColumns()
{
    // This comes first because the loop below takes its row count from rows_ and each box from
    // metrics_.
    UpdateMetrics();
    // The old boxes are destroyed here, so a current box that pointed into them is no longer
    // valid. It is set again below, which makes the first row current after every layout, or none
    // when no row fits.
    Columns().clear();
    Columns().resize(static_cast<std::size_t>(rows_.rows));
    for (int row = 0; row < rows_.rows; ++row)
        GetClientLayout(Columns()[static_cast<std::size_t>(row)], row);
    SetCurrentBox(Columns().empty() ? nullptr : &Columns().front().boxes.front());
    SyncVerticalBar();
}

QRect TOpenTimePane::RowRect(int row) const
{
    return metrics_.RowBox(rect(), BarWidth(), row);
}

int TOpenTimePane::SlotAt(QPoint point) const
{
    // Only the point's x matters, so row 0 lends its left and right edges whichever row the point
    // is in.
    return metrics_.SlotAtX(RowRect(0), firstHour_, point.x());
}

std::optional<int> TOpenTimePane::RowAt(QPoint point) const
{
    for (int row = 0; row < rows_.rows; ++row) {
        const QRect box = RowRect(row);
        // The bottom edge is left out: a row with top 20 and height 15 takes y from 20 to 34. A
        // point in a gap between rows belongs to no row.
        if (point.y() >= box.top() && point.y() < box.top() + box.height())
            return row;
    }
    return std::nullopt;
}

int TOpenTimePane::VisibleColumns() const
{
    return metrics_.VisibleColumns(RowRect(0), rect(), BarWidth());
}

int TOpenTimePane::CurrentRow() const
{
    // Finds the row by the address of its box. When no box matches, the result is 0, so callers
    // cannot tell that case from the first row being current.
    const TEntryBox* current = CurrentBox();
    for (std::size_t row = 0; row < const_cast<TOpenTimePane*>(this)->Columns().size(); ++row)
        if (&const_cast<TOpenTimePane*>(this)->Columns()[row].boxes.front() == current)
            return static_cast<int>(row);
    return 0;
}

void TOpenTimePane::SetCurrentRow(int row)
{
    // Only the laid-out range is checked, not whether the row stands for anything. End can thus
    // land on a row without a person; KeepCurrentRowShown moves it back at the next paint.
    if (row < 0 || row >= static_cast<int>(Columns().size()))
        return;
    SetCurrentBox(&Columns()[static_cast<std::size_t>(row)].boxes.front());
    update();
}

void TOpenTimePane::HorizontalScrollTo(ScrollStep step, int thumb)
{
    // The page is worked out from the present width, so it follows a resized pane. Painting and
    // SlotAt both start from firstHour_, which keeps the drawn hours and the pointer's slots in
    // step.
    firstHour_ = ScrollFirstHour(firstHour_, step, metrics_.HourPage(width()), thumb);
    if (QScrollBar* bar = HorizontalBar()) {
        const QSignalBlocker quiet(bar);
        bar->setValue(firstHour_);
    }
    update();
}

void TOpenTimePane::VerticalScroll(ScrollAction action, int position)
{
    switch (action) {
    case ScrollAction::LineUp:
        ScrollRows(ScrollStep::LineBack, 0);
        break;
    case ScrollAction::LineDown:
        ScrollRows(ScrollStep::LineOn, 0);
        break;
    case ScrollAction::PageUp:
        ScrollRows(ScrollStep::PageBack, 0);
        break;
    case ScrollAction::PageDown:
        ScrollRows(ScrollStep::PageOn, 0);
        break;
    case ScrollAction::ThumbPosition:
        ScrollRows(ScrollStep::Thumb, position);
        break;
    case ScrollAction::Bottom:
        ScrollRows(ScrollStep::Bottom, 0);
        break;
    case ScrollAction::ThumbTrack:
        // While the thumb is being dragged the rows stay where they are and only the bar follows;
        // returning here also skips the removal of the tip below. The rows move when ThumbPosition
        // arrives.
        if (VerticalBar() != nullptr)
            VerticalBar()->Track(position);
        return;
    }
    if (VerticalBar() != nullptr)
        VerticalBar()->DestroyTip();
}

// --- Painting ----------------------------------------------------------------------------------------------

QFont HourCaptionFont(const QFont& viewFont, int hourWidth, bool twentyFourHour)
{
    constexpr int kSmallest = 6;
    QFont font = viewFont;
    // Each pass either returns or makes the font smaller, so the loop ends. If the widest name
    // takes 30 pixels and a blank 4, a column 32 wide is too narrow for the 34 needed, and the
    // next smaller size is tried.
    for (;;) {
        const QFontMetrics fit(font);
        int widest = 0;
        for (int hour = 0; hour <= kLastHour; ++hour)
            widest = std::max(widest, fit.horizontalAdvance(FromAnsi(HourLabel(hour, twentyFourHour))));
        const int gap = std::max(3, fit.horizontalAdvance(u' '));
        if (widest + gap <= hourWidth)
            return font;
        // Qt reports a pixel size of -1 for a font set in points, which is why the second branch
        // exists. Such a font shrinks by half points, from 9 to 8.5 and on to 6, where the last
        // branch accepts it even if the names do not fit.
        if (font.pixelSize() > kSmallest)
            font.setPixelSize(font.pixelSize() - 1);
        else if (font.pixelSize() <= 0 && font.pointSizeF() > kSmallest)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        else
            return font;
    }
}

void TOpenTimePane::PaintHeader(QPainter& painter)
{
    if ((Options() & kHeaderStrip) == 0)
        return;
    const QRect strip(0, 0, width() - BarWidth(), metrics_.HeaderHeight());
    painter.fillRect(strip, palette().color(QPalette::Button));
    painter.setFont(View().ViewFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect box = RowRect(0);
    // The label column is taken from row 0, below the strip; shifting it up by that row's top
    // brings it into the header, and the intersection keeps it there.
    painter.drawText(
        metrics_.LabelColumn(box).adjusted(0, 0, 0, 0).translated(0, -box.top()).intersected(strip),
        Qt::AlignCenter, ColumnTitle());
    const bool military = gDisplayOptions.Has(DisplayOption::MilitaryTime);
    painter.setFont(HourCaptionFont(View().ViewFont(), metrics_.hourWidth, military));
    for (int hour = firstHour_; hour <= kLastHour; ++hour) {
        const int centre = metrics_.HourLineX(box, firstHour_, hour) + metrics_.hourWidth / 2;
        const QString label = FromAnsi(HourLabel(hour, military));
        // A name that the strip would cut off is left out, as its column is.
        if (centre + painter.fontMetrics().horizontalAdvance(label) / 2 >= strip.right())
            break;
        // The cell is two hours wide around the middle of the hour, so a name still too wide at
        // the smallest font is not clipped to its own column. With a centre of 100 and an hour
        // width of 40 it runs from 60 for 80 pixels.
        const QRect cell(centre - metrics_.hourWidth, 0, 2 * metrics_.hourWidth, strip.height());
        painter.drawText(cell, Qt::AlignCenter, label);
    }
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so both are
    // reduced to keep the right and bottom edges inside the strip.
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
}

void TOpenTimePane::paintEvent(QPaintEvent* /*event*/)
{
    // This must precede the painting, because PaintRow draws the keyboard frame around whichever
    // box is current by then.
    KeepCurrentRowShown();
    // The people and the first day change under the pane (a search, a date picked in the calendar): the bar
    // shows what is painted now, unless its thumb is being dragged.
    if (VerticalBar() == nullptr || !VerticalBar()->isSliderDown())
        SyncVerticalBar();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    PaintHeader(painter);
    PaintEntries(painter);
}

void TOpenTimePane::PaintEntries(QPainter& painter)
{
    // BuildColumns sets rows_ and Columns() together, so every row drawn here has a column.
    // PaintRow indexes Columns() without a check of its own and depends on that.
    for (int row = 0; row < rows_.rows; ++row)
        PaintRow(painter, row);
}

void TOpenTimePane::PaintRow(QPainter& painter, int row)
{
    const QRect box = RowRect(row);
    if (box.width() <= 0)
        return;
    painter.save();
    painter.setClipRect(box);
    const QPalette& colours = palette();
    const QColor window = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::WindowText);
    painter.fillRect(box, window);
    // A row that stands for nothing is left as plain background. Leaving here also keeps the calls
    // below from asking the maps about a day or person that does not exist; the restore pairs with
    // the save above.
    if (!IsRowShown(row)) {
        painter.restore();
        return;
    }

    // The label, and its frame: dotted while the row has the keyboard.
    const QRect label = metrics_.LabelColumn(box);
    painter.setFont(LabelFont(View().ViewFont()));
    painter.setPen(IsRowExcluded(row) ? colours.color(QPalette::Disabled, QPalette::WindowText) : text);
    const QString labelText = FromAnsi(RowLabel(row));
    painter.save();
    // A new clip rectangle replaces the old one, so the label is intersected with the row to stay
    // inside it. The inner restore brings back the row's clip for the rest of the drawing.
    painter.setClipRect(label.intersected(box));
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, labelText);
    painter.restore();
    const RangeSelection& selection = Scheduler().Selection();
    // A selection in the attendee pane hides the frame on every row, while one in the Used Time
    // pane hides it only on the row with the same number.
    const bool framing = !(selection.pane == scheduler::kAttendees ||
                           (selection.pane == scheduler::kUsedTime && selection.row == row));
    if (framing && View().IsActiveView() &&
        CurrentBox() == &Columns()[static_cast<std::size_t>(row)].boxes.front() && IsViewsCurrentPane()) {
        const int textWidth = QFontMetrics(View().ViewFont()).horizontalAdvance(labelText);
        // Centres the frame on the text with two pixels to spare on each side: for a label column
        // at 10, 80 wide, and a text of 50, it starts at 10 + 15 - 2 = 23 and is 54 wide.
        const int left = label.left() + (label.width() - textWidth) / 2 - 2;
        QPen dotted(text, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(left, box.top() + 1, textWidth + 4, metrics_.font.height + 2);
    }

    // The mark, vertically centred.
    const int side = metrics_.markerSize;
    DrawMark(painter, QRect(box.left(), box.top() + (box.height() - side) / 2, side, side), IsMarkOn(row));

    // The slots, each with its bar, and the selection above the bar.
    const QColor selected = SelectionColour(colours);
    // A range whose last slot lies before its first is empty and draws nothing; a fresh press on
    // free time leaves one like that. The pair -1, -1 passes this test but matches no slot.
    const bool selectionHere =
        selection.pane == Number() && selection.row == row && selection.last >= selection.first;
    for (int slot = kSlotsPerHour * firstHour_; slot < kSlotsPerDay; ++slot) {
        const QRect cell = metrics_.SlotRect(box, firstHour_, slot);
        if (cell.left() > box.right())
            break;
        // The cap keeps the height of the area above the bar from going negative.
        const int bar = std::min(BarHeight(row, slot, box.height()), box.height());
        const bool inSelection = selectionHere && slot >= selection.first && slot <= selection.last;
        // Only the part above the bar takes the selection colour, so busy time stays visible
        // inside a selection. In a cell 20 high with a bar of 8, the upper 12 pixels are filled
        // here.
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), cell.height() - bar),
                         inSelection ? selected : window);
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. A cell with top
        // 100 and height 20 has its bottom at 119, so a bar of 8 starts at 112 and ends at 119.
        if (bar > 0)
            painter.fillRect(QRect(cell.left(), cell.bottom() + 1 - bar, cell.width(), bar),
                             IsClash(row, slot) ? kClash : text);
    }

    // The frame right of the mark, and the hour lines.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(Qt::lightGray));
    painter.drawRect(QRect(box.left() + side, box.top(), box.width() - side - 1, box.height() - 1));
    painter.setPen(kHourLine);
    // One line at the left of each hour and one at the end of the day; nothing follows midnight.
    for (int k = 0; k <= kLastHour + 1 - firstHour_; ++k) {
        const int x = metrics_.TimeLeft(box) + k * metrics_.hourWidth;
        painter.drawLine(x, box.top(), x, box.bottom());
    }
    painter.restore();
}

// --- The mouse ---------------------------------------------------------------------------------------------

void TOpenTimePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TViewPane::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    // The cursor decides between a zoom and a new range; a press may come without a move before it.
    ChooseCursor(point);
    const std::optional<int> row = RowAt(point);
    if (!row || !IsRowShown(*row))
        return;
    SetCurrentRow(*row);
    const int slot = SlotAt(point);
    // A press on the mark or label is handled before the test for exclusion, so an excluded person
    // can be included again from there.
    if (slot < 0) {
        ChooseRow(*row);
        return;
    }
    if (IsRowExcluded(*row) || !StartsSelection(slot))
        return;
    RangeSelection& selection = Scheduler().Selection();
    // From here on the drag works on the host's selection. FollowDrag and the release recognise it
    // by this pane's number, and the anchor stays put while first and last change.
    selection.pane = Number();
    selection.row = *row;
    selection.anchor = slot;
    if (cursor_ == OpenTimeCursor::Zoom) {
        const SlotRange hour = HourOfSlot(slot);
        selection.first = hour.first;
        selection.last = hour.last;
    } else {
        selection.first = slot;
        // The range starts empty: a press on slot 32 gives first 32 and last 31. A click without a
        // drag therefore highlights nothing and makes no entry on release.
        selection.last = slot - 1;
    }
    update();
}

void TOpenTimePane::FollowDrag(QPoint point, bool snapToHour)
{
    RangeSelection& selection = Scheduler().Selection();
    const QRect box = RowRect(selection.row);
    if (point.y() < box.top() || point.y() >= box.top() + box.height()) {
        // Leaving the row up or down drops the range but keeps the row and the anchor, so the
        // selection returns when the pointer does.
        selection.first = selection.last = -1;
    } else {
        // Dragged out over the label, the selection stops at the first hour shown: it never takes in time
        // that the user cannot see.
        const int pointer = std::max(SlotAt(point), kSlotsPerHour * firstHour_ - 1);
        // With four slots an hour and 8 as the first hour, a pointer over the label counts as slot
        // 31. That still belongs to hour 7, so for a zoom it is raised to 32, the first slot in
        // view.
        const SlotRange range = snapToHour ? HourOfSlot(std::max(pointer, kSlotsPerHour * firstHour_))
                                           : DragSelection(selection.anchor, pointer);
        selection.first = range.first;
        selection.last = range.last;
    }
    update(box);
}

void TOpenTimePane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The cursor is not chosen again while the button is down. The kind of drag settled at the
    // press, zoom or range, thus holds until the release, which reads cursor_ too.
    if ((event->buttons() & Qt::LeftButton) != 0) {
        if (Scheduler().Selection().pane == Number() && Scheduler().Selection().row >= 0)
            FollowDrag(point, cursor_ == OpenTimeCursor::Zoom);
        return;
    }
    ChooseCursor(point);
}

void TOpenTimePane::ChooseCursor(QPoint point)
{
    const std::optional<int> row = RowAt(point);
    if (!row) {
        // Between rows the cursor stays; below the last it is the arrow.
        if (point.y() < RowRect(std::max(rows_.rows - 1, 0)).bottom())
            return;
        cursor_ = OpenTimeCursor::Arrow;
    } else {
        const int slot = SlotAt(point);
        const QRect box = RowRect(*row);
        // The order of these tests matters: the label and rows that stand for nothing are dealt
        // with before the maps are asked about a slot.
        if (slot < 0 || !IsRowShown(*row) || IsRowExcluded(*row)) {
            cursor_ = OpenTimeCursor::Arrow;
        } else {
            // To the right of the last hour the slot can exceed kLastSlot. Such a slot counts as
            // free without a look at the map, and the threshold is worked out only for busy ones.
            const bool busy = slot <= kLastSlot && IsSlotBusy(*row, slot);
            cursor_ = TimeAreaCursor(busy, point.y(), box.top() + box.height(),
                                     busy ? BarThreshold(*row, slot, box.height()) : 0);
        }
    }
    switch (cursor_) {
    case OpenTimeCursor::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case OpenTimeCursor::Zoom:
        setCursor(Qt::PointingHandCursor);
        break;
    case OpenTimeCursor::Add:
        setCursor(Qt::CrossCursor);
        break;
    }
}

void TOpenTimePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TViewPane::mouseReleaseEvent(event);
        return;
    }
    RangeSelection& selection = Scheduler().Selection();
    if (selection.pane == Number() && selection.row >= 0) {
        const QPoint point = event->position().toPoint();
        const QRect box = RowRect(selection.row);
        // Releasing above or below the row cancels: neither a zoom nor an entry follows, and the
        // selection is cleared further down all the same.
        if (point.y() >= box.top() && point.y() < box.top() + box.height()) {
            if (cursor_ == OpenTimeCursor::Zoom) {
                // Moves the range to the hour under the release point before the zoom window
                // opens, so the hour shown is the one where the button was let go.
                FollowDrag(point, true);
                Scheduler().ShowZoom(true, FirstRowOffset());
            } else if (selection.first >= 0 && selection.last >= selection.first) {
                // The test above needs both halves: -1, -1 from a pointer outside the row fails
                // the first, and the empty range of a plain click fails the second.
                Scheduler().NewScheduleFromRange(FirstRowOffset());
            }
        }
        update(box);
    }
    // The host reads the selected time during the calls above, so clearing has to wait until they
    // are done. It happens on every left release, even one that selected nothing.
    selection.Clear();
    RedrawFrames();
}

// --- Keys --------------------------------------------------------------------------------------------------

void TOpenTimePane::OpenZoomAtFirstHour(int row)
{
    if (!IsRowShown(row))
        return;
    RangeSelection& selection = Scheduler().Selection();
    selection.pane = Number();
    selection.row = row;
    // The whole first hour in view becomes the range: with four slots an hour and firstHour_ at 8,
    // slots 32 to 35.
    selection.first = kSlotsPerHour * firstHour_;
    selection.last = selection.first + kSlotsPerHour - 1;
    Scheduler().ShowZoom(true, FirstRowOffset());
    // The range is needed only for the call above. Left in place, it would keep its highlight and
    // suppress the keyboard frame.
    selection.Clear();
}

void TOpenTimePane::HandleKey(QKeyEvent* event)
{
    const int key = event->key();
    // The comparison has to come before lastKey_ is overwritten. A third press of the same key in
    // a row also counts as repeated.
    keyRepeated_ = key == lastKey_;
    lastKey_ = key;
    // The derived pane is asked first; otherwise a second Home would be used up below, where it
    // only selects the first row.
    if (HandleOwnKey(event)) {
        RedrawFrames();
        return;
    }
    // Home and End stay within the whole rows of a page: with 7 of them, End goes to row 6. The
    // lower limit of 0 covers a pane too low for one.
    const int lastWhole = std::max(0, rows_.PageRows() - 1);
    switch (key) {
    case Qt::Key_PageUp:
        ScrollRows(ScrollStep::PageBack, 0);
        break;
    case Qt::Key_PageDown:
        ScrollRows(ScrollStep::PageOn, 0);
        break;
    case Qt::Key_Home:
        SetCurrentRow(0);
        break;
    case Qt::Key_End:
        SetCurrentRow(lastWhole);
        break;
    case Qt::Key_Up:
        // The current row moves within the pane until it reaches the edge; from there the rows
        // scroll under it and it keeps its place. Down does the same at the last whole row.
        if (CurrentRow() == 0)
            ScrollRows(ScrollStep::LineBack, 0);
        else
            SetCurrentRow(CurrentRow() - 1);
        break;
    case Qt::Key_Down:
        if (CurrentRow() >= lastWhole)
            ScrollRows(ScrollStep::LineOn, 0);
        else
            SetCurrentRow(CurrentRow() + 1);
        break;
    case Qt::Key_Left:
        HorizontalScrollTo(ScrollStep::LineBack);
        break;
    case Qt::Key_Right:
        HorizontalScrollTo(ScrollStep::LineOn);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenZoomAtFirstHour(CurrentRow());
        break;
    case Qt::Key_Space:
        ChooseRow(CurrentRow());
        break;
    default:
        // Keys not known here go to the base pane and skip the redraw of the frames below.
        TViewPane::HandleKey(event);
        return;
    }
    RedrawFrames();
}

// --- TUsedTimePane -----------------------------------------------------------------------------------------

TUsedTimePane::TUsedTimePane(TPaneHost& view, TOpenTimeHost& scheduler, QWidget* parent)
    : TOpenTimePane(view, scheduler, scheduler::kUsedTime, parent)
{
    SetVerticalBar(new TDayScrollBar(*this));
}

bool TUsedTimePane::IsRowShown(int row) const
{
    // The pane can have room for more rows than the maps have days; the rest stay blank.
    return row >= 0 && row < Scheduler().Maps().DayRows();
}

std::string TUsedTimePane::RowLabel(int row) const
{
    return FormatDate(AddDays(Scheduler().FirstDay(), row));
}

int TUsedTimePane::BusyPeople(int row, int slot) const
{
    const TBusyMaps& maps = Scheduler().Maps();
    int busy = 0;
    for (int person = 0; person < maps.PersonCount(); ++person)
        if (maps.People()[static_cast<std::size_t>(person)].included && maps.Busy(person, row).IsSet(slot))
            ++busy;
    return busy;
}

bool TUsedTimePane::IsSlotBusy(int row, int slot) const
{
    return Scheduler().Maps().Union(row).IsSet(slot);
}

int TUsedTimePane::BarHeight(int row, int slot, int rowHeight) const
{
    if (!IsSlotBusy(row, slot))
        return 0;
    // Excluded people are missing from the busy count but not from the total, so leaving someone
    // out does not change the scale of the bars.
    return UnionBarHeight(rowHeight, BusyPeople(row, slot), Scheduler().Maps().PersonCount());
}

int TUsedTimePane::BarThreshold(int row, int slot, int rowHeight) const
{
    // One pixel more than the bar itself: a bar of 8 gives 9.
    return BarHeight(row, slot, rowHeight) + 1;
}

bool TUsedTimePane::IsMarkOn(int row) const
{
    return row == Scheduler().DayOffset();
}

void TUsedTimePane::DrawMark(QPainter& painter, const QRect& mark, bool on) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Base));
    const QRect circle = mark.adjusted(1, 1, -2, -2);
    painter.drawEllipse(circle);
    if (on) {
        painter.setBrush(palette().color(QPalette::WindowText));
        painter.drawEllipse(circle.adjusted(3, 3, -3, -3));
    }
    painter.restore();
}

void TUsedTimePane::ChooseRow(int row)
{
    if (IsRowShown(row))
        Scheduler().SetViewDate(AddDays(Scheduler().FirstDay(), row));
}

QString TUsedTimePane::ColumnTitle() const
{
    return LoadText(StringId::FieldDate);
}

bool TUsedTimePane::HandleOwnKey(QKeyEvent* event)
{
    // The first Home falls through to the base pane and selects the top row; only the repeated one
    // scrolls the days back to today.
    if (event->key() != Qt::Key_Home || !IsRepeatedKey(Qt::Key_Home))
        return false;
    ScrollRows(ScrollStep::Top, 0);
    SetCurrentRow(0);
    return true;
}

void TUsedTimePane::ScrollRows(ScrollStep step, int thumb)
{
    TOpenTimeHost& view = Scheduler();
    const PackedDateTime today = GetPackedNow().DateOnly();
    // The attendee pane's date is noted before the scroll, because afterwards both the first day
    // and the offset may have changed.
    const PackedDateTime shown = AddDays(view.FirstDay(), view.DayOffset());
    switch (step) {
    case ScrollStep::LineBack:
        view.Scroll(RefreshMode::DayEarlier);
        break;
    case ScrollStep::LineOn:
        view.Scroll(RefreshMode::DayLater);
        break;
    case ScrollStep::PageBack:
        view.Scroll(RefreshMode::PreviousPage);
        break;
    case ScrollStep::PageOn:
        view.Scroll(RefreshMode::NextPage);
        break;
    case ScrollStep::Thumb: {
        // The thumb's position is counted from today, so the same position means another date
        // tomorrow.
        const PackedDateTime day = DayAtPosition(today, thumb).DateOnly();
        // The first day is set before the view date. The date is then already among the rows, and
        // SetViewDate has no reason to move them again.
        view.SetFirstDay(day);
        view.SetViewDate(day);
        break;
    }
    case ScrollStep::Top:
        view.SetFirstDay(today);
        view.SetViewDate(today);
        break;
    case ScrollStep::Bottom: {
        PackedDateTime day = today;
        DateAdd(day, 1, DateUnit::Years);
        view.SetFirstDay(day);
        view.SetViewDate(day);
        break;
    }
    }
    // A line keeps the attendee pane on its date while that is still among the rows.
    if (step == ScrollStep::LineBack || step == ScrollStep::LineOn) {
        // With the 10th as first day and the 13th shown, a line on makes the 11th first and the
        // offset 2, so the 13th is set again. Had the 10th been shown, the offset would be -1;
        // setting that date would pull the days back and undo the scroll.
        const int offset = GetDayNumber(shown) - GetDayNumber(view.FirstDay());
        if (offset >= 0 && offset < view.Maps().DayRows())
            view.SetViewDate(shown);
    }
    SyncVerticalBar();
}

void TUsedTimePane::SyncVerticalBar()
{
    auto* bar = dynamic_cast<TDayScrollBar*>(VerticalBar());
    if (bar == nullptr)
        return;
    bar->setRange(TDayScrollBar::kFirstPosition, TDayScrollBar::kLastPosition);
    // The bar's position follows the first day's date, not a row index, so its range is fixed
    // whatever the number of rows.
    bar->SetDate(Scheduler().FirstDay());
}

// --- TAttendeeTimePane -------------------------------------------------------------------------------------

TAttendeeTimePane::TAttendeeTimePane(TPaneHost& view, TOpenTimeHost& scheduler, QWidget* parent)
    : TOpenTimePane(view, scheduler, scheduler::kAttendees, parent)
{
    // The callback holds a pointer to this pane, so the bar must not use it once the pane is gone.
    SetVerticalBar(new TAttendeeScrollBar(*this, [this](int person) { return PersonName(person); }));
}

std::string TAttendeeTimePane::PersonName(int person) const
{
    const TBusyMaps& maps = Scheduler().Maps();
    if (person < 0 || person >= maps.PersonCount())
        return {};
    const PersonRow& row = maps.People()[static_cast<std::size_t>(person)];
    const std::string_view name = View().Session().lists.Name(WhoCatItem{row.kind, row.item});
    // Returns a copy of at most 12 characters; substr simply stops at the end of a shorter name.
    return std::string(name.substr(0, 12));
}

bool TAttendeeTimePane::IsRowShown(int row) const
{
    // The test for a negative row is needed because the offset would hide it: with firstPerson_ at
    // 5, row -1 would pass as person 4.
    return row >= 0 && PersonOf(row) < Scheduler().Maps().PersonCount();
}

std::string TAttendeeTimePane::RowLabel(int row) const
{
    return PersonName(PersonOf(row));
}

bool TAttendeeTimePane::IsRowExcluded(int row) const
{
    // IsRowShown comes first because it guards the index into People(); a row past the last person
    // is not excluded, just empty.
    return IsRowShown(row) && !Scheduler().Maps().People()[static_cast<std::size_t>(PersonOf(row))].included;
}

bool TAttendeeTimePane::IsSlotBusy(int row, int slot) const
{
    // All rows show the same day, the one marked in the Used Time pane. The row is not checked
    // here, so callers test IsRowShown first, as PaintRow and ChooseCursor do.
    return Scheduler().Maps().Busy(PersonOf(row), Scheduler().DayOffset()).IsSet(slot);
}

int TAttendeeTimePane::BarHeight(int row, int slot, int /*rowHeight*/) const
{
    if (IsRowExcluded(row) || !IsSlotBusy(row, slot))
        return 0;
    return PersonBarHeight(Metrics().rowHeight);
}

bool TAttendeeTimePane::IsClash(int row, int slot) const
{
    // Asked only for slots that have a bar, so an excluded person's clashes are not drawn.
    return Scheduler().Maps().Clash(PersonOf(row), Scheduler().DayOffset()).IsSet(slot);
}

int TAttendeeTimePane::BarThreshold(int /*row*/, int /*slot*/, int rowHeight) const
{
    return PersonBarThreshold(rowHeight);
}

bool TAttendeeTimePane::IsMarkOn(int row) const
{
    return IsRowShown(row) && !IsRowExcluded(row);
}

void TAttendeeTimePane::DrawMark(QPainter& painter, const QRect& mark, bool on) const
{
    painter.save();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Base));
    // Leaves one pixel free on every side, counting the outline's extra pixel: in a mark 12 wide,
    // the square is drawn from pixel 1 to pixel 10.
    const QRect square = mark.adjusted(1, 1, -2, -2);
    painter.drawRect(square);
    if (on) {
        painter.drawLine(square.topLeft(), square.bottomRight());
        painter.drawLine(square.bottomLeft(), square.topRight());
    }
    painter.restore();
}

void TAttendeeTimePane::ChooseRow(int row)
{
    if (!IsRowShown(row))
        return;
    const int person = PersonOf(row);
    Scheduler().IncludePerson(person,
                              !Scheduler().Maps().People()[static_cast<std::size_t>(person)].included);
}

QString TAttendeeTimePane::ColumnTitle() const
{
    return LoadText(StringId::AddressOrderName);
}

bool TAttendeeTimePane::HandleOwnKey(QKeyEvent* event)
{
    const int key = event->key();
    if ((key != Qt::Key_Home && key != Qt::Key_End) || !IsRepeatedKey(key))
        return false;
    // The first press has already moved the current row to the top or to the last whole row, so
    // the repeated one only has to scroll the people.
    ScrollRows(key == Qt::Key_Home ? ScrollStep::Top : ScrollStep::Bottom, 0);
    return true;
}

void TAttendeeTimePane::ScrollRows(ScrollStep step, int thumb)
{
    const int people = Scheduler().Maps().PersonCount();
    firstPerson_ = ScrollFirstPerson(firstPerson_, step, Rows().PageRows(), thumb, people);
    SyncVerticalBar();
    update();
}

void TAttendeeTimePane::SyncVerticalBar()
{
    TIndexScrollBar* bar = VerticalBar();
    if (bar == nullptr)
        return;
    const int people = Scheduler().Maps().PersonCount();
    const QSignalBlocker quiet(bar);
    // The range must be set before the value, since Qt limits a value to the range in force: with
    // an old range ending at 3, a first person of 5 would become 3. With nobody chosen the range
    // is 0 to 0.
    bar->setRange(0, std::max(0, people - 1));
    bar->setSingleStep(1);
    bar->setPageStep(Rows().PageRows());
    bar->setValue(firstPerson_);
    bar->EnableBar(Rows().PageRows() < people);
}

void TAttendeeTimePane::KeepCurrentRowShown()
{
    const int row = CurrentRow();
    if (IsRowShown(row))
        return;
    // The last row that still has a person: with 10 people and firstPerson_ at 6, rows 0 to 3 hold
    // persons 6 to 9, so a current row 5 moves to 3.
    const int lastShown = Scheduler().Maps().PersonCount() - firstPerson_ - 1;
    // With no one to show, the result is negative and the current box stays as it is.
    // SetCurrentBox is called directly because SetCurrentRow would request another repaint from
    // inside paintEvent.
    if (lastShown >= 0 && lastShown < Rows().rows)
        SetCurrentBox(&Columns()[static_cast<std::size_t>(lastShown)].boxes.front());
}

}  // namespace qv
