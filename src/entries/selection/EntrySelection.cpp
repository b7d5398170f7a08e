#include "entries/selection/EntrySelection.h"

#include "entries/DatabaseSession.h"
#include "storage/Error.h"

#include <algorithm>

namespace qv {
namespace {

bool ApplyToOne(TEntry& entry, RecordId record, const TEntrySelection::Action& action)
{
    const TKeepError keep;
    if (!entry.ReadUnlessLocked(record))
        return false;
    const bool done = action(entry);
    UnlockRecordIfHeld(entry.Session().engine, Mapper::Entry, record);
    return done;
}

}  // namespace

std::size_t TEntrySelection::CounterOf(EntryType type)
{
    return static_cast<std::size_t>(IsTask(type) ? EntryType::Task : type);
}

void TEntrySelection::UpdateMenu()
{
    updatePending_ = deferred_;
    if (!deferred_ && updateMenu)
        updateMenu();
}

bool TEntrySelection::SetDeferred(bool deferred)
{
    const bool earlier = std::exchange(deferred_, deferred);
    if (updatePending_)
        UpdateMenu();
    return earlier;
}

void TEntrySelection::Clear(bool forgetAnchor, bool update)
{
    selected_.Clear();
    count_ = recurrenceCount_ = 0;
    typeCounts_ = {};
    if (forgetAnchor) {
        anchorKey_ = {};
        anchorHasRecurrence_ = false;
    }
    if (update)
        UpdateMenu();
}

void TEntrySelection::Toggle(const SelectedRow& row, Anchor anchor)
{
    const bool select = !IsSelected(row.record);
    selected_.Set(row.record, select);

    // Another workstation may have changed the entry's type or recurrence since it was selected.
    const auto step = [select](int& counter) { counter = std::max(0, counter + (select ? 1 : -1)); };
    step(count_);
    step(typeCounts_[CounterOf(row.type)]);
    if (row.hasRecurrence && !row.isMultiDay)
        step(recurrenceCount_);

    if (anchor == Anchor::Move) {
        anchorKey_ = row.key;
        anchorHasRecurrence_ = row.hasRecurrence;
        UpdateMenu();
    } else if (deferred_) {
        // A batch that keeps the anchor still changes the count, which the menu shows once the batch ends.
        updatePending_ = true;
    }
}

void TEntrySelection::SelectOnly(const SelectedRow& row, Anchor anchor)
{
    Clear(true, true);
    Toggle(row, anchor);
}

int TEntrySelection::Apply(TEntry& entry, const Action& action, const Progress& progress) const
{
    // A list of our own, because the views may change the selection when they hear of each entry.
    const std::vector<int> records = selected_.Elements();
    const int count = static_cast<int>(records.size());
    int failures = 0;
    for (int done = 0; const RecordId record : records) {
        if (count > 1 && progress && !progress(++done, count))
            break;
        if (!ApplyToOne(entry, record, action))
            ++failures;
    }
    return failures;
}

}  // namespace qv
