/*
 * Exercises a text document that wraps at a pixel margin: loading, storing, wrapping, scrolling,
 * editing, caret moves and selection. With characters 10 pixels wide, expected breaks and scroll
 * positions follow from counting characters. A typical test calls Open, which sets the metrics
 * before it loads, then places the caret, edits, and compares either the display lines or the
 * stored text. A display line that ends a paragraph carries its line feed, one that was merely
 * wrapped does not, and the final line shows a line feed that is not stored. The last test plays
 * 3000 pseudo-random steps against a plain string and a freshly wrapped document.
 */
#include "editing/text/EditDocument.h"

#include "TenPixelDocument.h"
#include "editing/text/Stamps.h"
#include "resources/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv {
namespace {

using Lines = std::vector<std::string>;

/// Tab stops every 40 pixels.
class EditDocument : public test::TTenPixelDocument {
protected:
    // The metrics, viewport and margin are set before Load, so the first layout already uses them;
    // wrapCharacters counts characters, and 20 of them put the margin at 200 pixels. The damage
    // from loading is taken at the end, so it does not mix with what a test causes.
    void Open(std::string_view text, int wrapCharacters = 20, std::uint32_t maxCharacters = 64088)
    {
        document_.FontChanged(1000, 10);
        document_.SetTabInterval(4);
        document_.SetViewport(400, 5);
        document_.SetWrapCharacters(wrapCharacters);
        document_.Load(text, maxCharacters);
        document_.Refresh();
        document_.TakeDamage();
    }

    // Marks the document modified first, because Store hands out no text for an unmodified one.
    // The result is the text without the final line feed, so a test can compare it with what it
    // passed to Open.
    std::string Stored()
    {
        EditorTextInfo info;
        document_.SetModified(true);
        EXPECT_EQ(document_.Store(info), SaveResult::Stored);
        return info.text;
    }

    // Line feeds go through Enter and the rest through TypeCharacter, the way keys would arrive;
    // pasting takes another path, InsertBlock.
    void Type(std::string_view text)
    {
        for (const char c : text)
            c == '\n' ? document_.Enter() : document_.TypeCharacter(c);
    }
};

TEST_F(EditDocument, StoresWhatItLoadedWithoutTheLastLineFeed)
{
    // The second view spans six characters and so includes the terminating zero; both inputs must
    // give the same two lines.
    for (const std::string_view text : {std::string_view("ab\ncd"), std::string_view("ab\ncd\0", 6)}) {
        Open(text);
        EXPECT_EQ(Shown(), (Lines{"ab\n", "cd\n"}));
        EditorTextInfo info;
        EXPECT_EQ(document_.Store(info), SaveResult::NotModified);
        EXPECT_TRUE(info.text.empty());

        // Typing and taking back the character leaves the text as it was but the document
        // modified, which is what lets Store go ahead.
        document_.TypeCharacter('x');
        document_.Backspace();
        ASSERT_EQ(document_.Store(info), SaveResult::Stored);
        EXPECT_EQ(info.text, "ab\ncd");
        // One more than the five characters of "ab\ncd".
        EXPECT_EQ(info.storedLength, 6);
        EXPECT_EQ(info.tabInterval, 4);
        EXPECT_EQ(info.wrapWidth, 20);
        // A successful Store clears the modified mark, so a second one would answer NotModified.
        EXPECT_FALSE(document_.IsModified());
    }
}

TEST_F(EditDocument, WrapsAtTheLastBlankAndMovesWordsBackWhenRoomReturns)
{
    Open("one two three four five six seven eight");
    // The margin is 200 pixels. "one two three four " takes 190, and "five six seven eight" would
    // take exactly 200, which already reaches the margin, so "eight" moves down.
    const Lines wrapped{"one two three four ", "five six seven ", "eight\n"};
    EXPECT_EQ(Shown(), wrapped);

    document_.SetCaret({0, 1});
    Type("xx");  // "four" no longer fits, and the blank after "seven" would reach the margin
    // "oxxne two three four" is 20 characters and reaches the margin, so "four" leaves. "four five
    // six seven" takes 190, but its following blank would reach 200, so "seven" goes along with
    // that blank.
    EXPECT_EQ(Shown(), (Lines{"oxxne two three ", "four five six ", "seven eight\n"}));
    EXPECT_EQ(document_.Caret(), (TextPosition{0, 3}));

    document_.Backspace();
    document_.Backspace();
    // Removing the two characters must pull words back up through the paragraph, not just stop the
    // first line from overflowing.
    EXPECT_EQ(Shown(), wrapped);
    EXPECT_EQ(Stored(), "one two three four five six seven eight");
}

TEST_F(EditDocument, KeepsOnALineOnlyWhatLeavesThePenLeftOfTheMargin)
{
    // Six characters of 10 pixels reach a margin of 60: a blank or a line feed that does goes to the next
    // line, with the word before it when there is a blank earlier in the line.
    const struct {
        const char* text;
        Lines shown;
    } cases[] = {
        {"abcd", {"abcd\n"}},
        {"abc de", {"abc ", "de\n"}},
        {"ab cd fg", {"ab ", "cd ", "fg\n"}},
        {"abcde fg", {"abcde", " fg\n"}},
        {"abcde", {"abcde", "\n"}},
        {"ab cd\nef", {"ab ", "cd\n", "ef\n"}},
    };
    for (const auto& [text, shown] : cases) {
        Open(text, 6);
        EXPECT_EQ(Shown(), shown) << text;
        // Soft breaks add nothing to the stored text, wherever the lines were cut.
        EXPECT_EQ(Stored(), text);
    }
}

TEST_F(EditDocument, FollowsTheWindowsWidthButNeverWrapsBelowTwentyCharacters)
{
    Open("one two three four five six seven eight nine ten eleven twelve thirteen", kWrapAtWindow);
    // Gives the x of the rightmost line end in pixels. The column passed is the line's length,
    // which is the position after its last character.
    const auto widest = [this] {
        int x = 0;
        for (int line = 0; line < document_.Lines().Count(); ++line)
            x = std::max(
                x, document_.Breaker().ColumnToX(document_.Lines(), line, document_.Lines().Length(line)));
        return x;
    };
    const struct {
        // The third case asks for 100 pixels but gets the minimum of 20 characters, 200 pixels.
        // The last goes back to 400, which shows that lines widen again after having been narrow.
        int textWidth;
        int wrapWidth;
    } cases[] = {{400, 400}, {300, 300}, {100, 200}, {400, 400}};
    for (const auto& [textWidth, wrapWidth] : cases) {
        document_.SetViewport(textWidth, 5);
        document_.Refresh();
        EXPECT_EQ(document_.WrapWidth(), wrapWidth) << textWidth;
        // Strictly less, since a character that reaches the margin goes to the next line.
        EXPECT_LT(widest(), wrapWidth) << textWidth;
        EXPECT_GT(widest(), wrapWidth - 60) << textWidth;  // re-wrapped to the new width, not left narrow
        // What can be scrolled sideways is the part of the wrap width that the window does not
        // show: 200 - 100 = 100 in the narrow case, 0 in the others.
        EXPECT_EQ(document_.HorizontalExtent(), wrapWidth - textWidth) << textWidth;
    }
    // Wrapping anew changes the layout and not the text, so it must not make the document look
    // edited.
    EXPECT_FALSE(document_.IsModified());
}

TEST_F(EditDocument, ScrollsSidewaysSoThatTheCaretStandsAtFourFifthsOrOneFifth)
{
    Open(std::string(60, 'a'), 100);  // 600 pixels of a line in a text area of 400
    document_.SetCaret({0, 0});
    // The column test ends the loop at the end of the line should the view never scroll.
    while (document_.Origin() == 0 && document_.Caret().column < 60)
        document_.Move(EditorCommand::CharRight);
    EXPECT_EQ(document_.Caret().column, 40);  // the first that lies beyond the right edge
    // Column 40 stands at x 400, just outside a view of 0 to 399. The origin becomes 80, which
    // puts the caret 320 pixels into the window, four fifths of 400.
    EXPECT_EQ(document_.Origin(), 400 - 320);

    document_.Move(EditorCommand::End);
    EXPECT_EQ(document_.Origin(), 600 - 320);
    while (document_.Origin() == 280)
        document_.Move(EditorCommand::CharLeft);
    EXPECT_EQ(document_.Caret().column, 27);  // the first left of the left edge
    // With the origin at 280, column 28 still stands on the left edge; column 27, at 270, is
    // outside. The new origin of 190 leaves the caret 80 pixels in, one fifth of 400.
    EXPECT_EQ(document_.Origin(), 270 - 80);
}

TEST_F(EditDocument, CutsAWordLongerThanTheLineBeforeTheCharacterThatDoesNotFit)
{
    Open("abcdefghij", 4);
    // Three characters take 30 pixels and a fourth would reach the margin of 40. With no blank to
    // go back to, the cut falls inside the word.
    EXPECT_EQ(Shown(), (Lines{"abc", "def", "ghi", "j\n"}));

    // A character wider than the whole line still makes a line of its own.
    document_.Widths().Set('W', 100);
    // At 100 pixels, W passes the margin of 40 even when it starts a line, so the breaker has to
    // accept it there or it would never get past it. With the usual 10 pixels, "aWb" would stay
    // together.
    Open("aWb", 4);
    EXPECT_EQ(Shown(), (Lines{"a", "W", "b\n"}));
}

TEST_F(EditDocument, HangsTheRestOfAParagraphAtTheIndentMarker)
{
    Open("1. \x7Fthree four five six\nnext paragraph here", 10);
    // The marker takes no room: "1. three " counts as 90 pixels against a margin of 100. The
    // following lines start at 30, so "four five" would need 120 and is split. "paragraph" fills
    // 90, and its blank, having none before it in the line, starts the next one.
    ASSERT_EQ(Shown(), (Lines{"1. \x7Fthree ", "four ", "five ", "six\n", "next ", "paragraph", " here\n"}));
    // A line holds a style, and the document's indent table turns that style into pixels.
    const auto indent = [this](int line) {
        return document_.Indents().Indent(document_.Lines().Style(line));
    };
    EXPECT_EQ(indent(0), 0);
    EXPECT_EQ(indent(1), 30);  // below the character after the marker
    EXPECT_EQ(indent(3), 30);
    EXPECT_EQ(indent(4), 0);  // a new paragraph starts at the left edge
    // The indent is part of a column's x, so column 0 of a hanging line is not at 0.
    EXPECT_EQ(document_.Breaker().ColumnToX(document_.Lines(), 1, 0), 30);
}

TEST_F(EditDocument, PutsTabStopsAtMultiplesOfTheTabWidth)
{
    TCharWidths widths;
    widths.SetTabWidth(40);
    EXPECT_EQ(widths.NextTabStop(0), 40);
    EXPECT_EQ(widths.NextTabStop(39), 40);
    EXPECT_EQ(widths.NextTabStop(40), 80);  // a tab on a stop reaches the next one

    Open("a\tb");
    // Column 2 is the position after the tab: "a" ends at 10 and the tab carries on to the stop at
    // 40. "b" then ends at 50.
    EXPECT_EQ(document_.Breaker().ColumnToX(document_.Lines(), 0, 2), 40);
    EXPECT_EQ(document_.Breaker().ColumnToX(document_.Lines(), 0, 3), 50);
}

TEST_F(EditDocument, RefusesWhatGoesBeyondItsLimits)
{
    // A wrap of 3000 characters leaves this line in one piece, so the line length is what the
    // typed character runs into.
    const std::string full(kMaxLineLength, 'a');
    const struct {
        const char* what;
        std::string text;
        std::uint32_t maxCharacters;
        int wrap;
    } cases[] = {
        {"a line of 2,500 characters", full, 64088, 3000},
        {"the owner's maximum", "abc", 3, kWrapAtWindow},
    };
    for (const auto& [what, text, maxCharacters, wrap] : cases) {
        Open(text, wrap, maxCharacters);
        document_.SetCaret({0, 0});
        // Drops what loading may have reported, so that the next check sees the message for the
        // refused character alone.
        user_.TakeTexts();
        EXPECT_FALSE(document_.TypeCharacter('x')) << what;
        EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{LoadString(StringId::MaxCharactersExceeded)})
            << what;
        // A refused character must not leave the document marked as changed.
        EXPECT_FALSE(document_.IsModified()) << what;
    }
}

// After a failed load the document holds at most part of the text, and storing that would
// overwrite the whole. It therefore becomes read-only, and Store refuses even when the modified
// mark is set by force.
TEST_F(EditDocument, NeverStoresATextThatDidNotLoadWhole)
{
    std::string lines;
    // One paragraph more than the limit, so the load fails before wrapping has any part in it.
    for (int i = 0; i < kMaxDisplayLines + 1; ++i)
        lines += "x\n";
    const struct {
        std::string text;
        std::uint32_t maxCharacters;
        LoadOutcome outcome;
        StringId message;
    } cases[] = {
        {lines, 64088, LoadOutcome::TooManyLines, StringId::MaxLinesExceeded},
        {"abc\ndef", 5, LoadOutcome::TooManyCharacters, StringId::MaxCharactersExceeded},
    };
    for (const auto& [text, maxCharacters, outcome, message] : cases) {
        // Load is called directly here, not through Open, because its outcome is what is being
        // tested.
        document_.FontChanged(1000, 10);
        EXPECT_EQ(document_.Load(text, maxCharacters), outcome);
        EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{LoadString(message)});
        document_.Refresh();
        EXPECT_TRUE(document_.IsReadOnly());
        EXPECT_FALSE(document_.TypeCharacter('y'));
        EXPECT_EQ(user_.TakeTexts(),
                  std::vector<std::string>{LoadString(StringId::ChangesNotAllowedReadOnly)});
        document_.SetModified(true);
        EditorTextInfo info;
        EXPECT_EQ(document_.Store(info), SaveResult::NotModified);
    }
}

// Lines that come from wrapping are treated differently from lines in the loaded text: the excess
// is reported, but the document keeps its text and can still be stored.
TEST_F(EditDocument, KeepsEveryCharacterWhenWrappingMakesMoreThanTheLineLimit)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "aaaa bbbb\n";
    text.pop_back();
    // With a margin of 60 pixels "aaaa " and "bbbb\n" take a line each, so 5000 paragraphs make
    // 10000 lines. The 49,999 characters stay below the limit of 64088, which leaves the line
    // limit as the one exceeded.
    Open(text, 6);
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{LoadString(StringId::MaxLinesExceeded)});
    EXPECT_EQ(document_.Lines().Count(), 10000);
    EXPECT_EQ(Stored(), text);
}

TEST_F(EditDocument, OvertypesButNeverALineEnd)
{
    Open("ab\ncd");
    document_.ToggleInsertMode();
    document_.SetCaret({0, 0});
    Type("x");
    document_.SetCaret({0, 2});  // on the line feed
    Type("y");
    document_.SetCaret({1, 2});  // the end of the text
    Type("z");
    // "x" replaced "a", while "y" and "z" were inserted, since overtyping a line feed would join
    // two paragraphs.
    EXPECT_EQ(Stored(), "xby\ncdz");
}

TEST_F(EditDocument, PastesABlockBetweenTheTwoHalvesOfTheCaretLine)
{
    Open("abcd");
    document_.SetCaret({0, 2});
    EXPECT_TRUE(document_.InsertBlock("x\r\ny"));
    // The CR LF in the block becomes a single line feed. "ab" stays before the block, "cd" follows
    // it, and the caret ends between "y" and "cd".
    EXPECT_EQ(Shown(), (Lines{"abx\n", "ycd\n"}));
    EXPECT_EQ(document_.Caret(), (TextPosition{1, 1}));
}

TEST_F(EditDocument, PutsTheCaretAfterALineFeedOnTheNextLine)
{
    // A block that ends in a line feed: what is typed next starts the line after it.
    Open("");
    EXPECT_TRUE(document_.InsertBlock("Lunch\n\n"));
    EXPECT_EQ(document_.Caret(), (TextPosition{2, 0}));
    Type("Bring slides");
    EXPECT_EQ(Stored(), "Lunch\n\nBring slides");

    // A caret placed at an offset just past a line feed, and a selection that ends there.
    Open("ab\ncd\nef");
    document_.SelectOffsets(6, 6, true);
    EXPECT_EQ(document_.Caret(), (TextPosition{2, 0}));
    document_.SelectOffsets(1, 6, false);
    EXPECT_EQ(document_.SelectedText(), "b\r\ncd\r\n");
}

TEST_F(EditDocument, CopiesHardLineEndsAsCrLfAndSoftBreaksAsNothing)
{
    Open("one two three four five\nsix");
    // The positions below count on this wrap, so the test stops here if it differs.
    ASSERT_EQ(Shown(), (Lines{"one two three four ", "five\n", "six\n"}));
    document_.SelectPositions({0, 14}, {1, 2});
    EXPECT_EQ(document_.SelectedText(), "four fi");
    document_.SelectPositions({1, 2}, {2, 1});
    EXPECT_EQ(document_.SelectedText(), "ve\r\ns");
}

TEST_F(EditDocument, ReplacesASelectedParagraphByATypedCharacterAndKeepsItsLineEnd)
{
    Open("first\nsecond");
    document_.SelectPositions({0, 0}, {1, 0});
    Type(".");
    EXPECT_EQ(Stored(), ".\nsecond");
}

TEST_F(EditDocument, DeletesWords)
{
    const struct {
        const char* text;
        int column;
        const char* left;
    } cases[] = {
        {"abc  def", 1, "def"},
        {"a  def", 0, " def"},  // one blank stays after a one-letter word
        {"xy abc  def", 4, "xy def"},
        {"abc  def ghi", 3, "abc  ghi"},  // on blanks: the next word goes
    };
    // From inside a word the whole word goes, also the part before the caret: in "xy abc  def"
    // column 4 is the "b", and "abc" leaves with both blanks. From a blank, the blanks before the
    // next word stay and that word goes with the blank after it.
    for (const auto& [text, column, left] : cases) {
        Open(text);
        document_.SetCaret({0, column});
        document_.DeleteWord();
        EXPECT_EQ(Stored(), left) << text;
    }
}

TEST_F(EditDocument, JoinsParagraphsAndDeletesDisplayLines)
{
    Open("one\ntwo");
    document_.SetCaret({1, 0});
    document_.Backspace();
    EXPECT_EQ(Stored(), "onetwo");

    Open("only");
    document_.SetCaret({0, 0});
    document_.DeleteLine();
    // The final line feed cannot be deleted, so an emptied document still has one line.
    EXPECT_EQ(Shown(), (Lines{"\n"}));
    EXPECT_EQ(document_.Caret(), (TextPosition{0, 0}));

    // Delete Line takes the rest of the display line, and leaves its line feed.
    Open("abcd\nef");
    document_.SetCaret({0, 2});
    document_.DeleteLine();
    EXPECT_EQ(Stored(), "ab\nef");
}

TEST_F(EditDocument, CyclesHomeAndEndThroughThreePlaces)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "line " + std::to_string(i) + "\n";
    Open(text);
    document_.GoToLine(8, 2);
    const int top = document_.TopLine();
    // With the window at the top of the text, the second and third places of Home would be the
    // same and the cycle would prove nothing.
    ASSERT_GT(top, 0);

    const TextPosition home[] = {{7, 0}, {top, 0}, {0, 0}};
    document_.Move(EditorCommand::Home);
    EXPECT_EQ(document_.Caret(), home[0]);
    document_.Move(EditorCommand::Home);
    EXPECT_EQ(document_.Caret(), home[1]);
    document_.Move(EditorCommand::Home);
    EXPECT_EQ(document_.Caret(), home[2]);

    // Another key restarts the cycle.
    document_.GoToLine(8, 2);
    document_.Move(EditorCommand::CharRight);
    document_.Move(EditorCommand::End);
    EXPECT_EQ(document_.Caret(), (TextPosition{7, 6}));
    document_.Move(EditorCommand::End);
    EXPECT_EQ(document_.Caret().line, document_.TopLine() + document_.LinesPerPage() - 1);
    document_.Move(EditorCommand::End);
    EXPECT_EQ(document_.Caret(), (TextPosition{11, 7}));  // before the text's last line feed
}

TEST_F(EditDocument, PagesDownOnlyWhileTheLastLineIsOutOfView)
{
    Open("1\n2\n3\n4\n5\n6\n7");
    document_.SetCaret({0, 0});
    document_.Move(EditorCommand::PageDown);
    EXPECT_EQ(document_.Caret().line, 5);
    EXPECT_EQ(document_.TopLine(), 5);
    document_.Move(EditorCommand::PageDown);  // the last line is in view
    EXPECT_EQ(document_.Caret().line, 5);

    document_.SetCaret({0, 0});
    document_.Move(EditorCommand::PageUp);  // line 0 at the top, caret on the first page
    EXPECT_EQ(document_.Caret().line, 0);
}

TEST_F(EditDocument, StartsAMoveFromTheWindowWhenTheCaretWasScrolledOutOfView)
{
    Open("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    document_.SetCaret({0, 0});
    document_.SetTopLine(6);  // as the scroll bar does
    document_.Move(EditorCommand::LineDown);
    // The move counts from the top line in view, 6, and gives 7; counted from the old caret it
    // would give 1 and throw the view back.
    EXPECT_EQ(document_.Caret().line, 7);
}

TEST_F(EditDocument, SetsAnInsertedDateOffFromTheWordsAroundIt)
{
    const struct {
        const char* text;
        int column;
        const char* stored;
    } cases[] = {
        {"wordrest", 4, "word Jan 5, 1994 rest"},
        {"word rest", 5, "word Jan 5, 1994 rest"},
        {"word", 4, "word Jan 5, 1994"},  // nothing after it to set off
        {"", 0, "Jan 5, 1994"},
    };
    // A blank is added just where a neighbour needs one: "wordrest" gets one on both sides, while
    // "word rest" at column 5 has a blank before it and gets one after the date.
    for (const auto& [text, column, stored] : cases) {
        Open(text);
        document_.SetCaret({0, column});
        EXPECT_TRUE(document_.InsertStamp(DateStampText(PackedDateTime(1994, 1, 5))));
        EXPECT_EQ(Stored(), stored) << text;
    }
    // The number ends at the line end and is cut to 39 characters.
    EXPECT_EQ(DialerNumber("555-1234\r\nextension 12"), "555-1234");
    EXPECT_EQ(DialerNumber(std::string(50, '9')), std::string(39, '9'));
}

TEST_F(EditDocument, SelectsBetweenOffsetsInEitherOrder)
{
    Open("abcdefghijkl");
    document_.SelectOffsets(10, 4, false);
    // The ends are put in order first; the selection covers offsets 4 to 9 and leaves out the
    // character at 10.
    EXPECT_EQ(document_.SelectedText(), "efghij");
    document_.SelectOffsets(2, 500, false);  // beyond the text: the last character
    EXPECT_EQ(document_.SelectedText(), "cdefghijkl");
    document_.SelectOffsets(3, 3, false);
    EXPECT_FALSE(document_.HasSelection());
}

TEST_F(EditDocument, ExtendsASelectionWithShiftMovesAndDropsItOnAPlainMove)
{
    Open("abc def");
    document_.SetCaret({0, 0});
    document_.Move(EditorCommand::SelectWordRight);
    EXPECT_EQ(document_.SelectedText(), "abc ");
    document_.Move(EditorCommand::SelectCharRight);
    EXPECT_EQ(document_.SelectedText(), "abc d");
    document_.Move(EditorCommand::CharLeft);
    EXPECT_FALSE(document_.HasSelection());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

/// The text as one string, line feeds and all.
std::string Whole(const TTextLines& lines)
{
    // Soft breaks have no character of their own, so joining the display lines gives the text back
    // exactly, however it is wrapped.
    std::string text;
    for (int line = 0; line < lines.Count(); ++line)
        text += lines.Text(line);
    return text;
}

// Typing re-wraps only from the changed paragraph until the lines fall where they were; after any mix of
// edits the lines must be those that wrapping the whole text afresh gives, and no character may be lost.
TEST_F(EditDocument, RewrapsLocallyExactlyAsAWholeRewrapWould)
{
    Open("alpha beta gamma delta epsilon\n\x7Fzeta eta theta iota kappa lambda mu\nnu xi omicron pi rho", 12);
    // The model includes the final line feed. Edits happen at or before it and never remove it, so
    // it stays the last character throughout.
    std::string model = Whole(document_.Lines());
    // A fixed seed makes each run take the same steps, so a failing step number can be reached
    // again.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245 + 12345;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % range;
    };
    const EditorCommand moves[] = {EditorCommand::CharLeft, EditorCommand::CharRight, EditorCommand::LineUp,
                                   EditorCommand::LineDown, EditorCommand::WordRight, EditorCommand::Home};
    for (int step = 0; step < 3000; ++step) {
        // Read before the operation, since the edit moves the caret and the model has to change at
        // the old place.
        const std::uint32_t offset = document_.Lines().CharOffset(document_.Caret());
        const std::uint32_t op = next(6);
        switch (op) {
        case 0:
        case 1: {
            // Blanks create new places to break, and the marker changes the indent of the lines
            // that follow in its paragraph.
            const char c = "ab \x7F"[next(4)];
            document_.TypeCharacter(c);
            model.insert(offset, 1, c);
            break;
        }
        case 2:
            document_.Backspace();
            if (offset > 0)
                model.erase(offset - 1, 1);
            break;
        case 3:
            document_.DeleteForward();
            // On the final line feed nothing may go. In "ab\n", offset 2 gives 3 < 3, which is
            // false, and the model stays as it is.
            if (offset + 1 < model.size())
                model.erase(offset, 1);
            break;
        case 4:
            // An Enter comes in about one step of 24 and a block is rarer still than typing, so
            // paragraphs can grow over several lines between splits.
            if (next(4) == 0) {
                document_.Enter();
                model.insert(offset, 1, '\n');
            } else if (next(8) == 0) {
                const std::string block = next(2) == 0 ? "ab ba" : "b\na \x7F";
                document_.InsertBlock(block);
                model.insert(offset, block);
            }
            break;
        default:
            // Moves leave the text alone but carry the caret about, so later edits fall on
            // different lines and columns.
            document_.Move(moves[next(std::size(moves))]);
            break;
        }
        ASSERT_EQ(Whole(document_.Lines()), model) << "step " << step;

        // The reference is built anew after every step with the same widths, tabs, viewport and
        // margin of 12 as the edited document; a difference in these would show up as a false
        // wrapping error.
        TEditDocument fresh;
        for (int c = 0; c < 256; ++c)
            fresh.Widths().Set(static_cast<unsigned char>(c), 10);
        fresh.FontChanged(1000, 10);
        fresh.SetTabInterval(4);
        fresh.SetViewport(400, 5);
        fresh.SetWrapCharacters(12);
        fresh.Load(model, 64088);
        fresh.Refresh();
        // Compared first, so the line numbers in the loop below are valid in both documents.
        ASSERT_EQ(fresh.Lines().Count(), document_.Lines().Count()) << "step " << step;
        for (int line = 0; line < fresh.Lines().Count(); ++line) {
            ASSERT_EQ(fresh.Lines().Text(line), document_.Lines().Text(line))
                << "step " << step << " line " << line;
            // Compares the resulting pixels, looked up in each document's own indent table, rather
            // than the style values themselves.
            ASSERT_EQ(fresh.Indents().Indent(fresh.Lines().Style(line)),
                      document_.Indents().Indent(document_.Lines().Style(line)))
                << "step " << step << " line " << line;
        }
    }
}

}  // namespace
}  // namespace qv
