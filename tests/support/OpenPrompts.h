#pragma once

#include "editing/entry/EntryOpening.h"

#include <optional>

namespace qv {

/// Opens entries without a question back: no notice of missing rights, no read-only copy offered, and no
/// occurrence chosen for a series.
class TNoOpenQuestions : public TOpenPrompts {
public:
    void NoViewingRights() override {}
    bool OfferReadOnly() override { return false; }
    std::optional<OccurrenceChoice> AskOccurrence(const TEntry&, PackedDateTime) override
    {
        return std::nullopt;
    }
};

}  // namespace qv
