#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/ViewWindow.h"
#endif

class QCloseEvent;
class QKeyEvent;

namespace qv {

enum class DropPlace : std::uint8_t;

/// The base of the small captioned windows in which a planner view shows one day in full, over itself. It is
/// a child of its owner's client area, never one of the desktop's views and never the active view, so the
/// frame's commands keep addressing the owner. It shares the owner's search (and never frees it), asks the
/// owner which entries it shows, and its system menu holds only Move and Close.
///
/// The owner makes it, places it, gives it its day and alone destroys it: Esc, Alt and the Close item only
/// ask for that (CloseRequested).
class TZoomView : public TViewWindow {
    Q_OBJECT

public:
    /// A derived window makes its panes (CreatePanes, ResetPanes) in its own constructor.
    TZoomView(TViewWindow& owner, ViewType type);

    TViewWindow& Owner() const { return owner_; }

    /// The day it shows, which its caption names; its list is read again from the day's start.
    void ShowDay(PackedDateTime day);
    PackedDateTime Day() const { return CurrentDate(); }
    /// Gives the keyboard to its list, so that Esc and Alt close it: when it opens, and whenever its owner
    /// gets the focus while it is open.
    void TakeKeyboard();
    /// Whether a mouse press at a point of a widget of the owner's client area lies outside this window: a
    /// press there closes it.
    bool IsOutside(const QWidget* widget, QPoint point) const;
    /// What the owner's DropEntry asks first while this window is open: nothing when the drop is not over
    /// the window (QueryDrop passes it), else whether the window took it.
    std::optional<bool> TakeDrop(DragInfo& drag);

    TViewSearch* Search() override { return owner_.Search(); }
    HelpContext GetHelpContext() const override { return owner_.GetHelpContext(); }
    bool IncludesEntry(TEntry& entry) override { return owner_.IncludesEntry(entry); }
    bool IsActiveView() const override { return owner_.IsActiveView(); }
    /// Only while the owner is the active view.
    bool IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const override;
    bool IsSelected(const TEntryBox& box) const override;
    /// It never publishes itself as the active view, nor clears the selection.
    void Activate(bool) override {}
    /// The base takes no drop.
    DropAnswer QueryDrop(const DraggedEntry&) override { return DropAnswer::Pass; }
    /// One pane, 6 pixels inside the frame, two lines to an entry: its start time, its assignees when the
    /// owner's search shows them, and its text.
    void PlacePane(PaneSlot& slot) override;
    void PaintViewArea(QPainter& painter, const QRect& update) override;
    /// A Schedule entry's start and end times as the planners show them.
    std::optional<std::string> OwnCellText(const TEntry& entry, FieldCode field) const override;

    /// Where the day's walk starts and stops: each kind of zoom window gives its own.
    IndexKey InitStartKey(const TViewPane& pane) const override = 0;
    IndexKey InitEndKey(const TViewPane& pane) const override = 0;

Q_SIGNALS:
    void CloseRequested();

protected:
    /// For a zoom window that takes drops: Pass outside the window, Refuse outside its pane, else what the
    /// drop rules answer for the place.
    DropAnswer AnswerOverPane(const DraggedEntry& entry, DropPlace place) const;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TrimSystemMenu();

    TViewWindow& owner_;
    bool altAlone_ = false;
};

}  // namespace qv
