/*
 * Searches and compacts the array of held locks, whose used part has no gaps and stays in order of
 * arrival.
 */
#include "storage/LockTable.h"

#include <algorithm>

namespace qv {

LockTableRecord* TLockTable::Find(FileHandle file, std::int32_t recordNumber)
{
    // Locks nest, so the newest is the likeliest.
    for (std::size_t i = used_; i-- > 0;)
        if (records_[i].recordNumber == recordNumber && records_[i].file == file)
            return &records_[i];
    return nullptr;
}

// The record must be an element of records_, since its address gives the index. Later ones move
// down a place, which keeps them oldest first.
void TLockTable::Release(const LockTableRecord& record)
{
    const auto gap = records_.begin() + (&record - records_.data());
    std::copy(gap + 1, records_.begin() + used_, gap);
    --used_;
}

}  // namespace qv
