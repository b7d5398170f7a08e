#pragma once

#include "entries/DatabaseSession.h"
#include "storage/BitSet.h"

namespace qv {

/// A set of entries that a search keeps in a record of its own. The record goes when the object does or when
/// the database is closed, whichever comes first.
class TStoredResult {
public:
    explicit TStoredResult(TDatabaseSession& session) : session_(session) {}
    TStoredResult(const TStoredResult&) = delete;
    TStoredResult& operator=(const TStoredResult&) = delete;
    ~TStoredResult() { Release(); }

    bool Exists() const { return !record_.expired(); }

    /// Error::RecordNotFound unless it exists.
    std::optional<TEntryBitmap> Read() const;

    /// Allocates the record on first use. After a failure there is no result.
    [[nodiscard]] bool Store(const TEntryBitmap& entries);

    /// ErrorCode stays as it is.
    void Release();

private:
    TDatabaseSession& session_;
    TScratchRecords::Handle record_;
};

}  // namespace qv
