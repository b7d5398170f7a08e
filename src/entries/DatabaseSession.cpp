#include "entries/DatabaseSession.h"

#include "storage/FileTable.h"

namespace qv {

TDatabaseSession::TDatabaseSession()
{
    keyIndex.SetOccurrenceSource(&repeatBuckets);
}

// gFileTable is an inline variable, defined above by its header. That makes it older than the session, so it
// is still there when the session closes its files at exit.
TDatabaseSession gDatabase;

}  // namespace qv
