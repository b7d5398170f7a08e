#pragma once

#include "search/SearchCriteria.h"

namespace qv {

/// The dialogs of the Search menu. Each is given the present criterion and answers with the new one, or with
/// nothing when it was cancelled. The base class is a user who cancels them all.
class TSearchPrompts {
public:
    virtual ~TSearchPrompts() = default;

    /// An empty keyword takes the word criterion away.
    virtual std::optional<WordCriterion> AskWords(const std::optional<WordCriterion>&)
    {
        return std::nullopt;
    }

    // An answer that is not explicit goes back to the member's default search.
    virtual std::optional<Criterion<CategorySet>> AskCategories(const Criterion<CategorySet>&)
    {
        return std::nullopt;
    }
    virtual std::optional<Criterion<AssigneeSet>> AskAssignees(const Criterion<AssigneeSet>&)
    {
        return std::nullopt;
    }

    virtual std::optional<PriorityRange> AskPriorities(const PriorityRange&) { return std::nullopt; }
    virtual std::optional<TypeMask> AskTypes(TypeMask, bool /*offerMessages*/) { return std::nullopt; }

    /// Called now and then while a search for these words runs. False stops it.
    virtual bool ShowWordProgress(const WordCriterion&, int /*done*/, int /*total*/) { return true; }

    /// Follows the search, however it has ended.
    virtual void EndWordProgress() {}
};

}  // namespace qv
