#include "entries/Entry.h"
#include "entries/Now.h"
#include "search/ViewSearch.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/keyindex/KeyIndex.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"
#include "views/rows/RowPainter.h"
#include "widgets/Busy.h"

#include <QFontMetrics>

#include <algorithm>

namespace qv {
namespace {

/// Ends the pane's access to its index however the fill ends.
class TPaneAccess {
public:
    TPaneAccess(TPaneHost& host, TViewPane& pane)
        : host_(host), pane_(pane), held_(host.BeginPaneAccess(pane))
    {
    }
    TPaneAccess(const TPaneAccess&) = delete;
    TPaneAccess& operator=(const TPaneAccess&) = delete;
    ~TPaneAccess()
    {
        if (held_)
            host_.EndPaneAccess(pane_);
    }
    explicit operator bool() const { return held_; }

private:
    TPaneHost& host_;
    TViewPane& pane_;
    bool held_;
};

/// Opens the view filter's queue of rejected entries for a fill from the database, and processes it when the
/// fill ends: the entries that a default criterion turned down leave the member's stored results.
class TRejectedEntries {
public:
    explicit TRejectedEntries(TPaneHost& host) : session_(host.Session()), search_(host.Search())
    {
        if (search_ != nullptr)
            search_->filter.rejected.Open();
    }
    TRejectedEntries(const TRejectedEntries&) = delete;
    TRejectedEntries& operator=(const TRejectedEntries&) = delete;
    ~TRejectedEntries() { Clear(); }

    void Clear()
    {
        if (search_ == nullptr)
            return;
        // A failed write leaves the bits set until a later fill meets the entries again; the page is shown
        // all the same.
        const TKeepError keep;
        search_->filter.rejected.ClearViewedMarks(session_, search_->criteria.whoCat);
        search_ = nullptr;
    }

private:
    TDatabaseSession& session_;
    TViewSearch* search_;
};

/// The date in the first four bytes of a key, as a packed date.
std::uint32_t KeyDate(const IndexKey& key)
{
    return static_cast<std::uint32_t>(key[0]) << 24 | static_cast<std::uint32_t>(key[1]) << 16 |
           static_cast<std::uint32_t>(key[2]) << 8 | key[3];
}

}  // namespace

// --- Positioning ------------------------------------------------------------------------------------------

void TViewPane::Refresh(bool erase, bool invalidateCache)
{
    if (!scrollPending_ && top_ != nullptr && bottom_ != nullptr && top_ != bottom_) {
        // The next fill starts at the top entry.
        bottom_->key = top_->key;
        bottom_->SetIndex(top_->Index());
        bottom_->SetOccurrence(top_->IsOccurrence());
        bottom_->record = 0;
    }
    if (invalidateCache) {
        cacheValid_ = false;
        Fill();
    }
    if (erase)
        repaint();
    else
        update();
}

void TViewPane::ResetSelection()
{
    state_ = PaintState::Reset;
    scrollPending_ = false;
    const IndexKey key = view_.GetPositionKey(*this);
    for (TEntryBox* box : {top_, bottom_}) {
        if (box == nullptr)
            continue;
        box->record = 0;
        box->SetOccurrence(descending_);
        box->key = key;
        box->SetIndex(index_);
    }
    anchorKey_ = key;
    if (TPaneColumn* column = CurrentColumn(); column != nullptr && !column->boxes.empty())
        current_ = &column->boxes.front();
}

void TViewPane::SelectKey(IndexKind index, const IndexKey& key, bool occurrence)
{
    for (TEntryBox* box : {bottom_, top_}) {
        if (box == nullptr)
            continue;
        box->key = key;
        box->record = 0;
        box->SetOccurrence(occurrence);
        box->SetIndex(index);
    }
    scrollPending_ = false;
    state_ = PaintState::Reset;
    if (view_.OccurrenceScanPending())
        view_.RefreshOccurrences(*this, KeyDate(key));
}

void TViewPane::SelectFirstLast()
{
    const IndexKey key = view_.InitStartKey(*this);
    for (TEntryBox* box : {bottom_, top_}) {
        if (box == nullptr)
            continue;
        box->key = key;
        box->record = 0;
        box->SetOccurrence(false);
    }
    scrollPending_ = false;
    state_ = PaintState::Reset;
    if (view_.OccurrenceScanPending())
        view_.RefreshOccurrences(*this, std::nullopt);
}

void TViewPane::ScrollForward(PaintState state)
{
    state_ = state;
    scrollPending_ = true;
}

void TViewPane::ScrollBackward(PaintState state)
{
    state_ = state;
    scrollPending_ = true;
}

bool TViewPane::IsCurrentValid()
{
    if (CurrentColumn() == nullptr || top_ == nullptr)
        return true;
    const TPaneAccess access(view_, *this);
    if (!access)
        return true;
    const auto position = vBar_->IndexToThumb(top_->key);
    ClearEndOfIndex();
    return !position || *position <= 2;
}

// --- Walking ----------------------------------------------------------------------------------------------

int TViewPane::CompareDisplay(const IndexKey& a, const IndexKey& b, bool full) const
{
    const std::size_t length = full ? a.size() : KeyLengthOf(index_);
    const auto end = a.begin() + static_cast<std::ptrdiff_t>(length);
    const auto [x, y] = std::mismatch(a.begin(), end, b.begin());
    const int order = x == end ? 0 : *x < *y ? -1 : 1;
    return descending_ ? -order : order;
}

bool TViewPane::InDisplayRange(const IndexKey& key, const IndexKey& start, const IndexKey& end) const
{
    return CompareDisplay(key, start, true) >= 0 && CompareDisplay(key, end, true) <= 0;
}

std::optional<RecordId> TViewPane::Seek(TEntry& entry, const TEntryBox& from, bool displayOrder)
{
    const bool indexForward = displayOrder != descending_;
    return indexForward ? view_.SeekForward(*this, entry, from.key, from.IsOccurrence(), kAllTypes)
                        : view_.SeekBackward(*this, entry, from.key, from.IsOccurrence(), kAllTypes);
}

std::optional<RecordId> TViewPane::Step(TEntry& entry, bool displayOrder)
{
    const bool indexForward = displayOrder != descending_;
    return indexForward ? view_.NextEntry(*this, entry, kAllTypes) : view_.PrevEntry(*this, entry, kAllTypes);
}

std::optional<RecordId> TViewPane::SeekPageStart(TEntry& entry)
{
    const PaintState state = state_;
    const bool backward = state == PaintState::PageUp || state == PaintState::LineUp;
    const TEntryBox* from = state == PaintState::Repaint || backward ? top_ : bottom_;
    if (from == nullptr || top_ == nullptr || bottom_ == nullptr)
        return std::nullopt;
    const bool fillInDisplayOrder = !backward;
    const bool steps = scrollPending_ && state != PaintState::PageUp;

    std::optional<RecordId> found = Seek(entry, *from, fillInDisplayOrder);
    // A scroll must not show again an entry that is already on the page: while the entry found is one of
    // the page's, the cursor takes one more step.
    // A new row that the view makes (a time slot's, record 0) is never one of them.
    for (bool again = true; again && found && *found != 0;) {
        again = false;
        for (const TEntryBox& box : CurrentColumn()->boxes) {
            if ((box.IsContinuation() && &box != top_) || box.record != *found)
                continue;
            // An occurrence is on the page only as the very one that a box shows: the series may have
            // others before and after it, which the table merges by its own order, not by the key's bytes.
            if (box.IsOccurrence() && entry.currentKey != box.key)
                continue;
            if (steps) {
                found = Step(entry, fillInDisplayOrder);
                again = true;
            }
            break;
        }
    }
    return found;
}

void TViewPane::ShiftBoxesUp()
{
    auto& boxes = CurrentColumn()->boxes;
    std::size_t last = boxes.size() - 1;
    while (last > 0 && boxes[last].IsContinuation())
        --last;
    for (std::size_t i = 0; i < last; ++i)
        boxes[i].TakeContent(boxes[i + 1]);
}

void TViewPane::ShiftBoxesDown()
{
    auto& boxes = CurrentColumn()->boxes;
    for (std::size_t i = boxes.size() - 1; i > 0; --i)
        boxes[i].TakeContent(boxes[i - 1]);
}

void TViewPane::ClearBox(TEntryBox& box)
{
    box.Clear(view_.PaneViewType() == ViewType::AddressBook ? EntryType::Address : EntryType::Schedule);
    box.key = view_.InitStartKey(*this);
}

bool TViewPane::Fill()
{
    if (filling_)
        return false;
    filling_ = true;
    // A box shown in the middle of the walk would run other windows while the index is held: what the walk
    // has to say waits until the page is filled.
    gMessageQueue.Defer();
    const bool filled = FillFromDatabase();
    filling_ = false;
    gMessageQueue.Flush();
    return filled;
}

bool TViewPane::FillFromDatabase()
{
    TPaneColumn* column = CurrentColumn();
    if (column == nullptr || column->boxes.empty() || top_ == nullptr || bottom_ == nullptr)
        return false;
    auto& boxes = column->boxes;
    const std::size_t count = boxes.size();

    view_.ResetOccurrenceScan();
    const IndexKey startKey = view_.InitStartKey(*this);
    const IndexKey endKey = view_.InitEndKey(*this);
    const int pageSize = static_cast<int>(std::count_if(
        boxes.begin(), boxes.end(), [](const TEntryBox& box) { return !box.IsContinuation(); }));

    TEntry entry(view_.Session(), view_.PaneViewType(), view_.PaneViewFlags());
    // The queue is processed after the access ends, when the index is no longer held.
    TRejectedEntries rejected(view_);
    const TPaneAccess access(view_, *this);
    if (!access)
        return false;  // the page stays as it was painted last

    const QFontMetrics metrics(view_.ViewFont());
    if (!cache_.Open(width(), height(), metrics.averageCharWidth(), metrics.height()))
        return false;
    const bool cacheHeldPage = cacheValid_ || cacheRows_ == count;

    std::optional<RecordId> found = SeekPageStart(entry);
    PaintState state = state_ == PaintState::Repaint ? PaintState::Reset : state_;
    // A line scroll keeps the rows already read, unless the cache lost them.
    if ((state == PaintState::LineDown || state == PaintState::LineUp) && !cacheHeldPage)
        state = state == PaintState::LineDown ? PaintState::Reset : PaintState::PageUp;

    bool backward = false;
    std::size_t first = 0;  // the first box that the walk fills
    switch (state) {
    case PaintState::LineDown: {
        ShiftBoxesUp();
        first = count - 1;
        while (first > 0 && boxes[first].IsContinuation())
            --first;
        const bool kept = cache_.DeleteToMarker() && cache_.SkipMarkers(static_cast<int>(first));
        if (!kept)
            return false;
        break;
    }
    case PaintState::LineUp:
        ShiftBoxesDown();
        if (!(cache_.SkipMarkers(static_cast<int>(count - 1)) && cache_.HeadToTail()))
            return false;
        backward = true;
        first = 0;
        break;
    case PaintState::PageUp:
        backward = true;
        first = count - 1;
        break;
    default:
        break;
    }

    RowContext context = RowContextOf();
    bool cutOff = false;
    bool ranOut = false;
    const auto fillBox = [&](std::size_t i) {
        TEntryBox& box = boxes[i];
        if (!RecordRow(entry, box, context))
            return false;
        if (backward)
            cache_.HeadToTail();
        if (box.IsContinuation())
            cutOff = true;
        return true;
    };
    if (!backward) {
        std::size_t i = first;
        for (; i < count; ++i) {
            if (!found || !InDisplayRange(entry.currentKey, startKey, endKey)) {
                found.reset();
                ranOut = true;
                break;
            }
            if (!fillBox(i))
                return false;
            found = Step(entry, true);
        }
        for (; i < count; ++i) {
            ClearBox(boxes[i]);
            RecordEmptyRow(boxes[i], cache_);
        }
    } else {
        const std::size_t stop = state == PaintState::LineUp ? 0 : first;
        std::size_t i = stop + 1;
        while (i-- > 0) {
            if (!found || !InDisplayRange(entry.currentKey, startKey, endKey)) {
                ranOut = true;
                break;
            }
            if (!fillBox(i))
                return false;
            found = Step(entry, false);
            if (state == PaintState::LineUp)
                break;
        }
        cache_.TailToFront();
    }
    if (ErrorCode == Error::RecordNotFound || ErrorCode == Error::DatabaseEmpty)
        ErrorCode = Error::None;  // the end of the index

    if (backward && ranOut) {
        // The start of the range came before the first box: the page starts there instead.
        cache_.Close();
        rejected.Clear();
        SelectFirstLast();
        state_ = PaintState::Reset;
        return FillFromDatabase();
    }

    top_ = &boxes.front();
    bottom_ = top_;
    // A time slot's row holds no entry, but it is a row of the page all the same.
    for (TEntryBox& box : boxes)
        if (!box.IsContinuation() && (!box.IsEmpty() || box.timeOfDay != TEntryBox::kNoTime))
            bottom_ = &box;
    // When the range ends on this page with nothing cut off, the thumb goes to the end.
    vBar_->Sync();
    const bool lookAhead = found && InDisplayRange(entry.currentKey, startKey, endKey);
    if (!backward && !lookAhead && !cutOff)
        vBar_->SetIndexRange(bottom_->key, top_->key, pageSize);
    else
        vBar_->SetIndexRange(top_->key, bottom_->key, pageSize);

    if (current_ == nullptr || current_->IsEmpty()) {
        TEntryBox* last = nullptr;
        for (TEntryBox& box : boxes)
            if (!box.IsEmpty())
                last = &box;
        if (last != nullptr && last != current_) {
            current_ = last;
            view_.LoadEditor();
        } else if (current_ == nullptr) {
            current_ = &boxes.front();
        }
    }

    state_ = PaintState::Repaint;
    scrollPending_ = false;
    inputSource_ = 0;
    cacheValid_ = true;
    cacheRows_ = count;
    cache_.SetRecording(false);
    cache_.Close();
    anchorKey_ = top_->key;
    return true;
}

void TViewPane::MarkCacheFilled()
{
    state_ = PaintState::Repaint;
    scrollPending_ = false;
    inputSource_ = 0;
    cacheValid_ = true;
    cacheRows_ = 0;
    cache_.SetRecording(false);
}

RowContext TViewPane::RowContextOf() const
{
    RowContext context;
    context.font = view_.ViewFont();
    context.viewType = view_.PaneViewType();
    context.viewFlags = view_.PaneViewFlags();
    context.today = gNow;
    context.window = palette().color(QPalette::Base);
    context.windowText = palette().color(QPalette::Text);
    context.buttonFace = palette().color(QPalette::Button);
    // Without an assignee criterion of its own the view names the recipients in their short form.
    if (const TViewSearch* search = view_.Search())
        context.shortFrom = !search->criteria.whoCat.assignees.isExplicit;
    context.ownCell = [this](const TEntry& entry, FieldCode field) {
        return view_.OwnCellText(entry, field);
    };
    return context;
}

void TViewPane::ScheduleFill()
{
    if (fillQueued_)
        return;
    fillQueued_ = true;
    // Not while an operation is half done in the database, whose box or progress pump let this in.
    WhenDatabaseFree(this, [this] {
        fillQueued_ = false;
        if (!cacheValid_ && Fill())
            update();
    });
}

}  // namespace qv
