#pragma once

#include "storage/keyindex/IndexKey.h"
#include "storage/storfmgr/RecordTypes.h"

#include <QScrollBar>

#include <optional>
#include <string>

class QLabel;

namespace qv {

class TViewPane;

/// The key at a position of a pane's range.
struct IndexPosition {
    IndexKey key{};
    RecordId record = 0;
    bool isOccurrence = false;
};

/// The text of the tip beside a dragged thumb for a key of an index; nothing for the indexes that show no
/// tip (advance notice, list order, date and kind, creation stamp).
std::optional<std::string> PositionTipText(IndexKind index, const IndexKey& key);

/// The vertical bar of a pane. Its range is the number of positions of the pane's key index between the
/// pane's start and end keys, stored keys and occurrences alike, so the thumb shows where the page lies in
/// the whole list. Positions run from 1; a descending pane mirrors them, so the top of the bar is always the
/// start of the pane's range. While the thumb is dragged, a tip beside the bar tells the date, name or
/// priority of the key under it.
///
/// Sync, ThumbToIndex and IndexToThumb need the pane's index current (between its view's BeginPaneAccess and
/// EndPaneAccess); Track takes that access itself.
class TIndexScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TIndexScrollBar(TViewPane& pane);
    ~TIndexScrollBar() override;

    /// Recomputes the origin and the range from the pane's start and end keys: other workstations may have
    /// added or removed keys since the last time.
    void Sync();
    /// The key at the thumb.
    std::optional<IndexPosition> ThumbToIndex();
    /// The thumb position of a key, mirrored for a descending pane.
    std::optional<int> IndexToThumb(const IndexKey& key);
    /// Puts the thumb at keyA, or disables the bar when the whole range is on the page (keyB's position lies
    /// at the start of the range).
    void SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize);

    /// The thumb is being dragged to a position: the tip follows it. Positions whose key the view does not
    /// show are skipped after a fresh count.
    void Track(int position);
    void DestroyTip();
    bool HasTip() const { return tip_ != nullptr; }
    QString TipText() const;

    bool IsWorthScrolling() const { return worthScrolling_; }
    int Origin() const { return origin_; }
    void SetTipsOn(bool on) { tipsOn_ = on; }
    /// The tip opens to the right of the bar (the pane's bar column lies at its left edge).
    void SetTipOnRight(bool right) { tipOnRight_ = right; }

    /// Enables the window only while the range is worth scrolling.
    void EnableBar(bool enable);

private:
    int Mirror(int position) const;
    bool DrawTip(const IndexPosition& at);
    void PlaceTip();

    TViewPane& pane_;
    bool worthScrolling_ = false;
    int origin_ = 0;
    QLabel* tip_ = nullptr;
    bool tipsOn_ = true;
    bool tipOnRight_ = false;
};

}  // namespace qv
