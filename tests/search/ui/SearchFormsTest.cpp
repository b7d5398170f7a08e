/*
 * Tests the rules behind the search dialogs without opening those dialogs: reading a priority
 * range, turning checked boxes into a type mask, ordering a history, and starting and accepting a
 * word search. The word search cases share gLastKeyword and the fixture's history, and the user's
 * answers to a question are queued before the call that asks it.
 */
#include "search/ui/SearchForms.h"

#include "support/Sandbox.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(PriorityRange, FillsAnEmptyFieldOrdersTheBoundsAndTakesALetterWithItsDigits)
{
    // A letter alone covers its ten numbers: a lower bound takes the first, an upper bound the
    // last. So "b2" to "a" is swapped to 10 (A) through 22 (B2), while "a" to "b" gives 10 through
    // 29. An empty lower field gives 0 and an empty upper one 255, but two empty fields give 255
    // for both.
    const struct {
        const char* from;
        const char* to;
        int lower, upper;  // -1 when refused
    } cases[] = {
        {"c", "", 30, 255},  // C down to no priority
        {"b2", "a", 10, 22},  {"a", "b", 10, 29},   {"", "", 255, 255},  {"", "5", 0, 5},
        {"HI", "Lo", 0, 100}, {"9", "1", 1, 9},     {"i", "", 90, 255},  {"", "i", 0, 99},
        {"x", "", -1, -1},    {"a", "b77", -1, -1}, {"a0", "b", -1, -1},
    };
    for (const auto& [from, to, lower, upper] : cases) {
        const auto range = ReadPriorityRange(from, to);
        if (lower < 0) {
            EXPECT_FALSE(range) << from << " to " << to;
            continue;
        }
        ASSERT_TRUE(range) << from << " to " << to;
        EXPECT_EQ(range->lower, lower) << from << " to " << to;
        EXPECT_EQ(range->upper, upper) << from << " to " << to;
    }
}

TEST(ChosenTypes, MeanEveryTypeOnlyWhenEveryOfferedBoxIsChecked)
{
    constexpr TypeMask schedule = 0x01, task = 0x02, address = 0x08, note = 0x10, message = 0x20;
    // The same four boxes mean kAllTypes when messages aren't offered, but just those four types
    // when the message box is offered and unchecked. With no box that counts, the answer is
    // nullopt, not an empty mask.
    const struct {
        TypeMask checked;
        bool offerMessages;
        std::optional<TypeMask> chosen;
    } cases[] = {
        {task, false, task},  // timed tasks stay out
        {schedule | task | address | note, false, kAllTypes},
        {schedule | task | address | note, true, schedule | task | address | note},
        {schedule | task | address | note | message, true, kAllTypes},
        {schedule | message, false, schedule},  // a grey box counts for nothing
        {0, true, std::nullopt},
        {message, false, std::nullopt},
    };
    for (const auto& [checked, offerMessages, chosen] : cases)
        EXPECT_EQ(ChosenTypes(checked, offerMessages), chosen) << int{checked} << " " << offerMessages;
}

TEST(FindNameHistory, MovesATextToTheTopAndDropsTheOldestForANewOne)
{
    TFindNameHistory history;
    for (const char* text : {"d", "c", "b", "a"})
        history.Add(text);
    EXPECT_THAT(history.Texts(), ElementsAre("a", "b", "c", "d"));
    history.Add("c");
    EXPECT_THAT(history.Texts(), ElementsAre("c", "a", "b", "d"));
    history.Add("e");
    EXPECT_THAT(history.Texts(), ElementsAre("e", "c", "a", "b"));
    history.Add("E");  // compared byte for byte
    EXPECT_THAT(history.Texts(), ElementsAre("E", "e", "c", "a"));
    // The empty text is kept like any other. It pushes "a" off the end of the four places, so the
    // "a" after it comes in as new and pushes out "c".
    history.Add("");
    history.Add("a");
    EXPECT_THAT(history.Texts(), ElementsAre("a", "", "E", "e"));
}

// Seeds the history so that index 0 is "newest", and clears the global gLastKeyword before and
// after, since it would carry a text from one test to the next.
class WordSearchForm : public TSandbox {
protected:
    void SetUp() override
    {
        gLastKeyword.clear();
        history_.Add("oldest");
        history_.Add("newest");
    }
    void TearDown() override { gLastKeyword.clear(); }

    TSearchHistory history_;
};

TEST_F(WordSearchForm, OpensOnTheViewsWordsElseTheLastSearchedForAnywhereElseTheHistory)
{
    const WordCriterion whole{.keyword = "budget", .partialWords = false};
    struct Expected {
        std::string text;
        bool wholeWord, canClear;
    };
    const auto opened = [&](const std::optional<WordCriterion>& present) {
        const WordDialogStart start = StartWordDialog(present, history_);
        return Expected{start.text, start.wholeWord, start.canClear};
    };
    const auto expect = [](const Expected& got, const Expected& wanted, const char* what) {
        EXPECT_EQ(got.text, wanted.text) << what;
        EXPECT_EQ(got.wholeWord, wanted.wholeWord) << what;
        EXPECT_EQ(got.canClear, wanted.canClear) << what;
    };
    expect(opened(std::nullopt), {"newest", false, false}, "nothing searched yet");
    expect(opened(whole), {"budget", true, true}, "the view's words");
    gLastKeyword = "memo";
    expect(opened(std::nullopt), {"memo", false, false}, "searched in another view");
    expect(opened(whole), {"budget", true, true}, "the view's words first");
}

TEST_F(WordSearchForm, AsksBeforeSearchingASingleLetterAmongWordBeginnings)
{
    user_.answers = {Answer::Cancel};
    // The lone "t" brings the question. Cancel gives no criterion and leaves the history and
    // gLastKeyword as they were; after Ok the same call returns a criterion still marked for
    // partial words.
    EXPECT_FALSE(AcceptWordSearch("t or team", false, history_));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Single character words will be searched as whole words."));
    EXPECT_EQ(history_.Get(0), "newest");
    EXPECT_EQ(gLastKeyword, "");

    user_.answers = {Answer::Ok};
    EXPECT_EQ(AcceptWordSearch("t or team", false, history_), (WordCriterion{"t or team", true}));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Single character words will be searched as whole words."));
    EXPECT_EQ(history_.Get(0), "t or team");
    EXPECT_EQ(gLastKeyword, "t or team");

    EXPECT_EQ(AcceptWordSearch("t", true, history_), (WordCriterion{"t", false}));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(WordSearchForm, RefusesWhatDoesNotCompileAndRemembersNoEmptyText)
{
    EXPECT_FALSE(AcceptWordSearch("(cats or dogs", false, history_));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Mismatched parentheses."));

    // An empty text is accepted and gives an empty keyword, but enters neither the history nor
    // gLastKeyword.
    EXPECT_EQ(AcceptWordSearch("", true, history_), (WordCriterion{"", false}));
    EXPECT_EQ(history_.Get(0), "newest");
    EXPECT_EQ(gLastKeyword, "");

    // Ten characters over the limit: the keyword is cut to 60 without a message.
    const std::string tooLong(70, 'w');
    EXPECT_EQ(AcceptWordSearch(tooLong, false, history_)->keyword, tooLong.substr(0, 60));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

}  // namespace
}  // namespace qv
