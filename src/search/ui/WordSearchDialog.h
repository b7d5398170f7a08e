#pragma once

#include "search/SearchCriteria.h"
#include "widgets/HelpDialog.h"
#include "widgets/progress/ProgressDialog.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace qv {

class TDatabaseBusy;

inline constexpr HelpContext kWordSearchHelp{180};

/// "Search by Word": the words to look for, with the texts searched for last in the program to choose from.
/// OK checks the text (AcceptWordSearch) and stays open on one that it refuses; Clear ends the dialog with
/// the view's words taken away. The words of the view change only through Answer, so a dialog that is
/// cancelled has changed nothing, not even whole words.
class TWordSearchDialog : public THelpDialog {
public:
    TWordSearchDialog(const std::optional<WordCriterion>& present, bool suggestSpeedup, QWidget* parent);
    ~TWordSearchDialog() override;

    /// After OK or Clear. An empty keyword takes the view's words away.
    const WordCriterion& Answer() const { return answer_; }

    void accept() override;

private:
    void Clear();

    QComboBox* words_;
    QCheckBox* wholeWord_;
    WordCriterion answer_;
};

/// Runs Search by Word on the view's criterion: the new one, or nothing when cancelled. `suggestSpeedup`
/// shows the hint that the index is far behind (IsQueueStoreLarge).
std::optional<WordCriterion> RunWordSearchDialog(QWidget* parent, const std::optional<WordCriterion>& present,
                                                 bool suggestSpeedup);

/// "Searching for ...": stands while the entries that the indexer has not reached yet are read. Between
/// two steps the search calls Show, which moves the thermometer and lets the user press Cancel or Esc; these
/// only ask, and the search ends at its next step. While the window stands the database is busy
/// (TDatabaseBusy), so no timer or notice enters the search.
class TWordSearchProgress : public TProgressDialog {
public:
    TWordSearchProgress(const WordCriterion& words, QWidget* parent);
    ~TWordSearchProgress() override;

    /// Shows the window the first time. False once the user has cancelled.
    bool Show(int done, int total);

private:
    std::unique_ptr<TDatabaseBusy> busy_;
};

}  // namespace qv
