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
///
/// A bar that stands for something else (the time of a day, the months) derives from this one and replaces
/// the virtual operations it must; the pane takes it with TViewPane::SetVerticalBar.
class TIndexScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TIndexScrollBar(TViewPane& pane);
    ~TIndexScrollBar() override;

    /// Recomputes the origin and the range from the pane's start and end keys: other workstations may have
    /// added or removed keys since the last time.
    virtual void Sync();
    /// The key at the thumb.
    virtual std::optional<IndexPosition> ThumbToIndex();
    /// The thumb position of a key, mirrored for a descending pane.
    virtual std::optional<int> IndexToThumb(const IndexKey& key);
    /// Puts the thumb at keyA, or disables the bar when the whole range is on the page (keyB's position lies
    /// at the start of the range).
    virtual void SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize);

    /// The thumb is being dragged to a position: the tip follows it. Positions whose key the view does not
    /// show are skipped after a fresh count.
    virtual void Track(int position);
    virtual void DestroyTip();
    bool HasTip() const { return tip_ != nullptr; }
    QString TipText() const;

    bool IsWorthScrolling() const { return worthScrolling_; }
    int Origin() const { return origin_; }
    void SetTipsOn(bool on) { tipsOn_ = on; }
    bool TipsOn() const { return tipsOn_; }
    /// The tip opens to the right of the bar (the pane's bar column lies at its left edge).
    void SetTipOnRight(bool right) { tipOnRight_ = right; }
    bool TipOnRight() const { return tipOnRight_; }

    /// Enables the window only while the range is worth scrolling.
    void EnableBar(bool enable);

protected:
    /// Writes the tip's text for the key at the thumb. False when the key is not one that the view shows:
    /// then Track counts afresh and looks again.
    virtual bool DrawTip(const IndexPosition& at);
    /// Sizes the tip for the characters it shows and places it beside the middle of the bar, on the side
    /// away from the pane's boxes.
    virtual void PlaceTip();
    /// Places the tip for that many of the desktop font's widest characters.
    void PlaceTipFor(int characters);
    /// The tip window, made on the first call while none is shown: a framed label on the button face, a
    /// child of the window beside which tips open. Null when there is no such window.
    QLabel* EnsureTip();
    QLabel* Tip() const { return tip_; }
    TViewPane& Pane() const { return pane_; }
    /// Says whether the range is worth scrolling, and enables or disables the window to match.
    void SetWorthScrolling(bool worth);

private:
    int Mirror(int position) const;

    TViewPane& pane_;
    bool worthScrolling_ = false;
    int origin_ = 0;
    QLabel* tip_ = nullptr;
    bool tipsOn_ = true;
    bool tipOnRight_ = false;
};

}  // namespace qv
