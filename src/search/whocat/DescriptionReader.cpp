/*
 * Serves item descriptions from one cached block: Description looks up the item's block in the
 * session's lists, reads it only when it differs from the last one, and returns the text. Damage
 * met on the way goes to NoteDamage and waits there until TakeNewDamage hands it out.
 */
#include "search/whocat/DescriptionReader.h"

#include "entries/DatabaseSession.h"

#include <algorithm>

namespace qv {

TDescriptionReader::TDescriptionReader(TDatabaseSession& session) : session_(session) {}

void TDescriptionReader::NoteDamage(RecordId record)
{
    // Finding the same block damaged again keeps its reported mark, so the user is not told twice
    // in a row.
    if (damaged_ != record) {
        damaged_ = record;
        damageReported_ = false;
    }
}

bool TDescriptionReader::TakeNewDamage()
{
    if (!damaged_ || damageReported_)
        return false;
    damageReported_ = true;
    return true;
}

std::optional<std::string> TDescriptionReader::Description(WhoCatItem item)
{
    const auto record = session_.lists[item.kind].DescriptionBlock(item.number);
    // No block means no description, which is an empty string; nullopt is kept for damage.
    if (!record)
        return std::string();
    if (record != lastRecord_) {
        auto block = ReadDescriptionBlock(session_.engine, *record, LockType::Read);
        if (!block) {
            lastRecord_.reset();
            NoteDamage(*record);
            return std::nullopt;
        }
        block_ = *block;
        lastRecord_ = record;
    }
    const WhoCatDescriptionBlock::Description& description = block_.Of(item.number);
    // Sixty characters and a terminator: a description without one was not written by us.
    if (std::ranges::find(description.chars, '\0') == description.chars.end()) {
        NoteDamage(*record);
        return Fail(Error::FileCorrupted);
    }
    return description.Text();
}

std::string WhoCatItemName(const TWhoCatLists& lists, WhoCatItem item)
{
    return std::string(lists.Name(item).substr(0, kItemNameLength));
}

}  // namespace qv
