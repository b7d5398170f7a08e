#pragma once

#include <QListView>

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "search/whocat/TypeAhead.h"
#include "search/whocat/WhoCatKindView.h"
#include "search/whocat/WhoCatSelection.h"
#endif

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace qv {

class TDatabaseSession;

/// Draws a picture of its own on a name row, at the indent: Mail To marks who has read a message.
class TWhoCatRowDrawer {
public:
    virtual ~TWhoCatRowDrawer() = default;
    virtual void DrawName(QPainter& painter, const QRect& area, WhoCatItem item) = 0;
};

struct WhoCatListOptions {
    /// A click on a group shows its names. With this the group keeps its selection; without, it loses it.
    bool clickOpensMembers = false;
    bool readOnly = false;                    ///< clicks change nothing
    bool indent = true;                       ///< room for the group pictures in front of the names
    const TWhoCatItemList* filter = nullptr;  ///< not owned; none takes every item
    TWhoCatRowDrawer* drawer = nullptr;       ///< not owned
};

/// A list of assignees or categories in several columns: first the groups, then the names, each in name
/// order, on a light grey ground. A selected row shows a check mark; a group shows whether it is a group of
/// people or of things. A click, or Space, selects or deselects the row at the caret; on a group it shows
/// the group's names instead (Select Group and/or Members), so that its names can be chosen with it. The
/// arrow keys only move the caret; typing is the dialog's type-ahead.
///
/// Its rows come from two kinds, each bound to a section of the selection that it edits (see Transfer), or
/// row by row from AppendRow for a list that chooses its own rows.
class TWhoCatListBox : public QListView {
    Q_OBJECT

public:
    enum class TransferMode {
        Read = 1,     ///< the selected rows become the sections, which are cleared first
        Compare = 2,  ///< whether exactly the selected rows are set in the sections
        Show = 3,     ///< the rows whose bits are set become the selection
    };

    TWhoCatListBox(TDatabaseSession& session, const WhoCatListOptions& options, QWidget* parent);
    ~TWhoCatListBox() override;

    /// The groups' kind, then the names'. A missing kind contributes no rows.
    void SetKinds(std::optional<TWhoCatKind> groups, std::optional<TWhoCatKind> names);
    TWhoCatKind* Groups();
    TWhoCatKind* Names();

    /// Whether both kinds are there and bound to sections: a dialog shows only such a list.
    bool IsBound() const;

    /// Empties the list and adds the groups, then the names, that the filter accepts. Nothing selected.
    void Fill();

    /// True unless a comparison finds a difference.
    bool Transfer(TransferMode mode);

    /// The same on other sections, for this call only.
    bool TransferWith(TransferMode mode, ByteSpan groups, ByteSpan names);

    void SelectAll(bool on);
    void SetRowSelection(int row, bool on);
    bool IsRowSelected(int row) const;

    /// A new item at its place in the name order, groups before names. Its row.
    int InsertItem(WhoCatItem item, bool on);

    /// For a list that picks its own rows. Its row.
    int AppendRow(WhoCatItem item, bool on);

    void Clear();

    int RowCount() const;
    int SelectedCount() const;

    /// -1 when the list is empty.
    int CaretRow() const;
    void SetCaretRow(int row);

    std::optional<WhoCatItem> ItemAt(int row) const;
    std::vector<WhoCatItem> SelectedItems() const;

    /// In ANSI.
    const std::vector<std::string>& RowNames() const;

    const WhoCatListOptions& Options() const { return options_; }
    bool IsReadOnly() const { return options_.readOnly; }
    bool ClickOpensMembers() const { return options_.clickOpensMembers; }
    TDatabaseSession& Session() const { return session_; }

    /// What a click or Space does to the row: switch it, or for a group show its names.
    void OnNotify(int row);

Q_SIGNALS:
    /// After the user has changed the selection, or looked at a group's names.
    void UserChangedSelection();

    /// A row has become selected, by whatever means.
    void RowsSelected();

    void FocusEntered();
    void CaretMoved();

    /// A character that is typed into the list, for the dialog's type-ahead; whether the list has rows or
    /// not.
    void CharacterTyped(char ansi);

    /// Any other key; the key's TypeAheadKey.
    void KeyTyped(int typeAheadKey);

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class TModel;
    class TDelegate;

    TWhoCatKind* KindFor(WhoCatItem item);
    int InsertRowAt(int row, WhoCatItem item, bool on);
    void ClickRow(const QPoint& position);
    void UpdateGridSize();

    TDatabaseSession& session_;
    WhoCatListOptions options_;
    std::optional<TWhoCatKind> groups_;
    std::optional<TWhoCatKind> names_;
    TModel* model_;
    TDelegate* delegate_;
};

}  // namespace qv
