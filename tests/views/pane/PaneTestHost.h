/*
 * Stands in for a view behind a TViewPane, so that tests can drive a real pane over a real
 * database session. Seeks and steps go straight to the TEntry cursor, which reads the index that
 * BeginPaneAccess switched in, so reads belong between that call and EndPaneAccess. Requests such
 * as commands, drops and new entries are only counted or stored in public fields for a test to
 * check. LayOutListPane gives a pane its order, columns and size, but leaves the first Refresh to
 * the caller.
 */
#pragma once

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/kinds/FieldCode.h"
#include "entries/recurrence/RepeatTable.h"
#include "storage/keyindex/KeyIndex.h"
#include "views/pane/EntryBox.h"
#include "views/pane/PaneHost.h"
#include "views/pane/ViewPane.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace qv::test {

/// A view that walks the index as the plain entry cursor does, and writes down what the pane asks of it.
class TTestHost : public TPaneHost {
public:
    // Session and window are kept by reference and must outlive the host; fixtures declare the
    // window before it for that reason.
    TTestHost(TDatabaseSession& session, QWidget& window, PackedDateTime today)
        : session_(session), window_(window), today_(today)
    {
    }

    TDatabaseSession& Session() override { return session_; }
    ViewType PaneViewType() const override { return ViewType::GlobalList; }
    QFont ViewFont() const override
    {
        // A size in pixels, unlike one in points, does not vary with the screen's resolution.
        QFont font;
        font.setPixelSize(12);
        return font;
    }
    QWidget* TipParent() override { return &window_; }

    bool BeginPaneAccess(TViewPane& pane) override
    {
        // Counted before anything can fail, so a refused access counts too. An unchanged count
        // across a repaint shows that the pane drew without asking for the database.
        ++accesses;
        // When the restore fails, the index has not been switched yet.
        if (!session_.repeatTable.RestoreRepeatTableState(1, nullptr, state_, today_, Overdue::Listed))
            return false;
        return session_.keyIndex.SwitchIndex(std::nullopt, pane.Index());
    }
    void EndPaneAccess(TViewPane& pane) override
    {
        // The saved state is what the next BeginPaneAccess restores. There is one state per host,
        // so panes sharing a host share it as well.
        session_.repeatTable.SaveRepeatTableState(state_);
        session_.keyIndex.SwitchIndex(pane.Index(), std::nullopt);
    }
    std::optional<RecordId> SeekForward(TViewPane&, TEntry& entry, const IndexKey& key, bool occurrence,
                                        TypeMask types) override
    {
        return entry.ReadFirst(key, ReadMode::ListLine, occurrence, types);
    }
    std::optional<RecordId> SeekBackward(TViewPane&, TEntry& entry, const IndexKey& key, bool occurrence,
                                         TypeMask types) override
    {
        return entry.ReadLast(key, ReadMode::ListLine, occurrence, types);
    }
    std::optional<RecordId> NextEntry(TViewPane&, TEntry& entry, TypeMask types) override
    {
        return entry.ReadNext(ReadMode::ListLine, types);
    }
    std::optional<RecordId> PrevEntry(TViewPane&, TEntry& entry, TypeMask types) override
    {
        return entry.ReadPrev(ReadMode::ListLine, types);
    }

    // What the pane asked for.
    void NewEntry(TViewPane&, std::optional<int>) override { ++newEntries; }
    void SelectRange(TViewPane&, const TEntryBox& box) override { rangeTo = box.record; }
    void RunCommand(CommandId command) override { commands.push_back(command); }
    TViewWindow* FindDropTarget(DragInfo& drag) override
    {
        ++dropQueries;
        drag.cursor = dropCursor;
        return dropTarget;
    }
    bool DropOn(TViewWindow& target, DragInfo& drag) override
    {
        drops.push_back({&target, drag.box.record});
        return true;
    }
    QString GetFieldName(FieldCode field) const override
    {
        // The call is const, hence the mutable list; the name itself still comes from the base
        // class.
        titlesAsked.push_back(field);
        return TPaneHost::GetFieldName(field);
    }

    struct Drop {
        TViewWindow* target;
        RecordId record;
    };

    int accesses = 0;
    int newEntries = 0;
    // Holds the latest request only, and stays empty until there is one.
    std::optional<RecordId> rangeTo;
    std::vector<CommandId> commands;
    int dropQueries = 0;
    /// What FindDropTarget answers. The pane only hands the target on to DropOn, so any address serves.
    TViewWindow* dropTarget = nullptr;
    DragInfo::Cursor dropCursor = DragInfo::Cursor::Move;
    std::vector<Drop> drops;
    mutable std::vector<FieldCode> titlesAsked;

private:
    TDatabaseSession& session_;
    QWidget& window_;
    PackedDateTime today_;
    SavedTableState state_;
};

/// Lays a pane out over the whole window as a list of the index: a Date column, and the text beside it when
/// asked; one line an entry, nothing selected.
inline void LayOutListPane(TViewPane& pane, const QWidget& window, IndexKind index, bool descending,
                           bool withText)
{
    pane.SetOrder(index, descending);
    pane.SetOptions(0);
    pane.ClearColumns();
    // The date spans 0 to 80 and the text starts at 90, leaving a gap of 10.
    pane.AddColumn(field::kDate, ColumnAlign::Left, 0, 80);
    if (withText)
        pane.AddColumn(field::kLineText, ColumnAlign::Left, 90, -1);
    pane.SetLinesPerEntry(1);
    // Takes the window's size as of this call, so resize the window beforehand.
    pane.setGeometry(window.rect());
    pane.Resize();
    pane.ResetSelection();
}

}  // namespace qv::test
