#pragma once

#include "entries/people/WhoCatList.h"
#include "storage/storfmgr/Records.h"

#include <array>
#include <string>

namespace qv {

/// The descriptions of sixteen items whose numbers follow each other.
struct WhoCatDescriptionBlock {
    using Description = TerminatedText<61>;
    static constexpr std::size_t kStoredSize = 976;

    std::array<Description, kDescriptionsPerBlock> descriptions;

    Description& Of(int item) { return descriptions[static_cast<std::size_t>(item) % descriptions.size()]; }
    void Fields(auto& io) { io(descriptions); }
};

std::optional<WhoCatDescriptionBlock> ReadDescriptionBlock(TDatabase& database, RecordId record,
                                                           LockType lock);
[[nodiscard]] bool WriteDescriptionBlock(TDatabase& database, RecordId record,
                                         const WhoCatDescriptionBlock& block);

/// Empty for an item that has none.
std::optional<std::string> ReadDescription(TDatabase& database, const WhoCatList& list, int item);

}  // namespace qv
