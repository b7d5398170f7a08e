#pragma once

#include "storage/FileTable.h"

#include <cstdint>
#include <optional>

namespace qv {

class TDatabaseSession;
class TEntry;

/// Holds an import's lock on one incoming entry until it goes out of scope: taken before the search for an
/// entry with its stamp and kept until it is saved, so that two workstations that import the same entry do
/// not both save it. Whatever saves an imported entry as a new one takes it. Test it before use: when the
/// lock was refused it is false and ErrorCode says why.
class TImportEntryLock {
public:
    TImportEntryLock(TDatabaseSession& session, const TEntry& incoming);
    TImportEntryLock(const TImportEntryLock&) = delete;
    TImportEntryLock& operator=(const TImportEntryLock&) = delete;
    ~TImportEntryLock();

    explicit operator bool() const { return position_.has_value(); }

    /// Gives the lock up before the end of the scope; false when the file would not let go of it.
    [[nodiscard]] bool Release();

private:
    FileHandle mapper_;
    std::optional<std::int64_t> position_;
};

}  // namespace qv
