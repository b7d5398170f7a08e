#pragma once

#include "editing/text/EditorCommand.h"
#include "editing/text/EditorParams.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QTimer;
class QToolButton;

namespace qv {

class TEditDocument;
struct Damage;

/// One item that an editor adds to, or changes in, the frame's Edit or Search menu while it has the focus.
struct EditorMenuItem {
    EditorCommand command;
    QString text;  ///< with its mnemonic and, after a tab, its key
    bool enabled = false;
    /// The number of the frame's command whose place it takes while the editor has the focus (Copy Text that
    /// of Copy Entry, Find Text that of Find Name); 0 for an item that the editor adds.
    std::uint16_t replaces = 0;
    bool beginsInsertPopup = false;  ///< the first of the items of the "&Insert" popup
    bool endsInsertPopup = false;    ///< the last of them
};

/// The program's own editor for an entry's long text: word-wrapped display lines with hanging indents,
/// painted row by row, over a text store and a line breaker that need no window.
///
/// An owner fills EditorParams and calls SetParameters to load, reload, restyle or place it, and takes the
/// text back with SaveText. The editor tells its owner through signals: ChildAccept with 13 (Ctrl+Enter,
/// store and end) or 27 (Esc with nothing selected, end without storing); ChildChanged whenever its modified
/// state changed while it handled one event; FocusGained and FocusLost; GrowShrink (Ctrl+G or its own
/// button).
///
/// While it has the focus it offers its items for the frame's Edit and Search menus (EditMenuItems,
/// SearchMenuItems; MenuStateChanged when their states change) and runs them with RunCommand. Keys reach it
/// before the frame's shortcuts, except those that the frame keeps while text is edited in a view (Ctrl+A,
/// K, M, N, P, S, W, Y); inside a dialog it takes them all.
///
/// A text that does not fit (more characters than the owner allows, or more than 8,000 display lines) is
/// shown as far as it fits, with its message, and the editor becomes read-only and never stores it.
class TTextEditor : public QAbstractScrollArea {
    Q_OBJECT

public:
    /// `controlId` is what the focus signals carry: 102 in an entry dialog, 0 in a view.
    explicit TTextEditor(QWidget* parent = nullptr, int controlId = 0);
    ~TTextEditor() override;

    // --- Owner's interface ----------------------------------------------------------------------------

    /// Applies the record: read-only state, place and size, wrap width, font, tab interval, text, top line
    /// and caret. False when the text did not fit (its message has been shown): the editor then shows what
    /// fit, read-only, and never stores it. Nothing here ends the program.
    bool SetParameters(const EditorParams& params);
    /// Drops the text: the editor is hidden, read-only and has no text until SetParameters loads one.
    void FreeText();
    bool IsLoaded() const { return loaded_; }

    /// Hands the text back. NotModified leaves `info.text` alone; with a prompt the user is asked first.
    SaveResult SaveText(EditorTextInfo& info);

    bool IsModified() const;
    /// Marks the text changed or unchanged, as an owner does after taking over a text that differs from the
    /// stored one. Announced by ChildChanged like any other change.
    void SetModified(bool modified);
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    /// The text did not fit when it was loaded.
    bool IsTruncated() const;
    bool IsInsertMode() const;

    /// The character offset of a display line's column, and the caret's.
    std::uint32_t CharOffset(int line, int column) const;
    std::uint32_t CaretOffset() const;
    int TopLine() const;
    int CaretLine() const;
    int CaretColumn() const;

    /// Selects between two character offsets (each clamped to the last character; swapped when reversed;
    /// equal offsets select nothing). With `moveCaret` the caret goes to the end offset instead, and the
    /// selection goes as with any caret move: that is how an owner places the caret.
    void SetSelection(std::uint32_t start, std::uint32_t end, bool moveCaret);
    /// Replaces the selection, or inserts at the caret (stored form: code page 1252, LF line ends).
    void ReplaceSelection(std::string_view text);
    bool HasSelection() const;

    /// The context menu at a point of `owner` (this editor when null), after giving the editor the focus;
    /// `centred` centres it on the point rather than hanging it from there.
    void ShowContextMenu(const QPoint& point, QWidget* owner = nullptr, bool centred = false);

    int ControlId() const { return controlId_; }

    /// Tab and wrap widths in pixels, for the Tabs and Margins dialog; the editor re-wraps after it closes.
    int TabWidthPixels() const;
    int TabWidthHundredths() const;  ///< the same exactly, in hundredths of a pixel
    int WrapWidthPixels() const;
    bool WrapsAtWindow() const;
    void SetTabAndWrap(int tabPixels, int tabHundredths, int wrapPixels, bool atWindow);

    /// For the Find and Replace dialogs: the lines, the caret and the selection of the text.
    TEditDocument& Document() { return *document_; }
    /// After such a dialog has changed the document: re-wrap and repaint as much as it needs.
    void Refresh();

    /// The editor's last searches, which its Find and Replace dialogs show and write back.
    struct SearchState {
        std::string findText;
        char direction = 'F';  ///< 'F' forward, 'B' backward, 'E' from the beginning
        std::string replaceText;
        std::string replacement;
        bool matchCase = false;
        bool verify = true;
    };
    SearchState& Search() { return search_; }

    // --- Commands and menus ---------------------------------------------------------------------------

    bool IsCommandEnabled(EditorCommand command) const;
    /// Runs a command as its key or menu item would. False when it is greyed or not the editor's.
    bool RunCommand(EditorCommand command);

    /// The editor's items of the frame's Edit popup while it has the focus: first Cut, "&Copy Text" and
    /// Paste, which take the places of the frame's Cut, Copy Entry and Paste; then those that follow the
    /// frame's items after a separator.
    std::vector<EditorMenuItem> EditMenuItems() const;
    /// "&Find Text..." in place of the Search popup's "&Find Name", and Replace.
    std::vector<EditorMenuItem> SearchMenuItems() const;

    /// The editor that has the focus, or null.
    static TTextEditor* Focused();

    /// The title of the popup that holds the Insert items, in the context menu and in the frame's Edit menu.
    static constexpr const char* kInsertMenuText = "&Insert";

public Q_SLOTS:
    void cut();
    void copy();
    void paste();

Q_SIGNALS:
    void ChildAccept(int key);
    void ChildChanged();
    void FocusGained(int controlId);
    void FocusLost(int controlId);
    void GrowShrink();
    void MenuStateChanged();
    /// Line and column (from 1), insert mode and read-only state, for the status line.
    void StatusChanged(int line, int column, bool insert, bool readOnly);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    /// Announces a change of the modified state once, when the outermost handler ends.
    class TChangeWatch {
    public:
        explicit TChangeWatch(TTextEditor& editor);
        ~TChangeWatch();
        TChangeWatch(const TChangeWatch&) = delete;
        TChangeWatch& operator=(const TChangeWatch&) = delete;

    private:
        TTextEditor& editor_;
        bool modified_;
        bool selection_;
    };

    bool SetUpFont(const QString& face, int points);
    void LayOut();
    void ApplyDamage(const Damage& damage);
    void UpdateScrollBars();
    void UpdateCaretBlink();
    void EmitStatus();
    void TypeText(const QString& text);
    bool HandleKey(QKeyEvent* event);
    void RunMove(EditorCommand command);
    void ExtendWhileOutside();
    int RowHeight() const { return rowHeight_; }
    QRect TextArea() const;
    QRect LineRect(int line) const;
    void PaintLine(QPainter& painter, int line, int y) const;
    void InsertDateText(std::uint32_t packedDate);
    void ShowBlock(int stringId) const;

    std::unique_ptr<TEditDocument> document_;
    SearchState search_;
    int controlId_ = 0;
    EditorParams params_;
    bool loaded_ = false;
    int handlerDepth_ = 0;
    bool settingScrollBars_ = false;
    int anchorLine_ = -1;  ///< where the mouse went down, while it selects
    int anchorColumn_ = 0;
    bool focusOnClick_ = true;
    bool mouseSelecting_ = false;
    bool caretShown_ = true;
    bool focusAnnounced_ = false;  ///< FocusGained was signalled, FocusLost not yet
    bool hadSelection_ = false;
    int rowHeight_ = 16;
    int ascent_ = 12;
    QToolButton* growButton_ = nullptr;
    QTimer* caretTimer_ = nullptr;
    QTimer* autoScroll_ = nullptr;
    QPoint lastMouse_;
    QString preedit_;
};

}  // namespace qv
