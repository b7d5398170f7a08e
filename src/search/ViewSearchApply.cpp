// How a search gets from its criteria to its result set.

#include "search/ViewSearch.h"
#include "search/filter/DefaultResults.h"
#include "search/filter/ItemSets.h"
#include "search/filter/Selections.h"
#include "storage/Error.h"

namespace qv {
namespace {

/// A result that cannot be stored is still good for now, and is evaluated again the next time.
std::optional<TEntryBitmap> ReadOrEvaluate(TStoredResult& stored, auto evaluate)
{
    // A stored result is returned without asking whether the criterion has changed since. Code
    // that changes an explicit selection must release its result first, or the old set is used. If
    // reading fails, nothing is evaluated in its place.
    if (stored.Exists())
        return stored.Read();
    const std::optional<TEntryBitmap> entries = evaluate();
    if (entries) {
        const TKeepError keep;
        std::ignore = stored.Store(*entries);
    }
    return entries;
}

/// A set that is missing limits nothing: the filter tests for assignees and categories in any case.
bool Limit(TEntryBitmap& entries, const std::optional<TEntryBitmap>& to)
{
    if (to)
        entries &= *to;
    return to.has_value();
}

}  // namespace

bool TViewSearch::Apply(ApplyKind kind)
{
    const TBusyScope busy(*session_.services.frame);
    // Prepare must come first: it sets the isExplicit flags by which FollowDefaultSearch decides
    // what to overwrite.
    bool complete = Prepare(kind);
    FollowDefaultSearch();

    const bool isStored = kind != ApplyKind::UnstoredAssignees;
    // Starts with every entry and narrows. If the categories leave 1, 2 and 3, the assignees 2, 3
    // and 5, and the words 3 and 5, the result is 3. `&=` does not short-circuit, so the later
    // limits apply even after one has failed.
    result = ~TEntryBitmap{};
    complete &= Limit(result, LoadCategoryResult());
    // An unstored selection bypasses assigneeResult altogether, neither reading the old set nor
    // replacing it.
    complete &=
        Limit(result, isStored ? LoadAssigneeResult() : ApplyWho(session_, criteria.whoCat.assignees));
    complete &= LimitToWords(result);
    if (heedsRights)
        complete &= ApplyAll(result);

    isComputed = true;
    // Called for filtersAssignees, which it sets. The count is not needed here.
    CountSelected();
    return complete;
}

bool TViewSearch::Refresh()
{
    // With these gone, Apply has to evaluate explicit selections again. The word result stays, so
    // the words are not searched for a second time.
    ReleaseWhoCatResults();
    return Apply(ApplyKind::Recompute);
}

bool TViewSearch::ApplyAll(TEntryBitmap& entries) const
{
    return KeepViewable(session_, entries);
}

std::size_t TViewSearch::CountSelected()
{
    const std::size_t count = CountSelectedAssignees(session_, criteria.whoCat.assignees);
    // A default search with one assignee gives false, and one with none or two gives true. An
    // explicit selection gives true whatever its count.
    filtersAssignees = criteria.whoCat.assignees.isExplicit || count != 1;
    return count;
}

bool TViewSearch::BuildVisible(MessageList list)
{
    const auto entries = LoadMessageList(session_, list);
    // A list that cannot be loaded leaves an empty result, not the previous one.
    result = entries.value_or(TEntryBitmap{});
    return entries && LimitMessages(result);
}

bool TViewSearch::RefreshVisible()
{
    if (!isComputed)
        return true;

    // Gathered apart from the result, because limiting the result itself would also cut entries
    // that are not messages. The early returns below leave it untouched.
    TEntryBitmap messages;
    for (const MessageList list : {MessageList::Incoming, MessageList::Outgoing, MessageList::History}) {
        const auto entries = LoadMessageList(session_, list);
        if (!entries)
            return false;
        messages |= *entries;
    }
    // Entries outside the stored message set are dropped: lists holding 4, 7 and 9 with a message
    // set of 4 and 9 add 4 and 9. Unlike in Apply, a set that is missing ends the work.
    if (!Limit(messages, ReadEntrySet(session_.engine, misc::kMessageSet, LockType::Read)) ||
        !LimitMessages(messages))
        return false;
    result |= messages;
    return true;
}

bool TViewSearch::Prepare(ApplyKind kind)
{
    switch (kind) {
    case ApplyKind::Recompute:
        break;
    case ApplyKind::Categories:
    case ApplyKind::DefaultCategories:
        // Released for the default kind too, or an old set would come back once the categories are
        // explicit again. An explicit selection is then evaluated by LoadCategoryResult, while the
        // default result is rebuilt at once.
        categoryResult.Release();
        criteria.whoCat.categories.isExplicit = kind == ApplyKind::Categories;
        return kind == ApplyKind::Categories || RebuildDefaultResult(session_, DefaultResult::Categories);
    case ApplyKind::Assignees:
    case ApplyKind::DefaultAssignees:
        assigneeResult.Release();
        criteria.whoCat.assignees.isExplicit = kind == ApplyKind::Assignees;
        return kind == ApplyKind::Assignees || RebuildDefaultResult(session_, DefaultResult::Assignees);
    case ApplyKind::UnstoredAssignees:
        criteria.whoCat.assignees.isExplicit = true;
        break;
    }
    return true;
}

void TViewSearch::FollowDefaultSearch()
{
    const WhoCatCriteria defaults = GetDefaultCriteria(session_);
    if (!criteria.whoCat.assignees.isExplicit)
        criteria.whoCat.assignees = defaults.assignees;
    if (!criteria.whoCat.categories.isExplicit)
        criteria.whoCat.categories = defaults.categories;
}

std::optional<TEntryBitmap> TViewSearch::LoadCategoryResult()
{
    // A default search reads the member's own result and leaves categoryResult alone.
    if (!criteria.whoCat.categories.isExplicit)
        return LoadDefaultResult(session_, DefaultResult::Categories);
    return ReadOrEvaluate(categoryResult, [this] { return ApplyCat(session_, criteria.whoCat.categories); });
}

std::optional<TEntryBitmap> TViewSearch::LoadAssigneeResult()
{
    if (!criteria.whoCat.assignees.isExplicit)
        return LoadDefaultResult(session_, DefaultResult::Assignees);
    return ReadOrEvaluate(assigneeResult, [this] { return ApplyWho(session_, criteria.whoCat.assignees); });
}

/// No filter tests for words, so a criterion that cannot be applied is dropped rather than claimed.
bool TViewSearch::LimitToWords(TEntryBitmap& entries)
{
    if (!criteria.words)
        return true;
    // The search for words runs only when no result is stored, and without a progress callback.
    if ((wordResult.Exists() || FindWords({})) && Limit(entries, wordResult.Read()))
        return true;
    AbandonWords();
    return false;
}

/// The default search hides no messages.
bool TViewSearch::LimitMessages(TEntryBitmap& messages)
{
    const bool complete = !criteria.whoCat.categories.isExplicit || Limit(messages, LoadCategoryResult());
    // LimitToWords stands to the left of `&&` so that it runs even when the categories could not
    // be applied.
    return LimitToWords(messages) && complete;
}

}  // namespace qv
