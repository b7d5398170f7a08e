/*
 * Pins down how a typed phone number and a dial code become the string to dial, how codes are
 * offered by name, and how the last number is stored. NewYork() supplies the rules to the dialing
 * tests, and the constants after it give its codes by number. The string BuildDialString returns
 * is the filtered number, its area code settled, in place of ^ in the code's template.
 * LastNumberTest needs an open database because the number lives in a stored settings record.
 */
#include "editing/dialing/DialCodes.h"
#include "storage/Layout.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;

/// Local area code 212; personal codes 1 "Outside" (9,^), 2 "Card" (9,^,,4411), 3 unnamed, 4 "Long" (9,1^);
/// shared code 1 "Office" (8,^).
DialRules NewYork(bool include = false, bool shared = false)
{
    DialRules rules;
    EXPECT_TRUE(rules.settings.localAreaCode.Assign("212"));
    // Slots count from 0, but dial codes count from 1 for shared codes and from 5 for personal
    // ones: personal slot 3 is code 8, shared slot 0 is code 1.
    const auto set = [](DialCodeSet& codes, std::size_t index, const char* name, const char* code) {
        EXPECT_TRUE(codes.names[index].Assign(name) && codes.codes[index].Assign(code));
    };
    set(rules.settings.personalCodes, 0, "Outside", "9,^");
    set(rules.settings.personalCodes, 1, "Card", "9,^,,4411");
    set(rules.settings.personalCodes, 2, "", "7^");
    set(rules.settings.personalCodes, 3, "Long", "9,1^");
    set(rules.shared, 0, "Office", "8,^");
    rules.includeLocalAreaCode = include;
    rules.sharedInUse = shared;
    return rules;
}

// These must match the slots filled in NewYork(). Code 0 is no slot at all but asks for the
// default code.
constexpr int kOutside = 5;
constexpr int kCard = 6;
constexpr int kUnnamed = 7;
constexpr int kLong = 8;
constexpr int kOffice = 1;

TEST(BuildDialString, LeavesOutTheLocalAreaCodeAndDialsOthersLongDistance)
{
    // The local area code goes together with what precedes it, while the separator after it stays:
    // "(212) 555-1234" becomes ") 555-1234". Another area code gets a 1 in front unless the number
    // already starts with 1 or 0. The text from the colon on is cut off before the length is
    // judged, so "555-12:34567890" counts as the short "555-12" and has no area code. Codes 9 and
    // -1 name nothing set up here, and the number is then dialled plain.
    const struct {
        const char* number;
        int code;
        bool include;
        const char* expected;
    } cases[] = {
        {"212-555-1234", 0, false, "-555-1234"},
        {"1-212-555-1234", 0, false, "-555-1234"},
        {"1-212-555-1234", 0, true, "1-212-555-1234"},
        // Only a number that starts long distance keeps the local area code.
        {"212-555-1234", 0, true, "-555-1234"},
        {"555-1234", 0, false, "555-1234"},
        {"415-555-1234", 0, false, "1415-555-1234"},
        {"1-415-555-1234", 0, false, "1-415-555-1234"},
        {"0-415-555-1234", 0, false, "0-415-555-1234"},
        {"(212) 555-1234", 0, false, ") 555-1234"},
        {"212-555-1234:office", 0, false, "-555-1234"},
        {"415-555-1234 x22:Jo", 0, false, "1415-555-1234 x22"},
        {"555-12:34567890", 0, false, "555-12"},
        {"415-555-1234", kOutside, false, "9,1415-555-1234"},
        {"555-1234", kOutside, false, "9,555-1234"},
        {"415-555-1234", kCard, false, "9,1415-555-1234,,4411"},
        // A dial code that dials long distance itself gets no second 1.
        {"415-555-1234", kLong, false, "9,1415-555-1234"},
        {"212-555-1234", kLong, false, "9,1-555-1234"},
        {"212-555-1234", kLong, true, "9,1212-555-1234"},
        {"415-555-1234", kUnnamed, false, "71415-555-1234"},
        {"415-555-1234", 9, false, "1415-555-1234"},
        {"415-555-1234", -1, false, "1415-555-1234"},
        {"", kOutside, false, "9,"},
        {"ext. sales office", 0, false, "ext. sales office"},
    };
    for (const auto& [number, code, include, expected] : cases)
        EXPECT_EQ(BuildDialString(number, code, NewYork(include)), expected)
            << number << " with code " << code << (include ? ", including" : "");
}

TEST(BuildDialString, TakesTheDefaultCodeAndTheSharedCodesOnlyWhereTheyCount)
{
    DialRules rules = NewYork();
    // The steps build on one set of rules, so their order matters: code 1 is ignored until
    // sharedInUse is set.
    EXPECT_EQ(BuildDialString("555-1234", kOffice, rules), "555-1234") << "not a shared network database";
    rules.sharedInUse = true;
    EXPECT_EQ(BuildDialString("555-1234", kOffice, rules), "8,555-1234");
    // Only code 0 falls back on the default, so the Card template now wraps the number: 9, then
    // 555-1234, then ,,4411.
    rules.settings.defaultDialCode = kCard;
    EXPECT_EQ(BuildDialString("555-1234", 0, rules), "9,555-1234,,4411");
    EXPECT_EQ(BuildDialString("555-1234", kOffice, rules), "8,555-1234") << "a chosen code wins";
}

TEST(BuildDialString, DropsWhatWouldEndTheDialCommandFromTheNumberOnly)
{
    // A semicolon or carriage return would end the dial command early, and the H after it could
    // then be read as a hang-up. Control characters go as well, but the harmless letters stay.
    const struct {
        const char* number;
        const char* expected;
    } cases[] = {
        {"555-1234;H", "555-1234H"},
        {"555\rATH1", "555ATH1"},
        {"555\n12\t34\x7f", "5551234"},
        {"212;-555-1234", "-555-1234"},  // counted after the filter: ten characters stay
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(BuildDialString(number, 0, NewYork()), expected) << testing::PrintToString(number);

    DialRules rules = NewYork();
    ASSERT_TRUE(rules.settings.personalCodes.codes[0].Assign("*70;^"));
    EXPECT_EQ(BuildDialString("555-1234;", kOutside, rules), "*70;555-1234")
        << "the user's own dial code stays as it is";
}

TEST(SplitAreaCode, FindsTheCodeAfterTheFirstDigitOrALeadingOne)
{
    // A leading 1 is skipped, and the area code is the three characters from the next digit on. A
    // leading 0 also marks long distance but belongs to the code, so "0044 20 7946" yields "044".
    // A number that is too short or has no usable digit keeps its whole text and takes the local
    // code passed in.
    const struct {
        const char* number;
        const char* area;
        const char* rest;
        bool longDistance;
    } cases[] = {
        {"555-1234", "212", "555-1234", false},
        {"  1 (415) 555-1234", "415", ") 555-1234", true},
        {"0044 20 7946", "044", " 20 7946", true},
        {"----------1", "212", "----------1", false},  // the leading 1 has no digit after it
        {"----------", "212", "----------", false},
    };
    for (const auto& [number, area, rest, longDistance] : cases) {
        const AreaCodeSplit split = SplitAreaCode(number, "212");
        EXPECT_EQ(split.areaCode, area) << number;
        EXPECT_EQ(split.rest, rest) << number;
        EXPECT_EQ(split.longDistance, longDistance) << number;
    }
}

TEST(DialCodes, OffersTheNamedCodesWithTheirOwnNumbers)
{
    // Code 7 has no name and is left out, yet Long keeps number 8: the numbers are stored and must
    // not close up.
    EXPECT_THAT(TDialCodes(NewYork()).Choices(),
                ElementsAre(DialCodeChoice{0, "Default Dial Code"}, DialCodeChoice{5, "Outside"},
                            DialCodeChoice{6, "Card"}, DialCodeChoice{8, "Long"}));
    EXPECT_THAT(TDialCodes(NewYork(false, true)).Choices(),
                ElementsAre(DialCodeChoice{0, "Default Dial Code"}, DialCodeChoice{1, "Office"},
                            DialCodeChoice{5, "Outside"}, DialCodeChoice{6, "Card"},
                            DialCodeChoice{8, "Long"}));

    DialRules rules = NewYork(false, true);
    EXPECT_EQ(TDialCodes(rules).DefaultName(), "None");
    rules.settings.defaultDialCode = kCard;
    EXPECT_EQ(TDialCodes(rules).DefaultName(), "Card");
    rules.settings.defaultDialCode = kOffice;
    EXPECT_EQ(TDialCodes(rules).DefaultName(), "Office");
}

class LastNumberTest : public TOpenDatabaseTest {};

TEST_F(LastNumberTest, IsCutToTwentyCharactersAndKeepsItsCode)
{
    // The text has 24 characters. The cut after 20 drops "5678" and leaves the space before it.
    ASSERT_TRUE(StoreLastNumber("1-415-555-1234 ext. 5678", kCard));
    const auto last = ReadLastNumber();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, "1-415-555-1234 ext. ");
    EXPECT_EQ(last->code, kCard);

    // Reading the record directly shows that the cut was made on storing, not merely by
    // ReadLastNumber.
    TDialSettingsRecord stored;
    ASSERT_TRUE(stored.Read());
    EXPECT_EQ(stored.lastNumber.Text(), "1-415-555-1234 ext. ");
    EXPECT_TRUE(stored.Read(ReadLock::Modify)) << "the lock was released";
    // The read for modification took a lock of its own, which has to be given back.
    TDialSettingsRecord::Unlock();
}

}  // namespace
}  // namespace qv
