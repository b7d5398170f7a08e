#include "transfer/import/ImportEntryLock.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Error.h"
#include "storage/RegionLock.h"

namespace qv {
namespace {

/// Two workstations that import the same entry meet at the byte of the record number that it was first saved
/// under, beyond the entry mapper's data.
constexpr std::int64_t kImportLockBase = 0x100000;

}  // namespace

TImportEntryLock::TImportEntryLock(TDatabaseSession& session, const TEntry& incoming)
    : mapper_(session.engine.Descriptor(Mapper::Entry).file)
{
    position_ = LockRegion(mapper_, kImportLockBase + incoming.Header().originRecord, RegionKind::Modify);
}

TImportEntryLock::~TImportEntryLock()
{
    if (position_) {
        const TErrorScope keep;
        UnlockRegion(mapper_, *position_, RegionKind::Modify);
    }
}

bool TImportEntryLock::Release()
{
    if (!position_)
        return true;
    const bool released = UnlockRegion(mapper_, *position_, RegionKind::Modify);
    position_.reset();
    return released;
}

}  // namespace qv
