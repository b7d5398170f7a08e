/*
 * Gives a text editor its find and replace, both working through the search state that the editor
 * itself holds, so the settings outlive the dialogs. Find Text copies its fields into that state
 * at each Find Next and searches the document at once. Replace Text just stores its fields there
 * on OK; RunReplaceText then reads them back and starts the replace loop, which puts its questions
 * through TReplaceBoxes. Match case is one flag shared by both dialogs, while the text to find and
 * the text to replace are kept apart.
 */
#include "editing/ui/editor/FindReplaceDialogs.h"

#include "editing/text/EditDocument.h"
#include "editing/text/ReplaceRun.h"
#include "editing/text/TextSearch.h"
#include "editing/ui/editor/TextEditor.h"
#include "platform/CodePage.h"
#include "search/SearchHistory.h"
#include "search/ui/SearchHistoryList.h"
#include "storage/Messages.h"
#include "widgets/AnsiEdit.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace qv {
namespace {

constexpr int kEdge = 5;

void Tell(StringId id)
{
    ShowMessageRes(id, Severity::Notice, kProgramCaption);
}

}  // namespace

// On a screen of 1000 by 800 at (0, 0), a 300 by 200 dialog for an editor at (100, 100), 400 high,
// opens at (105, 500). Were the editor 650 high, the dialog would end at 950 below it and start at
// -100 above it, so y becomes 800 - 200 = 600. Were the editor's left at 800, x = 805 would end at
// 1105, so x becomes 1000 - 300 - 5 = 695.
QPoint FindTextPosition(const QRect& editor, QSize size, const QRect& screen)
{
    // Right and bottom edges here are those just outside the rectangles.
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    int x = editor.left() + kEdge;
    if (x < screen.left())
        x = screen.left() + kEdge;
    if (x + size.width() > screenRight)
        x = screenRight - size.width() - kEdge;
    int y = editor.top() + editor.height();
    if (y + size.height() > screenBottom) {
        y = editor.top() - size.height();
        if (y < screen.top())
            y = screenBottom - size.height();
    }
    return {x, y};
}

// --- Find Text ------------------------------------------------------------------------------------------

struct TFindTextDialog::Widgets {
    // These pointers do not own the widgets, which Qt deletes with their parents. The constructor
    // sets them all before any other method reads them.
    QComboBox* text = nullptr;
    QCheckBox* matchCase = nullptr;
    QRadioButton* down = nullptr;
    QRadioButton* up = nullptr;
    QRadioButton* fromBeginning = nullptr;
    QPushButton* findNext = nullptr;
};

TFindTextDialog::TFindTextDialog(TTextEditor& editor, QWidget* parent)
    : THelpDialog(QStringLiteral("Find Text"), kFindTextHelp, parent,
                  QDialogButtonBox::Cancel | QDialogButtonBox::Help),
      w_(std::make_unique<Widgets>()), editor_(editor)
{
    setObjectName(QStringLiteral("findText"));
    Widgets& w = *w_;
    QFormLayout* form = AddForm();
    w.text = Named(new QComboBox(this), "searchFor");
    SetUpSearchField(*w.text, static_cast<int>(kMaxSearchText));
    w.text->setMinimumContentsLength(30);
    form->addRow(QStringLiteral("&Search for:"), w.text);

    auto* row = new QHBoxLayout;
    auto* match = new QGroupBox(QStringLiteral("Match"), this);
    auto* matchLayout = new QVBoxLayout(match);
    w.matchCase = Named(new QCheckBox(QStringLiteral("&Case"), match), "matchCase");
    matchLayout->addWidget(w.matchCase);
    matchLayout->addStretch();
    row->addWidget(match);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionLayout = new QVBoxLayout(direction);
    w.down = Named(new QRadioButton(QStringLiteral("&Down"), direction), "down");
    w.up = Named(new QRadioButton(QStringLiteral("&Up"), direction), "up");
    w.fromBeginning = Named(new QRadioButton(QStringLiteral("Fro&m beginning"), direction), "fromBeginning");
    for (QRadioButton* button : {w.down, w.up, w.fromBeginning})
        directionLayout->addWidget(button);
    row->addWidget(direction, 1);
    Body()->addLayout(row);

    // The action role keeps the dialog open after a click, since a button box sends accepted() for
    // accept roles and not for this one.
    w.findNext =
        Named(ButtonBox()->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole), "findNext");
    w.findNext->setDefault(true);
    connect(w.findNext, &QPushButton::clicked, this, &TFindTextDialog::FindNext);

    FillHistoryList();
    const TTextEditor::SearchState& state = editor_.Search();
    w.matchCase->setChecked(state.matchCase);
    // The editor keeps the direction as a letter: 'E' from the beginning, 'B' up, and 'F' or
    // anything else down.
    switch (state.direction) {
    case 'E':
        w.fromBeginning->setChecked(true);
        break;
    case 'B':
        w.up->setChecked(true);
        break;
    default:
        w.down->setChecked(true);
        break;
    }
}

// Defined here because unique_ptr needs the complete Widgets to delete it, and the header just
// declares that type.
TFindTextDialog::~TFindTextDialog() = default;

void TFindTextDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // The flag is set before anything else, so a later show leaves the dialog where the user has
    // moved it.
    if (std::exchange(placed_, true))
        return;
    const QRect editorRect(editor_.mapToGlobal(QPoint(0, 0)), editor_.size());
    const QScreen* screen = editor_.screen();
    if (screen == nullptr)
        return;
    // The frame's size counts, so that the title bar and borders stay on the screen too;
    // expandedTo keeps it from being smaller than the dialog itself.
    move(
        FindTextPosition(editorRect, frameGeometry().size().expandedTo(size()), screen->availableGeometry()));
}

// Runs when the dialog opens and again after a new text has joined the history. The field then
// shows the editor's last search text, or the history's first entry when the editor has none. The
// text is set last because clearing and refilling the list can change it.
void TFindTextDialog::FillHistoryList()
{
    QComboBox* combo = w_->text;
    combo->clear();
    ListSearchHistory(*combo);
    const std::string& findText = editor_.Search().findText;
    const std::string_view shown = !findText.empty() ? std::string_view(findText) : gSearchHistory.Get(0);
    combo->setEditText(FromAnsi(shown.substr(0, kMaxSearchText)));
}

// Takes one step of the search: stores the fields in the editor's state, decides whether this is a
// new text or a repeat, then searches. An empty text stops before the state is touched, so the
// last search is kept.
void TFindTextDialog::FindNext()
{
    Widgets& w = *w_;
    std::string text = ToAnsi(w.text->currentText().left(static_cast<int>(kMaxSearchText)));
    if (text.empty()) {
        gMessenger->Beep("There is no text to find");
        return;
    }
    TTextEditor::SearchState& state = editor_.Search();
    state.matchCase = w.matchCase->isChecked();
    // When a search from the beginning finds its text, the dialog ticks Down but the state keeps
    // 'E'. A dialog opened right after it therefore starts at From beginning.
    state.direction = w.down->isChecked() ? 'F' : w.up->isChecked() ? 'B' : 'E';
    // Without match case the text is stored in lower case, so "Smith" and then "smith" count as
    // the same text below.
    state.findText = state.matchCase ? std::move(text) : AnsiLower(text);
    // The cast relies on the enumerators of SearchDirection having these letters as their values.
    const auto direction = static_cast<SearchDirection>(state.direction);

    TEditDocument& document = editor_.Document();
    // previous_ is empty in a new dialog, so its first Find Next takes this branch even for the
    // text the editor searched last, and a match at the caret can be found.
    if (state.findText != previous_) {
        gSearchHistory.Add(state.findText);
        FillHistoryList();
    } else {
        // A repeat has to leave the present match first, or the search would find it again.
        StepPastCaret(document, direction);
    }
    if (!SearchText(document, state.findText, direction, state.matchCase, true)) {
        editor_.Refresh();
        Tell(StringId::StringNotFound);
    } else {
        editor_.Refresh();
        // The next Find Next goes on from this match.
        if (direction == SearchDirection::FromBeginning)
            w.down->setChecked(true);
    }
    // Remembered after a failed search too, so pressing again with the same text is a repeat and
    // does not add to the history.
    previous_ = state.findText;
}

// --- Replace Text ---------------------------------------------------------------------------------------

struct TReplaceTextDialog::Widgets {
    TAnsiEdit* search = nullptr;
    TAnsiEdit* replacement = nullptr;
    QCheckBox* verify = nullptr;
    QCheckBox* matchCase = nullptr;
};

TReplaceTextDialog::TReplaceTextDialog(TTextEditor& editor, QWidget* parent)
    : THelpDialog(QStringLiteral("Replace Text"), kReplaceTextHelp, parent), w_(std::make_unique<Widgets>()),
      editor_(editor)
{
    setObjectName(QStringLiteral("replaceText"));
    Widgets& w = *w_;
    const TTextEditor::SearchState& state = editor_.Search();
    QFormLayout* form = AddForm();
    w.search = Named(new TAnsiEdit(static_cast<int>(kMaxSearchText), this), "replaceWhat");
    w.search->setMinimumWidth(w.search->fontMetrics().averageCharWidth() * 40);
    w.search->SetAnsiText(state.replaceText);
    form->addRow(QStringLiteral("&Replace:"), w.search);
    w.replacement = Named(new TAnsiEdit(static_cast<int>(kMaxSearchText), this), "replaceWith");
    w.replacement->SetAnsiText(state.replacement);
    form->addRow(QStringLiteral("&With:"), w.replacement);
    w.verify = Named(new QCheckBox(QStringLiteral("&Verify each replace"), this), "verify");
    w.verify->setChecked(true);
    form->addRow(w.verify);
    w.matchCase = Named(new QCheckBox(QStringLiteral("&Search case sensitive"), this), "matchCase");
    w.matchCase->setChecked(state.matchCase);
    form->addRow(w.matchCase);
}

TReplaceTextDialog::~TReplaceTextDialog() = default;

// Stores the fields before the base class closes the dialog, because RunReplaceText takes them
// from the editor's state and not from the dialog.
void TReplaceTextDialog::accept()
{
    Widgets& w = *w_;
    std::string search = w.search->AnsiText();
    std::string replacement = w.replacement->AnsiText();
    // Both must be empty for this: "abc" with an empty replacement goes on, and so deletes the
    // matches.
    if (search.empty() && replacement.empty()) {
        reject();
        return;
    }
    TTextEditor::SearchState& state = editor_.Search();
    state.replaceText = std::move(search);
    state.replacement = std::move(replacement);
    state.verify = w.verify->isChecked();
    state.matchCase = w.matchCase->isChecked();
    THelpDialog::accept();
}

// --- Carrying it out ------------------------------------------------------------------------------------

namespace {

/// The replace loop's questions, over the editor's window.
class TReplaceBoxes : public TReplacePrompts {
public:
    TReplaceBoxes(TTextEditor& editor, QWidget* parent) : editor_(editor), parent_(parent) {}

    ReplaceAnswer AskReplace() override
    {
        editor_.Refresh();  // the match, selected, is in view while the question is asked
        // Declared before the box, so it lasts until the box is gone, on each way out of the
        // switch.
        const TDatabaseBusy busy;
        QMessageBox box(QMessageBox::Question, LoadText(StringId::VerifyOption),
                        LoadText(StringId::ReplaceThisString),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
        box.setObjectName(QStringLiteral("messageBox"));
        box.setDefaultButton(QMessageBox::Yes);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return ReplaceAnswer::Yes;
        case QMessageBox::No:
            return ReplaceAnswer::No;
        // Escape and closing the window arrive here as well, since QMessageBox answers them with
        // its Cancel button.
        default:
            return ReplaceAnswer::Cancel;
        }
    }

    // The wait cursor lasts as long as the optional holds it. Asking for it twice replaces the
    // object instead of adding a second one, turning it off when it is not on does nothing, and
    // the destructor ends one that is still on.
    void ShowWait(bool on) override
    {
        if (on)
            wait_.emplace();
        else
            wait_.reset();
    }

private:
    TTextEditor& editor_;
    QWidget* parent_;
    std::optional<TWaitCursor> wait_;
};

}  // namespace

void RunReplaceText(TTextEditor& editor, QWidget* parent)
{
    TReplaceTextDialog dialog(editor, parent);
    if (!dialog.Run())
        return;
    const TTextEditor::SearchState& state = editor.Search();
    TReplaceBoxes boxes(editor, parent);
    RunReplace(editor.Document(),
               {.search = state.replaceText,
                .replacement = state.replacement,
                .matchCase = state.matchCase,
                .verify = state.verify},
               boxes);
    // Runs however the loop ended, as some replacements may have been made before a Cancel.
    editor.Refresh();
}

}  // namespace qv
