/*
 * Keeps occurrence lists on pages, each in a record of its own, with a header record that holds
 * the pages' record numbers and sizes. The map is read whole, changed in memory and written back
 * against the stored copy, so that unchanged pages are not written and an undo log can restore the
 * rest. A list is found by its page and offset, and removing one moves those behind it, which is
 * why the repeat keys are passed in and corrected along with the pages. A page that cannot be read
 * stays as an empty place until EmptyPages.
 */
#include "entries/recurrence/OccurrenceMap.h"

#include "storage/Messages.h"
#include "storage/storfmgr/RecordBuffer.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

constexpr int kUsedSizeBelowHeads = 2899;

std::optional<TOccurrencePage> LoadPage(TDatabase& database, const OccurrencePageInfo& info)
{
    // Record 0 means that the page was never stored, which is an empty page and not a lost one.
    if (info.record == 0)
        return TOccurrencePage{};
    const TKeepError keep;
    StoredImage<TOccurrencePage> image;
    if (!ReadFixedRecord(database, Mapper::Misc, info.record, image, LockType::Read))
        return std::nullopt;
    return TOccurrencePage::Decode(image, info);
}

bool SavePage(TDatabase& database, RecordId record, const TOccurrencePage& page)
{
    return WriteRecord(database, record, RecordTypeCode::OccurrencePage, page.Encode());
}

bool WriteMapHeader(TDatabase& database, const OccurrenceMapHeader& header)
{
    return WritePlain(database, misc::kOccurrenceMapHeader, RecordTypeCode::OccurrenceMapHeader, header);
}

std::optional<std::uint16_t> AddOccurrencePage(TDatabase& database, TUndoLog& undo)
{
    const auto record = AllocateRecord(database, RecordTypeCode::OccurrencePage);
    if (!record)
        return std::nullopt;
    // The undo step is added before the number is checked, so that a record with too high a number
    // is deleted as well.
    undo.Add([&database, record] { DeleteRecord(database, Mapper::Misc, *record); });
    // The header keeps record numbers in 16 bits, so 65535 is the highest that fits.
    if (*record > std::numeric_limits<std::uint16_t>::max())
        return Fail(Error::RecordTooBig);
    return static_cast<std::uint16_t>(*record);
}

void RepairUsedSizes(OccurrenceMapHeader& header)
{
    bool repaired = false;
    for (OccurrencePageInfo& info : header.pages) {
        // The comparison has to come before the size is raised, since afterwards it could no
        // longer tell. However many pages are repaired, there is one report.
        repaired = repaired || info.usedSize < info.headsSize;
        info.usedSize = std::max(info.usedSize, info.headsSize);
    }
    if (repaired) {
        const TKeepError keep;
        ErrorCode = Error::FileCorrupted;
        ReportError(kDataIntegrityError, kUsedSizeBelowHeads, Module::OccurrenceMap);
    }
}

// Clears the keys of the removed list and moves those behind it on the same page down by one list
// head. With heads at 0, 8 and 16, removing the one at 8 turns 16 into 8.
void ShiftListOffsets(std::vector<RepeatKey>& slots, ListLocation removed)
{
    for (RepeatKey& key : slots) {
        if (key.list == removed)
            key.list = {};
        else if (key.list.page == removed.page && key.list.offset > removed.offset)
            key.list.offset -= OccurrenceRange::kStoredSize;
    }
}

}  // namespace

std::optional<TOccurrenceMap> TOccurrenceMap::Read(TDatabase& database)
{
    const auto header = ReadPlain<OccurrenceMapHeader>(database, misc::kOccurrenceMapHeader, LockType::None);
    if (!header)
        return std::nullopt;
    TOccurrenceMap map;
    map.header_ = *header;
    // A damaged header can claim more pages than it has places for.
    const std::size_t pageCount = std::min<std::size_t>(header->pageCount, header->pages.size());
    // A page that fails to load still takes its place, because a page's index is its number in
    // each ListLocation.
    for (std::size_t page = 0; page < pageCount; ++page)
        map.pages_.push_back(LoadPage(database, header->pages[page]));
    return map;
}

bool TOccurrenceMap::ClearOccurrenceMap(TDatabase& database)
{
    return WriteMapHeader(database, {});
}

bool TOccurrenceMap::Write(TDatabase& database, const TOccurrenceMap& stored, TUndoLog& undo)
{
    // This has to run before WritePage, which replaces the sizes of loaded pages and would hide
    // the damage without a report.
    RepairUsedSizes(header_);
    header_.pageCount = static_cast<std::uint8_t>(pages_.size());
    // Pages go before the header, because a new page gets its record number only when it is
    // written. Lost pages are passed over, and their header entries stay as they are.
    for (std::size_t page = 0; page < pages_.size(); ++page)
        if (pages_[page] && !WritePage(database, page, stored, undo))
            return false;

    if (header_ == stored.header_)
        return true;
    if (!WriteMapHeader(database, header_))
        return false;
    // The undo step refers to `stored` and does not copy it, so that map must live until the log
    // is done with.
    undo.Add([&] { static_cast<void>(WriteMapHeader(database, stored.header_)); });
    return true;
}

bool TOccurrenceMap::WritePage(TDatabase& database, std::size_t page, const TOccurrenceMap& stored,
                               TUndoLog& undo)
{
    const TOccurrencePage& now = *pages_[page];
    OccurrencePageInfo& info = header_.pages[page];
    info = now.Info(info.record);

    if (info.record == 0) {
        // An empty page that has no record does not need one yet.
        if (info.items == 0)
            return true;
        info.record = AddOccurrencePage(database, undo).value_or(0);
        return info.record != 0 && SavePage(database, info.record, now);
    }

    // A page with a record was loaded in `stored` too, provided that is the map this one was read
    // as: new pages start without a record, and EmptyPages takes it from lost ones.
    const TOccurrencePage& before = *stored.pages_[page];
    if (now == before)
        return true;
    if (!SavePage(database, info.record, now))
        return false;
    // The record number is copied, since `info` is part of the header and may change before the
    // undo runs.
    undo.Add([&, record = info.record] { SavePage(database, record, before); });
    return true;
}

bool TOccurrenceMap::HasLostPages() const
{
    return std::ranges::any_of(pages_, [](const auto& page) { return !page; });
}

std::optional<OccurrenceList> TOccurrenceMap::List(ListLocation location) const
{
    if (location.page >= pages_.size() || !pages_[location.page])
        return std::nullopt;
    return pages_[location.page]->List(location.offset);
}

std::optional<ListLocation> TOccurrenceMap::AppendTo(std::size_t page, const OccurrenceList& list)
{
    if (page < pages_.size() && pages_[page])
        if (const auto offset = pages_[page]->Append(list))
            return ListLocation{*offset, static_cast<std::uint16_t>(page)};
    return std::nullopt;
}

std::optional<ListLocation> TOccurrenceMap::AddOccurrenceList(const OccurrenceList& list,
                                                              std::uint16_t preferredPage)
{
    // Tries the preferred page, then the pages from the first on, and opens a new one only when
    // none has room. A preferred number beyond the pages is harmless, as AppendTo then finds
    // nothing.
    auto location = AppendTo(preferredPage, list);
    for (std::size_t page = 0; !location && page < pages_.size(); ++page)
        location = AppendTo(page, list);
    if (location)
        return location;

    TOccurrencePage page;
    const auto offset = page.Append(list);
    // Fails when the list is too long even for an empty page, or when the header has no place
    // left. The map has not changed by then.
    if (!offset || pages_.size() == header_.pages.size())
        return Fail(Error::RecordTooBig);
    const auto number = static_cast<std::uint16_t>(pages_.size());
    // Clearing the entry leaves record 0, which makes WritePage allocate a record for the page.
    header_.pages[number] = {};
    pages_.emplace_back(std::move(page));
    return ListLocation{*offset, number};
}

bool TOccurrenceMap::StoreOccurrenceList(std::vector<RepeatKey>& slots, RepeatSlot slot,
                                         const OccurrenceList& list)
{
    const ListLocation old = slots[slot].list;
    if (List(old) && pages_[old.page]->Replace(old.offset, list))
        return true;

    // Removing first frees room that the new list may use. If no page can take the list, the slot
    // ends up without one.
    RemoveOccurrenceList(slots, slot);
    const auto location = AddOccurrenceList(list);
    slots[slot].list = location.value_or(ListLocation{});
    return location.has_value();
}

// The slots must include all keys with lists on that page, because keys left out would keep
// offsets that no longer fit.
void TOccurrenceMap::RemoveOccurrenceList(std::vector<RepeatKey>& slots, RepeatSlot slot)
{
    const ListLocation old = std::exchange(slots[slot].list, {});
    if (List(old)) {
        pages_[old.page]->Remove(old.offset);
        ShiftListOffsets(slots, old);
    }
}

void TOccurrenceMap::EmptyPages()
{
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        // The number of an unreadable page may be the damage itself, and name a record that is in use.
        if (!pages_[page])
            header_.pages[page] = {};
        // A readable page keeps its record, which the next Write overwrites with the empty page.
        pages_[page].emplace();
    }
}

}  // namespace qv
