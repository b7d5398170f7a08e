/*
 * These tests drive a status bar through its setters and read back what each pane would show, with
 * no pixels compared. The bar has three states that share one line: a message over the whole
 * width, the names of database and user, and the editor's panes in place of the names. Values set
 * in one state must still be there when another ends. Words also reach the bar through the global
 * gStatusHooks, without the caller knowing the bar. The tests on a real database check what the
 * bar takes from it and which search criteria get a mark.
 */
#include "shell/bars/StatusBar.h"

#include "search/ViewSearch.h"
#include "shell/bars/BarsFixture.h"
#include "support/OpenDatabase.h"
#include "widgets/StatusWord.h"

#include <QTest>

namespace qv {
namespace {

using Pane = TStatusBar::Pane;
using Mark = TStatusBar::SearchMark;

class StatusBarTest : public TBarsTest {
protected:
    StatusBarTest()
    {
        // 780 is wide enough for the notice pane to have room, which the test of the pane widths
        // relies on for its narrow counterpart.
        bar_.resize(780, bar_.sizeHint().height());
        bar_.show();
    }

    TStatusBar bar_{nullptr};
};

TEST_F(StatusBarTest, AMessageTakesTheWholeLineUntilItIsTurnedOff)
{
    bar_.SetDatabaseName("TEST");
    bar_.SetMessage(StringId::WaitingForLock);
    EXPECT_TRUE(bar_.InMessageMode());
    EXPECT_EQ(bar_.MessageText(), QStringLiteral("Waiting for a locked record"));
    EXPECT_FALSE(bar_.grab().isNull());

    // -1 is the number that ends message mode; other numbers start it, even one without a text, as
    // 1 shows below.
    bar_.SetMessage(-1);
    EXPECT_FALSE(bar_.InMessageMode());
    // The name was set before the message and comes back when the message ends, with only its
    // first letter as a capital.
    EXPECT_EQ(bar_.PaneText(Pane::Database), QStringLiteral("Test"));

    // A number without a text shows a blank line.
    bar_.SetMessage(1);
    EXPECT_TRUE(bar_.InMessageMode());
    EXPECT_EQ(bar_.MessageText(), QString());
    bar_.ClearMessage();
    EXPECT_FALSE(bar_.InMessageMode());
}

TEST_F(StatusBarTest, CarriesTheWordsOfBeepsAndLockWaits)
{
    // No bar is named here: the word finds its way to bar_ through the hooks.
    ShowStatusWord(QStringLiteral("Not a valid date"));
    EXPECT_EQ(bar_.MessageText(), QStringLiteral("Not a valid date"));

    ASSERT_TRUE(gStatusHooks.beginLockWait);
    gStatusHooks.beginLockWait(QStringLiteral("Waiting for a locked record"));
    EXPECT_EQ(bar_.MessageText(), QStringLiteral("Waiting for a locked record"));
    gStatusHooks.endLockWait();
    EXPECT_FALSE(bar_.InMessageMode());

    {
        // Once the status line is gone, the words go elsewhere.
        TStatusBar other(nullptr);
        other.SetMessage(-1);
    }
    // bar_ is still alive, yet the hook is empty: the end of the second bar does not hand the
    // hooks back to the first.
    EXPECT_FALSE(gStatusHooks.showWord);
}

TEST_F(StatusBarTest, ShowsTheNamesAsTheyAreMeant)
{
    // Both names are cut to eight characters, but only the database name has its case changed:
    // LONGDATABASE becomes Longdata, while MacDonaldson becomes MacDonal. Without a network
    // database the user pane stays empty.
    const struct {
        const char* database;
        const char* user;
        bool network;
        const char* shownDatabase;
        const char* shownUser;
    } cases[] = {
        {"SALES", "Ann", true, "Sales", "Ann"},
        {"LONGDATABASE", "MacDonaldson", true, "Longdata", "MacDonal"},
        {"sales", "Ann", false, "Sales", ""},
        {"", "Ann", true, "", "Ann"},
    };
    // The one bar goes through all rows, so the network flag is still that of the row before when
    // the user is set. In the last row Ann is set while the flag is false and must appear once it
    // turns true.
    for (const auto& [database, user, network, shownDatabase, shownUser] : cases) {
        bar_.SetDatabaseName(database);
        bar_.SetUserName(user);
        bar_.SetNetworkDatabase(network);
        EXPECT_EQ(bar_.PaneText(Pane::Database), QLatin1String(shownDatabase)) << database;
        EXPECT_EQ(bar_.PaneText(Pane::User), QLatin1String(shownUser)) << user;
    }
}

TEST_F(StatusBarTest, TheEditorsPanesStandInForTheNames)
{
    bar_.SetDatabaseName("SALES");
    bar_.SetUserName("Ann");
    bar_.SetNetworkDatabase(true);
    bar_.ShowEditorPanes(true);
    bar_.SetLineChar(12, 7);
    bar_.SetInsertMode(true);
    // Set while the line number covers the database pane: it must not show now, but must be kept
    // for when the editor's panes go.
    bar_.SetDatabaseName("OTHER");
    EXPECT_EQ(bar_.PaneText(Pane::Database), QStringLiteral("Line: 12"));
    EXPECT_EQ(bar_.PaneText(Pane::User), QStringLiteral("Char: 7"));
    EXPECT_EQ(bar_.PaneText(Pane::Insert), QStringLiteral("Ins"));
    bar_.SetInsertMode(false);
    EXPECT_EQ(bar_.PaneText(Pane::Insert), QStringLiteral("Ov"));
    bar_.SetReadOnly(true);
    EXPECT_EQ(bar_.PaneText(Pane::ReadOnly), QStringLiteral("RO"));

    bar_.ShowEditorPanes(false);
    EXPECT_EQ(bar_.PaneText(Pane::Database), QStringLiteral("Other"));
    EXPECT_EQ(bar_.PaneText(Pane::User), QStringLiteral("Ann"));
    // The insert state belongs to the editor's panes and has no text beside the names.
    EXPECT_EQ(bar_.PaneText(Pane::Insert), QString());
}

TEST_F(StatusBarTest, SearchMarksShowOnlyWhileAViewSearches)
{
    // The marks are given but the view is not searching, so neither the word nor a mark may show.
    bar_.SetSearchMarks({true, false, false, false, true}, false);
    EXPECT_EQ(bar_.PaneText(Pane::Search), QString());
    EXPECT_FALSE(bar_.MarkShown(Mark::Assignee));

    bar_.SetSearchMarks({true, false, false, false, true}, true);
    EXPECT_EQ(bar_.PaneText(Pane::Search), QStringLiteral("Search:"));
    EXPECT_TRUE(bar_.MarkShown(Mark::Assignee));
    EXPECT_FALSE(bar_.MarkShown(Mark::Word));
    EXPECT_TRUE(bar_.MarkShown(Mark::EntryType));

    // No view at all counts as no search and clears the marks set above.
    bar_.UpdateSearchIndicators(nullptr);
    EXPECT_EQ(bar_.PaneText(Pane::Search), QString());
    EXPECT_FALSE(bar_.MarkShown(Mark::EntryType));

    bar_.SetMailIndicator(true);
    EXPECT_FALSE(bar_.PaneText(Pane::Mail).isEmpty());
    EXPECT_FALSE(bar_.grab().isNull());
}

TEST_F(StatusBarTest, PanesFollowOneAnotherAcrossTheWidth)
{
    // On a narrow frame the notice has no room left; the other panes keep their widths.
    for (const int width : {780, 400}) {
        bar_.resize(width, bar_.sizeHint().height());
        // The first column after the previous pane; the next pane must leave a gap of at least
        // four columns from there.
        int left = 0;
        for (int index = 0; index < TStatusBar::kPanes; ++index) {
            // The cast needs the panes to be numbered from 0 to kPanes - 1 in their order from
            // left to right.
            const QRect pane = bar_.PaneRect(static_cast<Pane>(index));
            EXPECT_GE(pane.left(), left + 4) << index;
            EXPECT_EQ(pane.top(), 4);
            // QRect::bottom() is the last row inside. In a bar 24 high the pane covers rows 4 to
            // 19, which leaves four rows free above and four below.
            EXPECT_EQ(pane.bottom(), bar_.height() - 5);
            left = pane.right() + 1;
        }
        // A QRect of width 0 has its right edge one column before its left, so the loop above also
        // holds for the empty notice at width 400.
        const QRect notice = bar_.PaneRect(Pane::Notice);
        if (width == 780)
            EXPECT_EQ(notice.right(), width - 5);
        else
            EXPECT_EQ(notice.width(), 0);

        // The five marks sit inside the search pane, after its word.
        const QRect search = bar_.PaneRect(Pane::Search);
        for (int mark = 0; mark < TStatusBar::kSearchMarks; ++mark)
            EXPECT_TRUE(search.contains(bar_.MarkRect(static_cast<Mark>(mark)))) << mark;
    }
    EXPECT_GE(bar_.height(), 15 + 9);
    EXPECT_EQ(bar_.minimumSizeHint().height(), bar_.sizeHint().height());
}

TEST_F(StatusBarTest, TheClockShowsTheDateAndTime)
{
    // The time is given in minutes since midnight: 14 * 60 + 5 = 845, which is 14:05.
    bar_.SetClock(PackedDateTime(2031, 3, 12, 14 * 60 + 5));
    const QString shown = bar_.PaneText(Pane::Clock);
    // Only the parts are looked for, so the order of day and month and the choice of a 12-hour or
    // 24-hour clock are left open.
    EXPECT_TRUE(shown.contains(QStringLiteral("Mar")) && shown.contains(QStringLiteral("12")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2:05")) || shown.contains(QStringLiteral("14:05")))
        << shown.toStdString();
}

// The two fixtures differ in the kind of database they open, and the tests below never call
// SetNetworkDatabase, so the difference in the user pane must come from the open database.
class StatusBarNetworkTest : public TNetworkDatabaseTest {};
class StatusBarSingleUserTest : public TOpenDatabaseTest {};

TEST_F(StatusBarNetworkTest, ShowsTheMembersNameInANetworkDatabase)
{
    TStatusBar bar(nullptr);
    bar.SetDatabaseName("TEST");
    bar.SetUserName("ANN");
    // The user's name keeps its capitals, unlike the database name.
    EXPECT_EQ(bar.PaneText(Pane::User), QStringLiteral("ANN"));
}

TEST_F(StatusBarSingleUserTest, LeavesTheUserPaneEmptyOutsideANetworkDatabase)
{
    TStatusBar bar(nullptr);
    bar.SetDatabaseName("TEST");
    bar.SetUserName("Public");
    EXPECT_EQ(bar.PaneText(Pane::User), QString());
    EXPECT_EQ(bar.PaneText(Pane::Database), QStringLiteral("Test"));
}

TEST_F(StatusBarSingleUserTest, MarksTheCriteriaThatTheSearchMenuChecks)
{
    // Each row changes one criterion of a new search, so a mark that answers to the wrong
    // criterion shows up. The marks stand in the order assignees, categories, words, priorities,
    // types; an empty initializer means that all are false.
    const struct {
        const char* name;
        void (*change)(SearchCriteria&);
        std::array<bool, TStatusBar::kSearchMarks> expected;
    } cases[] = {
        {"nothing asked", [](SearchCriteria&) {}, {}},
        // The member's default assignees are a selection that no one chose: no mark, as no check mark.
        {"default assignees",
         [](SearchCriteria& c) { c.whoCat.assignees.selection.personalNames.Add(3); },
         {}},
        {"chosen assignees",
         [](SearchCriteria& c) {
             // This flag is the only difference from the row before, and it alone decides about
             // the mark.
             c.whoCat.assignees.isExplicit = true;
             c.whoCat.assignees.selection.personalNames.Add(3);
         },
         {true, false, false, false, false}},
        {"chosen categories",
         [](SearchCriteria& c) { c.whoCat.categories.isExplicit = true; },
         {false, true, false, false, false}},
        {"words",
         [](SearchCriteria& c) { c.words = WordCriterion{.keyword = "budget"}; },
         {false, false, true, false, false}},
        {"priorities", [](SearchCriteria& c) { c.priorities.upper = 3; }, {false, false, false, true, false}},
        {"types", [](SearchCriteria& c) { c.types = 0x02; }, {false, false, false, false, true}},
    };
    for (const auto& [name, change, expected] : cases) {
        TViewSearch search(gDatabase);
        change(search.criteria);
        EXPECT_EQ(SearchMarksOf(search), expected) << name;

        TStatusBar bar(nullptr);
        bar.UpdateSearchIndicators(&search);
        // The word "Search:" needs at least one mark: a view whose search asks nothing leaves the
        // pane empty.
        const bool any = std::find(expected.begin(), expected.end(), true) != expected.end();
        EXPECT_EQ(bar.PaneText(Pane::Search), any ? QStringLiteral("Search:") : QString()) << name;
    }
}

TEST_F(StatusBarTest, EveryPaneHasRoomForTheWidestTextItCanShow)
{
    // Eight letters are the most a name shows. The database name appears as Wwwwwwww and the user
    // name as eight capitals, so the two panes need different widths.
    bar_.SetDatabaseName("WWWWWWWW");
    bar_.SetUserName("WWWWWWWW");
    bar_.SetNetworkDatabase(true);
    const QFontMetrics metrics(bar_.font());
    const auto fits = [&](Pane pane) {
        // Rectangle and text are read anew on each call, since both may change when the editor's
        // panes come on.
        const QRect area = bar_.PaneRect(pane);
        // Leaves three columns beside the text and one more at the edge: a text 60 wide needs a
        // pane at least 64 wide.
        return metrics.horizontalAdvance(bar_.PaneText(pane)) + 3 <= area.width() - 1;
    };
    EXPECT_TRUE(fits(Pane::Database)) << bar_.PaneText(Pane::Database).toStdString();
    EXPECT_TRUE(fits(Pane::User));
    // Month names differ in width, so each is tried; 12:48 has four digits on a 12-hour clock as
    // well as on a 24-hour one.
    for (int month = 1; month <= 12; ++month) {
        bar_.SetClock(PackedDateTime(2031, month, 24, 12 * 60 + 48));
        EXPECT_TRUE(fits(Pane::Clock)) << bar_.PaneText(Pane::Clock).toStdString();
    }
    bar_.ShowEditorPanes(true);
    // Five digits in both panes, the largest values of an unsigned 16-bit number.
    bar_.SetLineChar(65535, 65535);
    EXPECT_TRUE(fits(Pane::Database)) << bar_.PaneText(Pane::Database).toStdString();
    EXPECT_TRUE(fits(Pane::User)) << bar_.PaneText(Pane::User).toStdString();
    EXPECT_TRUE(fits(Pane::Insert));
}

}  // namespace
}  // namespace qv
