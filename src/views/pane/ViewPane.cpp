/*
 * Builds a pane's child widgets, keeps its table of columns and turns that table into entry boxes
 * with item rectangles. Resize ties this together: it rebuilds the boxes around the top entry,
 * sizes the cache and marks it invalid, then places the children by what the layout found.
 * SetOrder, SetOptions and AddColumn only store their values, so a new layout has to follow before
 * the boxes show them. current_, top_ and bottom_ point into columns_ and hold until the next
 * rebuild.
 */
#include "views/pane/ViewPane.h"

#include "resources/Strings.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneHost.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace qv {
namespace {

// The ids of the pane's buttons, which are also their pictures' names.
constexpr int kMoreLinesButton = 870;
constexpr int kFewerLinesButton = 871;
constexpr int kEditorToggleButton = 872;

/// Flexible columns share the free room only while each gap would be wider than this.
constexpr int kFlexibleGap = 16;

// The parent owns the button. It takes no focus, so a click leaves the keyboard with the pane, and
// its tip doubles as the accessible name.
TBitmapButton* MakeButton(QWidget* parent, int id, const char* picture, StringId tip)
{
    auto* button = new TBitmapButton(picture, parent, TBitmapButton::FocusFrame::Never);
    button->setObjectName(QStringLiteral("paneButton%1").arg(id));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(LoadText(tip));
    button->setAccessibleName(LoadText(tip));
    return button;
}

}  // namespace

// The order matters: SetVerticalBar runs while hBar_ is still null and therefore skips
// PlaceChildren, which uses both bars and all three buttons. The children get their places with
// the first later layout.
TViewPane::TViewPane(TPaneHost& view, int number, QWidget* parent)
    : QWidget(parent), view_(view), number_(number)
{
    setObjectName(QStringLiteral("pane%1").arg(number));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    fewerButton_ = MakeButton(this, kFewerLinesButton, picture::kFewerLines, StringId::DailyFewerLines);
    moreButton_ = MakeButton(this, kMoreLinesButton, picture::kMoreLines, StringId::DailyMoreLines);
    editorButton_ = MakeButton(this, kEditorToggleButton, picture::kPaneEditor, StringId::PaneEditorButton);
    connect(moreButton_, &QAbstractButton::clicked, this, [this] { ChangeLines(+1); });
    connect(fewerButton_, &QAbstractButton::clicked, this, [this] { ChangeLines(-1); });
    // Toggling the editor changes what IsEditorShown returns, and PlaceChildren reads that to show
    // or hide this button and to move the line buttons.
    connect(editorButton_, &QAbstractButton::clicked, this, [this] {
        view_.ToggleEditor();
        PlaceChildren();
    });

    SetVerticalBar(new TIndexScrollBar(*this));

    hBar_ = new QScrollBar(Qt::Horizontal, this);
    hBar_->setObjectName(QStringLiteral("horizontalScrollBar"));
    hBar_->setFocusPolicy(Qt::NoFocus);
    hBar_->hide();
    connect(hBar_, &QScrollBar::valueChanged, this,
            [this](int value) { HorizontalScroll(HAction::Thumb, value); });
}

// Takes ownership of the bar and deletes the one before it. Null, or the bar already in use,
// changes nothing.
void TViewPane::SetVerticalBar(TIndexScrollBar* bar)
{
    if (bar == nullptr || bar == vBar_)
        return;
    delete vBar_;
    vBar_ = bar;
    vBar_->setParent(this);
    vBar_->setObjectName(QStringLiteral("indexScrollBar"));
    vBar_->setFocusPolicy(Qt::NoFocus);
    vBar_->SetTipOnRight((options_ & kBarOnLeft) != 0);
    // The actionTriggered signal comes from scroll actions and not from setValue, so code that
    // moves the bar does not scroll the pane through here. While it is emitted, sliderPosition()
    // already has the new place and value() still the old one.
    connect(vBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return VerticalScroll(ScrollAction::LineUp);
        case QAbstractSlider::SliderSingleStepAdd:
            return VerticalScroll(ScrollAction::LineDown);
        case QAbstractSlider::SliderPageStepSub:
            return VerticalScroll(ScrollAction::PageUp);
        case QAbstractSlider::SliderPageStepAdd:
            return VerticalScroll(ScrollAction::PageDown);
        case QAbstractSlider::SliderMove:
            return VerticalScroll(ScrollAction::ThumbTrack, vBar_->sliderPosition());
        default:
            return;
        }
    });
    connect(vBar_, &QScrollBar::sliderReleased, this,
            [this] { VerticalScroll(ScrollAction::ThumbPosition, vBar_->sliderPosition()); });
    if (hBar_ != nullptr)
        PlaceChildren();
    // A child added to a parent that is already visible stays hidden until it is shown.
    vBar_->show();
}

TViewPane::~TViewPane()
{
    cache_.Free();
}

// Stores the order for the next layout. BuildColumns stamps it on the top box, but when there was
// a top entry before, RebuildBoxes puts that entry's own index and occurrence flag back over it.
void TViewPane::SetOrder(IndexKind index, bool descending)
{
    index_ = index;
    descending_ = descending;
}

// Only the side of the bar's tip changes at once. The header strip and the bar's side also shift
// the boxes, so Resize has to follow for those.
void TViewPane::SetOptions(std::uint32_t options)
{
    options_ = options;
    vBar_->SetTipOnRight((options & kBarOnLeft) != 0);
}

// A value outside kMinLines to kMaxLines is clamped, so at a limit the count stays as it is,
// though the layout is still redone and the cache made invalid.
void TViewPane::SetLinesPerEntry(int lines)
{
    linesPerEntry_ = std::clamp(lines, kMinLines, kMaxLines);
    Resize();
}

void TViewPane::ChangeLines(int delta)
{
    SetLinesPerEntry(linesPerEntry_ + delta);
    Refresh(true, true);
}

// --- The column table ------------------------------------------------------------------------------------

void TViewPane::ClearColumns()
{
    // Field 0 marks a free slot. The used slots stand together at the front, and the loops over
    // the table stop at the first free one.
    table_.fill(ColumnSlot{});
}

// Keeps the table in the order the columns appear from left to right, which BuildBoxItems needs to
// work out the gaps: left columns by rising position, flexible ones in the order they were added,
// right ones by falling position. A right column's position counts from the right edge, so 120
// comes before 50. A field already in the table is replaced. False means a flexible column that
// flows or has no width, or a new field with the table full.
bool TViewPane::AddColumn(FieldCode field, ColumnAlign align, int position, int width, bool fullHeight,
                          bool flowing, QColor background, QColor text)
{
    if (align == ColumnAlign::Flexible && (flowing || width <= 0))
        return false;
    const auto used = [](const ColumnSlot& slot) { return slot.field != 0; };
    auto end = std::find_if_not(table_.begin(), table_.end(), used);
    const auto same =
        std::find_if(table_.begin(), end, [&](const ColumnSlot& slot) { return slot.field == field; });
    if (same == end && end == table_.end())
        return false;
    // The old slot is closed up and end steps back over it. Either way end is now short of
    // table_.end(), so the move below has a free slot to move into.
    if (same != end) {
        std::move(same + 1, end, same);
        *--end = ColumnSlot{};
    }

    const auto place = [&] {
        switch (align) {
        case ColumnAlign::Left:
            return std::find_if(table_.begin(), end, [&](const ColumnSlot& slot) {
                return slot.align != ColumnAlign::Left || slot.position > position;
            });
        case ColumnAlign::Right:
            return std::find_if(table_.begin(), end, [&](const ColumnSlot& slot) {
                return slot.align == ColumnAlign::Right && slot.position < position;
            });
        case ColumnAlign::Flexible:
            return std::find_if(table_.begin(), end,
                                [](const ColumnSlot& slot) { return slot.align == ColumnAlign::Right; });
        }
        return table_.begin();
    }();
    std::move_backward(place, end, end + 1);
    *place = {field, align, position, width, fullHeight, flowing, background, text};
    return true;
}

// --- Layout ------------------------------------------------------------------------------------------------

int TViewPane::BarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int TViewPane::HeaderHeight() const
{
    if ((options_ & kHeaderStrip) == 0)
        return 0;
    return QFontMetrics(view_.HeaderFont()).height() + 1;
}

// RebuildBoxes comes first because it sets the box geometry and the scrolling state that
// PlaceChildren reads at the end. Rows cached for the old boxes no longer fit, hence the invalid
// cache.
void TViewPane::Resize()
{
    RebuildBoxes();
    const QFontMetrics metrics(view_.ViewFont());
    cache_.Size(width(), height(), metrics.averageCharWidth(), metrics.height());
    cacheValid_ = false;
    cacheRows_ = 0;
    PlaceChildren();
}

// With a bar of its own the pane shows it at all times, and PlaceChildren leaves its range and
// value alone.
void TViewPane::SetOwnHorizontalBar(bool own)
{
    ownHBar_ = own;
    PlaceChildren();
}

// Stacks the square buttons up from the bottom and gives the vertical bar the rest. With a height
// of 400 and a bar 16 wide, the editor button is at 384, the others at 368 and 352, and the bar
// ends at 352. Without the editor button the other two move down to 384 and 368.
void TViewPane::PlaceChildren()
{
    const int bar = BarWidth();
    const int x = (options_ & kBarOnLeft) != 0 ? 0 : width() - bar;
    const int h = height();
    const int c = bar;
    const bool editorButton = (options_ & kEditorButton) != 0 && !view_.IsEditorShown();
    const bool lineButtons = (options_ & kLineButtons) != 0;

    int buttonsTop = h;
    const auto place = [&](QAbstractButton* button, int y, bool shown) {
        button->setGeometry(x, y, bar, c);
        button->setVisible(shown);
        // Hidden buttons must not count, or the bar would stop short above an empty space.
        if (shown)
            buttonsTop = std::min(buttonsTop, y);
    };
    if (editorButton) {
        place(editorButton_, h - c, true);
        place(moreButton_, h - 2 * c, lineButtons);
        place(fewerButton_, h - 3 * c, lineButtons);
    } else {
        place(editorButton_, h, false);
        place(moreButton_, h - c, lineButtons);
        place(fewerButton_, h - 2 * c, lineButtons);
    }

    const int barTop = (options_ & kHeaderStrip) != 0 ? topMargin_ + HeaderHeight() : 0;
    vBar_->setGeometry(x, barTop, bar, std::max(buttonsTop - barTop, 0));
    const int hLeft = (options_ & kBarOnLeft) != 0 ? bar : 0;
    hBar_->setGeometry(hLeft, h - c, std::max(width() - bar, 0), c);
    hBar_->setVisible(hScrolling_ || ownHBar_);
    if (hScrolling_ && !ownHBar_) {
        // Setting the range and value would otherwise emit valueChanged and so call
        // HorizontalScroll in the middle of a layout. The range goes first because setValue clamps
        // to it.
        const QSignalBlocker quiet(hBar_);
        hBar_->setRange(0, hRange_);
        hBar_->setPageStep(std::max(hPage_, 1));
        hBar_->setSingleStep(std::max(hLine_, 1));
        hBar_->setValue(hOffset_);
    }
}

void TViewPane::RebuildBoxes()
{
    // The page is rebuilt around its top entry.
    IndexKey key = anchorKey_;
    IndexKind index = index_;
    bool occurrence = descending_;
    std::int16_t time = TEntryBox::kNoTime;
    // These values are copied out before FreeBoxes, which destroys the box top_ points to. Without
    // a top entry the anchor key is used, and the view's position key if that is empty too.
    if (top_ != nullptr) {
        key = top_->key;
        index = top_->Index();
        occurrence = top_->IsOccurrence();
        time = top_->timeOfDay;
    } else if (key == IndexKey{}) {
        key = view_.GetPositionKey(*this);
    }
    FreeBoxes();
    BuildColumns();
    if (top_ != nullptr) {
        // This overwrites the key, index and occurrence flag that BuildColumns gave the first box.
        // Both pointers are on that same box at this point.
        for (TEntryBox* box : {top_, bottom_}) {
            box->key = key;
            box->SetIndex(index);
            box->SetOccurrence(occurrence);
        }
        top_->timeOfDay = time;
    }
}

// The three pointers point into columns_, so they are cleared along with it and never left
// dangling.
void TViewPane::FreeBoxes()
{
    columns_.clear();
    current_ = top_ = bottom_ = nullptr;
}

// The columns are sized before any is laid out, so none moves while its boxes are made. If the
// current column has no boxes, the three pointers are left untouched, which after FreeBoxes means
// null.
void TViewPane::BuildColumns()
{
    const int count = GetColumnCount();
    columns_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int n = 0; n < count; ++n) {
        TPaneColumn& column = columns_[static_cast<std::size_t>(n)];
        GetClientLayout(column, n);
        LayoutBoxes(column);
    }
    // The boxes no longer move: the pointers to them hold until the next rebuild.
    if (TPaneColumn* column = CurrentColumn(); column != nullptr && !column->boxes.empty()) {
        TEntryBox& first = column->boxes.front();
        current_ = top_ = bottom_ = &first;
        first.key = view_.GetPositionKey(*this);
        first.SetOccurrence(descending_);
        first.SetIndex(index_);
    }
}

void TViewPane::GetClientLayout(TPaneColumn& column, int number)
{
    column.rect = rect();
    column.number = number;
}

// Gives the place of the first box; boxHeight_ must be set before. QRect::right() is the last
// pixel inside, hence the + 1. With a width of 300, margins of 4 and a bar of 16 on the right, the
// box runs from 4 to 280; with the bar on the left, from 20 to 296.
QRect TViewPane::GetBoxTextRect(const TPaneColumn& column) const
{
    const bool left = (options_ & kBarOnLeft) != 0;
    const int x0 = column.rect.left() + sideMargin_ + (left ? BarWidth() : 0);
    const int x1 = column.rect.right() + 1 - sideMargin_ - (left ? 0 : BarWidth());
    const int y0 = topMargin_ + HeaderHeight();
    return QRect(QPoint(x0, y0), QSize(std::max(x1 - x0, 0), boxHeight_));
}

void TViewPane::LayoutBoxes(TPaneColumn& column)
{
    const QFontMetrics metrics(view_.ViewFont());
    const RowSpacing spacing = RowSpacingOf(metrics, linesPerEntry_, topMargin_);
    boxHeight_ = spacing.boxHeight;
    textTop_ = spacing.textTop;
    QRect box = GetBoxTextRect(column);
    // BuildBoxItems only ever turns scrolling on, so it is cleared here first. Each layout thus
    // also returns to the left edge.
    hScrolling_ = false;
    hOffset_ = 0;
    const int bottomLimit = column.rect.bottom() + 1;
    column.boxes.clear();
    // Boxes are one pixel apart, and the last may reach past the bottom. With a height of 60, a
    // top of 20 and a limit of 210 they start at 20, 81, 142 and 203. If there is no room below
    // the header, no box is made.
    for (int y = box.top(); y < bottomLimit; y += boxHeight_ + 1) {
        TEntryBox entryBox;
        entryBox.rect = QRect(box.left(), y, box.width(), boxHeight_);
        column.boxes.push_back(std::move(entryBox));
    }
    for (TEntryBox& entryBox : column.boxes)
        BuildBoxItems(entryBox);
    // Once the row is wider than the pane, the horizontal bar takes the bottom of the column.
    const int usableBottom = bottomLimit - (hScrolling_ ? BarWidth() : 0);
    // In the example above, a horizontal bar of 16 leaves 194 usable: the box at 203 goes, and the
    // one at 142 stays but ends at 202 and so is marked as a continuation. One box is kept in any
    // case.
    while (column.boxes.size() > 1 && column.boxes.back().rect.top() >= usableBottom)
        column.boxes.pop_back();
    for (TEntryBox& entryBox : column.boxes)
        entryBox.SetContinuation(entryBox.rect.bottom() + 1 > usableBottom);
}

// Works in two stages: it first finds the left and right ends of the columns, widening the box if
// they do not fit, then turns them into items with gaps between them. The first line of the box
// comes first, the text band below it last.
void TViewPane::BuildBoxItems(TEntryBox& box)
{
    const QFontMetrics metrics(view_.ViewFont());
    const int w = std::max(metrics.averageCharWidth(), 1);
    const int fontHeight = metrics.height();
    const int a = box.rect.left();
    int r = box.rect.left() + box.rect.width();
    const int m = sideMargin_;

    struct Placed {
        const ColumnSlot* slot;
        int left;
        int right;
    };
    std::vector<Placed> placed;
    int runLeft = a;
    int runRight = r;
    int rightDistance = r - a;
    bool filling = false;

    for (const ColumnSlot& slot : table_) {
        if (slot.field == 0)
            break;
        if (slot.align == ColumnAlign::Left) {
            // A coloured column at position 0 starts flush with the box's edge.
            const int left = a + (slot.background.isValid() && slot.position == 0 ? 0 : m + slot.position);
            // A flowing column takes no width of its own. One without a width reaches to the side
            // margin and counts as filling, which leaves no room for flexible columns, so they are
            // dropped.
            const int right = slot.flowing ? left : slot.width > 0 ? left + slot.width : r - m;
            filling = filling || (!slot.flowing && slot.width <= 0);
            runLeft = std::max(runLeft, right);
            placed.push_back({&slot, left, right});
        } else if (slot.align == ColumnAlign::Right) {
            const int left = r - m - slot.position;
            int right = r - m;
            if (slot.flowing) {
                right = left;
            } else if (slot.width > 0) {
                right = left + slot.width;
                // Keeps the smallest distance from a right column's end to the box's edge, so that
                // a widened row can end with the same space.
                rightDistance = std::min(rightDistance, r - right);
            } else {
                rightDistance = 0;
                filling = true;
            }
            runRight = std::min(runRight, left);
            placed.push_back({&slot, left, right});
        }
    }
    std::vector<const ColumnSlot*> flexible;
    int widths = 0;
    if (!filling) {
        for (const ColumnSlot& slot : table_) {
            if (slot.field == 0)
                break;
            if (slot.align == ColumnAlign::Flexible && slot.width > 0 && !slot.flowing) {
                flexible.push_back(&slot);
                widths += slot.width;
            }
        }
    }
    const int count = static_cast<int>(flexible.size());
    bool widened = false;
    const int freeRoom = runRight - runLeft - widths;
    if (!filling && count > 0) {
        std::vector<Placed> rights;
        // The right columns are taken out and put back after the flexible ones, as placed has to
        // run from left to right.
        std::erase_if(placed, [&](const Placed& p) {
            if (p.slot->align != ColumnAlign::Right)
                return false;
            rights.push_back(p);
            return true;
        });
        if (freeRoom > kFlexibleGap * (count + 1)) {
            // Two flexible columns make three gaps. With the left columns ending at 100, the right
            // ones starting at 300 and widths of 50 and 60, 90 is free and each gap gets 30: the
            // columns lie at 130 to 180 and 210 to 270.
            const int share = freeRoom / (count + 1);
            int x = runLeft;
            for (const ColumnSlot* slot : flexible) {
                x += share;
                placed.push_back({slot, x, x + slot->width});
                x += slot->width;
            }
            placed.insert(placed.end(), rights.begin(), rights.end());
        } else {
            // Too narrow: the columns keep their widths and the row scrolls sideways.
            int x = runLeft;
            for (const ColumnSlot* slot : flexible) {
                x += kFlexibleGap;
                placed.push_back({slot, x, x + slot->width});
                x += slot->width;
            }
            // Moves the right columns to one gap after the last flexible one. With the same widths
            // but the right ones starting at 240, the flexible columns end at 242, so the shift is
            // 258 - 240 = 18. Without right columns it is 0.
            int shift = x + kFlexibleGap - (rights.empty() ? x + kFlexibleGap : rights.front().left);
            for (Placed& p : rights) {
                p.left += shift;
                p.right += shift;
                placed.push_back(p);
            }
            const int lastEnd = placed.empty() ? x : std::max(x, placed.back().right);
            const int oldWidth = box.rect.width();
            // If the box in that example ran from 0 to 300 and its right column ended at 290, the
            // column now ends at 308 and the width becomes 318, which gives a scroll range of 18.
            const int newWidth = std::max(lastEnd + (rights.empty() ? m : rightDistance) - a, oldWidth);
            if (newWidth > oldWidth) {
                widened = true;
                box.rect.setWidth(newWidth);
                r = a + newWidth;
                hScrolling_ = true;
                hRange_ = newWidth - oldWidth;
                hPage_ = oldWidth;
                hLine_ = std::max(oldWidth / w, 1);
            }
        }
    }

    const bool hasLineText = std::any_of(
        table_.begin(), table_.end(), [](const ColumnSlot& slot) { return slot.field == field::kLineText; });
    box.items.clear();
    const int lineTop = box.rect.top() + textTop_;
    const int boxBottom = box.rect.top() + box.rect.height();
    // The space below the last line, as wide as the frame needs it for the font.
    const int bottomMargin = std::max(boxHeight_ - textTop_ - linesPerEntry_ * fontHeight, 0);
    // The text band starts one average character in, which leaves room for the gap item placed
    // before it.
    int bandLeft = a + w;
    // A row widened for scrolling takes its text band to its new end, less the side margin.
    int bandRight = widened ? r - m : r - w;
    int previousEnd = a;
    FieldCode previousField = 0;
    bool previousFlowing = false;
    for (const Placed& p : placed) {
        const ColumnSlot& slot = *p.slot;
        const FieldCode gap = previousField == field::kBeginTime && slot.field == field::kEndTime
                                  ? field::kTimeDash
                                  : field::kGap;
        // The dash between begin and end time gets an item even when the columns touch and its
        // width is 0; a plain gap needs room.
        if (p.left > previousEnd || gap == field::kTimeDash)
            box.items.push_back({QRect(previousEnd, lineTop, std::max(p.left - previousEnd, 0), fontHeight),
                                 gap,
                                 {},
                                 {},
                                 previousFlowing});
        const bool ownBackground = slot.background.isValid();
        // A column with its own background starts at the top of the box so that its colour reaches
        // the edge; others start at the first text line.
        const int top = ownBackground ? box.rect.top() : lineTop;
        const int bottom =
            slot.fullHeight ? boxBottom - (ownBackground ? 0 : bottomMargin) : lineTop + fontHeight;
        // QRect takes its corner points as inside the rectangle, hence the - 1. A flowing column
        // comes out with a width of 0.
        const QRect cell(QPoint(p.left, top), QPoint(std::max(p.right, p.left) - 1, bottom - 1));
        box.items.push_back({cell, slot.field, slot.background, slot.text, slot.flowing});
        if (slot.fullHeight) {
            // Full-height columns cut into the text band from either side. With the band starting
            // at 7, a column from 0 to 60 moves its start to 60, and a later one at 240 pulls its
            // end in to 240.
            if (p.left <= bandLeft)
                bandLeft = std::max(bandLeft, p.right);
            else
                bandRight = std::min(bandRight, p.left);
        }
        previousEnd = std::max(p.right, p.left);
        previousField = slot.field;
        previousFlowing = slot.flowing;
    }
    box.items.push_back({QRect(previousEnd, lineTop, std::max(r - 1 - previousEnd, 0), fontHeight),
                         field::kGap,
                         {},
                         {},
                         previousFlowing});
    const int bandTop = lineTop + fontHeight;
    const int bandHeight = std::max(boxBottom - bottomMargin - bandTop, 0);
    box.items.push_back({QRect(bandLeft - w, bandTop, w, bandHeight), field::kGap, {}, {}, false});
    box.items.push_back({QRect(bandLeft, bandTop, std::max(bandRight - bandLeft, 0), bandHeight),
                         hasLineText ? field::kTrimmedText : field::kText,
                         {},
                         {},
                         false});
    box.items.push_back({QRect(bandRight, bandTop, w, bandHeight), field::kGap, {}, {}, false});
}

// The pointer goes into columns_ and must not be kept across a rebuild. Null means the point is in
// no column.
TPaneColumn* TViewPane::ColumnAtPoint(QPoint point)
{
    for (TPaneColumn& column : columns_)
        if (column.rect.contains(point))
            return &column;
    return nullptr;
}

// current_ is set before the editor is loaded and the signal sent, so both already find the new
// box. Null or an empty box becomes current without either, and choosing the same box again does
// nothing.
void TViewPane::SetCurrentBox(TEntryBox* box)
{
    if (box == current_)
        return;
    current_ = box;
    if (box != nullptr && !box->IsEmpty()) {
        view_.LoadEditor();
        Q_EMIT CurrentBoxChanged();
    }
}

void TViewPane::EnableControls(bool enable)
{
    vBar_->EnableBar(enable);
    hBar_->setEnabled(enable);
    moreButton_->setEnabled(enable);
    fewerButton_->setEnabled(enable);
    editorButton_->setEnabled(enable);
}

}  // namespace qv
