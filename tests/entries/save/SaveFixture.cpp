/*
 * Puts a fake behind the global services, so that saving and finishing entries can be watched and
 * answered without views, prompts or a network. It notes calls in public fields and takes its
 * answers from others, which a test fills beforehand. The fixture's helpers go round the entry
 * layer to the stored records, so that checks do not rest on the code they test. As a member of
 * the fixture, the fake is destroyed before the base class and takes its pointers out of gDatabase
 * first.
 */
#include "SaveFixture.h"

#include "storage/LockTable.h"

namespace qv {

TFakeServices::TFakeServices()
{
    Services& services = gDatabase.services;
    services.views = this;
    services.prompts = this;
    services.alarms = this;
    services.network = this;
    services.mail = this;
}

TFakeServices::~TFakeServices()
{
    gDatabase.services = {};
}

std::optional<OccurrenceChoice> TFakeServices::AskWhichOccurrence(const TEntry&, PackedDateTime date)
{
    proposals.push_back(date);
    return choice;
}

// Hands out the arranged paths in order; an empty queue answers with nullopt, which is how the
// asking ends.
std::optional<std::string> TFakeServices::AskRescueFile(const std::string&)
{
    if (rescueFiles.empty())
        return std::nullopt;
    std::string path = std::move(rescueFiles.front());
    rescueFiles.pop_front();
    return path;
}

bool TFakeServices::PostEntryAlarms(const TEntry& entry)
{
    // Clears the flag as it fails, so the next post succeeds.
    if (std::exchange(mailboxesFail, false))
        return Fail(Error::ReadFailed);
    const EntryHeader& header = entry.Header();
    EXPECT_TRUE(header.IsAnsi());
    PackedDateTime day = header.mainDate;
    // A series rings first on its first remaining occurrence. It must already be in the repeat
    // table, since value() throws without one.
    if (header.HasRepeatSlot())
        day = gDatabase.repeatTable.GetSeries(entry.SeriesOf()).value().FirstOccurrence();
    alarms[entry.recordId] = day.WithMinute(header.alarm.Minute());
    return true;
}

bool TFakeServices::CancelEntryAlarms(const TEntry& entry)
{
    alarms.erase(entry.recordId);
    return true;
}

bool TFakeServices::SendExternalMail(EntryType, const std::vector<std::string>& to, const std::string& text)
{
    for (const std::string& address : to)
        mails.emplace_back(address, text);
    return true;
}

void TSaveTest::ExpectNothingLeftOver()
{
    EXPECT_FALSE(gBatchWrite);
    // The lock that marks the database as open is the only one allowed to remain.
    for (const LockTableRecord& lock : gLockTable.Records())
        EXPECT_EQ(std::pair(lock.mapper, lock.recordNumber),
                  std::pair(static_cast<int>(Mapper::Misc), misc::kDatabaseOpenLock));
    EXPECT_TRUE(CheckConsistency(session_));
}

TEntry TSaveTest::ReadForChange(RecordId record, ViewType view)
{
    TEntry entry(session_, view);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(entry.Read(record, ReadMode::Full, LockType::Modify));
    entry.SaveOriginal();
    return entry;
}

EntryBuffers TSaveTest::Stored(RecordId record)
{
    return ReadStoredEntry(session_.engine, record, EntryExtent::Whole, LockType::Read).value();
}

std::vector<int> TSaveTest::DaysOf(RecordId record)
{
    std::vector<int> days;
    // Asks the repeat table about each day, so exclusions count and an entry without a series
    // gives an empty result.
    for (int day = 1; day <= 31; ++day)
        if (session_.repeatTable.IsLiveOccurrence({Stored(record).header.repeatSlot, record}, March(day)))
            days.push_back(day);
    return days;
}

std::string TSaveTest::Words(RecordId list)
{
    if (list == 0)
        return "(none)";
    // Keeps three cases apart: no list, a list number whose record is gone, and an existing list
    // without words, which gives an empty string.
    const auto bytes = ReadRecord(session_.engine, Mapper::WordList, list, LockType::Read);
    std::string words(bytes ? AsText(*bytes) : "(deleted)");
    std::ranges::replace(words, '\0', ' ');
    return words;
}

void TSaveTest::MarkIndexed(RecordId record)
{
    EntryBuffers entry = Stored(record);
    // Zeroes each field while passing its old number to the delete; the header must then be
    // written, or the stored one would name deleted lists.
    for (RecordId* list : {&entry.header.oldWordList, &entry.header.newWordList})
        ASSERT_TRUE(*list == 0 || DeleteRecord(session_.engine, Mapper::WordList, std::exchange(*list, 0)));
    ASSERT_TRUE(WriteStoredEntry(session_.engine, record, entry));
}

}  // namespace qv
