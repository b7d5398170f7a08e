/*
 * Runs RemapImportedEntry on entries made up as an export file would hold them and checks what
 * they become in the receiving database. The main fixture gives a TOwnImport the database's users
 * and a users table for the file. A test then sets members, rights or name bits in the file's
 * numbering, remaps the entry in place and reads it back. A false result means that the entry is
 * dropped.
 */
#include "transfer/import/Remap.h"

#include "entries/Entry.h"
#include "entries/people/UsersTable.h"
#include "search/whocat/FindOrAdd.h"
#include "support/OpenDatabase.h"
#include "transfer/import/OwnImport.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An import into the network database of ANN, BOB and CY, run by ANN, from a file whose users are ANN (10),
/// bob (11) and ZED (12), who is no member here and whose entries the importer skips.
class TRemapTest : public TNetworkDatabaseTest {
protected:
    static constexpr MemberNumber kFileAnn = 10;
    static constexpr MemberNumber kFileBob = 11;
    static constexpr MemberNumber kFileZed = 12;

    void SetUp() override
    {
        // The base comes first because the users table is read through the session. run_ was
        // already constructed with the fixture, so the users are put into it afterwards.
        TNetworkDatabaseTest::SetUp();
        auto users = ReadUsersTable(session_.engine, LockType::Read);
        ASSERT_TRUE(users);
        run_.users = *users;
        AddFileUser(0, "ANN", kFileAnn);
        AddFileUser(1, "bob", kFileBob);
        AddFileUser(2, "ZED", kFileZed);
        // BOB counts as the exporter unless a test says otherwise, which makes the personal names
        // in the file those of another member than ANN, who imports.
        run_.names.SetExportingMember(kBob);
    }

    // Writes one user into the table image held by run_.names: the name at 8 bytes per slot, the
    // number as two bytes, low byte first, in a separate block. Slot 1 puts "bob" at offset 8 and
    // his 11 at kUsersTableNumbers + 2 as the bytes 11 and 0. A name of more than eight characters
    // would run into the next slot.
    void AddFileUser(int slot, std::string_view name, MemberNumber member)
    {
        const ByteSpan table = run_.names.UsersTableImage();
        std::copy(name.begin(), name.end(), table.begin() + 8 * slot);
        const std::size_t number = exportfile::kUsersTableNumbers + 2 * static_cast<std::size_t>(slot);
        table[number] = static_cast<std::uint8_t>(member);
        table[number + 1] = static_cast<std::uint8_t>(member >> 8);
    }

    /// An entry (a task) as the file holds it: from a network database, owned by `owner`, concerning nobody.
    void MakeFileEntry(TEntry& entry, MemberNumber owner, EntryType type = EntryType::Task)
    {
        entry.InitNew(type);
        entry.buffers.whoCat = {};
        // This mark decides how the owner is read: with it the entry goes to the importer, without
        // it the owner is taken as a member of a network.
        entry.Header().flagByte.Clear(EntryFlag::MadeInSingleUser);
        entry.Header().rights = Right::Chosen;
        entry.Header().SetOwner(owner);
    }

    std::optional<WhoCatItem> Find(WhoCatKind kind, std::string name)
    {
        const WhoCatResult found =
            WhoCatFindOrAdd(session_, {.kind = kind, .name = std::move(name), .mode = AddMode::FindOnly});
        return found.HasItem() ? std::optional(found.item) : std::nullopt;
    }

    TTransferPrompts prompts_;  // skips every unknown user
    TTransferProgress progress_;
    // Declared after the prompts and the progress, which are handed to it and so must be
    // constructed before it.
    TOwnImport run_{session_, prompts_, progress_};
};

TEST_F(TRemapTest, OwnersComeThroughTheFileUsersAndNobodyDropsTheEntry)
{
    // An empty expected owner stands for a dropped entry. The file's 11 becomes BOB only through
    // his name in the table, and 700 matches none of the numbers 10, 11 and 12.
    const struct {
        MemberNumber fileOwner;
        std::optional<MemberNumber> owner;
    } cases[] = {
        {kFileBob, kBob},                        // by name, without regard to case
        {kFileAnn, kAnn},                        //
        {kSupervisorMember, kSupervisorMember},  // the Supervisor is the Supervisor everywhere
        {kFileZed, std::nullopt},                // skipped
        {700, std::nullopt},                     // names no slot of the file's users
    };
    for (const auto& [fileOwner, owner] : cases) {
        TEntry entry(session_);
        MakeFileEntry(entry, fileOwner);
        EXPECT_EQ(RemapImportedEntry(run_, entry), owner.has_value()) << fileOwner;
        if (owner) {
            EXPECT_EQ(entry.Header().Owner(), *owner) << fileOwner;
        }
    }
}

TEST_F(TRemapTest, MemberSetsKeepOnlyWhoIsSomebodyHere)
{
    TEntry entry(session_);
    MakeFileEntry(entry, kFileBob);
    EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    entry.Header().rights.Set({Right::ViewShared, Right::ModifyShared});
    // Of 10, 11, 12 and 200 the first two become ANN and BOB. ZED is skipped and 200 is no user of
    // the file, so both vanish without dropping the entry.
    whoCat.recipients.members = MemberSet::Of({kFileAnn, kFileBob, kFileZed, 200});
    whoCat.read = MemberSet::Of({kFileBob, kFileZed});
    whoCat.kept = MemberSet::Of({kFileAnn});
    whoCat.viewers.members = MemberSet::Of({kFileAnn, kFileBob, 255});
    whoCat.modifiers.members = MemberSet::Of({kFileBob});

    ASSERT_TRUE(RemapImportedEntry(run_, entry));
    EXPECT_THAT(whoCat.recipients.members.Elements(), ElementsAre(kAnn, kBob));
    EXPECT_THAT(whoCat.read.Elements(), ElementsAre(kBob));
    EXPECT_THAT(whoCat.kept.Elements(), ElementsAre(kAnn));
    EXPECT_THAT(whoCat.viewers.members.Elements(), ElementsAre(kAnn, kBob));
    EXPECT_THAT(whoCat.modifiers.members.Elements(), ElementsAre(kBob));
    // Modifying is shared with BOB alone, which is no sharing; viewing still is.
    EXPECT_TRUE(entry.Header().rights.Has(Right::ViewShared));
    EXPECT_FALSE(entry.Header().rights.Has(Right::ModifyShared));
}

TEST_F(TRemapTest, PublicEntryOfANetworkStaysPublicAndOpenToEveryone)
{
    TEntry entry(session_);
    MakeFileEntry(entry, kPublicMember);
    entry.Header().rights.Set(Right::ViewShared);
    entry.buffers.whoCat.viewers.members = MemberSet::Of({kFileAnn, kFileBob});
    entry.buffers.whoCat.recipients.members = MemberSet::Of({kFileBob});

    ASSERT_TRUE(RemapImportedEntry(run_, entry));
    EXPECT_EQ(entry.Header().Owner(), kPublicMember);
    // The owner shares the word with the rights and is masked off. The five low bits are compared
    // as a whole, which also rules out any further right among them.
    constexpr unsigned kRightBits = 0x1F;  // below the owner
    EXPECT_EQ(entry.Header().rights.Bits() & kRightBits,
              Flags<Right>({Right::Chosen, Right::EveryoneViews, Right::EveryoneModifies}).Bits());
    // With everyone viewing and modifying, the lists of members have no use left. The recipient is
    // removed as well, although BOB is a member here.
    EXPECT_TRUE(entry.buffers.whoCat.viewers.IsEmpty());
    EXPECT_TRUE(entry.buffers.whoCat.modifiers.IsEmpty());
    EXPECT_TRUE(entry.buffers.whoCat.recipients.IsEmpty());
}

TEST_F(TRemapTest, EntryOfASingleUserBecomesTheImportersWithTheDatabasesDefaultRights)
{
    // An entry of a single user gets its rights from this header, so they must be set before the
    // remap.
    session_.header.SetDefaultRights(DefaultRights::Viewable);
    TEntry entry(session_);
    MakeFileEntry(entry, kPublicMember);
    entry.Header().flagByte.Set(EntryFlag::MadeInSingleUser);

    ASSERT_TRUE(RemapImportedEntry(run_, entry));
    EXPECT_EQ(entry.Header().Owner(), kAnn);
    EXPECT_TRUE(entry.Header().rights.Has(Right::EveryoneViews));
    EXPECT_FALSE(entry.Header().rights.Has(Right::EveryoneModifies));
    EXPECT_THAT(entry.buffers.whoCat.modifiers.members.Elements(), ElementsAre(kAnn));
    EXPECT_TRUE(entry.buffers.whoCat.viewers.IsEmpty());  // everyone views it anyway
    EXPECT_THAT(entry.buffers.whoCat.kept.Elements(), ElementsAre(kAnn));
}

TEST_F(TRemapTest, AnotherMembersPersonalItemsAreDroppedAndSharedOnesFoundOrAdded)
{
    // An entry's bits refer to these numbers, so bit 3 of the personal assignees means "Pa". The
    // remap goes from number to name and from there to this database's own number.
    run_.names.SetName(WhoCatKind::PersonalAssigneeNames, 3, "Pa");
    run_.names.SetName(WhoCatKind::PersonalCategoryNames, 4, "Garden");
    run_.names.SetName(WhoCatKind::SharedCategoryNames, 7, "Travel");

    TEntry bobs(session_);
    MakeFileEntry(bobs, kFileBob);
    WhoCatSetBit(bobs.buffers.whoCat.items, {WhoCatKind::PersonalAssigneeNames, 3});
    WhoCatSetBit(bobs.buffers.whoCat.items, {WhoCatKind::SharedCategoryNames, 7});
    ASSERT_TRUE(RemapImportedEntry(run_, bobs));

    // A find that adds nothing succeeds only if Travel is in the database by now; its number there
    // may differ from the file's 7.
    const auto travel = Find(WhoCatKind::SharedCategoryNames, "Travel");
    ASSERT_TRUE(travel);
    WhoCatBitmap expected;
    // The sole assignee was BOB's personal one and is lost, so the defaults of the importing
    // member fill the gap. The shared category survived, and no default joins it.
    expected.assignees = session_.member.defaultAssignment.assignees;
    WhoCatSetBit(expected, *travel);
    EXPECT_EQ(bobs.buffers.whoCat.items, expected);
    EXPECT_TRUE(run_.defaultAssigneesUsed);
    EXPECT_FALSE(run_.defaultCategoriesUsed);
    EXPECT_FALSE(Find(WhoCatKind::PersonalAssigneeNames, "Pa"));

    // Only the exporter's personal category: the defaults stand in for it. No category at all: none.
    TEntry personal(session_);
    MakeFileEntry(personal, kFileBob);
    WhoCatSetBit(personal.buffers.whoCat.items, {WhoCatKind::PersonalCategoryNames, 4});
    ASSERT_TRUE(RemapImportedEntry(run_, personal));
    EXPECT_EQ(personal.buffers.whoCat.items.categories, session_.member.defaultAssignment.categories);
    EXPECT_TRUE(run_.defaultCategoriesUsed);

    TEntry none(session_);
    MakeFileEntry(none, kFileBob);
    ASSERT_TRUE(RemapImportedEntry(run_, none));
    EXPECT_TRUE(none.buffers.whoCat.items.categories.IsEmpty());
    // The flag tells about the latest entry alone: the call before set it, and this one must clear
    // it.
    EXPECT_FALSE(run_.defaultCategoriesUsed);
}

TEST_F(TRemapTest, OwnEntryComingBackKeepsItsPersonalItems)
{
    // Now the importer is also the exporter, so the personal names in the file are her own and are
    // kept.
    run_.names.SetExportingMember(kAnn);
    run_.names.SetName(WhoCatKind::PersonalCategoryNames, 9, "Garden");
    run_.names.SetName(WhoCatKind::PersonalCategoryNames, 10, "");  // an item that the file lacks

    TEntry entry(session_);
    MakeFileEntry(entry, kFileAnn);
    WhoCatSetBit(entry.buffers.whoCat.items, {WhoCatKind::PersonalCategoryNames, 9});
    WhoCatSetBit(entry.buffers.whoCat.items, {WhoCatKind::PersonalCategoryNames, 10});
    ASSERT_TRUE(RemapImportedEntry(run_, entry));

    const auto garden = Find(WhoCatKind::PersonalCategoryNames, "Garden");
    ASSERT_TRUE(garden);
    // Number 10 has an empty name and is left out, so Garden alone is expected; no default comes
    // in, as one category remains.
    WhoCatBitmap expected;
    WhoCatSetBit(expected, *garden);
    EXPECT_EQ(entry.buffers.whoCat.items.categories, expected.categories);
    EXPECT_THAT(entry.buffers.whoCat.kept.Elements(), IsEmpty());
}

TEST_F(TRemapTest, AMessageGivenToTheImporterThatWasAddressedToHerComesFromTheSupervisor)
{
    // ZED's entries go to ANN, who imports them. Nobody can send a message to himself: a message that she
    // would have sent to herself stays in her inbox, put down to the Supervisor.
    run_.SetDecision(2, UserDecision::Reassigned);
    // ANN becomes the owner of all three entries at first. In the first row she is also a
    // recipient, so the Supervisor takes over as sender and she stays a recipient. In the second
    // BOB alone is addressed and she may be the sender. A task has no such rule: she keeps it, and
    // her number leaves the set of those concerned.
    const struct {
        const char* what;
        EntryType type;
        MemberSet fileRecipients;
        MemberNumber owner;
        std::vector<int> recipients;
    } cases[] = {
        {"to her", EntryType::Message, MemberSet::Of({kFileAnn, kFileBob}), kSupervisorMember, {kAnn, kBob}},
        {"to another", EntryType::Message, MemberSet::Of({kFileBob}), kAnn, {kBob}},
        {"a task concerning her", EntryType::Task, MemberSet::Of({kFileAnn, kFileBob}), kAnn, {kBob}},
    };
    for (const auto& row : cases) {
        TEntry entry(session_);
        MakeFileEntry(entry, kFileZed, row.type);
        entry.buffers.whoCat.recipients.members = row.fileRecipients;
        ASSERT_TRUE(RemapImportedEntry(run_, entry)) << row.what;
        EXPECT_EQ(entry.Header().Owner(), row.owner) << row.what;
        EXPECT_EQ(entry.buffers.whoCat.recipients.members.Elements(), row.recipients) << row.what;
        EXPECT_THAT(entry.buffers.whoCat.kept.Elements(), ElementsAre(MemberBit(row.owner))) << row.what;
        // The session is ANN's, so this shows that she can still see a message whose owner is now
        // the Supervisor.
        EXPECT_TRUE(entry.CanView()) << row.what;
    }
}

// The same kind of run on a single-user database. No users are read and no users table is filled,
// so the outcome cannot rest on matching members by name.
class TRemapIntoSingleUserTest : public TOpenDatabaseTest {
protected:
    TTransferPrompts prompts_;
    TTransferProgress progress_;
    TOwnImport run_{session_, prompts_, progress_};
};

TEST_F(TRemapIntoSingleUserTest, EveryEntryBecomesPublicAndOpen)
{
    TEntry entry(session_);
    entry.InitNew(EntryType::Task);
    entry.buffers.whoCat = {};
    entry.Header().flagByte.Clear(EntryFlag::MadeInSingleUser);
    entry.Header().rights = {Right::Chosen, Right::ViewShared, Right::ModifyShared};
    entry.Header().SetOwner(kSupervisorMember);
    // Rights and lists are filled so that the test shows them being cleared, not merely found
    // empty.
    entry.buffers.whoCat.viewers.members = MemberSet::Of({kSupervisorMember, 5});
    entry.buffers.whoCat.modifiers.members = MemberSet::Of({kSupervisorMember, 5});

    ASSERT_TRUE(RemapImportedEntry(run_, entry));
    EXPECT_EQ(entry.Header().Owner(), kPublicMember);
    EXPECT_TRUE(entry.Header().rights.Has(Right::EveryoneViews));
    EXPECT_TRUE(entry.Header().rights.Has(Right::EveryoneModifies));
    EXPECT_FALSE(entry.Header().rights.HasAny({Right::ViewShared, Right::ModifyShared}));
    EXPECT_TRUE(entry.buffers.whoCat.viewers.IsEmpty());
    EXPECT_TRUE(entry.buffers.whoCat.modifiers.IsEmpty());
}

}  // namespace
}  // namespace qv
