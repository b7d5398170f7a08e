#pragma once

#include "entries/kinds/FieldCode.h"
#include "storage/textbuf/TextCache.h"
#include "views/pane/EntryBox.h"
#include "views/rows/RowPainter.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;
class QScrollBar;
class QAbstractButton;

namespace qv {

class TEntry;
class TIndexScrollBar;
class TPaneHost;

/// How the next fill of a pane finds its page.
enum class PaintState : std::uint8_t {
    Reset = 0,     ///< from the bottom box's key, downwards (rewinds and page down)
    PageUp = 1,    ///< from the top box's key, upwards from the last box
    LineDown = 3,  ///< the boxes move up one; only the freed last box is read
    LineUp = 4,    ///< the boxes move down one; only the freed first box is read
    Repaint = 5,   ///< the same page again, from the top box's key
};

/// Where a column sits in a box.
enum class ColumnAlign : std::uint8_t {
    Flexible = 0,  ///< shares the room left between the left and the right columns
    Left = 1,
    Right = 2,
};

/// One column of a pane's column table, which the view's PlacePane fills.
struct ColumnSlot {
    FieldCode field = 0;  ///< 0: a free slot
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's edge, after the side margin
    int width = 0;     ///< pixels; -1 to the end of the box
    bool fullHeight = false;
    bool flowing = false;
    QColor background;  ///< invalid: the window's colour
    QColor text;
};

/// The scrolling list of entries inside a view: one page of one key index, laid out as columns of equal
/// boxes, with an index scroll bar beside them.
///
/// A pane never reads the database itself, and never while it paints. Fill asks its view to walk the index
/// (TPaneHost::SeekForward, NextEntry and the rest, between BeginPaneAccess and EndPaneAccess), records the
/// texts of each row in the text cache and fills the boxes; paintEvent draws boxes and cache only. Each fill
/// starts from a key held in the top box or the bottom box, as the paint state says, so a page is read again
/// from its top key whenever other workstations may have changed the index.
///
/// What it needs of its view, the view gives it as a TPaneHost; the selection is the program's (gSelection).
///
/// Derived panes (time slots, month grid, open time) override the layout slots and the input handlers.
class TViewPane : public QWidget {
    Q_OBJECT

public:
    // Options.
    static constexpr std::uint32_t kEditorButton = 1;  ///< button 872 at the foot of the bar's column
    static constexpr std::uint32_t kLineButtons = 2;   ///< buttons 870 and 871
    static constexpr std::uint32_t kBarOnLeft = 4;     ///< the bar's column on the left; tips open right
    static constexpr std::uint32_t kHeaderStrip = 8;   ///< column titles across the top
    static constexpr std::uint32_t kDefaultOptions = kEditorButton | kLineButtons | kHeaderStrip;

    static constexpr int kColumnSlots = 20;
    static constexpr int kMinLines = 1;
    static constexpr int kMaxLines = 10;

    /// Pane `number` of the view, a child of `parent` (the view's widget).
    TViewPane(TPaneHost& view, int number, QWidget* parent);
    ~TViewPane() override;

    TPaneHost& View() const { return view_; }
    int Number() const { return number_; }

    IndexKind Index() const { return index_; }
    bool IsDescending() const { return descending_; }
    /// The view's CreatePanes and ViewMenuCommand set these; a rewind (ResetSelection) should follow.
    void SetOrder(IndexKind index, bool descending);

    std::uint32_t Options() const { return options_; }
    void SetOptions(std::uint32_t options);
    QColor Background() const { return background_; }
    void SetBackground(QColor colour) { background_ = colour; }

    int LinesPerEntry() const { return linesPerEntry_; }
    /// Kept within 1-10; rebuilds the boxes around the top entry.
    void SetLinesPerEntry(int lines);

    // --- The column table ---------------------------------------------------------------------------

    void ClearColumns();
    /// Adds a column, or replaces the one with the same field. False when the table is full, or a
    /// flexible column has no width or flows: then it is not shown.
    bool AddColumn(FieldCode field, ColumnAlign align, int position, int width, bool fullHeight = false,
                   bool flowing = false, QColor background = {}, QColor text = {});
    const std::array<ColumnSlot, kColumnSlots>& ColumnTable() const { return table_; }

    // --- Layout --------------------------------------------------------------------------------------

    /// After every move or size, and after the view's font or layout changed: boxes are built again around
    /// the top entry and the cache is sized for the new area.
    virtual void Resize();

    std::vector<TPaneColumn>& Columns() { return columns_; }
    TPaneColumn* CurrentColumn() { return columns_.empty() ? nullptr : &columns_.back(); }
    TPaneColumn* ColumnAtPoint(QPoint point);
    int BoxHeight() const { return boxHeight_; }
    int HorizontalOffset() const { return hOffset_; }
    bool ScrollsHorizontally() const { return hScrolling_; }

    TEntryBox* CurrentBox() const { return current_; }
    TEntryBox* TopBox() const { return top_; }
    TEntryBox* BottomBox() const { return bottom_; }
    /// Makes a box of the current column the current one (the view's editor then shows its entry).
    void SetCurrentBox(TEntryBox* box);
    const IndexKey& AnchorKey() const { return anchorKey_; }

    // --- Paging --------------------------------------------------------------------------------------

    /// The page is read afresh with invalidateCache, or drawn again from the cache without; unless a scroll
    /// is pending it starts at the top entry.
    void Refresh(bool erase, bool invalidateCache);

    /// Rewinds the pane to its view's position key. The selection stays.
    void ResetSelection();
    /// The next fill starts at the key.
    void SelectKey(IndexKind index, const IndexKey& key, bool occurrence);
    /// The next fill starts at the start of the range.
    void SelectFirstLast();
    void ScrollForward(PaintState state);
    void ScrollBackward(PaintState state);

    /// Reads the page from the database, as the paint state says. Refresh calls it; so does a paint that
    /// finds the cache invalid, by a queued call. False when the index could not be read: the page stays.
    bool Fill();
    bool IsCacheValid() const { return cacheValid_; }

    /// Whether the pane still shows the start of its range (its top key is at scroll position 1 or 2).
    virtual bool IsCurrentValid();

    /// The vertical bar enables itself only while it has a range.
    void EnableControls(bool enable);
    /// Draws the selection and focus frames again, without reading anything.
    void RedrawFrames();

    TTextCache& Cache() { return cache_; }
    TIndexScrollBar* VerticalBar() const { return vBar_; }
    /// Puts a bar of the pane's own kind (a time bar, a month bar) in place of the index scroll bar. The pane
    /// owns it; the bar it replaces goes.
    void SetVerticalBar(TIndexScrollBar* bar);
    QScrollBar* HorizontalBar() const { return hBar_; }
    PaintState State() const { return state_; }
    bool ScrollPending() const { return scrollPending_; }

    // --- Input ---------------------------------------------------------------------------------------

    /// The entry menu for the selection, at a point on the screen; the chosen command goes to the frame.
    void ContextMenu(QPoint globalPoint);
    DragInfo& Drag() { return drag_; }
    bool IsDragging() const { return dragging_; }

    /// Another view became active, or this one: Home and End start counting again.
    static void ResetHomeEndCounters();

    /// Vertical scroll actions as the bar, the keys and the wheel send them.
    enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Bottom };
    virtual void VerticalScroll(ScrollAction action, int position = 0);
    enum class HAction { LineLeft, LineRight, PageLeft, PageRight, Thumb, Left, Right };
    void HorizontalScroll(HAction action, int position = 0);

Q_SIGNALS:
    /// The current box changed to another entry (the view's editor follows it).
    void CurrentBoxChanged();

protected:
    // Layout slots, which derived panes replace.
    virtual void GetClientLayout(TPaneColumn& column, int number);
    virtual QRect GetBoxTextRect(const TPaneColumn& column) const;
    virtual void BuildColumns();
    virtual void LayoutBoxes(TPaneColumn& column);
    virtual void BuildBoxItems(TEntryBox& box);
    virtual int GetColumnCount() const { return 1; }

    // Drawing.
    virtual void DrawBoxFrame(QPainter& painter, const TEntryBox& box);
    virtual void PaintHeader(QPainter& painter);
    /// Draws every box from the cache.
    virtual void PaintEntries(QPainter& painter);
    /// Formats an entry's row into the cache and fills the box from the entry.
    virtual bool RecordRow(const TEntry& entry, TEntryBox& box, const RowContext& context);
    /// Draws one row from the cache, whose cursor is at the row's start.
    virtual bool PaintBox(QPainter& painter, const TEntryBox& box, const RowContext& context);

    // Input handlers.
    virtual void HandleKey(QKeyEvent* event);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    /// Empties a box as a fill does that ran out of entries.
    void ClearBox(TEntryBox& box);
    int SideMargin() const { return sideMargin_; }
    int TopMargin() const { return topMargin_; }
    /// The first line's top below a box's top: the top margin, and what the font needs to clear the frame.
    int TextTop() const { return textTop_; }
    /// The height of the header strip, 0 without one.
    int HeaderHeight() const;

    /// Reads the page into the boxes and the cache, as the paint state says; a pane whose boxes are not one
    /// list (the month grid's cells) reads its own way. False when the index could not be read.
    virtual bool FillFromDatabase();
    /// What the row painters need of the view, for recording and painting rows.
    RowContext RowContextOf() const;
    /// A pane that fills its own way says so once its boxes and cache hold the page.
    void MarkCacheFilled();
    /// The box's entry becomes the selection alone, or is toggled in it, as a click does.
    void SelectBoxOnly(const TEntryBox& box);
    void ToggleBoxSelection(const TEntryBox& box);
    /// Prepares a drag of the box pressed at the point, as a plain press on a box does; it starts once the
    /// mouse moves far enough. A pane that handles its own presses calls it.
    void ArmDrag(const TEntryBox& box, QPoint point);
    /// The bar's column: its width, and its left edge.
    int BarWidth() const;
    /// A pane that scrolls sideways by a measure of its own (hours, say) keeps the horizontal bar shown and
    /// sets its range and handles its actions itself; the base then only places it.
    void SetOwnHorizontalBar(bool own);

private:
    void ScheduleFill();
    std::optional<RecordId> SeekPageStart(TEntry& entry);
    std::optional<RecordId> Seek(TEntry& entry, const TEntryBox& from, bool displayOrder);
    std::optional<RecordId> Step(TEntry& entry, bool displayOrder);
    bool InDisplayRange(const IndexKey& key, const IndexKey& start, const IndexKey& end) const;
    int CompareDisplay(const IndexKey& a, const IndexKey& b, bool full) const;
    void ShiftBoxesUp();
    void ShiftBoxesDown();
    void RebuildBoxes();
    void FreeBoxes();
    void PlaceChildren();
    void SelectCurrent();
    void MoveCurrent(int step);
    void PressBox(QPoint point, Qt::KeyboardModifiers modifiers, bool arm);
    void StartOrFollowDrag(QPoint globalPoint);
    void EndDrag(bool drop);
    std::vector<TEntryBox*> WalkOrder(bool backward);
    void PostRefreshEntries();
    void ChangeLines(int delta);

    TPaneHost& view_;
    int number_;
    IndexKind index_ = IndexKind::MainDate;
    bool descending_ = false;
    std::uint32_t options_ = kDefaultOptions;
    QColor background_{192, 192, 192};

    std::array<ColumnSlot, kColumnSlots> table_{};
    std::vector<TPaneColumn> columns_;
    TEntryBox* current_ = nullptr;
    TEntryBox* top_ = nullptr;
    TEntryBox* bottom_ = nullptr;
    IndexKey anchorKey_{};

    int linesPerEntry_ = 3;
    int topMargin_ = 2;
    int sideMargin_ = 2;
    int boxHeight_ = 0;
    int textTop_ = 2;
    int hOffset_ = 0;
    bool hScrolling_ = false;
    bool ownHBar_ = false;
    int hRange_ = 0;
    int hPage_ = 0;
    int hLine_ = 1;

    PaintState state_ = PaintState::Repaint;
    bool scrollPending_ = false;
    int inputSource_ = 0;
    bool firstPaint_ = true;
    bool cacheValid_ = false;
    std::size_t cacheRows_ = 0;  ///< the rows the cache holds, box by box
    bool fillQueued_ = false;
    bool filling_ = false;
    TTextCache cache_;

    DragInfo drag_;
    bool dragArmed_ = false;
    bool dragging_ = false;
    QPoint pressPoint_;

    TIndexScrollBar* vBar_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QAbstractButton* moreButton_ = nullptr;
    QAbstractButton* fewerButton_ = nullptr;
    QAbstractButton* editorButton_ = nullptr;
};

}  // namespace qv
