/*
 * Shows and edits the text of a TEditDocument in a scrolling widget. Keys, mouse, menus and input
 * methods change the document, and ApplyDamage then turns the damage taken from it into repaints,
 * scroll bar values and status signals. Positions rest on the character widths that SetUpFont
 * measures and PaintLine reuses, so wrapping, painting and hit testing agree. SetParameters must
 * bring a text first: until then, and again after FreeText, input and layout do nothing. A
 * TChangeWatch around the handlers reports changes of the modified and selection states to the
 * owner once the outermost handler ends.
 */
#include "editing/ui/editor/TextEditor.h"

#include "editing/text/EditDocument.h"
#include "editing/text/Stamps.h"
#include "editing/ui/editor/EditorDialogs.h"
#include "resources/Strings.h"
#include "storage/Messages.h"
#include "widgets/AnsiEdit.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"
#include "widgets/StatusWord.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace qv {

namespace {

using enum EditorCommand;

// Pixels kept free left of the text. Text coordinates become viewport coordinates by adding this
// and subtracting the document's origin; the mouse handlers do the reverse, so both directions
// must change together.
constexpr int kLeftMargin = 3;
// UpdateCaretBlink repaints one pixel more than this on either side.
constexpr int kCaretWidth = 2;
constexpr int kGrowButtonId = 872;
/// The frame's Find Name, whose place Find Text takes in the Search menu.
constexpr std::uint16_t kFindNameCommand = 3070;

/// One key of the editor's own table. Keys are matched with their Shift, Ctrl and Alt state exactly.
struct EditorKey {
    // Compared after KeyOf, so an entry for Key_Return also serves the keypad's Enter.
    int key;
    Qt::KeyboardModifiers modifiers;
    EditorCommand command;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// Every pair of key and modifiers occurs once, so the order of the entries does not matter. Plain
// Enter, Tab and Backspace are left out on purpose of the lookup: HandleKey treats them as typing
// after FindKey has found nothing.
const EditorKey kEditorKeys[] = {
    {Qt::Key_Escape, kNone, Escape},
    {Qt::Key_Return, kCtrl, Accept},
    {Qt::Key_Backspace, kCtrl, DeleteWordBack},
    {Qt::Key_Delete, kCtrl, DeleteWordKey},
    {Qt::Key_M, kCtrl, CtrlM},
    {Qt::Key_T, kAlt, ContextMenu},
    {Qt::Key_PageUp, kNone, PageUp},
    {Qt::Key_PageDown, kNone, PageDown},
    {Qt::Key_Up, kNone, LineUp},
    {Qt::Key_Down, kNone, LineDown},
    {Qt::Key_Left, kNone, CharLeft},
    {Qt::Key_Right, kNone, CharRight},
    {Qt::Key_Delete, kNone, DeleteChar},
    {Qt::Key_Backtab, kShift, BackTab},
    {Qt::Key_Home, kNone, Home},
    {Qt::Key_End, kNone, End},
    {Qt::Key_PageUp, kCtrl, WindowTop},
    {Qt::Key_PageDown, kCtrl, WindowBottom},
    {Qt::Key_Home, kCtrl, TextStart},
    {Qt::Key_End, kCtrl, TextEnd},
    {Qt::Key_Left, kCtrl, WordLeft},
    {Qt::Key_Right, kCtrl, WordRight},
    {Qt::Key_L, kCtrl, DeleteLine},
    {Qt::Key_G, kCtrl, GrowShrink},
    {Qt::Key_I, kCtrl, InsertIndent},
    {Qt::Key_PageUp, kShift, SelectPageUp},
    {Qt::Key_PageDown, kShift, SelectPageDown},
    {Qt::Key_Up, kShift, SelectLineUp},
    {Qt::Key_Down, kShift, SelectLineDown},
    {Qt::Key_Right, kShift, SelectCharRight},
    {Qt::Key_Left, kShift, SelectCharLeft},
    {Qt::Key_Right, kCtrlShift, SelectWordRight},
    {Qt::Key_Left, kCtrlShift, SelectWordLeft},
    {Qt::Key_Home, kShift, SelectHome},
    {Qt::Key_End, kShift, SelectEnd},
    {Qt::Key_PageUp, kCtrlShift, SelectWindowTop},
    {Qt::Key_PageDown, kCtrlShift, SelectWindowBottom},
    {Qt::Key_Home, kCtrlShift, SelectTextStart},
    {Qt::Key_End, kCtrlShift, SelectTextEnd},
    {Qt::Key_X, kCtrl, Cut},
    {Qt::Key_C, kCtrl, Copy},
    {Qt::Key_V, kCtrl, Paste},
    {Qt::Key_D, kCtrl, InsertDate},
    {Qt::Key_T, kCtrl, InsertTime},
    {Qt::Key_F, kCtrl, FindText},
    {Qt::Key_R, kCtrl, Replace},
    {Qt::Key_Insert, kNone, ToggleInsert},
    {Qt::Key_P, kCtrl, PhoneDialer},
    {Qt::Key_F12, kNone, KeepKey},
};

// Drops the modifiers that must not affect the match, such as the keypad flag: an arrow on the
// keypad finds the same entry as the arrow key. Meta is kept, so a key held with Meta matches no
// entry of the table.
Qt::KeyboardModifiers Relevant(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

int KeyOf(const QKeyEvent& event)
{
    // Keypad Enter is Enter; keypad + and - stay themselves, and only type.
    return event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
}

// Returns a pointer into the static table, valid for the whole run, or null when the key has no
// command. Because the modifiers must be equal and not merely included, Ctrl+Shift+Left finds
// SelectWordLeft and never WordLeft.
const EditorKey* FindKey(const QKeyEvent& event)
{
    const int key = KeyOf(event);
    const Qt::KeyboardModifiers modifiers = Relevant(event.modifiers());
    for (const EditorKey& entry : kEditorKeys)
        if (entry.key == key && entry.modifiers == modifiers)
            return &entry;
    return nullptr;
}

/// The frame's commands that keep their Ctrl keys while text is edited in a view.
bool IsFramesKey(const QKeyEvent& event)
{
    // Only Ctrl alone counts; with Shift or Alt added the key is not the frame's.
    if (Relevant(event.modifiers()) != kCtrl)
        return false;
    // M and P stand in the editor's own table too. In a view the frame wins them, while in a
    // dialog event() does not ask this function and the editor's entries apply.
    switch (event.key()) {
    case Qt::Key_A:
    case Qt::Key_K:
    case Qt::Key_M:
    case Qt::Key_N:
    case Qt::Key_P:
    case Qt::Key_S:
    case Qt::Key_W:
    case Qt::Key_Y:
        return true;
    default:
        return false;
    }
}

// One row of a menu table. The part of the text after the tab character is shown as the shortcut
// but binds nothing: the keys work through kEditorKeys, so a changed key has to be changed in both
// places.
struct ContextItem {
    EditorCommand command;
    const char* text;
};

/// A separator is a command of 0, the Insert popup begins at -1 and ends at -2.
constexpr EditorCommand kSeparator = static_cast<EditorCommand>(0);
// Markers for ShowContextMenu, which tests for them before it treats a row as a command. The rows
// between the two go into the submenu, and the first marker's text becomes the submenu's title.
constexpr EditorCommand kBeginInsert = static_cast<EditorCommand>(1);
constexpr EditorCommand kEndInsert = static_cast<EditorCommand>(2);

// Order is layout here: rows appear as listed, and the begin and end markers must stay paired and
// unnested, since ShowContextMenu keeps just one current target menu.
constexpr ContextItem kContextMenu[] = {
    {Cut, "Cu&t\tCtrl+X"},
    {Copy, "&Copy\tCtrl+C"},
    {Paste, "&Paste\tCtrl+V"},
    {kSeparator, ""},
    {TabsAndMargins, "Ta&bs and Margins"},
    {kBeginInsert, TTextEditor::kInsertMenuText},
    {InsertDate, "Insert &Date\tCtrl+D"},
    {InsertTime, "Insert &Time\tCtrl+T"},
    {InsertIndent, "Insert &Indent\tCtrl+I"},
    {MailMergeCodes, "Insert &Mail Merge Codes"},
    {kEndInsert, ""},
    {DeleteLine, "Delete &Line\tCtrl+L"},
    {DeleteWord, "Delete &Word\tCtrl+Del"},
    {kSeparator, ""},
    {FindText, "&Find Text...\tCtrl+F"},
    {Replace, "&Replace...\tCtrl+R"},
    {kSeparator, ""},
    {GrowShrink, "&Grow/Shrink Text\tCtrl+G"},
    {PhoneDialer, "P&hone Dialer...\tCtrl+P"},
    {Calendar, "&Calendar..."},
};

/// What the frame's Edit popup gets: the clipboard items in its own places, then the editor's after them.
constexpr ContextItem kEditMenu[] = {
    {Cut, "Cu&t\tCtrl+X"},
    {Copy, "&Copy Text\tCtrl+C"},
    {Paste, "&Paste\tCtrl+V"},
    {TabsAndMargins, "Ta&bs and Margins"},
    {InsertDate, "&Date\tCtrl+D"},
    {InsertTime, "&Time\tCtrl+T"},
    {InsertIndent, "&Indent\tCtrl+I"},
    {MailMergeCodes, "&Mail Merge Codes"},
    {DeleteLine, "Delete &Line\tCtrl+L"},
    {DeleteWord, "Delete &Word\tCtrl+Del"},
};

constexpr ContextItem kSearchMenu[] = {
    {FindText, "&Find Text...\tCtrl+F"},
    {Replace, "&Replace...\tCtrl+R"},
};

/// The commands that change the text: read-only greys them in the menus, and refuses them from their keys.
bool ChangesText(EditorCommand command)
{
    // A new command that edits the text has to be added here, or IsCommandEnabled will offer it
    // for a read-only text. Copy is absent because it leaves the text alone, and so stays
    // available while reading.
    switch (command) {
    case Cut:
    case Paste:
    case TabsAndMargins:
    case InsertDate:
    case InsertTime:
    case InsertIndent:
    case MailMergeCodes:
    case DeleteLine:
    case DeleteWord:
    case DeleteWordBack:
    case DeleteWordKey:
    case Replace:
    case DeleteChar:
        return true;
    default:
        return false;
    }
}

// The clipboard may have no data object at all, hence the null test. Content without a text form,
// such as a bare picture, counts as no text.
bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

}  // namespace

// --- Change watch ---------------------------------------------------------------------------------------

TTextEditor::TChangeWatch::TChangeWatch(TTextEditor& editor)
    : editor_(editor), modified_(editor.IsModified()), selection_(editor.HasSelection())
{
    // The states were recorded in the initialisers above, before the handler has touched the
    // document; creating the watch after a change would hide that change.
    ++editor_.handlerDepth_;
}

// Reports only when the outermost watch ends. For Ctrl+V the watches of event, HandleKey,
// RunCommand and paste nest four deep, and the first three to end just count down. The owner
// therefore hears of a change once, after the whole handler has run, and hears nothing if the
// state ended as it began.
TTextEditor::TChangeWatch::~TChangeWatch()
{
    if (--editor_.handlerDepth_ > 0)
        return;
    if (editor_.IsModified() != modified_)
        Q_EMIT editor_.ChildChanged();
    if (editor_.HasSelection() != selection_)
        Q_EMIT editor_.MenuStateChanged();
}

// --- Construction ---------------------------------------------------------------------------------------

TTextEditor::TTextEditor(QWidget* parent, int controlId)
    : QAbstractScrollArea(parent), document_(std::make_unique<TEditDocument>()), controlId_(controlId)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The bar is always there and merely disabled for a short text, so the width available for
    // wrapping does not change when the text outgrows the page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setEnabled(false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Clicking a scroll bar must not take the keyboard away from the text.
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Nothing can be edited until SetParameters brings a text and its own read-only setting.
    document_->SetReadOnly(true);

    caretTimer_ = new QTimer(this);
    // One tick shows the caret and the next hides it, so the interval is half the flash time: 1000
    // ms gives a tick every 500 ms. Below 200 ms the floor of 100 ms applies.
    caretTimer_->setInterval(std::max(QApplication::cursorFlashTime() / 2, 100));
    connect(caretTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        UpdateCaretBlink();
    });
    // Runs only while a drag is held outside the text area. The mouse sends no events when it
    // rests there, so the timer keeps the text scrolling and the selection growing.
    autoScroll_ = new QTimer(this);
    autoScroll_->setInterval(50);
    connect(autoScroll_, &QTimer::timeout, this, &TTextEditor::ExtendWhileOutside);
    // Comes last because it needs the document, and has to run before any painting because it
    // gives the row height a value to divide by.
    SetUpFont(FromAnsi(params_.fontFace), params_.fontSize);
}

TTextEditor::~TTextEditor() = default;

TTextEditor* TTextEditor::Focused()
{
    // Null when nothing has the focus or when the focused widget is not an editor.
    return qobject_cast<TTextEditor*>(QApplication::focusWidget());
}

// --- Owner's interface ----------------------------------------------------------------------------------

bool TTextEditor::SetUpFont(const QString& face, int points)
{
    QFont font(face, std::max(points, 1));
    // Without kerning a character's advance does not depend on its neighbours, which is what lets
    // one width per character code stand for the text as drawn.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    setFont(font);
    viewport()->setFont(font);
    const QFontMetricsF metrics(font);
    // The document wraps and places the caret by this table, so it is filled before FontChanged
    // tells the document of the new font.
    TCharWidths& widths = document_->Widths();
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        widths.Set(
            static_cast<unsigned char>(code),
            static_cast<int>(std::lround(metrics.horizontalAdvance(FromAnsi(std::string_view(&c, 1))))));
    }
    // At least 1, since painting, layout and mouse handling all divide by it.
    rowHeight_ = std::max(static_cast<int>(std::ceil(metrics.lineSpacing())), 1);
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    const double average = metrics.averageCharWidth();
    // The average width goes in twice, in hundredths of a pixel and in whole pixels: an average of
    // 6.4 is passed as 640 and 6. The hundredths keep what rounding to pixels would lose.
    document_->FontChanged(static_cast<int>(std::lround(average * 100)),
                           std::max(static_cast<int>(std::lround(average)), 1));
    return true;
}

// Applies everything the owner sets, in an order that matters: font, tabs and wrap width before
// the text, so that it is wrapped for them; layout after the text; top line and caret last,
// because they refer to wrapped lines. Returns false only when a text was passed and the document
// did not take it whole.
bool TTextEditor::SetParameters(const EditorParams& params)
{
    const TChangeWatch watch(*this);
    // Has to be worked out before params_ is overwritten below. The first load always counts as a
    // change, since the menus had nothing to offer until then.
    const bool readOnlyChanged = params.readOnly != params_.readOnly || !loaded_;
    document_->SetReadOnly(params.readOnly);
    focusOnClick_ = params.focusOnClick;
    // Without focus on click the keyboard still reaches the editor by Tab.
    setFocusPolicy(params.focusOnClick ? Qt::StrongFocus : Qt::TabFocus);

    // A left of -1 leaves the geometry to the owner's layout. The right and bottom edges are
    // inclusive, hence the added 1: left 10 and right 109 make a width of 100.
    if (params.rectangle.left != -1 && params.rectangle != params_.rectangle)
        setGeometry(params.rectangle.left, params.rectangle.top,
                    params.rectangle.right - params.rectangle.left + 1,
                    params.rectangle.bottom - params.rectangle.top + 1);

    // The button is created and deleted as the setting changes, and the null tests make repeated
    // calls with the same setting harmless. It sits at the bottom of the scroll bar column and
    // only emits GrowShrink; the owner does the resizing.
    if (params.growButton && growButton_ == nullptr) {
        growButton_ = new QToolButton(this);
        growButton_->setObjectName(QStringLiteral("growButton"));
        growButton_->setArrowType(Qt::DownArrow);
        growButton_->setFocusPolicy(Qt::NoFocus);
        growButton_->setAutoRaise(true);
        growButton_->setProperty("controlId", kGrowButtonId);
        connect(growButton_, &QToolButton::clicked, this, [this] { Q_EMIT GrowShrink(); });
        addScrollBarWidget(growButton_, Qt::AlignBottom);
    } else if (!params.growButton && growButton_ != nullptr) {
        delete growButton_;
        growButton_ = nullptr;
    }

    // Measuring 256 characters and telling the document of a new font is skipped when neither face
    // nor size has changed.
    if (!loaded_ || params.fontFace != params_.fontFace || params.fontSize != params_.fontSize)
        SetUpFont(FromAnsi(params.fontFace), params.fontSize);
    document_->SetTabInterval(params.tabInterval);
    document_->SetWrapCharacters(params.wrapWidth);

    // Stays true when the call brings no text and changes only settings.
    bool whole = true;
    if (params.text) {
        const TWaitCursor wait;  // a long text takes a moment to load and wrap
        // Loading a new text over an old one keeps the caret's line and column. On a first load
        // there is no earlier place to keep.
        const TextPosition caret = document_->Caret();
        whole = document_->Load(*params.text, params.maxCharacters) == LoadOutcome::Whole;
        if (loaded_)
            document_->SetCaret(caret);
        loaded_ = true;
        show();
    }
    // The settings are kept for comparison with the next call, but not the text: the document now
    // holds it, and a second copy would grow stale with the first edit.
    params_ = params;
    params_.text.reset();

    // Must precede the top line and the caret offset, because the viewport's width decides how the
    // text wraps and so which line an offset falls on.
    LayOut();
    if (loaded_) {
        document_->SetTopLine(params.topLine);
        // A negative offset leaves the caret where loading put it.
        if (params.caretOffset >= 0)
            document_->SetCaret(document_->Lines().OffsetToCaret(params.caretOffset));
        document_->Refresh();
    }
    ApplyDamage(document_->TakeDamage());
    viewport()->update();
    EmitStatus();
    if (readOnlyChanged)
        Q_EMIT MenuStateChanged();
    return whole;
}

// Empties the editor and hides it until SetParameters loads the next text. Nothing is saved and
// nobody is asked, so an owner that wants the changes calls SaveText first.
void TTextEditor::FreeText()
{
    if (!loaded_)
        return;
    const TChangeWatch watch(*this);
    document_->Load({}, params_.maxCharacters);
    document_->SetReadOnly(true);
    params_.readOnly = true;
    // From here on the handlers return early, so the empty document is neither laid out nor
    // painted.
    loaded_ = false;
    hide();
    Q_EMIT MenuStateChanged();
}

// Asks first if the caller wants that, then hands the text to the document to store. The watch
// reports a modified flag cleared by the storing, after the function is done.
SaveResult TTextEditor::SaveText(EditorTextInfo& info)
{
    const TChangeWatch watch(*this);
    // A truncated text is treated like an unmodified one: it is neither asked about nor stored, so
    // a shortened text cannot replace a longer one.
    if (!document_->IsModified() || document_->IsTruncated())
        return SaveResult::NotModified;
    if (info.prompt != SavePrompt::None) {
        const TDatabaseBusy busy;
        QMessageBox box(QMessageBox::Question, LoadText(StringId::EntryModifiedCaption),
                        LoadText(StringId::SaveModificationsQuestion), QMessageBox::Yes | QMessageBox::No,
                        this);
        if (info.prompt == SavePrompt::YesNoCancel)
            box.addButton(QMessageBox::Cancel);
        box.setObjectName(QStringLiteral("messageBox"));
        box.setDefaultButton(QMessageBox::Yes);
        // Cancel can only come back when its button was added above. Every answer other than Yes
        // and Cancel counts as Declined, which leaves the document modified.
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel)
            return SaveResult::Cancelled;
        if (answer != QMessageBox::Yes)
            return SaveResult::Declined;
    }
    return document_->Store(info);
}

bool TTextEditor::IsModified() const
{
    return document_->IsModified();
}

void TTextEditor::SetModified(bool modified)
{
    const TChangeWatch watch(*this);
    document_->SetModified(modified);
}

bool TTextEditor::IsReadOnly() const
{
    return document_->IsReadOnly();
}

void TTextEditor::SetReadOnly(bool readOnly)
{
    // Setting the same state again must not send the signals that make the owner rebuild its
    // menus.
    if (readOnly == document_->IsReadOnly())
        return;
    document_->SetReadOnly(readOnly);
    params_.readOnly = readOnly;
    EmitStatus();
    Q_EMIT MenuStateChanged();
}

bool TTextEditor::IsTruncated() const
{
    return document_->IsTruncated();
}

bool TTextEditor::IsInsertMode() const
{
    return document_->IsInsertMode();
}

std::uint32_t TTextEditor::CharOffset(int line, int column) const
{
    return document_->Lines().CharOffset({line, column});
}

std::uint32_t TTextEditor::CaretOffset() const
{
    return document_->Lines().CharOffset(document_->Caret());
}

int TTextEditor::TopLine() const
{
    return document_->TopLine();
}

int TTextEditor::CaretLine() const
{
    return document_->Caret().line;
}

int TTextEditor::CaretColumn() const
{
    return document_->Caret().column;
}

// Both ends are character offsets into the text, not lines and columns. moveCaret is passed on to
// the document, and the damage is applied at once so that the highlight shows.
void TTextEditor::SetSelection(std::uint32_t start, std::uint32_t end, bool moveCaret)
{
    const TChangeWatch watch(*this);
    document_->SelectOffsets(start, end, moveCaret);
    ApplyDamage(document_->TakeDamage());
}

// Inserts the text through the document as one block and leaves nothing selected. The whole
// viewport is repainted, because an inserted block can re-wrap lines far from the caret.
void TTextEditor::ReplaceSelection(std::string_view text)
{
    const TChangeWatch watch(*this);
    const TWaitCursor wait;
    document_->InsertBlock(text);
    document_->ClearSelection();
    ApplyDamage(document_->TakeDamage());
    viewport()->update();
}

bool TTextEditor::HasSelection() const
{
    return document_->HasSelection();
}

int TTextEditor::TabWidthPixels() const
{
    return document_->TabWidth();
}

int TTextEditor::TabWidthHundredths() const
{
    return document_->TabWidthHundredths();
}

int TTextEditor::WrapWidthPixels() const
{
    return document_->WrapWidth();
}

bool TTextEditor::WrapsAtWindow() const
{
    return document_->WrapsAtWindow();
}

// Stores the new measures only. The text is not re-wrapped here: RunCommand does that with
// RewrapAll and LayOut when the TabsAndMargins dialog returns true, so another caller has to
// follow up likewise.
void TTextEditor::SetTabAndWrap(int tabPixels, int tabHundredths, int wrapPixels, bool atWindow)
{
    document_->SetTabWidth(tabPixels, tabHundredths);
    document_->SetWrapWidth(wrapPixels, atWindow);
}

void TTextEditor::Refresh()
{
    const TChangeWatch watch(*this);
    document_->Refresh();
    ApplyDamage(document_->TakeDamage());
}

// --- Layout and painting --------------------------------------------------------------------------------

QRect TTextEditor::TextArea() const
{
    // Lies in viewport coordinates and leaves out the left margin, so a mouse in the margin
    // already counts as outside when a drag scrolls.
    return viewport()->rect().adjusted(kLeftMargin, 0, 0, 0);
}

// Fits the document to the viewport and shows the horizontal scroll bar only when lines wrap wider
// than the visible text. Callers take and apply the damage themselves.
void TTextEditor::LayOut()
{
    if (!loaded_)
        return;
    const QRect area = TextArea();
    // Only whole rows count, and at least one: a height of 310 at 15 pixels a row gives 20 lines.
    document_->SetViewport(std::max(area.width(), 1), std::max(area.height() / rowHeight_, 1));
    const bool horizontal = document_->WrapWidth() > document_->TextWidth();
    if (horizontal != (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)) {
        setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Adding or removing the bar changes the height, so the page is measured again. With a bar
        // of 17 pixels the 310 above become 293, and 19 lines remain.
        const QRect shown = TextArea();
        document_->SetViewport(std::max(shown.width(), 1), std::max(shown.height() / rowHeight_, 1));
    }
    document_->Refresh();
}

void TTextEditor::UpdateScrollBars()
{
    // Setting a range or a value makes Qt call scrollContentsBy; the flag makes that call return,
    // so that the bars follow the document here and do not drive it.
    settingScrollBars_ = true;
    const int lines = document_->Lines().Count();
    const int page = document_->LinesPerPage();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setEnabled(loaded_ && lines > page);
    // The range is set before the value, because a scroll bar clamps its value to the range it has
    // at that moment.
    vertical->setRange(0, std::max(lines - 1, 0));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    vertical->setValue(document_->TopLine());
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, document_->HorizontalExtent());
    horizontal->setPageStep(document_->TextWidth());
    horizontal->setSingleStep(std::max(document_->AverageWidthHundredths() / 100, 1));
    horizontal->setValue(document_->Origin());
    settingScrollBars_ = false;
}

// Every change to the document ends here, with the result of TakeDamage. It syncs the scroll bars,
// repaints no more than the damage asks for, shows the caret at once instead of waiting for the
// blink, and sends the status.
void TTextEditor::ApplyDamage(const Damage& damage)
{
    UpdateScrollBars();
    if (damage.all) {
        viewport()->update();
    } else if (!damage.IsEmpty()) {
        const int top = document_->TopLine();
        const int from = std::max(damage.fromLine, top);
        const int to = std::min(damage.toLine, top + document_->LinesPerPage());
        if (damage.toLine >= Damage::kToBottom)
            viewport()->update(
                QRect(0, (from - top) * rowHeight_, viewport()->width(), viewport()->height()));
        else if (from <= to)
            viewport()->update(
                QRect(0, (from - top) * rowHeight_, viewport()->width(), (to - from + 1) * rowHeight_));
    }
    // Restarting with a visible caret keeps it in sight during typing and moving.
    caretShown_ = true;
    UpdateCaretBlink();
    EmitStatus();
    const bool selection = document_->HasSelection();
    // Catches selection changes on paths without a TChangeWatch of their own, such as a mouse
    // drag, so that Cut and Copy are enabled in time.
    if (selection != hadSelection_) {
        hadSelection_ = selection;
        Q_EMIT MenuStateChanged();
    }
}

QRect TTextEditor::LineRect(int line) const
{
    return {0, (line - document_->TopLine()) * rowHeight_, viewport()->width(), rowHeight_};
}

// Repaints just the strip around the caret; paintEvent decides from caretShown_, the focus and the
// selection whether to draw it. Call it after changing any of these.
void TTextEditor::UpdateCaretBlink()
{
    const TextPosition caret = document_->Caret();
    const int x = kLeftMargin + document_->CaretX() - document_->Origin();
    viewport()->update(
        QRect(x - 1, (caret.line - document_->TopLine()) * rowHeight_, kCaretWidth + 2, rowHeight_));
}

// Draws one wrapped line in runs of characters with the same highlighting. Here x is in text
// coordinates, starting with the line's indent, and shift turns it into viewport coordinates.
void TTextEditor::PaintLine(QPainter& painter, int line, int y) const
{
    const TTextLines& lines = document_->Lines();
    const std::string& text = lines.Text(line);
    const TCharWidths& widths = document_->Widths();
    const int shift = kLeftMargin - document_->Origin();
    const int length = static_cast<int>(text.size());

    // The highlighted columns of this line.
    int from = 0;
    int to = 0;
    if (const TextSelection& selection = document_->Selection(); selection.active) {
        const TextPosition start = selection.From();
        const TextPosition end = selection.To();
        if (line >= start.line && line <= end.line) {
            from = line == start.line ? start.column : 0;
            to = line == end.line ? end.column : length;
        }
    }
    const QPalette& colours = palette();
    const QColor normal = colours.color(QPalette::Text);
    const QColor highlighted = colours.color(QPalette::HighlightedText);
    const QColor highlight = colours.color(QPalette::Highlight);

    int x = document_->Indents().Indent(lines.Style(line));
    std::string run;
    int runX = x;
    bool runSelected = false;
    // Draws the collected run up to endX and starts the next one there. The background has to be
    // filled before the text, or it would cover the letters.
    const auto flush = [&](int endX) {
        if (runSelected)
            painter.fillRect(QRect(runX + shift, y, endX - runX, rowHeight_), highlight);
        if (!run.empty()) {
            painter.setPen(runSelected ? highlighted : normal);
            painter.drawText(QPoint(runX + shift, y + ascent_), FromAnsi(run));
        }
        run.clear();
        runX = endX;
    };
    const int visibleRight = document_->Origin() + viewport()->width();
    for (int column = 0; column < length && x < visibleRight; ++column) {
        const char c = text[static_cast<std::size_t>(column)];
        const bool selected = column >= from && column < to;
        // A run also ends before each blank, so "ab cd" is drawn as "ab" and " cd". Each run
        // starts at the x counted from the width table, so differences between the rounded widths
        // and the font's real ones cannot add up along the line.
        if (selected != runSelected || c == '\t' || c == ' ' || c == kLineFeed || c == kIndentMarker) {
            flush(x);
            runSelected = selected;
        }
        if (c == kLineFeed) {
            // A selected line end shows as a highlighted blank.
            if (selected)
                painter.fillRect(QRect(x + shift, y, widths.Width(' '), rowHeight_), highlight);
            break;
        }
        // Advance is given x as well as the character, because a tab's width depends on where it
        // starts.
        const int next = widths.Advance(c, x);
        // These two take up space but have no glyph. Their highlight is filled here and runX moved
        // past them, so that the next flush does not fill the same space again.
        if (c == '\t' || c == kIndentMarker) {
            if (selected)
                painter.fillRect(QRect(x + shift, y, next - x, rowHeight_), highlight);
            x = next;
            runX = x;
            continue;
        }
        run.push_back(c);
        x = next;
    }
    flush(x);
}

void TTextEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The exposed area is cleared even without a text, so an empty editor shows plain background.
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (!loaded_)
        return;
    painter.setFont(font());
    const int top = document_->TopLine();
    const int count = document_->Lines().Count();
    // Only rows touched by the exposed area are drawn: at 15 pixels a row, an area from y 30 to 59
    // needs rows 2 and 3. The loop also ends at the last line of the text.
    const int firstRow = std::max(event->rect().top() / rowHeight_, 0);
    const int lastRow = event->rect().bottom() / rowHeight_;
    for (int row = firstRow; row <= lastRow && top + row < count; ++row)
        PaintLine(painter, top + row, row * rowHeight_);

    // Text still being composed is drawn underlined over the line at the caret. It is not in the
    // document until inputMethodEvent receives it as committed.
    if (!preedit_.isEmpty()) {
        const TextPosition caret = document_->Caret();
        const int x = kLeftMargin + document_->CaretX() - document_->Origin();
        const int y = (caret.line - top) * rowHeight_;
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(x, y + ascent_), preedit_);
    }
    // A selection hides the caret. The extra line in the test below lets the caret show in a
    // partly visible last row, and the x test keeps it out when the text is scrolled sideways past
    // it.
    if (hasFocus() && caretShown_ && !document_->HasSelection()) {
        const TextPosition caret = document_->Caret();
        if (caret.line >= top && caret.line < top + document_->LinesPerPage() + 1) {
            const int x = kLeftMargin + document_->CaretX() - document_->Origin();
            if (x >= kLeftMargin - 1 && x < viewport()->width())
                painter.fillRect(QRect(x, (caret.line - top) * rowHeight_, kCaretWidth, rowHeight_),
                                 palette().color(QPalette::Text));
        }
    }
}

void TTextEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!loaded_)
        return;
    const TChangeWatch watch(*this);
    // A new width can re-wrap the text and a new height changes the page, so the layout comes
    // first and the damage and scroll bars after it.
    LayOut();
    ApplyDamage(document_->TakeDamage());
    viewport()->update();
}

// Called by Qt when the user moves a scroll bar. The base behaviour of shifting pixels is replaced
// by setting the document's top line and origin and repainting everything.
void TTextEditor::scrollContentsBy(int, int)
{
    if (settingScrollBars_ || !loaded_)
        return;
    // The bar's range runs to the last line, so the limit is applied here: with 100 lines and 20
    // on a page the top line stops at 80, and UpdateScrollBars then moves the slider back to
    // match.
    const int lines = document_->Lines().Count();
    // Dragging goes no further down once the end of the text is in view.
    document_->SetTopLine(
        std::min(verticalScrollBar()->value(), std::max(lines - document_->LinesPerPage(), 0)));
    document_->SetOrigin(horizontalScrollBar()->value());
    // The damage is taken and dropped, because the whole viewport is repainted below.
    document_->TakeDamage();
    UpdateScrollBars();
    viewport()->update();
}

// Lines and columns count from 0 in the document and from 1 for the reader.
void TTextEditor::EmitStatus()
{
    const TextPosition caret = document_->Caret();
    Q_EMIT StatusChanged(caret.line + 1, caret.column + 1, document_->IsInsertMode(),
                         document_->IsReadOnly());
}

// --- Keys and typing ------------------------------------------------------------------------------------

bool TTextEditor::event(QEvent* event)
{
    // Qt asks here whether the widget wants a key before shortcuts see it; accepting makes it
    // arrive as an ordinary key press. Ctrl+L is accepted everywhere, Ctrl+P in a dialog but not
    // in a view, and F12 because the table has it, while a function key outside the table goes on
    // to the shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor's keys come before the frame's shortcuts; in a view the frame keeps a few of its own.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool inDialog = qobject_cast<QDialog*>(window()) != nullptr;
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
        const bool editorKey = FindKey(*key) != nullptr;
        if ((editorKey || (!functionKey && !alt)) && (inDialog || !IsFramesKey(*key))) {
            event->accept();
            return true;
        }
        return QAbstractScrollArea::event(event);
    }
    // Covers whatever the event leads to, so changes made by nested calls are reported when this
    // event is finished.
    const TChangeWatch watch(*this);
    return QAbstractScrollArea::event(event);
}

bool TTextEditor::focusNextPrevChild(bool)
{
    // Tab types a tab; Ctrl+Tab moves on (keyPressEvent).
    return false;
}

void TTextEditor::keyPressEvent(QKeyEvent* event)
{
    // Tab types a tab, so Ctrl+Tab and Ctrl+Shift+Tab leave the editor.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        Relevant(event->modifiers()) & Qt::ControlModifier) {
        // The base version is called by name, because this class's own override returns false and
        // would leave the focus where it is.
        QAbstractScrollArea::focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier) &&
                                                event->key() == Qt::Key_Tab);
        return;
    }
    if (!HandleKey(event))
        QAbstractScrollArea::keyPressEvent(event);
}

// Tries the table first, then typing. False means the key was not used and goes to the base class;
// a key in the table counts as used even if its command could do nothing.
bool TTextEditor::HandleKey(QKeyEvent* event)
{
    if (!loaded_)
        return false;
    const TChangeWatch watch(*this);
    if (const EditorKey* key = FindKey(*event)) {
        RunCommand(key->command);
        return true;
    }
    const Qt::KeyboardModifiers modifiers = Relevant(event->modifiers());
    // Shift is let through, so capitals can be typed and Shift+Enter or Shift+Backspace act like
    // the plain keys. Unknown combinations with Ctrl, Alt or Meta must not type their letter.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    bool handled = true;
    document_->BeginCommand(Accept);
    switch (KeyOf(*event)) {
    case Qt::Key_Return:
        document_->Enter();
        break;
    case Qt::Key_Tab:
        document_->TypeCharacter('\t');
        break;
    case Qt::Key_Backspace:
        document_->Backspace();
        break;
    default:
        // Keys without text, such as a lone Shift, and control characters below the blank insert
        // nothing.
        if (event->text().isEmpty() || event->text().front() < QChar(0x20)) {
            handled = false;
            break;
        }
        TypeText(event->text());
        break;
    }
    ApplyDamage(document_->TakeDamage());
    return handled;
}

// All or nothing: if even one character cannot be stored as ANSI, a beep with a message replaces
// the whole input. Pasted and composed text is converted instead, as the user cannot easily type
// it again.
void TTextEditor::TypeText(const QString& text)
{
    if (ConfineTextToAnsi(text) != text) {
        gMessenger->Beep(LoadString(StringId::CharacterNotStored));
        return;
    }
    for (const char c : ToAnsi(text))
        document_->TypeCharacter(c);
}

void TTextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const TChangeWatch watch(*this);
    if (loaded_ && !event->commitString().isEmpty()) {
        document_->BeginCommand(Accept);
        // What an input method composes comes in as a block: a character that cannot be stored shows as '?'.
        int replaced = 0;
        const QString confined = ConfineTextToAnsi(event->commitString(), &replaced);
        if (replaced > 0)
            ShowStatusWord(LoadText(StringId::PastedCharacterReplaced));
        for (const char c : ToAnsi(confined))
            document_->TypeCharacter(c);
        ApplyDamage(document_->TakeDamage());
    }
    // An event may commit one piece and begin the next, so the new preedit text is taken over
    // after the commit. An empty string ends the composition and clears its display.
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant TTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        // Switches composing off where the result could not be inserted.
        return loaded_ && !document_->IsReadOnly();
    case Qt::ImCursorRectangle: {
        const int x = kLeftMargin + document_->CaretX() - document_->Origin();
        return QRect(x, (document_->Caret().line - document_->TopLine()) * rowHeight_, kCaretWidth,
                     rowHeight_);
    }
    case Qt::ImFont:
        return font();
    // This column counts within the text returned for ImSurroundingText below, which is the
    // caret's wrapped line and not the whole document.
    case Qt::ImCursorPosition:
        return document_->Caret().column;
    case Qt::ImSurroundingText:
        return FromAnsi(document_->Lines().Text(document_->Caret().line));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- Mouse ----------------------------------------------------------------------------------------------

void TTextEditor::mousePressEvent(QMouseEvent* event)
{
    if (!loaded_ || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (focusOnClick_ && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Clicks, typing and composed text have no command of their own and pass Accept.
    document_->BeginCommand(Accept);
    const QPoint point = event->position().toPoint();
    const int line = document_->TopLine() + std::max(point.y(), 0) / rowHeight_;
    const TextPosition at = document_->PositionAt(point.x() - kLeftMargin + document_->Origin(), line);
    if (event->modifiers() & Qt::ShiftModifier) {
        // The selection has to begin before the caret moves, so that it reaches from the old caret
        // to the click.
        document_->BeginSelection();
        document_->SetCaret(at);
        document_->Refresh();
    } else {
        document_->ClearSelection();
        document_->SetCaret(at);
        document_->Refresh();
        // The anchor is read back from the document after the refresh, so it is the place where
        // the caret really ended up. ExtendWhileOutside starts the selection there once the mouse
        // moves off it.
        anchorLine_ = document_->Caret().line;
        anchorColumn_ = document_->Caret().column;
    }
    mouseSelecting_ = true;
    lastMouse_ = point;
    ApplyDamage(document_->TakeDamage());
}

void TTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!mouseSelecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    lastMouse_ = event->position().toPoint();
    // Extends at once for every move, inside or outside; the timer only adds steps while the mouse
    // stays outside.
    ExtendWhileOutside();
    if (TextArea().contains(lastMouse_))
        autoScroll_->stop();
    else if (!autoScroll_->isActive())
        autoScroll_->start();
}

// Extends the selection to the last mouse position, first scrolling by one line or one average
// character if that lies outside. It serves both the mouse moves and the timer, which at 50 ms
// scrolls up to 20 lines a second.
void TTextEditor::ExtendWhileOutside()
{
    if (!mouseSelecting_)
        return autoScroll_->stop();
    const QRect area = TextArea();
    if (lastMouse_.y() < 0)
        document_->SetTopLine(document_->TopLine() - 1);
    else if (lastMouse_.y() >= area.height())
        document_->SetTopLine(std::min(document_->TopLine() + 1,
                                       std::max(document_->Lines().Count() - document_->LinesPerPage(), 0)));
    const int step = std::max(document_->AverageWidthHundredths() / 100, 1);
    if (lastMouse_.x() < area.left())
        document_->SetOrigin(document_->Origin() - step);
    else if (lastMouse_.x() > area.right())
        document_->SetOrigin(document_->Origin() + step);
    // Clamping keeps the target on a visible row: a mouse above the window selects to the top row,
    // one below it to the bottom row, and the scrolling brings in further lines.
    const int row = std::clamp(lastMouse_.y(), 0, std::max(area.height() - 1, 0)) / rowHeight_;
    const TextPosition at =
        document_->PositionAt(lastMouse_.x() - kLeftMargin + document_->Origin(), document_->TopLine() + row);
    // No selection starts while the mouse is still on the character position it was pressed on, so
    // a slightly shaky click only places the caret. After that, the caret goes back to the anchor
    // first, because the selection begins at the caret.
    if (!document_->HasSelection()) {
        if (anchorLine_ < 0 || at == TextPosition{anchorLine_, anchorColumn_})
            return;
        document_->SetCaret({anchorLine_, anchorColumn_});
        document_->BeginSelection();
    } else {
        document_->BeginSelection();
    }
    document_->SetCaret(at);
    document_->Refresh();
    ApplyDamage(document_->TakeDamage());
}

void TTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Ends the drag completely; an anchor line of -1 means there is none, so no later move can
        // start a selection from an old place.
        mouseSelecting_ = false;
        anchorLine_ = -1;
        autoScroll_->stop();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Clears the selection and selects no word. The base class is not called, and as Qt sends this
// event in place of the second press, a drag after it selects nothing.
void TTextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (loaded_ && event->button() == Qt::LeftButton) {
        document_->ClearSelection();
        ApplyDamage(document_->TakeDamage());
    }
}

void TTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu opens in the middle of a drag, which would otherwise lose its mouse release to the
    // menu.
    if (!mouseSelecting_)
        ShowContextMenu(event->pos(), nullptr);
}

void TTextEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    caretShown_ = true;
    caretTimer_->start();
    UpdateCaretBlink();
    // A menu that closes gives the focus back: the editor never lost it.
    if (std::exchange(focusAnnounced_, true))
        return;
    EmitStatus();
    Q_EMIT FocusGained(controlId_);
    Q_EMIT MenuStateChanged();
}

void TTextEditor::focusOutEvent(QFocusEvent* event)
{
    // The caret is hidden by stopping the timer and repainting: paintEvent draws it only with the
    // focus.
    QAbstractScrollArea::focusOutEvent(event);
    caretTimer_->stop();
    UpdateCaretBlink();
    // While a menu is open the caret rests, but the editor keeps the focus, its menu items and its keys.
    if (event->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget() != nullptr ||
        !std::exchange(focusAnnounced_, false))
        return;
    Q_EMIT FocusLost(controlId_);
    Q_EMIT MenuStateChanged();
}

// --- Commands -------------------------------------------------------------------------------------------

bool TTextEditor::IsCommandEnabled(EditorCommand command) const
{
    if (!loaded_)
        return false;
    const bool writable = !document_->IsReadOnly();
    const TEditorDialogs* dialogs = EditorDialogs();
    if (ChangesText(command) && !writable)
        return false;
    switch (command) {
    case Cut:
    case Copy:
        return document_->HasSelection();
    case Paste:
        return ClipboardHasText();
    case TabsAndMargins:
        return dialogs != nullptr && dialogs->HasTabsAndMargins();
    case MailMergeCodes:
        return dialogs != nullptr && dialogs->HasMailMergeCodes();
    case FindText:
        return dialogs != nullptr && dialogs->HasFindText();
    case Replace:
        return dialogs != nullptr && dialogs->HasReplace();
    case Calendar:
        return dialogs != nullptr && dialogs->HasCalendar();
    case PhoneDialer:
        return dialogs != nullptr && dialogs->HasPhoneDialer();
    default:
        return true;
    }
}

// Carries out a command from a key or a menu. Caret movement is tried first and ends the function
// if it applies; the rest is handled below. False means that there is no text or the command is
// not available, while an edit refused for a read-only text still counts as run.
bool TTextEditor::RunCommand(EditorCommand command)
{
    if (!loaded_)
        return false;
    const TChangeWatch watch(*this);
    TEditorDialogs* dialogs = EditorDialogs();
    document_->BeginCommand(command);
    if (document_->Move(command)) {
        ApplyDamage(document_->TakeDamage());
        return true;
    }
    bool ran = true;
    switch (command) {
    case DeleteChar:
        document_->DeleteForward();
        break;
    case DeleteWord:
    case DeleteWordBack:
    case DeleteWordKey:
        document_->DeleteWord();
        break;
    case DeleteLine:
        document_->DeleteLine();
        break;
    case InsertIndent:
        document_->InsertIndent();
        break;
    case ToggleInsert:
        document_->ToggleInsertMode();
        break;
    case Escape:
        // The first Escape only drops the selection; the next one, with nothing selected, is
        // passed to the owner.
        if (document_->HasSelection())
            document_->ClearSelection();
        else
            Q_EMIT ChildAccept(27);
        break;
    case Accept:
        Q_EMIT ChildAccept(13);
        break;
    case CtrlM:
        break;
    case ContextMenu:
        ShowContextMenu(QPoint(width() / 2, 0), nullptr, true);  // centred on the top edge
        break;
    case EditorCommand::GrowShrink:
        Q_EMIT GrowShrink();
        break;
    case Cut:
        cut();
        break;
    case Copy:
        copy();
        break;
    case Paste:
        paste();
        break;
    case InsertDate:
        if (!document_->RefuseChange())
            document_->InsertStamp(DateStampText(GetPackedNow()));
        break;
    case InsertTime:
        if (!document_->RefuseChange())
            document_->InsertStamp(TimeStampText(GetPackedNow()));
        break;
    case Calendar:
        if (dialogs == nullptr || !dialogs->HasCalendar()) {
            // The date is picked first and read-only tested afterwards, so the calendar can be
            // consulted for a text that may not be changed. A cancelled dialog gives no date and
            // inserts nothing.
            ran = false;
        } else if (const auto date = dialogs->PickDate(parentWidget(), GetPackedNow().Bits());
                   date && !document_->IsReadOnly()) {
            document_->InsertStamp(DateStampText(PackedDateTime::FromBits(*date)));
        }
        break;
    case TabsAndMargins:
        if (!IsCommandEnabled(command)) {
            ran = false;
        } else if (dialogs->TabsAndMargins(*this)) {
            // The dialog has only set the new measures. The text is wrapped anew with them, then
            // LayOut decides again about the horizontal scroll bar, which depends on the wrap
            // width. Tabs and margins count as a modification of the text.
            document_->RewrapAll();
            LayOut();
            document_->SetModified(true);
            viewport()->update();
        }
        break;
    case MailMergeCodes:
        if (!IsCommandEnabled(command)) {
            ran = false;
        } else if (const auto codes = dialogs->MailMergeCodes(parentWidget())) {
            document_->InsertBlock(*codes);
        }
        break;
    case FindText:
        if (IsCommandEnabled(command))
            dialogs->FindText(*this);
        else
            ran = false;
        break;
    case Replace:
        // Tested before the dialogs, so that a read-only text gets the document's refusal and is
        // not reported as an unavailable command.
        if (document_->RefuseChange())
            break;
        if (IsCommandEnabled(command))
            dialogs->Replace(*this);
        else
            ran = false;
        break;
    case PhoneDialer:
        if (IsCommandEnabled(command))
            dialogs->PhoneDialer(parentWidget(), DialerNumber(document_->SelectedText()));
        else
            ran = false;
        break;
    default:
        ran = false;
        break;
    }
    ApplyDamage(document_->TakeDamage());
    return ran;
}

// Leaves both text and selection as they are and works in a read-only text. Without a selection
// the clipboard keeps its content.
void TTextEditor::copy()
{
    if (!loaded_ || !document_->HasSelection())
        return;
    QGuiApplication::clipboard()->setText(FromAnsi(document_->SelectedText()));
}

void TTextEditor::cut()
{
    if (!loaded_ || !document_->HasSelection() || document_->RefuseChange())
        return;
    const TChangeWatch watch(*this);
    // Copying has to come before the deletion, which removes the text to be copied. The read-only
    // test above comes earlier still, so a refused cut leaves the clipboard alone too.
    copy();
    document_->DeleteSelection(true);
    document_->Refresh();
    ApplyDamage(document_->TakeDamage());
}

// Read-only is refused before the clipboard is looked at. Characters that ANSI cannot hold are
// replaced and the user is told in the status line, but the paste goes ahead.
void TTextEditor::paste()
{
    if (!loaded_ || document_->RefuseChange())
        return;
    const TChangeWatch watch(*this);
    if (!ClipboardHasText()) {
        ShowMessageRes(StringId::ClipboardHasNoText, Severity::Notice, kProgramCaption);
        return;
    }
    const TWaitCursor wait;
    int replaced = 0;
    const QString text = ConfineTextToAnsi(QGuiApplication::clipboard()->text(), &replaced);
    if (replaced > 0)
        ShowStatusWord(LoadText(StringId::PastedCharacterReplaced));
    document_->InsertBlock(ToAnsi(text));
    if (!document_->CaretVisible())
        document_->SetTopLine(std::max(document_->Caret().line - document_->LinesPerPage() / 2, 0));
    document_->ClearSelection();
    document_->Refresh();
    ApplyDamage(document_->TakeDamage());
    viewport()->update();
}

// --- Menus ----------------------------------------------------------------------------------------------

std::vector<EditorMenuItem> TTextEditor::EditMenuItems() const
{
    std::vector<EditorMenuItem> items;
    for (const ContextItem& item : kEditMenu) {
        EditorMenuItem menuItem{item.command, QString::fromLatin1(item.text), IsCommandEnabled(item.command)};
        // The clipboard items carry their own command number as the frame's item to replace, so
        // they take its existing places; the others leave the field at its default.
        if (item.command == Cut || item.command == Copy || item.command == Paste)
            menuItem.replaces = static_cast<std::uint16_t>(item.command);
        // The popup runs from InsertDate to MailMergeCodes, so these must stay the first and last
        // of their group in kEditMenu.
        menuItem.beginsInsertPopup = item.command == InsertDate;
        menuItem.endsInsertPopup = item.command == MailMergeCodes;
        items.push_back(menuItem);
    }
    return items;
}

std::vector<EditorMenuItem> TTextEditor::SearchMenuItems() const
{
    std::vector<EditorMenuItem> items;
    for (const ContextItem& item : kSearchMenu) {
        EditorMenuItem menuItem{item.command, QString::fromLatin1(item.text), IsCommandEnabled(item.command)};
        // Find Text stands where the frame has Find Name; Replace has the frame's own number.
        menuItem.replaces =
            item.command == FindText ? kFindNameCommand : static_cast<std::uint16_t>(item.command);
        items.push_back(menuItem);
    }
    return items;
}

// Builds the menu afresh for each call, so the enabled states are current, and returns only when
// it has closed. The point is relative to the owner, or to the editor if that is null.
void TTextEditor::ShowContextMenu(const QPoint& point, QWidget* owner, bool centred)
{
    if (!loaded_)
        return;
    if (owner == nullptr)
        owner = this;
    // The editor takes the focus first, so that the chosen command works in the widget the user
    // sees as active.
    setFocus(Qt::OtherFocusReason);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("editorMenu"));
    QMenu* target = &menu;
    for (const ContextItem& item : kContextMenu) {
        if (item.command == kSeparator) {
            target->addSeparator();
        } else if (item.command == kBeginInsert) {
            target = menu.addMenu(QString::fromLatin1(item.text));
        } else if (item.command == kEndInsert) {
            target = &menu;
        } else {
            QAction* action = target->addAction(QString::fromLatin1(item.text));
            const EditorCommand command = item.command;
            action->setEnabled(command == EditorCommand::GrowShrink || IsCommandEnabled(command));
            // The command is copied into the lambda, because the loop variable is gone by the time
            // an item is chosen. The menu lives on the stack, and its actions and their
            // connections go with it.
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
    caretShown_ = false;
    UpdateCaretBlink();
    QPoint at = owner->mapToGlobal(point);
    // With the point at the middle of a 400 pixel wide editor and a menu 160 wide, the menu starts
    // at 120.
    if (centred)
        at.rx() -= menu.sizeHint().width() / 2;
    menu.exec(at);
    caretShown_ = true;
    UpdateCaretBlink();
}

}  // namespace qv
