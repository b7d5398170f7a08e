/*
 * Drives a scroll bar whose positions are ordinals in a range of the key index, counted from 1.
 * Sync counts the range between the pane's start and end keys and keeps its base in origin_;
 * ThumbToIndex and IndexToThumb restore that base before they convert between positions and keys.
 * Track follows the thumb, counts afresh when it meets a key that the view does not show, and
 * updates the tip. Range and position changes made in code are kept silent, so they do not look
 * like scrolling by the user.
 */
#include "views/pane/IndexScrollBar.h"

#include "entries/DatabaseSession.h"
#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace qv {
namespace {

/// A drag that keeps landing on keys the view does not show gives up after this many fresh counts.
constexpr int kMaxTrackRetries = 8;
constexpr int kNameTipLength = 5;
constexpr int kTipLength = 7;  ///< characters of a date or a priority
constexpr std::uint8_t kDatedTask = 0xFF;
constexpr int kNoDueYear = 3000;

bool ShowsTip(IndexKind index)
{
    return index != IndexKind::AdvanceNotice && index != IndexKind::ListOrder &&
           index != IndexKind::DateAndKind && index != IndexKind::CreationStamp;
}

bool IsNameIndex(IndexKind index)
{
    return index == IndexKind::Person || index == IndexKind::Organization || index == IndexKind::Zip;
}

std::string NoneText()
{
    return LoadString(StringId::TipNone);
}

}  // namespace

// No value means that the index has no tip at all; a key without a name or due date still gives
// the "none" text.
std::optional<std::string> PositionTipText(IndexKind index, const IndexKey& key)
{
    if (!ShowsTip(index))
        return std::nullopt;
    if (IsNameIndex(index)) {
        std::string text;
        for (const std::uint8_t c : key) {
            if (text.size() == kNameTipLength || c == 0 || c == 0xFF)
                break;
            if (c < 0x20) {
                // The empty-name marker shows as no name; a control character inside a name ends it.
                if (!text.empty())
                    text += static_cast<char>(c);
                break;
            }
            text += static_cast<char>(c);
        }
        return text.empty() ? NoneText() : text;
    }
    if (index == IndexKind::OpenTasks || index == IndexKind::FinishedTasks) {
        // The first byte is either the dated marker or the priority itself.
        if (key[0] != kDatedTask)
            return std::string(LoadString(StringId::PriorityTitle)) + " " + FormatPriority(key[0]);
        // Twelve bits of year, four of month, then the day in the top five bits of the next byte:
        // 0x7D 0x05 0x78 gives 0x7D0 = 2000, month 5, day 0x78 >> 3 = 15.
        const int yearMonth = key[1] << 8 | key[2];
        const PackedDateTime due(yearMonth >> 4, yearMonth & 0xF, key[3] >> 3, 0);
        return due.Year() == kNoDueYear ? NoneText() : FormatDate(due);
    }
    // The key holds the date with its highest byte first. The casts keep the shifts unsigned, as a
    // plain byte would be promoted to a signed int.
    const auto bits = static_cast<std::uint32_t>(key[0]) << 24 | static_cast<std::uint32_t>(key[1]) << 16 |
                      static_cast<std::uint32_t>(key[2]) << 8 | key[3];
    return FormatDate(PackedDateTime::FromBits(bits));
}

TIndexScrollBar::TIndexScrollBar(TViewPane& pane) : QScrollBar(Qt::Vertical, &pane), pane_(pane)
{
    setRange(0, 0);
    setSingleStep(1);
    setPageStep(1);
    setEnabled(false);
    // The pane over which it stands may show a drag's cursor; the bar keeps the arrow.
    setCursor(Qt::ArrowCursor);
}

TIndexScrollBar::~TIndexScrollBar()
{
    // The tip is a child of the host's TipParent(), not of the bar, so Qt does not delete it along
    // with the bar.
    DestroyTip();
}

int TIndexScrollBar::Mirror(int position) const
{
    // A descending pane shows the highest key first, so positions are reversed: of 10, position 3
    // becomes 8. The same formula turns 8 back into 3, so it serves both directions.
    return pane_.IsDescending() ? maximum() - position + 1 : position;
}

void TIndexScrollBar::Sync()
{
    TKeyIndex& keys = pane_.View().Session().keyIndex;
    const IndexKey start = pane_.View().InitStartKey(pane_);
    const IndexKey end = pane_.View().InitEndKey(pane_);
    // CountRange takes the lower key first; in a descending pane that is the end key.
    const bool counted = pane_.IsDescending() ? keys.CountRange(end, start) : keys.CountRange(start, end);
    const int count = counted ? keys.VisibleCount() : 0;
    origin_ = counted ? keys.RangeBase() : 0;
    const QSignalBlocker quiet(this);
    // A maximum of 0 marks an empty or uncounted range, which SetIndexRange tests for.
    if (count > 0)
        setRange(1, count);
    else
        setRange(0, 0);
}

std::optional<IndexPosition> TIndexScrollBar::ThumbToIndex()
{
    TKeyIndex& keys = pane_.View().Session().keyIndex;
    // The key index belongs to the session, so its base may no longer be the one this bar counted
    // from.
    keys.SetRangeBase(origin_);
    const auto nth = keys.GetNth(Mirror(sliderPosition()));
    if (!nth)
        return std::nullopt;
    return IndexPosition{nth->item.key, nth->item.entry, nth->isOccurrence};
}

std::optional<int> TIndexScrollBar::IndexToThumb(const IndexKey& key)
{
    TKeyIndex& keys = pane_.View().Session().keyIndex;
    keys.SetRangeBase(origin_);
    // The count is already taken from the origin.
    const auto position = keys.Position(key);
    if (!position)
        return std::nullopt;
    return Mirror(position->count);
}

void TIndexScrollBar::SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize)
{
    const QSignalBlocker quiet(this);
    // The bar is switched off only if the page covers the whole count and keyB lies no further
    // than the first position or has none. With a maximum of 10 and a page of 12, keyB at 1
    // disables it and keyB at 4 does not.
    if (maximum() == 0 || pageSize >= maximum()) {
        const auto position = IndexToThumb(keyB);
        if (!position || *position <= std::max(minimum(), 1)) {
            SetWorthScrolling(false);
            return;
        }
    }
    if (const auto position = IndexToThumb(keyA))
        setValue(std::clamp(*position, minimum(), maximum()));
    setPageStep(std::max(pageSize, 1));
    SetWorthScrolling(true);
}

void TIndexScrollBar::SetWorthScrolling(bool worth)
{
    worthScrolling_ = worth;
    setEnabled(worth);
    update();
}

void TIndexScrollBar::EnableBar(bool enable)
{
    // Enabling cannot wake a bar that SetIndexRange found not worth scrolling.
    setEnabled(enable && worthScrolling_);
}

QLabel* TIndexScrollBar::EnsureTip()
{
    if (tip_ != nullptr)
        return tip_;
    QWidget* parent = pane_.View().TipParent();
    if (parent == nullptr)
        return nullptr;
    tip_ = new QLabel(parent);
    tip_->setObjectName(QStringLiteral("positionTip"));
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setAlignment(Qt::AlignCenter);
    tip_->setAutoFillBackground(true);
    tip_->setBackgroundRole(QPalette::Button);
    tip_->setTextFormat(Qt::PlainText);
    // Placed before it is shown, so it does not flash up elsewhere; PlaceTip needs tip_ to be set
    // already.
    PlaceTip();
    tip_->show();
    tip_->raise();
    return tip_;
}

void TIndexScrollBar::Track(int position)
{
    TPaneHost& host = pane_.View();
    // From here on every path must reach EndPaneAccess, so there is no early return below.
    if (!host.BeginPaneAccess(pane_))
        return;
    if (ShowsTip(pane_.Index()) && tipsOn_)
        EnsureTip();
    {
        const QSignalBlocker quiet(this);
        setSliderPosition(position);
    }
    // Looked up before Sync, while the count and origin are still those that the thumb was moved
    // against.
    auto at = ThumbToIndex();
    Sync();
    for (int tries = 0; at && !DrawTip(*at) && tries < kMaxTrackRetries; ++tries) {
        // The key there is not the view's: count afresh and look again.
        const RecordId before = at->record;
        Sync();
        {
            const QSignalBlocker quiet(this);
            // Sync may have shortened the range and pulled the thumb back, so the requested
            // position is set again.
            setSliderPosition(position);
        }
        at = ThumbToIndex();
        // The fresh count led to the same entry, so another would not help.
        if (at && at->record == before)
            break;
    }
    host.EndPaneAccess(pane_);
    ClearEndOfIndex();
}

// The result says whether the key belongs to the view, not whether a tip was drawn; with tips off
// it is still true, and Track stops retrying.
bool TIndexScrollBar::DrawTip(const IndexPosition& at)
{
    if (!pane_.View().KeyInView(pane_, at.key, at.record))
        return false;
    if (tip_ == nullptr || !tipsOn_)
        return true;
    if (const auto text = PositionTipText(pane_.Index(), at.key))
        tip_->setText(QString::fromLatin1(text->data(), static_cast<qsizetype>(text->size())));
    return true;
}

QString TIndexScrollBar::TipText() const
{
    return tip_ != nullptr ? tip_->text() : QString();
}

void TIndexScrollBar::PlaceTip()
{
    PlaceTipFor(IsNameIndex(pane_.Index()) ? kNameTipLength : kTipLength);
}

void TIndexScrollBar::PlaceTipFor(int characters)
{
    if (tip_ == nullptr)
        return;
    const QFontMetrics metrics(QApplication::font());
    const int border = 1;
    const int width = characters * metrics.maxWidth() + 3 * border;
    const int height = metrics.height() + metrics.leading() + 3 * border;
    QWidget* parent = tip_->parentWidget();
    // Bar and tip parent are both mapped to the window and subtracted, giving the bar's corner in
    // the parent's coordinates: (400, 120) less (10, 40) is (390, 80).
    const QPoint barTopLeft =
        mapTo(parent->window(), QPoint(0, 0)) - parent->mapTo(parent->window(), QPoint(0, 0));
    const int bar = this->width();
    // Either side leaves a gap of half the bar's width: for a bar 16 wide at x 390, a tip on the
    // right starts at 414 and one on the left ends at 382.
    const int x = tipOnRight_ ? barTopLeft.x() + 3 * bar / 2 : barTopLeft.x() - width - bar / 2;
    const int y = barTopLeft.y() + this->height() / 2 - height / 2;
    tip_->setGeometry(x, y, width, height);
}

void TIndexScrollBar::DestroyTip()
{
    delete tip_;
    // Cleared so that EnsureTip builds a new label next time.
    tip_ = nullptr;
}

}  // namespace qv
