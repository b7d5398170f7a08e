/*
 * Drives a real pane with made-up mouse and key events, scroll actions and button clicks, then
 * checks the selection, the current box, the top entry and what the pane asked of its host. The
 * base fixture stores three dated notes, sets the global search and selection to a known state and
 * fills the pane. The test host takes the place of a view and records commands, drops and requests
 * for new entries. Two hosts derived from it override NextEntry to look at the state in the middle
 * of a fill. Events are sent and not posted, so each has been handled before the next check runs.
 */
#include "entries/format/DateText.h"
#include "entries/selection/EntrySelection.h"
#include "search/ViewSearch.h"
#include "storage/Messages.h"
#include "storage/keyindex/SearchResult.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>

// A pane of a real database: what the mouse, the keys and the bar do, and what a fill from the database
// leaves behind.

namespace qv {
namespace {

constexpr PackedDateTime June(int day, int minute = kNoTime)
{
    return {2031, 6, day, minute};
}

void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // May live on the stack: sendEvent handles the event before it returns and does not take
    // ownership, unlike postEvent.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

// The shared setting of the tests: records_[n] is dated June n + 1, so the ascending pane shows it
// in Box(n), and the boxes from Box(3) on are empty. SetUp asserts this, and the tests use the
// same number for a box and its record.
class APane : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the notes below go into the database it opens.
        TOpenDatabaseTest::SetUp();
        for (int day = 1; day <= 3; ++day) {
            const RecordId record = AddEntry(EntryType::Note, "note " + std::to_string(day),
                                             [&](EntryBuffers& e) { e.header.mainDate = June(day); });
            ASSERT_NE(record, 0);
            records_.push_back(record);
        }
        // With all bits set, each record counts as found, so the search holds none of the notes
        // back.
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
        gSelection.Clear(true, false);

        window_.resize(400, 200);
        // The window is the Qt parent and deletes the pane, so nothing here may delete it.
        pane_ = new TViewPane(host_, 0, &window_);
        test::LayOutListPane(*pane_, window_, IndexKind::MainDate, false, true);
        window_.show();
        pane_->Refresh(false, true);
        ASSERT_EQ(Box(0).record, records_[0]);
        ASSERT_TRUE(Box(3).IsEmpty());
    }

    void TearDown() override
    {
        gSelection.Clear(true, false);
        // The global points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        gCurrentSearch = nullptr;
    }

    // Looked up anew on each call, because the page can be rebuilt between two calls. Numbers
    // beyond the page throw, through at().
    TEntryBox& Box(std::size_t n) { return pane_->CurrentColumn()->boxes.at(n); }
    QPoint Middle(std::size_t n) { return Box(n).rect.center(); }

    // The button is the one that caused the event; held lists those down after it. A press
    // therefore names its button in both, a release has Qt::NoButton as held, and a move has
    // Qt::NoButton as its button.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, pane_->mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(pane_, &event);
    }
    void Click(std::size_t n, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, Middle(n), button, button, modifiers);
        Send(QEvent::MouseButtonRelease, Middle(n), button, Qt::NoButton, modifiers);
    }

    // Follows the order of records_ and not that of the clicks, so expected lists are written in
    // date order.
    std::vector<RecordId> Selected() const
    {
        std::vector<RecordId> selected;
        for (const RecordId record : records_)
            if (gSelection.IsSelected(record))
                selected.push_back(record);
        return selected;
    }

    std::vector<RecordId> records_;
    SearchResult search_;
    QWidget window_;
    // Members are built in the order of their declaration, so window_ already exists when the host
    // is handed it.
    test::TTestHost host_{session_, window_, June(1)};
    TViewPane* pane_ = nullptr;
};

TEST_F(APane, AClickSelectsOneEntryCtrlAddsOrRemovesItAndAnEmptyBoxClears)
{
    Click(0);
    EXPECT_EQ(Selected(), std::vector{records_[0]});
    // Compared by address: the current box is the box in the column itself, not a copy of it.
    EXPECT_EQ(pane_->CurrentBox(), &Box(0));

    Click(2, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector{records_[0], records_[2]}));
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector{records_[2]});

    Click(1);
    EXPECT_EQ(Selected(), std::vector{records_[1]});
    EXPECT_EQ(pane_->CurrentBox(), &Box(1));

    Click(4, Qt::NoModifier, Qt::RightButton);  // no entry there: no menu, and nothing stays selected
    EXPECT_THAT(Selected(), testing::IsEmpty());
    EXPECT_FALSE(pane_->IsDragging());
}

TEST_F(APane, TheRightButtonOpensTheEntryMenuOfTheSelectionAndSendsTheChosenCommand)
{
    QStringList titles;
    // The menu runs its own event loop inside the click below, which returns only when the menu
    // closes. The timer must be set beforehand; it fires in that loop, chooses Finish and presses
    // Return, which closes the menu. Without it the click would wait forever.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("entryMenu"));
        for (QAction* action : menu->actions())
            titles << action->text();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("&Finish..."))
                menu->setActiveAction(action);
        Press(*menu, Qt::Key_Return);
    });
    Click(1, Qt::NoModifier, Qt::RightButton);

    EXPECT_EQ(Selected(), std::vector{records_[1]});
    // One note: everything but Position (no Notebook by position) and Dial (no address).
    EXPECT_EQ(titles, (QStringList{"&Modify...", "&Delete...", "&Finish...", "D&uplicate", "C&hange Type",
                                   "&Export...", "&Copy to Clipboard"}));
    EXPECT_EQ(host_.commands, std::vector{CommandId::FinishEntry});
}

TEST_F(APane, ShiftClickLeavesTheRangeToTheView)
{
    Click(0);
    Click(2, Qt::ShiftModifier);
    EXPECT_EQ(host_.rangeTo, records_[2]);
    EXPECT_EQ(Selected(), std::vector{records_[0]});  // the view adds the range; the pane toggles nothing
}

TEST_F(APane, ADoubleClickModifiesTheEntryOrMakesANewOneOnAnEmptyBox)
{
    // Sent without the press and release that precede it on a real double click, so the selection
    // checked below is the work of the double click itself.
    Send(QEvent::MouseButtonDblClick, Middle(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(host_.commands, std::vector{CommandId::ModifyEntry});
    EXPECT_EQ(Selected(), std::vector{records_[1]});
    EXPECT_EQ(host_.newEntries, 0);

    Send(QEvent::MouseButtonDblClick, Middle(4), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(host_.newEntries, 1);
    // Still the one command from the first half: on an empty box the pane asks for a new entry and
    // sends no command.
    EXPECT_EQ(host_.commands.size(), 1U);
    EXPECT_THAT(Selected(), testing::IsEmpty());
}

TEST_F(APane, ADragStartsOnlyOnceTheMouseLeavesTheSquareAroundThePress)
{
    // Any address serves as the target: the pane hands it on to the drop and never reads it.
    alignas(8) static char someView[8];
    host_.dropTarget = reinterpret_cast<TViewWindow*>(someView);

    const struct {
        // The square reaches 8 pixels from the press each way, edge included: (8, 0) and (-8, 8)
        // are still inside, while (9, 0) and (0, -9) are out. Leaving it along one axis is enough.
        QPoint moved;
        bool drags;
    } cases[] = {
        {{0, 0}, false},  // a plain click never drags
        {{8, 0}, false}, {{-8, 8}, false}, {{9, 0}, true}, {{0, -9}, true}, {{12, 12}, true},
    };
    for (const auto& [moved, drags] : cases) {
        // The host serves all cases, so its counts start afresh for each.
        host_.dropQueries = 0;
        host_.drops.clear();
        const QPoint from = Middle(1);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, from + moved, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(pane_->IsDragging(), drags) << moved.x() << "," << moved.y();
        // The host is asked for a target only when a drag is under way.
        EXPECT_EQ(host_.dropQueries > 0, drags);
        if (drags) {
            EXPECT_EQ(pane_->cursor().shape(), Qt::DragMoveCursor);
        }
        Send(QEvent::MouseButtonRelease, from + moved, Qt::LeftButton, Qt::NoButton);
        // Fatal on failure, because drops[0] is read next.
        ASSERT_EQ(host_.drops.size(), drags ? 1U : 0U);
        if (drags) {
            EXPECT_EQ(host_.drops[0].target, host_.dropTarget);
            EXPECT_EQ(host_.drops[0].record, records_[1]);
        }
        EXPECT_FALSE(pane_->IsDragging());
    }
}

TEST_F(APane, ADragThatNoViewTakesShowsTheRefusalAndDropsNothing)
{
    host_.dropTarget = nullptr;
    Send(QEvent::MouseButtonPress, Middle(0), Qt::LeftButton, Qt::LeftButton);
    // 30 pixels is well past the 8 allowed, so the drag does start; the missing target shows only
    // in the cursor and in the empty list of drops.
    Send(QEvent::MouseMove, Middle(0) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(pane_->IsDragging());
    EXPECT_EQ(pane_->cursor().shape(), Qt::ForbiddenCursor);
    Send(QEvent::MouseButtonRelease, Middle(0) + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_THAT(host_.drops, testing::IsEmpty());
    EXPECT_FALSE(pane_->IsDragging());
}

TEST_F(APane, CtrlAndShiftClicksArmNoDrag)
{
    host_.dropTarget = nullptr;
    // The same move without a modifier starts a drag in the test above, so the modifier alone
    // makes the difference.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::ShiftModifier}) {
        Send(QEvent::MouseButtonPress, Middle(0), Qt::LeftButton, Qt::LeftButton, modifier);
        Send(QEvent::MouseMove, Middle(0) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, modifier);
        EXPECT_FALSE(pane_->IsDragging());
        Send(QEvent::MouseButtonRelease, Middle(0) + QPoint(0, 30), Qt::LeftButton, Qt::NoButton, modifier);
    }
    // Not reset between the two rounds, so zero covers both modifiers.
    EXPECT_EQ(host_.dropQueries, 0);
}

/// A pane of the three notes whose page holds fewer than three, so that its bar scrolls.
class PaneBar : public APane {
protected:
    TViewPane& SmallPane(bool descending)
    {
        small_ = std::make_unique<TViewPane>(host_, 1, &window_);
        small_->SetOrder(IndexKind::MainDate, descending);
        small_->SetOptions(0);
        small_->AddColumn(field::kDate, ColumnAlign::Left, 0, 80);
        small_->SetLinesPerEntry(1);
        // Room for one box and 10 pixels more: the column gets a full box and a cut-off one, on
        // which the tests below rely.
        small_->setGeometry(0, 0, 300, small_->BoxHeight() + 10);
        small_->Resize();
        small_->ResetSelection();
        // Comes last, as it fills the page by the order, columns and size set above.
        EXPECT_TRUE(small_->Fill());
        return *small_;
    }

    // Destroyed before window_, which belongs to the base class. A dying Qt child takes itself off
    // its parent, so the window does not delete the pane again.
    std::unique_ptr<TViewPane> small_;
};

TEST_F(PaneBar, TheTipTellsTheDateUnderTheThumbAndGoesWhenTheThumbIsLetGo)
{
    TViewPane& pane = SmallPane(false);
    TIndexScrollBar& bar = *pane.VerticalBar();
    ASSERT_TRUE(bar.IsWorthScrolling());
    // The thumb counts entries from 1, so three notes give the range 1 to 3.
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), 3);

    // ThumbTrack is the thumb being dragged, ThumbPosition the thumb let go. Position 2 is the
    // second note, whose date the tip shows; letting go removes the tip and leaves that note at
    // the top.
    pane.VerticalScroll(TViewPane::ScrollAction::ThumbTrack, 2);
    ASSERT_TRUE(bar.HasTip());
    EXPECT_EQ(bar.TipText().toStdString(), FormatDate(June(2)));
    pane.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 2);
    EXPECT_FALSE(bar.HasTip());
    EXPECT_EQ(pane.TopBox()->record, records_[1]);

    pane.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 1);  // the top: the start of the range
    EXPECT_EQ(pane.TopBox()->record, records_[0]);
}

TEST_F(PaneBar, DownOnTheLastFullBoxScrollsALineInsteadOfEnteringTheCutOffBox)
{
    TViewPane& pane = SmallPane(false);
    ASSERT_EQ(pane.CurrentColumn()->boxes.size(), 2U);
    ASSERT_TRUE(pane.CurrentColumn()->boxes.back().IsContinuation());
    // The second box is the cut-off one, so Down does not enter it. The page moves on by one entry
    // instead, and the first box stays current, now with the second note in it.
    Press(pane, Qt::Key_Down);
    EXPECT_EQ(pane.TopBox()->record, records_[1]);
    EXPECT_EQ(pane.CurrentBox(), &pane.CurrentColumn()->boxes.front());
    EXPECT_EQ(Selected(), std::vector{records_[1]});
    Press(pane, Qt::Key_Up);
    EXPECT_EQ(pane.TopBox()->record, records_[0]);
}

TEST_F(PaneBar, ADescendingPaneHasTheNewestKeyAtTheTopOfTheBar)
{
    TViewPane& pane = SmallPane(true);
    ASSERT_EQ(pane.TopBox()->record, records_[2]);
    TIndexScrollBar& bar = *pane.VerticalBar();
    // Turning a key into a thumb position and back looks into the key index, so both conversions
    // are made between the begin and the end of the access.
    ASSERT_TRUE(host_.BeginPaneAccess(pane));
    // Positions count from the top of the pane and not from the lowest key: descending, June 3 is
    // at 1 and June 1 at 3.
    EXPECT_EQ(bar.IndexToThumb(pane.TopBox()->key), 1);
    bar.setSliderPosition(3);
    const auto oldest = bar.ThumbToIndex();
    // Ended before the assertion, which on failure would leave the test with the access still
    // open.
    host_.EndPaneAccess(pane);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->record, records_[0]);

    pane.VerticalScroll(TViewPane::ScrollAction::Bottom);
    EXPECT_EQ(pane.TopBox()->record, records_[0]);
}

TEST_F(APane, KeysSelectOpenAndChangeTheLinesOfEachEntry)
{
    // The first box is current after a fill, so Space selects its note without a click.
    Press(*pane_, Qt::Key_Space);
    EXPECT_EQ(Selected(), std::vector{records_[0]});
    Press(*pane_, Qt::Key_Down);
    EXPECT_EQ(pane_->CurrentBox(), &Box(1));
    EXPECT_EQ(Selected(), std::vector{records_[1]});
    Press(*pane_, Qt::Key_Return);
    EXPECT_EQ(host_.commands, std::vector{CommandId::ModifyEntry});

    // The first Down goes from the second note to the third, the next one onto the empty box. The
    // selection stays with the last note passed.
    Press(*pane_, Qt::Key_Down);
    Press(*pane_, Qt::Key_Down);
    ASSERT_TRUE(pane_->CurrentBox()->IsEmpty());
    EXPECT_EQ(Selected(), std::vector{records_[2]});  // an empty box selects nothing
    // The keypad's Enter acts like Return, and on an empty box it asks for a new entry, just as a
    // double click there does.
    Press(*pane_, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(host_.newEntries, 1);
    EXPECT_EQ(host_.commands.size(), 1U);

    // Only the keypad's + and - change the lines; the main keys do nothing here.
    ASSERT_EQ(pane_->LinesPerEntry(), 1);
    Press(*pane_, Qt::Key_Plus);
    EXPECT_EQ(pane_->LinesPerEntry(), 1);
    Press(*pane_, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(pane_->LinesPerEntry(), 2);
    Press(*pane_, Qt::Key_Minus);
    EXPECT_EQ(pane_->LinesPerEntry(), 2);
    Press(*pane_, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(pane_->LinesPerEntry(), 1);
}

TEST_F(APane, TheLineButtonsStayWithinOneToTenLines)
{
    // The buttons are found by object name, so renaming them breaks this test.
    auto* more = pane_->findChild<QAbstractButton*>(QStringLiteral("paneButton870"));
    auto* fewer = pane_->findChild<QAbstractButton*>(QStringLiteral("paneButton871"));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(fewer, nullptr);
    // Nine clicks lead from 1 line to 10; the other three must change nothing. The same holds on
    // the way back.
    for (int i = 0; i < 12; ++i)
        more->click();
    EXPECT_EQ(pane_->LinesPerEntry(), 10);
    for (int i = 0; i < 12; ++i)
        fewer->click();
    EXPECT_EQ(pane_->LinesPerEntry(), 1);
    EXPECT_EQ(Box(0).record, records_[0]);  // the page is rebuilt around its top entry
}

/// A view whose filter turns down every entry after the first, as far as its queue is concerned.
class TFilteringHost : public test::TTestHost {
public:
    using TTestHost::TTestHost;

    TViewSearch* Search() override { return &search; }
    std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) override
    {
        // The real walk runs first and its result is passed on unchanged, so the page fills as
        // usual while each entry found is also reported as turned down.
        const auto found = TTestHost::NextEntry(pane, entry, types);
        if (found)
            search.filter.rejected.QueueViewedEntry(*found, Rejection::Categories);
        // Noted during the walk, because the queue is empty again once the fill is over. Each call
        // overwrites the number, so the last call's count remains.
        queuedDuringFill = search.filter.rejected.Entries().size();
        return found;
    }

    // The base class is complete before members are built, so Session() can be used here.
    TViewSearch search{Session()};
    std::size_t queuedDuringFill = 0;
};

TEST_F(APane, AFillFromTheDatabaseCollectsWhatTheFilterTurnsDownAndThenClearsIt)
{
    TFilteringHost host(session_, window_, June(1));
    host.search.criteria.whoCat.assignees.isExplicit = host.search.criteria.whoCat.categories.isExplicit =
        true;
    // Declared after the host it works with, so it is destroyed first.
    TViewPane pane(host, 1, &window_);
    test::LayOutListPane(pane, window_, IndexKind::MainDate, false, false);
    ASSERT_TRUE(pane.Fill());

    EXPECT_EQ(host.queuedDuringFill, 2U);  // the walk read past the three notes
    EXPECT_THAT(host.search.filter.rejected.Entries(), testing::IsEmpty());
    // Closed again: only the next fill opens it.
    host.search.filter.rejected.QueueViewedEntry(records_[0], Rejection::Assignees);
    EXPECT_THAT(host.search.filter.rejected.Entries(), testing::IsEmpty());
}

/// A view whose walk has something to tell the user.
class TTalkingHost : public test::TTestHost {
public:
    TTalkingHost(TDatabaseSession& session, QWidget& window, PackedDateTime today, TRecordingMessenger& user)
        : TTestHost(session, window, today), user_(user)
    {
    }

    std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) override
    {
        ShowMessage("A record could not be read.", Severity::Warning);
        // Adds up the boxes on show at each step. A message shown at once would be counted in the
        // same call, so a total of zero means that each was held back.
        shownDuringWalk += user_.boxes.size();
        return TTestHost::NextEntry(pane, entry, types);
    }

    std::size_t shownDuringWalk = 0;

private:
    // Belongs to the fixture, which outlives the host.
    TRecordingMessenger& user_;
};

TEST_F(APane, WhatTheWalkHasToSayWaitsUntilThePageIsFilled)
{
    TTalkingHost host(session_, window_, June(1), user_);
    TViewPane pane(host, 1, &window_);
    test::LayOutListPane(pane, window_, IndexKind::MainDate, false, false);
    // Discards what the set-up may have shown, so that the texts taken below come from this fill.
    user_.TakeTexts();
    ASSERT_TRUE(pane.Fill());

    EXPECT_EQ(host.shownDuringWalk, 0U);
    // Held back does not mean lost: the messages have been shown by the time Fill returns.
    EXPECT_THAT(user_.TakeTexts(), testing::Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace qv
