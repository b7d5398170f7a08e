#pragma once

#include "entries/people/Descriptions.h"
#include "entries/people/WhoCatLists.h"

#include <optional>
#include <string>

namespace qv {

class TDatabaseSession;

/// Reads the descriptions of items for a dialog's description line. It keeps the block that it read last,
/// so that moving among neighbours reads nothing; Forget makes it read again.
class TDescriptionReader {
public:
    static constexpr std::size_t kMaxLength = 60;

    explicit TDescriptionReader(TDatabaseSession& session);

    /// Empty for an item that has none. A block that cannot be read, or whose description runs past its
    /// place, is damage: ErrorCode says so, and the description is nothing.
    std::optional<std::string> Description(WhoCatItem item);

    void Forget() { lastRecord_.reset(); }

    /// True once for each block in which Description has found damage, so that it is reported once.
    bool TakeNewDamage();

private:
    void NoteDamage(RecordId record);

    TDatabaseSession& session_;
    std::optional<RecordId> lastRecord_;
    std::optional<RecordId> damaged_;
    bool damageReported_ = false;
    WhoCatDescriptionBlock block_{};
};

/// The name as a dialog shows it: never more than twelve characters.
std::string WhoCatItemName(const TWhoCatLists& lists, WhoCatItem item);

}  // namespace qv
