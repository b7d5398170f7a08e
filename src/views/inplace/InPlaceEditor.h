#pragma once

#include "entries/Services.h"
#include "storage/storfmgr/RecordTypes.h"

#include <QObject>
#include <QRect>

#include <cstdint>
#include <optional>

class QPainter;
class QToolButton;

namespace qv {

class TEntry;
class TTextEditor;
class TViewWindow;
enum class EditorMode : std::uint8_t;
enum class EditorPrompt : std::uint8_t;

/// Where the caret of the in-place editor stands: its character offset and the top line shown.
struct EditorCaret {
    std::int32_t offset = 0;
    int topLine = 0;
};

/// The long text of a list view's current entry, shown in an area at the foot of the view: read-only at
/// first, editable under the entry's modify lock after the edit button, Ctrl+Enter or a click in the text,
/// and stored again by the done button, Esc, a click elsewhere, a refresh, hiding or closing. Only Esc and
/// the done button ask before they store.
///
/// Text that could not be stored stays in the editor, still changed, with the entry's lock, until the user
/// stores it or throws it away: nothing that hides, refreshes or closes the view drops it.
class TInPlaceEditor : public QObject {
    Q_OBJECT

public:
    /// The area is 150 pixels high; a view lower than that cannot show it.
    static constexpr int kAreaHeight = 150;

    /// The parts of the area.
    enum class Part : std::uint8_t {
        Window = 1,  ///< the editor itself
        Header = 2,  ///< the strip with "Text" and the two buttons
        Area = 3,    ///< all of it
        Text = 4,    ///< the editor's text, without its scroll bar
    };

    explicit TInPlaceEditor(TViewWindow& view);
    ~TInPlaceEditor() override;

    bool IsShown() const { return shown_; }
    bool IsEditing() const { return editing_; }
    bool IsWritable() const;
    /// The record loaded, 0 when none.
    RecordId EditedRecord() const { return record_; }
    TTextEditor& Editor() const { return *editor_; }

    /// Shows or hides the area. Hiding stores a writable edit first, and when that fails it stays shown.
    void Toggle();

    /// Loads the current box's entry. Modify reads it under its modify lock when the user may change it, and
    /// falls back to ReadOnly when someone else holds it. False when the entry could not be read.
    bool Load(EditorMode mode, std::optional<EditorCaret> caret = std::nullopt);

    /// Stores the text and reloads with `mode`. False when it could not be stored; the text stays.
    bool Commit(EditorPrompt prompt, EditorMode mode);

    /// What storing did.
    enum class Outcome : std::uint8_t {
        Nothing,    ///< no entry loaded, or its lock is gone
        Unchanged,  ///< the entry was read afresh; the text had not changed
        Stored,     ///< the text went into the entry (and was saved with `save`)
        Cancelled,  ///< the user cancelled the question
        Failed,     ///< ErrorCode says why; the text stays in the editor, still changed
    };

    /// Reads the edited entry in full into `entry` and puts the typed text in, marked changed. With `save` it
    /// is saved; with `holdLock` the entry's modify lock stays with the caller, else it is released.
    Outcome Store(TEntry& entry, bool save, bool holdLock, EditorPrompt prompt, EditorCaret* caret = nullptr);

    /// For the entry dialog: the same record's text and lock pass to `entry`; another record's text is
    /// stored first.
    EditedEntry HandOver(TEntry& entry);

    /// Storing before the view closes. False when the text could not be stored.
    bool CanClose();

    /// The buttons: edit (store, then reload for modification) and done (ask, store, reload read-only).
    void BeginEdit();
    void EndEdit();

    /// A mouse button went down at a point of the view's client area.
    void ClickAt(QPoint point, Qt::MouseButton button, bool viewHasFocus);
    /// The view got the focus: it goes on to the editor while the user edits there, while its lock holds.
    void ViewFocused();

    QRect PartRect(Part part) const;
    /// Places the editor and the buttons after the view's size changed.
    void Place();
    void PaintHeader(QPainter& painter) const;

private:
    void OnChildAccept(int key);
    void RefreshOtherViews() const;
    bool HoldsLock() const;
    void SetPaneControls(bool enable);
    void ShowButtons(bool shown);

    TViewWindow& view_;
    TTextEditor* editor_ = nullptr;
    QToolButton* editButton_ = nullptr;
    QToolButton* doneButton_ = nullptr;
    RecordId record_ = 0;
    bool shown_ = false;
    bool editing_ = false;
};

}  // namespace qv
