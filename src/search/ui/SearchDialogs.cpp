/*
 * Answers the questions of a search by opening the matching dialog over the parent window and
 * passing its result straight back. The progress window is the only thing kept from one call to
 * the next.
 */
#include "search/ui/SearchDialogs.h"

#include "entries/DatabaseSession.h"
#include "search/ui/FilterDialogs.h"
#include "search/ui/SearchForms.h"
#include "search/ui/WordSearchDialog.h"
#include "search/ui/whocat/WhoCatRun.h"

namespace qv {

// The parent is held by a QPointer, which turns null when the window is destroyed. The session is
// a plain reference and must outlive this object.
TDialogSearchPrompts::TDialogSearchPrompts(QWidget* parent, TDatabaseSession& session)
    : parent_(parent), session_(session)
{
}

TDialogSearchPrompts::~TDialogSearchPrompts() = default;

std::optional<WordCriterion> TDialogSearchPrompts::AskWords(const std::optional<WordCriterion>& present)
{
    // The store is measured anew each time the dialog opens.
    return RunWordSearchDialog(parent_, present, IsQueueStoreLarge(session_.engine));
}

std::optional<Criterion<CategorySet>>
TDialogSearchPrompts::AskCategories(const Criterion<CategorySet>& present)
{
    return RunWhoCatSearch(parent_, present);
}

std::optional<Criterion<AssigneeSet>>
TDialogSearchPrompts::AskAssignees(const Criterion<AssigneeSet>& present)
{
    return RunWhoCatSearch(parent_, present);
}

std::optional<PriorityRange> TDialogSearchPrompts::AskPriorities(const PriorityRange& present)
{
    return RunPrioritySearch(parent_, present);
}

std::optional<TypeMask> TDialogSearchPrompts::AskTypes(TypeMask present, bool offerMessages)
{
    return RunEntryTypeSearch(parent_, present, offerMessages);
}

bool TDialogSearchPrompts::ShowWordProgress(const WordCriterion& words, int done, int total)
{
    // The words count only when the window is made; later calls just update the numbers.
    // EndWordProgress must come before a search for other words.
    if (!progress_)
        progress_ = std::make_unique<TWordSearchProgress>(words, parent_);
    return progress_->Show(done, total);
}

void TDialogSearchPrompts::EndWordProgress()
{
    progress_.reset();
}

}  // namespace qv
