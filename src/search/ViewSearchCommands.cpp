// The commands of the Search menu.

#include "search/SearchPrompts.h"
#include "search/ViewSearch.h"
#include "search/filter/Selections.h"
#include "search/words/WordSearch.h"

namespace qv {
namespace {

bool OffersMessages(const TDatabaseSession& session)
{
    const auto view = session.services.views->Active();
    return !view || view->type == ViewType::GlobalList || view->type == ViewType::Messages;
}

// Without an answer the criterion keeps its value, and the false result makes Perform return
// Cancelled before it releases or applies anything.
template <class Value>
bool Take(Value& criterion, const std::optional<Value>& answer)
{
    if (answer)
        criterion = *answer;
    return answer.has_value();
}

SearchOutcome OutcomeOf(bool done)
{
    return done ? SearchOutcome::Done : SearchOutcome::Failed;
}

}  // namespace

SearchOutcome TViewSearch::Perform(SearchKind kind, TSearchPrompts& prompts, Recompute recompute)
{
    WhoCatCriteria& whoCat = criteria.whoCat;
    ApplyKind apply = ApplyKind::Recompute;
    switch (kind) {
    case SearchKind::Word:
        return SearchByWord(prompts, recompute);
    case SearchKind::Category:
        if (!Take(whoCat.categories, prompts.AskCategories(whoCat.categories)))
            return SearchOutcome::Cancelled;
        // The held result belongs to the selection just replaced, so it goes before anything is
        // applied.
        categoryResult.Release();
        apply = whoCat.categories.isExplicit ? ApplyKind::Categories : ApplyKind::DefaultCategories;
        break;
    case SearchKind::Assignee:
        if (!Take(whoCat.assignees, prompts.AskAssignees(whoCat.assignees)))
            return SearchOutcome::Cancelled;
        assigneeResult.Release();
        apply = whoCat.assignees.isExplicit ? ApplyKind::Assignees : ApplyKind::DefaultAssignees;
        break;
    case SearchKind::Priority:
        if (!Take(criteria.priorities, prompts.AskPriorities(criteria.priorities)))
            return SearchOutcome::Cancelled;
        break;
    case SearchKind::EntryType:
        if (!Take(criteria.types, prompts.AskTypes(criteria.types, OffersMessages(session_))))
            return SearchOutcome::Cancelled;
        break;
    case SearchKind::Last:
        // Ignores `recompute`: the last search is applied at once, even for Recompute::Later.
        return OutcomeOf(ApplyLast());
    case SearchKind::Recompute:
        break;
    case SearchKind::Clear:
        ClearCriteria();
        break;
    }
    // With Recompute::Later the test stops before Apply. The outcome is then Done although the
    // view still has to be recomputed, and `apply` goes unused.
    return OutcomeOf(recompute == Recompute::Later || Apply(apply));
}

bool TViewSearch::Clear()
{
    ClearCriteria();
    return Apply(ApplyKind::Recompute);
}

// Copies only the parts in lastSearchMask, so the view's other criteria stay in force beside them.
// Without a last search nothing changes and the result is still true, which Perform reports as
// Done.
bool TViewSearch::ApplyLast()
{
    if (!gLastSearch)
        return true;

    if (lastSearchMask.Has(SearchPart::Types))
        criteria.types = gLastSearch->types;
    if (lastSearchMask.Has(SearchPart::Priorities))
        criteria.priorities = gLastSearch->priorities;
    if (lastSearchMask.Has(SearchPart::Categories)) {
        criteria.whoCat.categories = gLastSearch->whoCat.categories;
        categoryResult.Release();
    }
    if (lastSearchMask.Has(SearchPart::Assignees)) {
        criteria.whoCat.assignees = gLastSearch->whoCat.assignees;
        assigneeResult.Release();
    }
    if (lastSearchMask.Has(SearchPart::Words)) {
        criteria.words = gLastSearch->words;
        wordResult.Release();
    }
    return Apply(ApplyKind::Recompute);
}

void TViewSearch::ClearCriteria()
{
    criteria = {};
    // Must follow the reset above, which empties whoCat too.
    criteria.whoCat = GetDefaultCriteria(session_);
    wordResult.Release();
    ReleaseWhoCatResults();
}

SearchOutcome TViewSearch::SearchByWord(TSearchPrompts& prompts, Recompute recompute)
{
    // Read before the search, because FindWordsWithProgress overwrites criteria.words.
    const bool hadWords = criteria.words.has_value();
    const auto words = prompts.AskWords(criteria.words);
    // An empty keyword asks to remove the words, which amounts to a cancel when there are none to
    // remove.
    if (!words || (words->keyword.empty() && !hadWords))
        return SearchOutcome::Cancelled;

    SearchOutcome outcome = SearchOutcome::Done;
    if (words->keyword.empty())
        ReleaseWordResult();
    else
        outcome = FindWordsWithProgress(*words, prompts);

    // A search that was stopped has taken the earlier words with it, and what they hid must come back.
    const bool changed = outcome == SearchOutcome::Done || hadWords;
    // Stopping a first search changes nothing and skips Apply. Stopping one that replaced earlier
    // words runs Apply and still returns Stopped, unless Apply fails.
    if (changed && recompute == Recompute::Now && !Apply(ApplyKind::Recompute))
        return SearchOutcome::Failed;
    return outcome;
}

// FindWords returns false both for a stop and for an error, so `stopped` tells the two apart.
// criteria.words is set first because FindWords takes its words from there.
SearchOutcome TViewSearch::FindWordsWithProgress(const WordCriterion& words, TSearchPrompts& prompts)
{
    bool stopped = false;
    criteria.words = words;
    const bool found = FindWords([&](int done, int total) {
        stopped = !prompts.ShowWordProgress(words, done, total);
        return !stopped;
    });
    // Comes before the test of `found`, so that the progress display ends whatever the outcome.
    prompts.EndWordProgress();
    if (found)
        return SearchOutcome::Done;

    AbandonWords();
    return stopped ? SearchOutcome::Stopped : SearchOutcome::Failed;
}

// criteria.words must hold a value. Parsing, searching and storing each run only if the step
// before succeeded.
bool TViewSearch::FindWords(const std::function<bool(int, int)>& progress)
{
    const auto words = TWordSearch::Parse(*criteria.words, ParseMessages::Show);
    const auto entries = words ? RunWordSearch(session_, *words, progress) : std::nullopt;
    return entries && wordResult.Store(*entries);
}

}  // namespace qv
