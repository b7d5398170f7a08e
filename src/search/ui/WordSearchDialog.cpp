/*
 * Asks for the words of a search and shows a progress window while a search runs. The dialog opens
 * in the state that StartWordDialog works out, passes the typed text through AcceptWordSearch, and
 * keeps the result in answer_ for RunWordSearchDialog to return. OK and Clear both end as
 * accepted, so only cancelling yields nothing. The progress window has no loop of its own: its
 * caller drives it through Show and stops when that returns false.
 */
#include "search/ui/WordSearchDialog.h"

#include "search/ui/SearchForms.h"
#include "search/ui/SearchHistoryList.h"
#include "storage/Text.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

TWordSearchDialog::TWordSearchDialog(const std::optional<WordCriterion>& present, bool suggestSpeedup,
                                     QWidget* parent)
    : THelpDialog(QStringLiteral("Search by Word"), kWordSearchHelp, parent),
      words_(Named(new QComboBox(this), "words")),
      wholeWord_(Named(new QCheckBox(QStringLiteral("&Whole word"), this), "wholeWord"))
{
    setObjectName(QStringLiteral("wordSearch"));
    const WordDialogStart start = StartWordDialog(present, gSearchHistory);

    // What is typed stands as typed: a search for "cat" is not one for "cats or dogs" from the list.
    SetUpSearchField(*words_, static_cast<int>(WordCriterion::kMaxKeywordLength));
    ListSearchHistory(*words_);
    // Must follow the filling of the list: the first item added to an empty combo box becomes
    // current and puts its own text into the field, which would replace start.text.
    words_->setEditText(FromAnsi(start.text));
    words_->lineEdit()->selectAll();
    words_->setMinimumWidth(words_->fontMetrics().averageCharWidth() * 40);
    wholeWord_->setChecked(start.wholeWord);

    auto* label = new QLabel(QStringLiteral("&Search for:"), this);
    label->setBuddy(words_);
    QFormLayout* form = AddForm();
    form->addRow(label, words_);
    form->addRow(QString(), wholeWord_);

    auto* hint = Named(new QLabel(LoadText(StringId::SpeedupHint), this), "speedupHint");
    hint->setWordWrap(true);
    hint->setVisible(suggestSpeedup);
    Body()->addWidget(hint);

    QPushButton* clear =
        Named(ButtonBox()->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole), "clear");
    // Keeps Enter in the text field from pressing Clear.
    clear->setAutoDefault(false);
    clear->setEnabled(start.canClear);
    connect(clear, &QPushButton::clicked, this, &TWordSearchDialog::Clear);
}

TWordSearchDialog::~TWordSearchDialog() = default;

void TWordSearchDialog::accept()
{
    const auto words =
        AcceptWordSearch(ToAnsi(words_->currentText()), wholeWord_->isChecked(), gSearchHistory);
    // A refused text leaves answer_ as it was and the dialog open.
    if (!words)
        return Refuse(words_);
    answer_ = *words;
    THelpDialog::accept();
}

// Calls the base class's accept, because this class's own would check the text in the field and
// put it in place of the empty answer.
void TWordSearchDialog::Clear()
{
    answer_ = {};
    THelpDialog::accept();
}

std::optional<WordCriterion> RunWordSearchDialog(QWidget* parent, const std::optional<WordCriterion>& present,
                                                 bool suggestSpeedup)
{
    TWordSearchDialog dialog(present, suggestSpeedup, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Answer();
}

TWordSearchProgress::TWordSearchProgress(const WordCriterion& words, QWidget* parent)
    : TProgressDialog(FromAnsi(Printf(LoadString(StringId::SearchingFor), words.keyword.c_str())),
                      kWordSearchHelp, parent, 1, false)
{
    setObjectName(QStringLiteral("wordSearchProgress"));
    setWindowModality(Qt::ApplicationModal);
    LeaveJobToCaller();
}

TWordSearchProgress::~TWordSearchProgress() = default;

bool TWordSearchProgress::Show(int done, int total)
{
    if (!isVisible()) {
        // Held by the window object, so the busy state lasts until that object is destroyed and
        // not just until Show returns.
        busy_ = std::make_unique<TDatabaseBusy>();
        show();
    }
    // Clamped before the cast to unsigned, where a done of -1 would become 4294967295; the total
    // is kept at 1 or more so that the range is not empty.
    SetProgress(static_cast<std::uint32_t>(std::max(done, 0)),
                static_cast<std::uint32_t>(std::max(total, 1)));
    return !PumpMessages();
}

}  // namespace qv
