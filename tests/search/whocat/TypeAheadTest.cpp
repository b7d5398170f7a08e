#include "search/whocat/TypeAhead.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

/// Two lists as a dialog has them; the first has the focus unless a case says otherwise.
class TypeAhead : public testing::Test {
protected:
    std::optional<TypeAheadMatch> Type(std::string_view keys, int focused = 0)
    {
        std::optional<TypeAheadMatch> match;
        for (const char key : keys) {
            const std::vector<TypeAheadList> lists{{personal_, caret_[0]}, {shared_, caret_[1]}};
            match = typeAhead_.Char(key, lists, focused);
            if (match) {
                caret_[static_cast<std::size_t>(match->list)] = match->row;
                focused = match->list;
            }
        }
        return match;
    }

    std::vector<std::string> personal_{"Apple", "sam", "Sue", "Tom"};
    std::vector<std::string> shared_{"Bob", "Sid"};
    std::array<int, 2> caret_{0, 0};
    TTypeAhead typeAhead_;
};

TEST_F(TypeAhead, FindsByPrefixAndStepsOnWithTheSameLetter)
{
    const struct {
        const char* keys;
        std::optional<TypeAheadMatch> expected;
    } cases[] = {
        {"s", TypeAheadMatch{0, 1}},    {"S", TypeAheadMatch{0, 1}},  // without regard to case
        {"ss", TypeAheadMatch{0, 2}},                                 // the second name with s
        {"sss", TypeAheadMatch{1, 1}},                                // on into the other list
        {"ssss", TypeAheadMatch{0, 1}},                               // and round to the first again
        {"su", TypeAheadMatch{0, 2}},   {"si", TypeAheadMatch{1, 1}},
        {"b", TypeAheadMatch{1, 0}},    {"x", std::nullopt},
    };
    for (const auto& [keys, expected] : cases) {
        typeAhead_.Reset();
        caret_ = {0, 0};
        const auto match = Type(keys);
        EXPECT_EQ(match, expected) << keys;
    }
}

TEST_F(TypeAhead, ALetterThatBeginsNoNameLeavesTheCaretAndStartsAfresh)
{
    ASSERT_EQ(Type("t"), (TypeAheadMatch{0, 3}));
    EXPECT_EQ(Type("x"), std::nullopt);  // neither "tx" nor "x"
    EXPECT_EQ(caret_[0], 3);
    EXPECT_EQ(typeAhead_.Prefix(), "");
    EXPECT_EQ(Type("ts"), (TypeAheadMatch{0, 1}));  // no "ts": the search goes on with "s"
}

TEST_F(TypeAhead, FromARowWithTheLetterGoesToTheNextOne)
{
    caret_[0] = 1;
    EXPECT_EQ(Type("s"), (TypeAheadMatch{0, 2}));
}

TEST_F(TypeAhead, AMoveOfTheCaretOrAKeyStartsAfresh)
{
    ASSERT_EQ(Type("s"), (TypeAheadMatch{0, 1}));
    caret_[0] = 3;  // the user has moved on
    EXPECT_EQ(Type("s"), (TypeAheadMatch{0, 1}));

    EXPECT_FALSE(typeAhead_.Key(TypeAheadKey::Shift));
    EXPECT_EQ(typeAhead_.Prefix(), "s");
    EXPECT_TRUE(typeAhead_.Key(TypeAheadKey::Navigation));
    EXPECT_EQ(typeAhead_.Prefix(), "");
    Type("s");
    EXPECT_FALSE(typeAhead_.Key(TypeAheadKey::Other));
    EXPECT_EQ(typeAhead_.Prefix(), "");
}

TEST_F(TypeAhead, AnEmptyListPassesTheSearchOnToTheOther)
{
    personal_.clear();
    caret_[0] = -1;
    EXPECT_EQ(Type("b"), (TypeAheadMatch{1, 0}));
}

}  // namespace
}  // namespace qv
