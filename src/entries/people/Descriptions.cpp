/*
 * Reads and writes blocks of item descriptions as plain records, and looks up the text of a single
 * item through its list.
 */
#include "entries/people/Descriptions.h"

#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

std::optional<WhoCatDescriptionBlock> ReadDescriptionBlock(TDatabase& database, RecordId record,
                                                           LockType lock)
{
    return ReadPlain<WhoCatDescriptionBlock>(database, record, lock);
}

bool WriteDescriptionBlock(TDatabase& database, RecordId record, const WhoCatDescriptionBlock& block)
{
    return WritePlain(database, record, RecordTypeCode::DescriptionBlock, block);
}

std::optional<std::string> ReadDescription(TDatabase& database, const WhoCatList& list, int item)
{
    const auto record = list.DescriptionBlock(item);
    // Having no block is not a failure: it gives an empty string, while an empty optional means
    // that the block could not be read.
    if (!record)
        return std::string();
    auto block = ReadDescriptionBlock(database, *record, LockType::Read);
    if (!block)
        return std::nullopt;
    // Of takes the item number modulo the block size, so item 35 is in slot 3 of its block.
    return block->Of(item).Text();
}

}  // namespace qv
