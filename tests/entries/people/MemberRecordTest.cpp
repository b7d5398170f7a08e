/*
 * Checks how a member's record, rights and usage counters are stored and what loading does with
 * damaged data. Layout tests encode a structure and look at single bytes or words of the image;
 * the others write records to the test database and load them back through the session. Together
 * they pin down that a bad member record leaves the session's member as it was, whereas bad usage
 * counters are replaced by fresh ones.
 */
#include "entries/people/SharedRights.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "support/WhoCat.h"

namespace qv {
namespace {

using enum WhoCatKind;
using Member = TWhoCatTest;

// Reads the two bytes at the offset; value() throws if the decoder yields nothing, so a wrong
// offset cannot pass as a number.
std::uint16_t WordAt(ByteView bytes, std::size_t offset)
{
    return Decode<std::uint16_t>(bytes.subspan(offset)).value();
}

TEST(MemberLayout, PutsEveryFieldInItsPlace)
{
    // Most fields are given their own byte offset as value, so a field that moves shows up as a
    // word that differs from its position.
    MemberRecord member;
    WhoCatSetBit(member.defaultSearch, {PersonalCategoryNames, 0});
    WhoCatSetBit(member.defaultAssignment, {SharedAssigneeNames, 1});
    member.record = 380;
    member.slot = 382;
    member.options.Set(MemberOption::ExplicitDefaultSearch);
    member.personalCategorySet = 386;
    member.defaultAssigneeResult = 388;
    member.defaultCategoryResult = 392;
    member.usageCounters = 396;
    member.personalLists = {398, 400, 402, 404};
    member.personalTables = {406, 408, 410, 412};

    const Bytes image = Encode(member);
    for (const std::size_t offset : {380, 382, 386, 388, 392, 396, 398, 404, 406, 412})
        EXPECT_EQ(WordAt(image, offset), offset);
    // Here the value is not the offset: bit 0 of a set gives 1, bit 1 gives 2, and the 2046,
    // 0xFFFF and 0 words belong to fields that this test leaves at their defaults.
    const std::pair<std::size_t, int> others[] = {{74, 1},       {212, 2},      {378, 2046}, {384, 1},
                                                  {424, 0xFFFF}, {428, 0xFFFF}, {430, 0}};
    for (const auto& [offset, word] : others)
        EXPECT_EQ(WordAt(image, offset), word) << offset;
    // The lookup by kind must pick the matching array element: the second list record and the
    // third table.
    EXPECT_EQ(member.ListRecord(PersonalAssigneeGroups), 400);
    EXPECT_EQ(member.ItemTable(PersonalCategoryNames).record, 410);
}

TEST_F(Member, ABadRecordIsReportedAndNeverMakesASupervisor)
{
    const auto allocate = [&] { return AllocateRecord(database_, RecordTypeCode::MemberRecord).value(); };
    // Saves a copy of the session's member under a new record id with one thing damaged, so the
    // session itself keeps its good member.
    const auto write = [&](auto damage) {
        MemberRecord member = session_.member;
        member.record = static_cast<ShortId>(allocate());
        damage(member);
        EXPECT_TRUE(WriteMemberRecord(database_, member));
        return member.record;
    };
    // The first record is allocated but never written, so loading must cope with content that was
    // never a member.
    const struct {
        RecordId record;
        const char* location;
    } cases[] = {
        {allocate(), "451"},
        {write([](MemberRecord& member) { member.number = 256; }), "451"},
        {write([](MemberRecord& member) { member.personalTables[1] = misc::kUsersTable; }), "451"},
        {write([](MemberRecord& member) { member.personalLists[3] = 9000; }), "467"},
    };
    // Comparing encoded images covers the whole member, so even a partly copied bad record would
    // be noticed. It matters because member number 0 holds the shared right without a bit being
    // set for it.
    const Bytes before = Encode(session_.member);
    for (const auto& [record, location] : cases) {
        EXPECT_FALSE(LoadMemberRecord(session_, record, LockType::Modify));
        EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre(testing::HasSubstr(location)));
        EXPECT_EQ(Encode(session_.member), before);
    }
}

TEST_F(Member, TheDefaultSearchTakesInEveryAssigneeUnlessItWasSet)
{
    // Item 9 is put into the search beforehand and is in none of the lists, so finding it again
    // means the set was left alone. The first two cases differ in item 1 only: without it the
    // network search is not filled.
    const struct {
        bool network, isExplicit;
        MemberSet existing, expected;
    } cases[] = {
        {true, false, MemberSet::Of({0, 1, 2}), MemberSet::Of({0, 1, 2})},
        {true, false, MemberSet::Of({0, 2}), MemberSet::Of({9})},
        {false, false, MemberSet::Of({0, 1, 2}), {}},
        {true, true, MemberSet::Of({0, 1, 2}), MemberSet::Of({9})},
    };
    lists_[PersonalAssigneeGroups].Add(5, "Family");
    for (const auto& [network, isExplicit, existing, expected] : cases) {
        session_.header.options.Set(DatabaseOption::Network, network);
        session_.member.options.Set(MemberOption::ExplicitDefaultSearch, isExplicit);
        lists_.Clear(SharedAssigneeNames);
        for (const int item : existing.Elements())
            lists_[SharedAssigneeNames].Add(item, std::to_string(item));
        // A reference into the session's member, cleared in each round because FillDefaultSearch
        // writes to it.
        AssigneeSet& search = session_.member.defaultSearch.assignees;
        search = {};
        search.sharedNames.Add(9);

        FillDefaultSearch(session_);
        EXPECT_EQ(search.sharedNames, expected);
        // Personal groups are filled in with or without a network, unless the search was set
        // explicitly.
        EXPECT_EQ(search.personalGroups.Has(5), !isExplicit);
    }
}

TEST_F(Member, TheSharedRightBelongsToSupervisorManagerAndChosenMembers)
{
    session_.header.manager = 4;
    auto rights = LoadRightsBitmaps(database_, LockType::Modify).value();
    // Member 6 goes into the second bitmap only, which must not give the shared right.
    rights.second.Add(6);
    ASSERT_TRUE(SetRight(rights, 1, true) && SetRight(rights, 5, true) &&
                SaveRightsBitmaps(database_, rights));
    // Bits 1 and 5 of the first byte make 0x02 + 0x20 = 0x22.
    EXPECT_EQ(ReadRecord(database_, Mapper::Misc, 29, LockType::Read).value().at(0), 0x22);

    // Members 0 and 4 have no bit set: 0 is entitled by number and 4 as manager. Only 5 owes the
    // right to its bit.
    const std::pair<MemberNumber, bool> cases[] = {{0, true},  {4, true},     {5, true},
                                                   {6, false}, {2046, false}, {256, false}};
    for (const auto& [member, expected] : cases) {
        // HasSharedRight gets its rights through the session, so the bitmaps had to be saved
        // first; HasRight takes them and the manager directly.
        EXPECT_EQ(HasSharedRight(session_, member), expected) << member;
        EXPECT_EQ(HasRight(rights, member, 4), expected) << member;
    }
    EXPECT_EQ(ErrorCode, Error::Internal);
}

TEST_F(Member, DamagedUsageCountersAreReplaced)
{
    UsageCounters counters;
    counters.changeCount = 7;
    counters.Of(SharedAssigneeGroups)[0] = 8;
    counters.Of(SharedCategoryGroups)[0] = 9;
    const Bytes image = Encode(counters);
    EXPECT_THAT((Bytes{image[0], image[258], image[1026]}), testing::ElementsAre(7, 8, 9));

    // The damage is a cut after 1000 bytes, so the counter at offset 1026 is gone.
    ASSERT_TRUE(WriteRecordBuffer(database_, 17, RecordTypeCode::UsageCounters, ByteView(image).first(1000)));
    EXPECT_EQ(LoadUsageCounters(database_, 17, LockType::Read), UsageCounters::Fresh());
    EXPECT_EQ(ErrorCode, Error::None);
    // The stored record was replaced too, even though the load asked for a read lock: the count is
    // the fresh 1 and not the 7 written before.
    EXPECT_EQ(ReadCompressed<UsageCounters>(database_, 17, LockType::Read).value().changeCount, 1);
}

}  // namespace
}  // namespace qv
