/*
 * Drives a user name table through adds, renames and removals, and checks sorted order, slots,
 * ids, result flags and stored bytes. Edits go through one fixture helper that builds the shared
 * request afresh, so what a test reads from the request afterwards belongs to the latest edit
 * alone.
 */
#include "storage/userdef/UserNameTable.h"

#include "StoredImages.h"
#include "storage/Layout.h"

namespace qv {
namespace {

using testing::ElementsAre;

class UserNameTable : public testing::Test {
protected:
    bool Edit(NameEdit edit, std::string name, int slot = -1)
    {
        request_ = {.slot = slot, .loginName = std::move(name)};
        return table_.Edit(edit, request_);
    }

    void Add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_TRUE(Edit(NameEdit::Add, name)) << name;
    }

    TUserNameTable table_;
    UserSetupRecord request_;
};

TEST_F(UserNameTable, StaysSortedAndReusesSlotsButNotIds)
{
    Add({"ADAMS", "ZETA", "brown"});
    // Case is ignored in the order: ADAMS in slot 0, brown in 2, ZETA in 1.
    EXPECT_THAT(table_.SortedSlots(), ElementsAre(0, 2, 1));

    ASSERT_TRUE(table_.Remove(0));
    EXPECT_FALSE(table_.Remove(0));
    EXPECT_THAT(table_.SortedSlots(), ElementsAre(2, 1));

    Add({"MONTGOMERY"});
    EXPECT_EQ(request_.slot, 0);
    // The three earlier adds took ids 1 to 3, and removing ADAMS did not give id 1 back.
    EXPECT_EQ(request_.userId, 4);
    // The two names agree only in their first eight letters, case aside, and that is enough for a
    // match.
    EXPECT_EQ(table_.Find("montgomeXX"), 0);
    EXPECT_EQ(table_.Find(""), std::nullopt);
    EXPECT_THAT(table_.SortedSlots(), ElementsAre(2, 0, 1));

    ASSERT_TRUE(Edit(NameEdit::Rename, "ABEL", 1));
    ASSERT_TRUE(Edit(NameEdit::Rename, "Brown", 2));
    EXPECT_THAT(table_.SortedSlots(), ElementsAre(1, 2, 0));
    EXPECT_EQ(table_.Name(2), "Brown");
    EXPECT_EQ(table_.UserId(1), 2);
}

TEST_F(UserNameTable, RefusesWithoutChangingAnything)
{
    Add({"GONE", "ADAMS", "JO\xC3O"});
    ASSERT_TRUE(table_.Remove(0));
    const Bytes before = Encode(table_);

    const struct {
        NameEdit edit;
        const char* name;
        // Slot 0 was emptied above, and 256 is one past the last slot.
        int slot;
        Flags<UserResult> result;
        // A refused Add reports the id of the user who already has the name; the other refusals
        // leave 0.
        int userId;
    } cases[] = {
        {NameEdit::Add, "adams", -1, UserResult::DuplicateName, 2},
        {NameEdit::Add, "JO\xC3O", -1, UserResult::DuplicateName, 3},  // was stored without its tilde
        {NameEdit::Add, "", -1, {}, 0},
        {NameEdit::Rename, "Adams", 2, UserResult::DuplicateName, 0},
        {NameEdit::Rename, "NEW", 0, {}, 0},
        {NameEdit::Rename, "NEW", 256, {}, 0},
    };
    for (const auto& [edit, name, slot, result, userId] : cases) {
        EXPECT_FALSE(Edit(edit, name, slot)) << name;
        EXPECT_EQ(request_.result, result) << name;
        EXPECT_EQ(request_.userId, userId) << name;
        EXPECT_EQ(Encode(table_), before) << name;
    }
}

TEST_F(UserNameTable, IsFullWithoutASlotOrAnId)
{
    for (int i = 0; i < 256; ++i)
        Add({("U" + std::to_string(i)).c_str()});
    EXPECT_FALSE(Edit(NameEdit::Add, "LATE"));
    EXPECT_EQ(request_.result, UserResult::TableFull);

    Bytes lastId(3074);
    // With these two bytes at FF, the otherwise empty table takes one more user and then reports
    // that it is full.
    lastId[3072] = lastId[3073] = 0xFF;
    table_ = *Decode<TUserNameTable>(lastId);
    Add({"LAST"});
    EXPECT_FALSE(Edit(NameEdit::Add, "LATE"));
    EXPECT_EQ(request_.result, UserResult::TableFull);
}

TEST_F(UserNameTable, StoresOemAndShowsAnsi)
{
    Add({"M\xDCLLER"});
    EXPECT_EQ(TextAt(Encode(table_), 0, 8), "M\x9ALLER");
    EXPECT_EQ(table_.Name(0), "M\xDCLLER");
    EXPECT_EQ(table_.Find("m\xFCller"), 0);
}

}  // namespace
}  // namespace qv
