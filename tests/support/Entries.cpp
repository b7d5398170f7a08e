/*
 * Lets a test add, change, delete or read an entry of the global database in one call. Adding and
 * changing share one editing step, which applies the test's function to the buffers and then
 * settles assignees, rights and change flags before the entry is saved.
 */
#include "support/Entries.h"

#include "entries/save/DeleteEntry.h"

namespace qv {
namespace {

void Edit(TEntry& entry, const EntryEdit& edit)
{
    // Copied before the edit, because the two steps after it need the earlier state.
    const EntryWhoCatBlock before = entry.buffers.whoCat;
    if (edit)
        edit(entry.buffers);
    entry.MapAssigneesToUsers(before);
    entry.MergeRights(before);
    entry.ComputeChanges();
}

}  // namespace

RecordId AddEntry(EntryType type, std::string_view text, const EntryEdit& edit)
{
    TEntry entry(gDatabase);
    entry.InitNew(type);
    entry.buffers.text = text;
    Edit(entry, edit);
    // A failed save gives 0.
    return SaveEntry(entry).value_or(0);
}

bool ChangeEntry(RecordId record, const EntryEdit& edit, ChangeFlags further)
{
    TEntry entry(gDatabase);
    if (!entry.Read(record, ReadMode::Full, LockType::Modify))
        return false;
    // After the edit it would be too late to keep the original.
    entry.SaveOriginal();
    Edit(entry, edit);
    // Added last, when ComputeChanges has already run.
    entry.changeFlags.Set(further);
    return SaveEntry(entry).has_value();
}

bool RemoveEntry(RecordId record)
{
    TEntry entry(gDatabase);
    return entry.Read(record, ReadMode::Full, LockType::Modify) && DeleteEntryAllOccurrences(entry);
}

TEntry ReadEntry(RecordId record)
{
    TEntry entry(gDatabase);
    std::ignore = entry.Read(record, ReadMode::Full, LockType::Read);
    return entry;
}

// Copies the fields that saving may alter, so that a comparison covers the rest.
void TakeBookkeeping(EntryBuffers& expected, const EntryBuffers& stored)
{
    expected.header.modified = stored.header.modified;
    expected.header.queueNext = stored.header.queueNext;
    expected.header.queuePrev = stored.header.queuePrev;
    expected.header.oldWordList = stored.header.oldWordList;
    expected.header.newWordList = stored.header.newWordList;
    expected.header.whoCatSize = stored.header.whoCatSize;
}

Address AddressOf(std::string_view first, std::string_view last, std::string_view organization)
{
    Address address = EmptyAddress();
    if (!first.empty())
        address.first = first;
    if (!last.empty())
        address.last = last;
    address.organization = organization;
    return address;
}

}  // namespace qv
