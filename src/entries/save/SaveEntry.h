#pragma once

#include "entries/Entry.h"

namespace qv {

enum class SaveMode {
    Ordinary,
    Import,       ///< of one of our own export files
    Translation,  ///< of a previous-version database: counters and per-user sets are left alone
};

struct SaveOptions {
    SaveMode mode = SaveMode::Ordinary;
    bool reread = false;  ///< read the stored form back into the object afterwards
};

/// Stores a new or changed entry with its keys, series, entry sets, word lists and alarms, tells whoever is
/// concerned, and gives its number. After a failure the stored entry is as it was last saved, and the user
/// has been offered a file for the text. Either way the entry's modify lock is released.
std::optional<RecordId> SaveEntry(TEntry& entry, SaveOptions options = {});

}  // namespace qv
