/*
 * Checks which fields a text import offers for each entry type, which of them it insists on, and
 * how Type gets into the field orders of a file with mixed types. Field orders are a table with a
 * row for each type and kEntryFields slots in a row, where None marks a slot without a field.
 */
#include "transfer/import/ImportFieldOrders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qv {
namespace {

using enum EntryFieldCode;
using testing::ElementsAre;

TEST(ImportFields, EachTypeOffersWhatALineCanGiveItAndTypeOnlyWhenMixed)
{
    // ElementsAre compares the order too, so the list is fixed as well as its contents.
    EXPECT_THAT(ImportableFields(EntryType::Schedule, false),
                ElementsAre(Date, AlarmTime, AdvanceNotice, BeginTime, EndTime, Assignee, Category, Text));
    EXPECT_THAT(ImportableFields(EntryType::Task, true),
                ElementsAre(Type, Date, AlarmTime, AdvanceNotice, DateFinished, Priority, ElapsedTime,
                            StartDate, StartTime, Assignee, Category, Text));
    EXPECT_THAT(ImportableFields(EntryType::Note, false),
                ElementsAre(Date, AlarmTime, AdvanceNotice, Assignee, Category, Text));
    EXPECT_THAT(ImportableFields(EntryType::Message, false),
                ElementsAre(Date, From, Addressee, Category, Text));
    EXPECT_THAT(ImportableFields(EntryType::RUrezu, true), ElementsAre(Type));
    EXPECT_THAT(ImportableFields(EntryType::RUrezu, false), ElementsAre());

    const auto address = ImportableFields(EntryType::Address, false);
    // Three general fields come first, then eighteen of the address itself at 3 to 20, then three
    // more that end with Text.
    ASSERT_EQ(address.size(), 3U + 18U + 3U);
    EXPECT_EQ(address[3], LastName);
    EXPECT_EQ(address[20], OtherPhone2);
    EXPECT_EQ(address.back(), Text);
}

TEST(ImportFields, RequiredFieldsDependOnTheType)
{
    // Text shows why the type matters: a note or a message needs it, an address does not.
    const struct {
        EntryType type;
        EntryFieldCode field;
        bool required;
    } cases[] = {
        {EntryType::Address, Type, true},      {EntryType::Address, Text, false},
        {EntryType::Note, Text, true},         {EntryType::Schedule, Date, true},
        {EntryType::Task, Date, false},        {EntryType::Message, Date, true},
        {EntryType::Message, From, true},      {EntryType::Message, Addressee, true},
        {EntryType::Message, Category, false}, {EntryType::Schedule, From, false},
        {EntryType::Task, Priority, false},    {EntryType::Message, Text, true},
    };
    for (const auto& [type, field, required] : cases)
        EXPECT_EQ(IsRequiredImportField(type, field), required)
            << static_cast<int>(type) << " " << FieldNameOf(field);
}

TEST(ImportFields, MixedFilesPutTypeFirstInEveryRowThatLacksIt)
{
    // Row 0 lacks Type, row 1 has it in second place, row 3 is full and row 5 stays empty.
    FieldOrders orders = EmptyFieldOrders();
    orders[0][0] = Date;
    orders[0][1] = Text;
    orders[1][0] = Date;
    orders[1][1] = Type;  // kept where it is
    // Fills every slot without using Type or None, so there is no free place to take up the shift.
    for (std::size_t slot = 0; slot < kEntryFields; ++slot)
        orders[3][slot] = slot % 2 == 0 ? LastName : FirstName;
    // Phone occurs just once in the row, which makes it easy to see whether the last field was
    // pushed out.
    orders[3].back() = Phone;

    PutTypeFirst(orders);

    // The fields move up one slot and keep their order: Date, Text becomes Type, Date, Text.
    EXPECT_THAT(std::vector(orders[0].begin(), orders[0].begin() + 4), ElementsAre(Type, Date, Text, None));
    EXPECT_THAT(std::vector(orders[1].begin(), orders[1].begin() + 3), ElementsAre(Date, Type, None));
    EXPECT_EQ(orders[3][0], Type);
    EXPECT_EQ(orders[3][1], LastName);
    EXPECT_NE(orders[3].back(), Phone);  // the last field of a full row is lost
    EXPECT_EQ(orders[5][0], Type);       // an empty row gets Type alone
    EXPECT_EQ(orders[5][1], None);
}

}  // namespace
}  // namespace qv
