#include "storage/keyindex/TreeChange.h"

#include "storage/Messages.h"
#include "storage/keyindex/LeafMap.h"

#include <algorithm>
#include <tuple>

// Undoing has to work on a disk that stays full, where no record can move, not even to a smaller block. Two
// rules see to that. A record that has grown is put back in place, padded to its new length. And whatever may
// need space is written before the one page that shrinks, so that a full disk never calls for that page to
// grow again.

namespace qv {

namespace {

/// Blocks in steps of 160 bytes, so that most insertions rewrite a page in place.
constexpr Allocation kPageAllocation{.unit = 10};

/// Gives a record its old contents, unless it still has them.
void PutBack(TDatabase& database, RecordId record, RecordTypeCode type, Bytes image)
{
    Bytes stored = ReadRecord(database, Mapper::Misc, record, LockType::None).value_or(Bytes{});
    image.resize(std::max(image.size(), stored.size()));
    if (stored != image)
        std::ignore = WriteRecord(database, record, type, image);  // it tells the user when it fails
}

}  // namespace

TTreeChange::TTreeChange(TKeyTree& tree)
    : tree_(tree), database_(tree.Database()), header_(tree.Header()), fallback_(header_)
{
}

std::optional<PageId> TTreeChange::NewPageId()
{
    PageId id = 1;
    while (header_.HasPage(id))
        ++id;
    if (id > kMaxPageId) {
        ShowMessageRes(StringId::MaximumEntries, Severity::Warning);
        return Fail(Error::WriteFailed);
    }

    const auto record = NewRecord(RecordTypeCode::KeyPage, kPageAllocation);
    if (!record)
        return std::nullopt;
    header_.pageRecords[id] = *record;
    ++header_.pageCount;
    return id;
}

void TTreeChange::WritePage(PageId id, const TKeyPage& before, TKeyPage after)
{
    writes_.push_back({header_.pageRecords[id], RecordTypeCode::KeyPage,
                       before.Count() == 0 ? Bytes{} : before.Record(), after.Record()});
    written_.push_back({id, std::move(after)});
}

void TTreeChange::FreePage(PageId id, const TKeyPage& before)
{
    freed_.push_back({id, before});
    header_.pageRecords[id] = 0;
    --header_.pageCount;
}

void TTreeChange::MoveEntries(const TKeyPage& source, int first, int last, PageId page)
{
    for (int slot = first; slot < last; ++slot)
        MoveEntry(source.Entry(slot), page);
}

bool TTreeChange::Commit()
{
    if (!UpdateLeafMap())
        return false;
    UpdateHeader();
    if (!WriteRecords() || !DeleteFreedPages())
        return false;

    undo_.Commit();
    tree_.Adopt(header_);
    for (Page& page : written_)
        tree_.Adopt(page.id, std::move(page.content));
    return true;
}

std::optional<ShortId> TTreeChange::NewRecord(RecordTypeCode type, Allocation allocation)
{
    const auto record = AllocateRecord(database_, type, allocation);
    if (!record) {
        // To the callers of an index "not found" would mean a missing key, not a full mapper.
        return Fail(ErrorCode == Error::RecordNotFound ? Error::WriteFailed : ErrorCode);
    }
    undo_.Add([this, record] { DeleteRecord(database_, Mapper::Misc, *record); });
    if (*record >= kNoShortId)
        return Fail(Error::WriteFailed);
    return static_cast<ShortId>(*record);
}

bool TTreeChange::UpdateLeafMap()
{
    for (std::size_t number = 0; number < kLeafMapRecords; ++number) {
        const auto concerned = [number](const Move& move) { return LeafMapOf(move.entry) == number; };
        if (std::ranges::any_of(moves_, concerned) && !UpdateLeafMapRecord(number))
            return false;
    }
    return true;
}

bool TTreeChange::UpdateLeafMapRecord(std::size_t number)
{
    LeafMapRef& map = header_.leafMaps[number];
    auto before = ReadLeafMap(database_, map);
    if (!before)
        return false;
    if (before->empty()) {
        const auto record = NewRecord(RecordTypeCode::LeafMap, {});
        if (!record)
            return false;
        map.record = *record;
    }

    RecordWrite write{map.record, RecordTypeCode::LeafMap, *before, std::move(*before)};
    for (const auto& [entry, page] : moves_) {
        if (LeafMapOf(entry) == number)
            SetPageOfEntry(write.after, entry, page);
    }
    if (moves_.size() == 1 && write.after.size() == map.size)
        write.onlyByte = LeafMapOffsetOf(moves_.front().entry);
    map.size = static_cast<std::uint16_t>(write.after.size());
    writes_.push_back(std::move(write));
    return true;
}

void TTreeChange::UpdateHeader()
{
    ++header_.changeCounter;
    writes_.push_back({HeaderRecordOf(header_.Index()), RecordTypeCode::KeyIndexHeader, fallback_.ToRecord(),
                       header_.ToRecord()});
}

bool TTreeChange::WriteRecords()
{
    undo_.Add([this] { RestoreHeader(); });
    for (const bool shrinking : {false, true}) {
        for (const RecordWrite& write : writes_) {
            if (write.Shrinks() == shrinking && !Write(write))
                return false;
        }
    }
    return true;
}

bool TTreeChange::Write(const RecordWrite& write)
{
    const bool written = write.onlyByte
                             ? WriteRecordPart(database_, write.record, write.type, *write.onlyByte,
                                               ByteView(write.after).subspan(*write.onlyByte, 1))
                             : WriteRecord(database_, write.record, write.type, write.after);

    // A new record is simply deleted, and the header is restored last.
    if (written && !write.before.empty() && write.type != RecordTypeCode::KeyIndexHeader)
        undo_.Add([this, &write] { PutBack(database_, write.record, write.type, write.before); });
    return written;
}

bool TTreeChange::DeleteFreedPages()
{
    for (const Page& page : freed_) {
        if (!DeleteRecord(database_, Mapper::Misc, fallback_.pageRecords[page.id]))
            return false;
        undo_.Add([this, &page] { RestoreFreedPage(page); });
    }
    return true;
}

void TTreeChange::RestoreFreedPage(const Page& page)
{
    const auto record = AllocateRecord(database_, RecordTypeCode::KeyPage, kPageAllocation);
    if (record && WriteRecord(database_, *record, RecordTypeCode::KeyPage, page.content.Record()))
        fallback_.pageRecords[page.id] = static_cast<ShortId>(*record);
}

void TTreeChange::RestoreHeader()
{
    for (std::size_t number = 0; number < kLeafMapRecords; ++number) {
        LeafMapRef& map = fallback_.leafMaps[number];
        const std::uint16_t grownSize = header_.leafMaps[number].size;
        if (map.size != 0 && map.size != grownSize &&
            ReadRecordLength(database_, Mapper::Misc, map.record, LockType::None) == grownSize)
            map.size = grownSize;
    }

    // A map that stays longer, or a page in another record, is news to the other workstations.
    if (fallback_.ToRecord() != tree_.Header().ToRecord())
        ++fallback_.changeCounter;
    PutBack(database_, HeaderRecordOf(fallback_.Index()), RecordTypeCode::KeyIndexHeader,
            fallback_.ToRecord());
}

}  // namespace qv
