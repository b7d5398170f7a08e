/*
 * Keeps a small table of held locks and prints it for the lock dump. An entry is identified by
 * file and position together, and a closed file handle marks a free slot. Kinds placed at the same
 * position gather as bits in one entry.
 */
#include "storage/SystemLockTable.h"

#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::uint16_t Bit(RegionKind kind)
{
    return static_cast<std::uint16_t>(1 << static_cast<int>(kind));
}

/// The letter of the strongest lock.
char KindLetter(std::uint16_t kinds)
{
    // Tested from strongest to weakest, so an entry with both Read and Write shows W. Header alone
    // shows a question mark.
    if (kinds & Bit(RegionKind::Write))
        return 'W';
    if (kinds & Bit(RegionKind::Modify))
        return 'M';
    return kinds & Bit(RegionKind::Read) ? 'R' : '?';
}

}  // namespace

void TSystemLockTable::Record(FileHandle file, std::int64_t position, LockAction action, RegionKind kind)
{
    auto entry = std::ranges::find_if(
        entries_, [&](const Entry& e) { return e.file == file && e.position == position; });
    // Only a new lock may claim a free slot; an unlock without an entry is ignored.
    if (entry == entries_.end() && action == LockAction::Lock)
        entry = std::ranges::find(entries_, FileHandle::Closed, &Entry::file);
    if (entry == entries_.end())
        return;
    // One unlock clears the entry with all its kinds.
    if (action == LockAction::Unlock)
        *entry = {};
    else
        *entry = {file, position, static_cast<std::uint16_t>(entry->kinds | Bit(kind))};
}

std::string DumpSystemLockTable(const TSystemLockTable& table)
{
    constexpr char kRule[] = "----------";
    std::string text = "\n\n-----------System Table-----------\n\n";
    text += Printf("%20s%10s%10s%10s\n", " ", "FH", "Offset", "LockType");
    text += Printf("%20s%10s%10s%10s\n", " ", kRule, kRule, kRule);
    for (const auto& [file, position, kinds] : table.Entries())
        text += Printf("%20s%10d%10ld%c\n", " ", static_cast<int>(file), static_cast<long>(position),
                       KindLetter(kinds));
    return text;
}

}  // namespace qv
