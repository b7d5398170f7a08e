/*
 * Recomputes from the stored entries what the indexes, repeat table, sets and word lists should
 * hold, and reports each difference as a line of text. The entries are read once, through the
 * mapper, and the checks compare against that one snapshot. Most checks work in both directions:
 * they look for what is lacking, and then treat whatever no entry accounts for as a stray. A
 * change to the database during the run would therefore show up as a false problem.
 */
#include "support/Consistency.h"

#include "entries/EntryRecord.h"
#include "entries/keys/EntryKeys.h"
#include "entries/people/UsersTable.h"
#include "entries/words/WordList.h"
#include "platform/CodePage.h"
#include "storage/storfmgr/MapperIndex.h"

#include <algorithm>
#include <sstream>

namespace qv {
namespace {

using Entries = std::map<RecordId, EntryBuffers>;
using Predicate = std::function<bool(const EntryBuffers&)>;

// Serves for a single run: the entries are read on construction, and the problems pile up in one
// stream that Run returns. An empty string means that all checks passed.
class TConsistencyCheck {
public:
    explicit TConsistencyCheck(TDatabaseSession& session)
        : session_(session), engine_(session.engine), entries_(ReadAllStoredEntries(engine_))
    {
    }

    std::string Run()
    {
        for (int index = 0; index < kIndexCount; ++index)
            CheckIndex(static_cast<IndexKind>(index));
        for (const IndexKind index : {IndexKind::Person, IndexKind::Organization, IndexKind::Zip})
            CheckNameOrder(index);
        CheckRepeatTable();
        CheckAttributeSets();
        CheckSharedSets();
        CheckPersonalSets();
        CheckWordLists();
        return problems_.str();
    }

private:
    // Puts each problem on a line of its own. As it returns void, a check can report and leave in
    // one return statement.
    template <class... Part>
    void Problem(const Part&... parts)
    {
        (problems_ << '\n' << ... << parts);
    }

    // Builds the keys that the entries call for, then strikes them off while walking the real
    // index. For entries 1, 2 and 3 and an index that holds 1, 2 and 7, entry 7 is reported as
    // stray and entry 3 as lacking.
    void CheckIndex(IndexKind index)
    {
        std::map<RecordId, IndexKey> expected;
        for (const auto& [record, entry] : entries_)
            if (const auto key = MakeEntryKey(entry, index))
                expected[record] = *key;

        const int number = static_cast<int>(index);
        for (const IndexItem& item : ListIndex(session_.keyIndex, index)) {
            // extract takes the key out of the map, so a second key for the same entry finds
            // nothing and is reported too.
            const auto wanted = expected.extract(item.entry);
            if (!wanted || !HaveSameComparedBytes(index, wanted.mapped(), item.key))
                Problem("index ", number, " has a stray or wrong key for entry ", item.entry);
        }
        for (const auto& [record, key] : expected)
            Problem("index ", number, " lacks entry ", record);
    }

    // Complements the key check, which compares each key by itself: this one walks neighbours and
    // checks that the full names, too, rise from item to item.
    void CheckNameOrder(IndexKind index)
    {
        constexpr std::size_t kPrefix = 5;
        std::tuple<std::string, std::string, std::string> previous;
        for (const IndexItem& item : ListIndex(session_.keyIndex, index)) {
            const auto entry = entries_.find(item.entry);
            // Such an item is skipped without touching the previous place, so the items on either
            // side of it are compared with each other.
            if (entry == entries_.end() || !entry->second.header.IsAnsi())
                continue;
            const FilingNames names = FilingNamesOf(entry->second.address, index);
            // Tuples compare from left to right: the names decide only where the first five key
            // bytes are equal, and the second name only where the first names match too. Lowering
            // the case keeps "adams" and "Adams" from counting as out of order.
            decltype(previous) place{AsText(ByteView(item.key).first(kPrefix)), AnsiLower(names.first),
                                     AnsiLower(names.second)};
            // Equal places are allowed, since two addresses may carry the same names.
            if (place < previous)
                Problem("index ", static_cast<int>(index), " has entry ", item.entry, " out of name order");
            previous = std::move(place);
        }
    }

    // Checks each repeating entry against its key, then compares the totals to catch keys that
    // belong to no entry.
    void CheckRepeatTable()
    {
        TRepeatTable& table = session_.repeatTable;
        if (!table.LoadRepeatTable())
            return Problem("the repeat table cannot be read");

        int seriesCount = 0;
        for (const auto& [record, entry] : entries_) {
            const EntryHeader& header = entry.header;
            if (header.HasRepeatSlot() != (header.hasRepeatKey != 0))
                Problem("entry ", record, " has a repeat slot without the mark, or the reverse");
            if (!header.HasRepeatSlot())
                continue;
            ++seriesCount;
            // The lookup takes the record along with the slot, so that the key is sought for this
            // very entry and not just for whatever uses the slot.
            const auto series = table.GetSeries({header.repeatSlot, record});
            if (!series || !Describes(series->key, header))
                Problem("entry ", record, " has no repeat key, or one that is out of date");
        }
        // With 3 series and 4 keys, each series may have its key and one key is still left over;
        // only the count shows it.
        if (seriesCount != table.Count())
            Problem("the repeat table has ", table.Count(), " keys for ", seriesCount, " series");
    }

    // Compares the key with values worked out afresh from the header. Priority counts for tasks
    // alone, other types must have kNoPriority, and the order number matters only for addresses.
    static bool Describes(const RepeatKey& key, const EntryHeader& header)
    {
        const EntryType type = header.Type();
        return key.Type() == type &&
               key.current.Minute() == RepeatKeyMinute(type, header.mainDate.Minute()) &&
               key.advance == RepeatKeyNotice(header.advanceNotice) &&
               key.pattern.Priority() == (IsTask(type) ? header.task.priority : kNoPriority) &&
               (type != EntryType::Address || key.orderNumber == header.address.personOrder);
    }

    /// `may` allows entries that need not be in the set.
    void CheckSet(const std::string& name, RecordId record, const Predicate& must, const Predicate& may = {})
    {
        // This copy in memory is used up by the check; nothing here writes it back.
        auto set = ReadEntrySet(engine_, record, LockType::Read);
        if (!set)
            return Problem(name, " cannot be read");
        for (const auto& [number, entry] : entries_) {
            if (must(entry) && !set->Has(number))
                Problem(name, " lacks entry ", number);
            // Entries that must or may be present are struck off, so what is left is stray. If 4
            // must and 5 may be in a set of 4, 5 and 9, only 9 is reported; a missing 5 is not.
            if (must(entry) || (may && may(entry)))
                set->Remove(number);
        }
        for (const int stray : set->Elements())
            Problem(name, " holds entry ", stray);
    }

    using ItemPredicate = std::function<bool(const EntryBuffers&, int item)>;

    // Runs CheckSet for each item that has a set in the table, binding the item number into both
    // predicates. Items without a set are passed over.
    void CheckTable(const SetTablePlace& place, const ItemPredicate& must, const ItemPredicate& may = {})
    {
        const auto table = ReadSetTable(engine_, place, LockType::Read);
        if (!table)
            return Problem("table ", place.record, " cannot be read");
        for (int item = 0; item < place.size; ++item) {
            // The second lambda is itself never empty, so it has to test `may` before the call:
            // calling an empty std::function throws.
            if (const auto set = table->SetOf(item))
                CheckSet(
                    "set " + std::to_string(item) + " of table " + std::to_string(place.record), *set,
                    [&](const auto& entry) { return must(entry, item); },
                    [&](const auto& entry) { return may && may(entry, item); });
        }
    }

    void CheckAttributeSets()
    {
        // The condition is negated: this set holds the entries that lack the flag.
        CheckSet("the set without Keep", misc::kNotKeptSet,
                 [](const auto& e) { return !e.header.typeByte.Has(TypeFlag::Keep); });
        CheckSet("the e-mail set", misc::kEmailAddressSet,
                 [](const auto& e) { return !e.address.email.empty(); });
        CheckSet("the uncategorised set", misc::kNoSharedCategorySet,
                 [](const auto& e) { return !e.whoCat.items.categories.HasShared(); });
        CheckSet("the set that all view", misc::kEveryoneViewsSet,
                 [](const auto& e) { return e.header.rights.Has(Right::EveryoneViews); });
        CheckSet("the set that all modify", misc::kEveryoneModifiesSet,
                 [](const auto& e) { return e.header.rights.Has(Right::EveryoneModifies); });
        CheckSet("the message set", misc::kMessageSet,
                 [](const auto& e) { return e.header.Type() == EntryType::Message; });
    }

    void CheckSharedSets()
    {
        for (const WhoCatKind kind : KindsIn(kSharedKinds))
            CheckTable(session_.member.ItemTable(kind),
                       [&](const auto& e, int item) { return TestBit(e.whoCat.items.Section(kind), item); });
        CheckTable(kViewMemberSets, [](const auto& e, int m) { return e.whoCat.viewers.members.Has(m); });
        CheckTable(kViewGroupSets, [](const auto& e, int g) { return e.whoCat.viewers.groups.Has(g); });
        CheckTable(kModifyMemberSets, [](const auto& e, int m) { return e.whoCat.modifiers.members.Has(m); });
        CheckTable(kModifyGroupSets, [](const auto& e, int g) { return e.whoCat.modifiers.groups.Has(g); });
        // Reading a message takes it out of this set, although the member remains a recipient.
        CheckTable(kIncomingSets, [](const auto& e, int m) {
            return e.whoCat.recipients.members.Has(m) && !e.whoCat.read.Has(m);
        });
        // Having read a message is not enough: the member must also have kept it.
        CheckTable(kHistorySets, [](const auto& e, int m) {
            return e.header.Type() == EntryType::Message && e.whoCat.read.Has(m) && e.whoCat.kept.Has(m);
        });

        // An entry that has lost its recipients stays in its owner's outgoing list.
        const auto isSentBy = [](const auto& e, int m) {
            // A message to nobody but its owner is not required here. For owner 3, recipients {3}
            // or none leave the set optional, while {3, 5} make it required.
            return e.header.Owner() == m && e.whoCat.kept.Has(m) &&
                   !MemberSet::Of({m}).Contains(e.whoCat.recipients.members) &&
                   e.header.Type() == EntryType::Message;
        };
        // Any entry of the owner may be present, whatever its type or recipients, so only entries
        // of other owners count as strays.
        CheckTable(kOutgoingSets, isSentBy, [](const auto& e, int m) { return e.header.Owner() == m; });
    }

    void CheckPersonalSets()
    {
        const auto users = ReadUsersTable(engine_, LockType::Read);
        if (!users)
            return Problem("the users table cannot be read");
        // Goes through the users in name order and stops at the first member record that cannot be
        // read, so later users are then not checked.
        for (const int slot : users->SortedSlots()) {
            const auto member = ReadMemberRecord(engine_, users->MemberRecordId(slot), LockType::Read);
            if (!member)
                return Problem("the record of ", users->Name(slot), " cannot be read");
            // Ownership is compared with the number in the member record, not with the slot in the
            // users table.
            const auto owns = [&](const auto& e) { return e.header.Owner() == member->number; };
            for (const WhoCatKind kind : KindsIn(kPersonalKinds))
                CheckTable(member->ItemTable(kind), [&](const auto& e, int item) {
                    return owns(e) && TestBit(e.whoCat.items.Section(kind), item);
                });
            CheckSet("the personal categories of " + users->Name(slot), member->personalCategorySet,
                     [&](const auto& e) { return owns(e) && e.whoCat.items.categories.HasPersonal(); });
        }
    }

    void CheckWordLists()
    {
        for (const auto& [record, entry] : entries_) {
            const RecordId list = entry.header.newWordList;
            // Record 0 means that no words are pending, which is no problem in itself.
            if (list != 0 &&
                ReadRecord(engine_, Mapper::WordList, list, LockType::Read) != BuildWordList(entry))
                Problem("the pending words of entry ", record, " are not its words");
        }
    }

    TDatabaseSession& session_;
    // Must stay declared before entries_, whose initialiser reads through it.
    TDatabase& engine_;
    Entries entries_;
    std::ostringstream problems_;
};

}  // namespace

Entries ReadAllStoredEntries(TDatabase& engine)
{
    const TKeepError keep;
    EXPECT_TRUE(LockMapperHeader(engine, Mapper::Entry) && UnlockMapperHeader(engine, Mapper::Entry));
    Entries entries;
    // Records are numbered from 1, so the count itself is the last one to visit.
    for (RecordId record = 1; record <= engine.Descriptor(Mapper::Entry).header.entryCount; ++record) {
        if (!ReadIndexEntry(engine, Mapper::Entry, record).value().HasBlock())
            continue;
        auto entry = ReadStoredEntry(engine, record, EntryExtent::Whole, LockType::Read);
        EXPECT_TRUE(entry) << "entry " << record << " cannot be read";
        // An entry on its way out is left out of the result, so a key or set element that still
        // names it is reported as a stray.
        if (entry && !entry->header.IsOnItsWayOut())
            entries[record] = std::move(*entry);
    }
    return entries;
}

std::vector<IndexItem> ListIndex(TKeyIndex& keys, IndexKind index)
{
    const TKeepError keep;
    // Held for the whole walk, because each Next goes on from where the search stands.
    const TIndexLock lock(keys, index, LockType::Read);
    std::vector<IndexItem> items;
    for (auto item = keys.Find({}, Skip::Nothing); item; item = keys.Next(Skip::Nothing))
        items.push_back(*item);
    // The loop ends on any failure, but only these two errors mean that the index was really read
    // to its end; another one would leave the list cut short.
    EXPECT_TRUE(ErrorCode == Error::RecordNotFound || ErrorCode == Error::DatabaseEmpty)
        << DescribeError(ErrorCode);
    return items;
}

testing::AssertionResult CheckConsistency(TDatabaseSession& session)
{
    const TKeepError keep;
    const std::string problems = TConsistencyCheck(session).Run();
    // The shift binds tighter than the conditional, so the text goes to the failure alone.
    return problems.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << problems;
}

}  // namespace qv
