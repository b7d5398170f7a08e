#pragma once

#include "entries/Services.h"
#include "entries/people/Counters.h"
#include "entries/people/MemberRecord.h"
#include "entries/people/WhoCatLists.h"
#include "entries/recurrence/RepeatBuckets.h"
#include "entries/recurrence/RepeatTable.h"
#include "entries/sets/ScratchRecords.h"
#include "storage/DatabaseHeader.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/storfmgr/Database.h"
#include "storage/userdef/UserDefFile.h"

#include <optional>

namespace qv {

/// All that belongs to the open database. The session layer opens and closes it.
class TDatabaseSession {
public:
    TDatabaseSession();
    TDatabaseSession(const TDatabaseSession&) = delete;
    TDatabaseSession& operator=(const TDatabaseSession&) = delete;

    DatabaseHeader header;
    TDatabase engine;
    TRepeatTable repeatTable{engine, header};
    TRepeatBuckets repeatBuckets{repeatTable.Record()};
    TKeyIndex keyIndex{engine};

    /// The user-definition file of the system that the database belongs to. It may stay open between
    /// databases.
    TUserDefFile systemFile;

    MemberRecord member;  ///< the current member's
    TWhoCatLists lists;
    UsageCounters usageCounters;  ///< as the current member last saw them

    /// The items whose entries the member's default results are known to hold, as of usageCounters. Nothing
    /// is known of results that were stored before the member's record was loaded.
    std::optional<WhoCatBitmap> itemsInDefaultResults;

    TScratchRecords scratchRecords;

    Services services;

    std::optional<RecordId> mailMergeNote;
    bool isOpen = false;
    bool systemFallback = false;  ///< the database's own system was not found, and systemFile is another's
};

/// The program's one session.
extern TDatabaseSession gDatabase;

}  // namespace qv
