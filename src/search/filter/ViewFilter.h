#pragma once

#include "search/filter/RejectedQueue.h"

namespace qv {

class TEntry;
class TViewSearch;

enum class FilterKind {
    General,
    GlobalList,      ///< as General, but messages are judged by their senders and recipients
    Incoming,        ///< one of the member's message lists
    History,         ///< likewise
    Outgoing,        ///< likewise
    AllButMessages,  ///< the weekly and monthly planners
};

/// The second gate of a search. The result set only spares a view most of the entries that it is not to show;
/// the filter judges each of the others by what the entry itself says.
class TViewFilter {
public:
    explicit TViewFilter(TViewSearch& search) : search_(search) {}

    FilterKind Kind() const { return kind_; }
    void SetKind(FilterKind kind) { kind_ = kind; }

    /// An entry that fails leaves the search's result set, and is queued once for each reason. It was read at
    /// least up to its text.
    bool Accept(const TEntry& entry);

    // The single tests, without those effects.
    bool MatchAssignees(const TEntry& entry) const;
    bool MatchCategories(const TEntry& entry) const;
    bool MatchKind(const TEntry& entry) const;
    bool MatchType(const TEntry& entry) const;

    TRejectedQueue rejected;

private:
    TViewSearch& search_;
    FilterKind kind_ = FilterKind::General;
};

}  // namespace qv
