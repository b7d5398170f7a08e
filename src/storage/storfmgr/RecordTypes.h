#pragma once

#include <array>
#include <cstdint>

namespace qv {

/// A record's number within its mapper, from 1.
using RecordId = std::int32_t;

/// How other records name an entry or a miscellaneous record.
using ShortId = std::uint16_t;
inline constexpr ShortId kNoShortId = 0xFFFF;

/// The highest entry number: the last bit of a TEntryBitmap.
inline constexpr RecordId kMaxEntryId = 65487;

constexpr bool IsEntryId(RecordId record)
{
    return record >= 1 && record <= kMaxEntryId;
}

enum class Mapper : std::uint8_t { Entry, Misc, Word, WordList };

/// Stored with every record. Its thousand selects the mapper.
enum class RecordTypeCode : std::uint16_t {
    Entry = 1000,
    LeafMap = 2000,
    RepeatTable = 2001,
    OccurrenceMapHeader = 2002,
    OccurrencePage = 2003,
    NewMessageSet = 2004,
    KeyIndexHeader = 2005,
    KeyPage = 2006,
    ViewMemberTable = 2007,
    ViewGroupTable = 2008,
    ModifyMemberTable = 2009,
    ModifyGroupTable = 2010,
    PersonalCategoryNameTable = 2011,
    PersonalCategoryGroupTable = 2012,
    SharedCategoryNameTable = 2013,
    SharedCategoryGroupTable = 2014,
    PersonalAssigneeNameTable = 2015,
    PersonalAssigneeGroupTable = 2016,
    SharedAssigneeNameTable = 2017,
    SharedAssigneeGroupTable = 2018,
    HistoryTable = 2019,
    OutgoingTable = 2020,
    IncomingTable = 2021,
    DatabaseHeader = 2022,
    MemberRecord = 2023,
    UsersTable = 2024,
    EntryBitmap = 2027,
    DefaultAssignmentCounters = 2028,
    PersonalCategoryNames = 2029,
    PersonalCategoryGroups = 2030,
    SharedCategoryNames = 2031,
    SharedCategoryGroups = 2032,
    PersonalAssigneeNames = 2033,
    PersonalAssigneeGroups = 2034,
    SharedAssigneeNames = 2035,
    SharedAssigneeGroups = 2036,
    DescriptionBlock = 2037,
    UsageCounters = 2038,
    SecondRightsSet = 2039,
    SharedRightsSet = 2040,
    GroupResourceFlags = 2041,
    NameResourceFlags = 2042,
    Scratch = 2998,
    WordDirectory = 3001,
    WordBitmap = 3002,
    NewWordList = 4001,
    OldWordList = 4002,
};

/// The fixed records of the miscellaneous mapper. A "table" holds one entry bitmap's number for each item.
namespace misc {
inline constexpr RecordId kSharedCategoryNames = 1;
inline constexpr RecordId kSharedCategoryGroups = 2;
inline constexpr RecordId kSharedAssigneeNames = 3;
inline constexpr RecordId kSharedAssigneeGroups = 4;
inline constexpr RecordId kSharedCategoryNameTable = 5;
inline constexpr RecordId kSharedCategoryGroupTable = 6;
inline constexpr RecordId kSharedAssigneeNameTable = 7;
inline constexpr RecordId kSharedAssigneeGroupTable = 8;
inline constexpr RecordId kViewMemberTable = 9;
inline constexpr RecordId kViewGroupTable = 10;
inline constexpr RecordId kModifyMemberTable = 11;
inline constexpr RecordId kModifyGroupTable = 12;
inline constexpr RecordId kEveryoneViewsSet = 13;
inline constexpr RecordId kEveryoneModifiesSet = 14;
inline constexpr RecordId kNoSharedCategorySet = 15;
inline constexpr RecordId kRepeatTable = 16;
inline constexpr RecordId kUsageCounters = 17;
inline constexpr RecordId kUsersTable = 18;
inline constexpr RecordId kDefaultAssignmentCounters = 19;
inline constexpr RecordId kCategorySetupLock = 20;
inline constexpr RecordId kAssigneeSetupLock = 21;
inline constexpr RecordId kOccurrenceMapHeader = 22;
inline constexpr RecordId kDatabaseHeader = 23;
inline constexpr RecordId kIncomingTable = 24;
inline constexpr RecordId kHistoryTable = 25;
inline constexpr RecordId kOutgoingTable = 26;
inline constexpr RecordId kMessageSet = 27;
inline constexpr RecordId kNewMessageSet = 28;
inline constexpr RecordId kSharedRightsSet = 29;
inline constexpr RecordId kSecondRightsSet = 30;
inline constexpr RecordId kIndexerLock = 31;  ///< savers read-lock it, the word indexer write-locks it
inline constexpr RecordId kUsersTableLock = 32;
inline constexpr RecordId kDatabaseOpenLock = 33;
inline constexpr RecordId kNotKeptSet = 34;  ///< the entries without "Keep After 60 Days"
inline constexpr RecordId kEmailAddressSet = 35;
inline constexpr RecordId kNameResourceFlags = 36;
inline constexpr RecordId kGroupResourceFlags = 37;
inline constexpr RecordId kFirstKeyIndexHeader = 42;
inline constexpr RecordId kLastPermanent = 56;  ///< records up to this one cannot be deleted
}  // namespace misc

}  // namespace qv
