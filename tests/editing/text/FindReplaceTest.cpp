/*
 * Exercises searching and replacing in a wrapped document whose characters are 10 pixels wide.
 * SearchText looks through the display lines from the caret and moves the caret to a match;
 * StepPastCaret gets a repeated search off the match it stands on. RunReplace works from the caret
 * towards the end, putting its questions and wait cursor through a TReplacePrompts, which a
 * scripted class stands in for here. Tests open a text with a caret position, run the search or
 * replacement, and then check caret, selection, stored text and the messages left in user_.
 */
#include "TenPixelDocument.h"
#include "editing/text/EditDocument.h"
#include "editing/text/ReplaceRun.h"
#include "editing/text/TextSearch.h"
#include "resources/Strings.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

/// A margin of 20 characters.
class FindReplace : public test::TTenPixelDocument {
protected:
    // The caret is placed after the first Refresh, when the text is laid out, because a position
    // names a display line and column. maxCharacters lets a test bring the size limit close to the
    // text.
    void Open(std::string_view text, TextPosition caret = {}, std::uint32_t maxCharacters = 64088)
    {
        document_.FontChanged(1000, 10);
        document_.SetViewport(400, 5);
        document_.SetWrapCharacters(20);
        document_.Load(text, maxCharacters);
        document_.Refresh();
        document_.SetCaret(caret);
        document_.Refresh();
        document_.TakeDamage();
    }

    std::string Stored()
    {
        EditorTextInfo info;
        // Store gives no text for an unmodified document, and some tests read it after a run that
        // replaced nothing.
        document_.SetModified(true);
        document_.Store(info);
        return info.text;
    }

    /// The selected text, or "" with nothing selected.
    std::string Selected() const
    {
        const TextSelection& selection = document_.Selection();
        return selection.active ? document_.Lines().Range(selection.From(), selection.To()) : std::string();
    }
};

TEST(FindLastInLine, GivesTheRightmostMatchThatEndsWithinTheCount)
{
    const struct {
        const char* line;
        const char* pattern;
        int count;
        int expected;
    } cases[] = {
        {"abcabc", "abc", 6, 3}, {"abcabc", "abc", 5, 0},  // the second ends beyond the count
        {"aaaa", "aa", 4, 2},    {"ab", "abc", 2, 2},      // the count is shorter than the pattern
        {"xyz", "q", 3, 3},      {"", "q", 0, 0},
    };
    // No match is reported as the count itself. This cannot be mistaken for a match, since one
    // that ends within the count must start before it: "xyz" with 3 gives 3, while a match there
    // could start at 2 at the latest.
    for (const auto& [line, pattern, count, expected] : cases)
        EXPECT_EQ(FindLastInLine(line, pattern, count), expected)
            << line << " / " << pattern << " / " << count;
}

TEST_F(FindReplace, FindsOverlappingMatchesOneColumnApartWhenSteppedPast)
{
    Open("aaaa");
    std::vector<int> found;
    ASSERT_TRUE(SearchText(document_, "aa", SearchDirection::Forward, true, true));
    for (;;) {
        found.push_back(document_.Caret().column);
        EXPECT_EQ(Selected(), "aa");
        // The search accepts a match at the caret itself, so without this step it would find the
        // same one forever. One column is enough and keeps overlaps: matches at 0, 1 and 2, then a
        // single "a" is left.
        StepPastCaret(document_, SearchDirection::Forward);
        if (!SearchText(document_, "aa", SearchDirection::Forward, true, true))
            break;
    }
    EXPECT_THAT(found, ElementsAre(0, 1, 2));
}

TEST_F(FindReplace, SearchesEachDisplayLineByItselfInEachDirection)
{
    // "one two three four " and "five six four\n": a text split by the soft break is not found.
    const struct {
        const char* pattern;
        TextPosition caret;
        SearchDirection direction;
        bool matchCase;
        // Empty when nothing may be found; the caret must then stay where it was.
        std::optional<TextPosition> expected;
    } cases[] = {
        {"four five", {0, 0}, SearchDirection::Forward, false, std::nullopt},
        {"four", {0, 0}, SearchDirection::Forward, true, TextPosition{0, 14}},
        {"four", {0, 15}, SearchDirection::Forward, true, TextPosition{1, 9}},
        {"four", {1, 10}, SearchDirection::FromBeginning, true, TextPosition{0, 14}},
        {"FOUR", {0, 0}, SearchDirection::Forward, false, TextPosition{0, 14}},
        {"FOUR", {0, 0}, SearchDirection::Forward, true, std::nullopt},
        // Up: a match may end at the caret's column, not beyond it.
        {"six", {1, 7}, SearchDirection::Backward, true, TextPosition{1, 5}},
        {"six", {1, 6}, SearchDirection::Backward, true, std::nullopt},
        {"four", {1, 12}, SearchDirection::Backward, true, TextPosition{1, 9}},
        {"four", {1, 11}, SearchDirection::Backward, true, TextPosition{0, 14}},
    };
    for (const auto& [pattern, caret, direction, matchCase, expected] : cases) {
        Open("one two three four five six four", caret);
        ASSERT_EQ(Shown(), (Lines{"one two three four ", "five six four\n"}));
        const bool found = SearchText(document_, pattern, direction, matchCase, false);
        EXPECT_EQ(found, expected.has_value()) << pattern << " from " << caret.line << "," << caret.column;
        EXPECT_EQ(document_.Caret(), expected.value_or(caret)) << pattern;
    }
}

TEST_F(FindReplace, BringsAMatchIntoViewAcrossAndDown)
{
    // A margin of 100 characters in a window 20 wide and 5 lines high.
    std::string text = "x\n\n\n\n\n\n" + std::string(80, 'a') + "needle";
    Open(text);
    document_.SetWrapCharacters(100);
    document_.SetViewport(200, 5);
    document_.RewrapAll();
    document_.Refresh();
    // The view must begin at the left edge, or the checks below could pass without any scrolling.
    ASSERT_EQ(document_.Origin(), 0);
    ASSERT_TRUE(SearchText(document_, "needle", SearchDirection::Forward, true, true));
    EXPECT_EQ(document_.Caret(), (TextPosition{6, 80}));
    EXPECT_EQ(Selected(), "needle");
    EXPECT_TRUE(document_.CaretVisible());
    // The match starts at x 800 and the window shows 200 pixels, so the origin has to end up above
    // 600 and at most at 800.
    const int x = document_.CaretX();
    EXPECT_GE(x, document_.Origin());
    EXPECT_LT(x, document_.Origin() + document_.TextWidth());
}

TEST_F(FindReplace, IgnoresTheCaseOfAccentedLettersWithoutMatchCase)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one.
    Open("Gr\xDC\xDF"
         "e");  // "GRÜSSE" as stored: capital U umlaut, sharp s
    EXPECT_TRUE(SearchText(document_, "gr\xFC", SearchDirection::Forward, false, true));
    EXPECT_EQ(Selected(), "Gr\xDC");
    EXPECT_FALSE(SearchText(document_, "gr\xFC", SearchDirection::Forward, true, true));
}

/// Answers the questions as arranged and notes the wait cursor.
class TScriptedReplace : public TReplacePrompts {
public:
    explicit TScriptedReplace(std::deque<ReplaceAnswer> answers = {}) : answers_(std::move(answers)) {}

    ReplaceAnswer AskReplace() override
    {
        // Counted before the script is looked at, so a question that finds no answer left is
        // counted too.
        ++asked;
        // When the answers run out, Cancel ends the run, so a replacement that asks too often
        // shows up in the count and does not go on.
        if (answers_.empty())
            return ReplaceAnswer::Cancel;
        const ReplaceAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Keeps the calls in order, so a test can tell that the cursor was put on once and taken off
    // afterwards.
    void ShowWait(bool on) override { wait.push_back(on); }

    int asked = 0;
    std::vector<bool> wait;

private:
    std::deque<ReplaceAnswer> answers_;
};

TEST_F(FindReplace, ReplacesFromTheCaretToTheEndWithoutReplacingItsOwnReplacements)
{
    const struct {
        const char* text;
        TextPosition caret;
        const char* search;
        const char* replacement;
        bool matchCase;
        const char* expected;
        const char* selected;  ///< the last replacement, selected at the end
    } cases[] = {
        {"aaa", {0, 0}, "a", "aa", true, "aaaaaa", "aa"},
        {"cat cat cat", {0, 4}, "cat", "dog", true, "cat dog dog", "dog"},
        {"Cat cAT", {0, 0}, "CAT", "dog", false, "dog dog", "dog"},
        {"a-b-c", {0, 0}, "-", "", true, "abc", ""},
    };
    for (const auto& [text, caret, search, replacement, matchCase, expected, selected] : cases) {
        Open(text, caret);
        TScriptedReplace prompts;
        // The search has to go on behind the inserted text: with "a" replaced by "aa", looking
        // into the replacement would find a new "a" each time and never finish.
        RunReplace(document_, {search, replacement, matchCase, false}, prompts);
        EXPECT_EQ(Stored(), expected) << text;
        EXPECT_EQ(Selected(), selected) << text;
        EXPECT_EQ(prompts.asked, 0);
        // Without verification the wait cursor frames the whole run, and no question is asked.
        EXPECT_THAT(prompts.wait, ElementsAre(true, false));
        EXPECT_THAT(user_.TakeTexts(), IsEmpty()) << text;
    }
}

TEST_F(FindReplace, SaysWhenThereIsNothingToReplace)
{
    for (const auto& [search, matchCase] : {std::pair{"CAT", true}, std::pair{"", false}}) {
        Open("cat cat");
        TScriptedReplace prompts;
        EXPECT_EQ(RunReplace(document_, {search, "dog", matchCase, false}, prompts), 0);
        EXPECT_EQ(Stored(), "cat cat");
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::StringNotFound)));
        // The wait cursor is taken off again also when the run ends without a match.
        EXPECT_THAT(prompts.wait, ElementsAre(true, false));
    }
}

TEST_F(FindReplace, AsksBeforeEachReplacementWhenVerifying)
{
    // The last match was left: it is selected over its own length, not the replacement's.
    Open("ab ab ab ab");
    TScriptedReplace prompts({ReplaceAnswer::Yes, ReplaceAnswer::No, ReplaceAnswer::Yes, ReplaceAnswer::No});
    // The result counts replacements made, not questions asked: two of the four matches were
    // answered with Yes.
    EXPECT_EQ(RunReplace(document_, {"ab", "xyz", true, true}, prompts), 2);
    EXPECT_EQ(Stored(), "xyz ab xyz ab");
    // The two replacements each add one character, so the last "ab", at column 9 in the opened
    // text, now starts at 11.
    EXPECT_EQ(document_.Caret(), (TextPosition{0, 11}));
    EXPECT_EQ(Selected(), "ab");
    EXPECT_EQ(prompts.asked, 4);
    EXPECT_THAT(prompts.wait, IsEmpty());

    // Cancel stops with the match in question selected.
    Open("ab ab ab");
    // A new object also resets the count of questions and the cursor calls.
    prompts = TScriptedReplace({ReplaceAnswer::No, ReplaceAnswer::Cancel});
    EXPECT_EQ(RunReplace(document_, {"ab", "xyz", true, true}, prompts), 0);
    EXPECT_EQ(Stored(), "ab ab ab");
    EXPECT_EQ(document_.Caret(), (TextPosition{0, 3}));
    EXPECT_EQ(Selected(), "ab");
    // Replacing nothing is not the same as finding nothing: matches were shown, so no message
    // appears.
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(FindReplace, CutsTheReplacementThatReachesTheLimitAndStopsThere)
{
    // Twelve characters with the final line feed: room for two more, and then for one.
    Open("ab ab ab ab", {}, 15);
    TScriptedReplace prompts;
    // The first replacement brings the total from 12 to 14. The second has room for one more
    // character and becomes "abc"; although cut, it counts in the result, and the remaining
    // matches are left alone.
    EXPECT_EQ(RunReplace(document_, {"ab", "abcd", true, false}, prompts), 2);
    EXPECT_EQ(Stored(), "abcd abc ab ab");
    EXPECT_EQ(document_.Lines().Total(), 15u);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(LoadString(StringId::MaxCharactersExceeded)));
    EXPECT_THAT(prompts.wait, ElementsAre(true, false));
}

TEST_F(FindReplace, RewrapsTheParagraphOfEachReplacement)
{
    Open("aaa bbb ccc ddd eee fff\nggg");
    ASSERT_EQ(Shown(), (Lines{"aaa bbb ccc ddd ", "eee fff\n", "ggg\n"}));
    TScriptedReplace prompts;
    RunReplace(document_, {"bbb", "bbbbbbbbb", true, false}, prompts);
    // "aaa bbbbbbbbb ccc " takes 180 pixels and "ddd" would pass the margin of 200, so it joins
    // the next line.
    EXPECT_EQ(Shown(), (Lines{"aaa bbbbbbbbb ccc ", "ddd eee fff\n", "ggg\n"}));
    // A run starts at the caret, which the first run left at its replacement.
    document_.SetCaret({});
    RunReplace(document_, {"bbbbbbbbb ", "", true, false}, prompts);
    // "aaa ccc ddd eee fff" takes 190 pixels, but its line feed would reach 200, so "fff" goes to
    // the next line with it. The paragraph "ggg" is not drawn in.
    EXPECT_EQ(Shown(), (Lines{"aaa ccc ddd eee ", "fff\n", "ggg\n"}));
    EXPECT_TRUE(document_.IsModified());
}

}  // namespace
}  // namespace qv
