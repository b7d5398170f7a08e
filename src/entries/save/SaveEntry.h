#pragma once

#include "entries/Entry.h"

#include <functional>

namespace qv {

enum class SaveMode {
    Ordinary,
    Translation,  ///< of a previous-version database: counters and per-user sets are left alone
};

struct SaveOptions {
    SaveMode mode = SaveMode::Ordinary;
    bool reread = false;      ///< read the stored form back into the object afterwards
    bool mailOutside = true;  ///< false: recipients with an outside address stay recipients and get no mail
};

/// Stores a new or changed entry with its keys, series, entry sets, word lists and alarms, tells whoever is
/// concerned, and gives its number. An entry with no old copy becomes a new record. Recipients whose outside
/// mail did not go are put back among the entry's recipients, so that it reaches them in their Messages.
///
/// After a failure the database is as it was, the object is as the user left it and may be saved again, and
/// the user has been offered a file for the text. The one exception is a flush that fails: the entry is then
/// stored but perhaps not on the disk, and the object is that stored entry, with an old copy. Whatever
/// happens, the modify lock of a changed entry is released.
std::optional<RecordId> SaveEntry(TEntry& entry, SaveOptions options = {});

/// Saves a new entry and makes another change, both or neither. That change must itself be made whole or not
/// at all.
std::optional<RecordId> SaveNewEntryAnd(TEntry& entry, const std::function<bool()>& otherChange);

}  // namespace qv
