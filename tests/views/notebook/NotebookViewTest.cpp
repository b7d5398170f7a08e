/*
 * Drives the notebook view the way a user does, with menu commands, mouse events and a dialog, and
 * compares two pictures of the result: the rows the pane shows and the order kept in the index.
 * The fixture is a template over the database, so the same helpers serve a plain database and a
 * network one where Ann is at work. Drags aim at the boxes the pane last filled, so a test reads
 * the list through Shown before it presses the mouse and again after the order has changed.
 */
#include "views/notebook/NotebookView.h"

#include "entries/Entry.h"
#include "entries/kinds/FieldCode.h"
#include "entries/people/Members.h"
#include "session/setup/DatabaseOptions.h"
#include "storage/Scoped.h"
#include "storage/settings/Profile.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/notebook/NotebookLayout.h"
#include "views/notebook/PositionNoteDialog.h"
#include "views/pane/ViewPane.h"

#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;

// The base class depends on the template parameter, so its members are found only through this->.
template <typename Database>
class TNotebookViewTest : public TViewDesktopTest<Database> {
protected:
    // The desktop takes ownership of the view. A small size matters to the scrolling tests, where
    // 30 notes must not fit into the pane.
    TNotebookView* Open(QSize size = {600, 400})
    {
        auto* view = new TNotebookView;
        this->desktop_.addSubWindow(view);
        view->resize(size);
        view->show();
        return view;
    }

    static TViewPane& PaneOf(TNotebookView& view) { return *view.Panes().front().pane; }

    /// The notes top down, as the pane shows them, read afresh.
    static std::vector<RecordId> Shown(TNotebookView& view)
    {
        TViewPane& pane = PaneOf(view);
        // Refresh and Fill also renew the boxes that Middle reads, so calling Shown is more than a
        // query: without it a drag would aim at rows of the old order.
        pane.Refresh(false, true);
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }

    /// The notes top down in the notebook's own order, from the index.
    std::vector<RecordId> Notebook()
    {
        std::vector<RecordId> records;
        for (const IndexItem& item : ListIndex(this->session_.keyIndex, IndexKind::ListOrder))
            records.push_back(item.entry);
        return records;
    }

    /// Notes a, b, c ... with a at the bottom: each new one goes on top.
    std::vector<RecordId> AddNotes(int count)
    {
        std::vector<RecordId> notes;
        for (int n = 0; n < count; ++n) {
            // The text is one character counted up from 'a', so 30 notes end at code 126, the last
            // printable one. A higher index in the result means a later note and thus a higher
            // place in the list.
            notes.push_back(AddEntry(EntryType::Note, std::string(1, static_cast<char>('a' + n))));
            EXPECT_NE(notes.back(), 0);
        }
        return notes;
    }

    static void Send(TViewPane& pane, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held)
    {
        // sendEvent returns after the pane has handled the event, so the event may live on the
        // stack and the caller can look at the result at once.
        QMouseEvent event(type, at, pane.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &event);
    }

    /// Presses on box `from` of the pane and moves the mouse, button held, through the points.
    static void DragFrom(TViewPane& pane, std::size_t from, std::initializer_list<QPoint> through)
    {
        // The button stays down at the end, which lets a test look at the cursor and the drag
        // before it calls Release.
        Send(pane, QEvent::MouseButtonPress, Middle(pane, from), Qt::LeftButton, Qt::LeftButton);
        for (const QPoint point : through)
            Send(pane, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    }

    static void Release(TViewPane& pane, QPoint at)
    {
        // The released button is named as the cause but is no longer among the buttons held, as Qt
        // reports it.
        Send(pane, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    static QPoint Middle(TViewPane& pane, std::size_t n)
    {
        // The column also has boxes for empty rows below the last note, which is how a test drops
        // onto nothing. A row beyond those throws instead of giving a wrong point.
        return pane.CurrentColumn()->boxes.at(n).rect.center();
    }
};

using NotebookView = TNotebookViewTest<TOpenDatabaseTest>;
using NotebookViewOfAnn = TNotebookViewTest<TNetworkDatabaseTest>;

TEST_F(NotebookView, SortsByPositionOrByFollowUpDateAndSaysSoInItsTitle)
{
    TNotebookView* view = Open();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Notebook - by Position"));
    EXPECT_TRUE(view->IsCommandOn(CommandId::SortByPosition));
    EXPECT_EQ(PaneOf(*view).Index(), IndexKind::ListOrder);
    EXPECT_FALSE(view->CanFind()) << "the position order has no dates to find";
    EXPECT_EQ(view->GetFieldName(field::kDate), QStringLiteral("Follow Up"));

    // The order shows in four places that must change together: the title, the mark on each of the
    // two commands, and the index the pane reads.
    view->ViewMenuCommand(CommandId::SortByDateDue);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Notebook - by Follow Up Date"));
    EXPECT_TRUE(view->IsCommandOn(CommandId::SortByDateDue));
    EXPECT_FALSE(view->IsCommandOn(CommandId::SortByPosition));
    EXPECT_EQ(PaneOf(*view).Index(), IndexKind::NoteDay);
}

TEST_F(NotebookView, KeepsItsOrderTimeColumnsAndLinesInItsSection)
{
    TProfile profile(Path("ANN.INI"));
    TNotebookView* saved = Open();
    saved->ViewMenuCommand(CommandId::SortByDateDue);
    saved->ToggleTimeOnList();
    PaneOf(*saved).SetLinesPerEntry(4);
    ASSERT_TRUE(saved->SaveSettings(profile, "View3", false));

    TNotebookView* restored = Open();
    restored->LoadSettings(profile, "View3");
    EXPECT_EQ(restored->Flags(), saved->Flags());
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Notebook - by Follow Up Date"));
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 4);
    EXPECT_EQ(PaneOf(*restored).Index(), IndexKind::NoteDay);
    const auto& table = PaneOf(*restored).ColumnTable();
    // The flag alone would not prove much: the restored pane must also have been given the column
    // that goes with it.
    EXPECT_TRUE(
        std::ranges::any_of(table, [](const ColumnSlot& slot) { return slot.field == field::kOnList; }));

    // The section saved above is spoiled by hand with two values out of range, while its
    // time-on-list setting is left as it was.
    profile.SetSection("View3");
    ASSERT_TRUE(profile.WriteInt("Sort", 7));
    ASSERT_TRUE(profile.WriteInt("LinesPerEntry", 11));
    // Reading starts from the order given here. Sort 7 leaves that order standing, the saved time
    // flag is added to it, and 11 lines come out as 3, neither the bad number nor the 4 saved
    // before.
    ListSettings read{notebook_flag::kByPosition};
    ASSERT_TRUE(ReadListSettings(profile, "View3", kNotebookChoices, read));
    EXPECT_EQ(read.flags, notebook_flag::kByPosition | view_flag::kShowTimeOnList)
        << "an unknown order is ignored";
    EXPECT_EQ(read.linesPerEntry, 3);
}

TEST_F(NotebookView, ADraggedNoteLandsBeforeANoteAboveItAfterOneBelowAndAtTheBottomBelowAll)
{
    // The direction picks the side, so a note ends in the row it was dropped on. From d c b a, a
    // goes up from row 3 to row 1 and gives d a c b; then d goes down from row 0 to row 2 and
    // gives a c d b.
    const std::vector<RecordId> n = AddNotes(4);  // shown d c b a
    TNotebookView* view = Open();
    TViewPane& pane = PaneOf(*view);
    ASSERT_THAT(Shown(*view), ElementsAre(n[3], n[2], n[1], n[0]));

    DragFrom(pane, 3, {Middle(pane, 1)});  // a up onto c: before c
    ASSERT_TRUE(pane.IsDragging());
    EXPECT_EQ(pane.cursor().shape(), Qt::SizeVerCursor);
    Release(pane, Middle(pane, 1));
    EXPECT_FALSE(pane.IsDragging());
    EXPECT_THAT(Notebook(), ElementsAre(n[3], n[0], n[2], n[1]));

    // The check also refills the boxes, which the next drag needs to pick up the right note.
    ASSERT_THAT(Shown(*view), ElementsAre(n[3], n[0], n[2], n[1]));
    DragFrom(pane, 0, {Middle(pane, 2)});  // d down onto c: after c
    Release(pane, Middle(pane, 2));
    EXPECT_THAT(Notebook(), ElementsAre(n[0], n[2], n[3], n[1]));

    ASSERT_THAT(Shown(*view), ElementsAre(n[0], n[2], n[3], n[1]));
    DragFrom(pane, 2, {Middle(pane, 0)});  // d onto the first box, while the list shows its start: the top
    Release(pane, Middle(pane, 0));
    EXPECT_THAT(Notebook(), ElementsAre(n[3], n[0], n[2], n[1]));

    ASSERT_THAT(Shown(*view), ElementsAre(n[3], n[0], n[2], n[1]));
    DragFrom(pane, 0, {Middle(pane, 5)});  // d onto an empty box: the bottom
    Release(pane, Middle(pane, 5));
    EXPECT_THAT(Notebook(), ElementsAre(n[0], n[2], n[1], n[3]));
}

TEST_F(NotebookView, InAScrolledListANoteDraggedUpOntoTheFirstRowShownLandsAfterIt)
{
    const std::vector<RecordId> n = AddNotes(30);
    TNotebookView* view = Open({500, 220});
    TViewPane& pane = PaneOf(*view);
    Shown(*view);
    for (int line = 0; line < 10; ++line)
        pane.VerticalScroll(TViewPane::ScrollAction::LineDown);
    const std::vector<RecordId> shown = Shown(*view);
    ASSERT_GE(shown.size(), 3U);
    ASSERT_FALSE(view->CheckCurrentEntry());

    // The third row is dropped on the first. In an unscrolled list that means the top of the
    // notebook; here the rows must become first, third, second.
    DragFrom(pane, 2, {Middle(pane, 0)});
    Release(pane, Middle(pane, 0));
    const std::vector<RecordId> order = Notebook();
    const auto first = std::ranges::find(order, shown[0]);
    ASSERT_NE(first, order.end());
    // The first note shown must have a successor before the next line reads it.
    ASSERT_NE(first + 1, order.end());
    EXPECT_EQ(*(first + 1), shown[2]);
    EXPECT_NE(order.front(), shown[2]) << "only a list that shows its beginning sends the note to the top";
}

TEST(NotebookColumns, WhoAndFollowUpSideBySideTimesWhenAskedCategoryFromTheRight)
{
    constexpr int cw = 8;
    using C = ListColumn;
    const struct {
        std::uint32_t flags;
        bool who;
        bool category;
        // With characters 8 wide a column takes 96. Who starts at 2, twice the border, and the
        // date at 2 + 96 + 18 = 116; without Who the date moves to 2. Category is placed from the
        // right edge, its offset of 98 being its own width plus 2. The order of the columns counts
        // as well.
        std::vector<ListColumn> expected;
    } cases[] = {
        {notebook_flag::kByPosition,
         true,
         false,
         {C{field::kWho, ColumnAlign::Left, 2, 12 * cw},
          C{field::kDate, ColumnAlign::Left, 2 + 12 * cw + 18, 12 * cw}}},
        {notebook_flag::kByFollowUp | view_flag::kShowTimeOnList,
         false,
         true,
         {C{field::kDate, ColumnAlign::Left, 2, 12 * cw},
          C{field::kModified, ColumnAlign::Flexible, 0, 12 * cw},
          C{field::kOnList, ColumnAlign::Flexible, 0, 12 * cw},
          C{field::kCategory, ColumnAlign::Right, 2 * 1 + 12 * cw, 12 * cw}}},
    };
    for (const auto& [flags, who, category, expected] : cases)
        EXPECT_EQ(
            NotebookColumns(flags, {.charWidth = cw, .border = 1, .showWho = who, .showCategory = category}),
            expected)
            << flags;
}

TEST_F(NotebookView, ADragEndingOverAnotherViewIsNotOfferedToIt)
{
    const std::vector<RecordId> n = AddNotes(2);
    TNotebookView* view = Open({300, 300});
    TNotebookView* other = Open({300, 300});
    other->move(view->geometry().right() + 40, view->y());
    TViewPane& pane = PaneOf(*view);
    ASSERT_THAT(Shown(*view), ElementsAre(n[1], n[0]));
    ASSERT_THAT(Shown(*other), ElementsAre(n[1], n[0]));

    // The pane where the button went down keeps getting the moves, so the point over the other
    // view is turned into this pane's coordinates, where it lies outside.
    const QPoint overOther = pane.mapFromGlobal(PaneOf(*other).mapToGlobal(Middle(PaneOf(*other), 1)));
    DragFrom(pane, 0, {overOther});
    ASSERT_TRUE(pane.IsDragging());
    EXPECT_EQ(pane.Drag().target, nullptr);
    EXPECT_EQ(pane.cursor().shape(), Qt::ForbiddenCursor);
    Release(pane, overOther);
    EXPECT_THAT(Notebook(), ElementsAre(n[1], n[0]));
}

TEST_F(NotebookView, ANoteHeldJustAboveOrBelowTheListScrollsItOneLinePerMove)
{
    const std::vector<RecordId> n = AddNotes(30);
    TNotebookView* view = Open({500, 220});
    TViewPane& pane = PaneOf(*view);
    Shown(*view);
    ASSERT_EQ(pane.TopBox()->record, n[29]);

    const QPoint below(pane.width() / 2, pane.height() + 5);
    const QPoint above(pane.width() / 2, -5);
    DragFrom(pane, 0, {Middle(pane, 1)});
    ASSERT_TRUE(pane.IsDragging());
    // Each move shifts the top by one row at most: two moves below go from note 29 to 28 and 27,
    // one above goes back to 28, and one inside the list leaves it there.
    const struct {
        QPoint at;
        RecordId top;
    } moves[] = {{below, n[28]}, {below + QPoint(0, 1), n[27]}, {above, n[28]}, {Middle(pane, 1), n[28]}};
    for (const auto& [at, top] : moves) {
        Send(pane, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(pane.Fill());
        EXPECT_EQ(pane.TopBox()->record, top) << at.y();
    }
    // Far outside the pane the drag neither scrolls nor finds a target, and the release leaves the
    // dragged note, the topmost, where it was.
    const QPoint beyondReach(pane.width() / 2, pane.height() + 200);
    Send(pane, QEvent::MouseMove, beyondReach, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pane.cursor().shape(), Qt::ForbiddenCursor);
    Release(pane, beyondReach);
    EXPECT_EQ(Notebook().front(), n[29]);
}

TEST_F(NotebookViewOfAnn, RefusesTheDragToThePublicUserWhoMayOnlyViewPublicEntries)
{
    const std::vector<RecordId> n = AddNotes(2);
    TNotebookView* view = Open();
    TViewPane& pane = PaneOf(*view);
    ASSERT_THAT(Shown(*view), ElementsAre(n[1], n[0]));
    // QueryDrop is asked directly, without mouse events, so the dragged box and the point over the
    // second row are filled in by hand.
    pane.Drag().box = pane.CurrentColumn()->boxes.at(0);
    pane.Drag().globalPoint = pane.mapToGlobal(Middle(pane, 1));

    const struct {
        MemberNumber member;
        PublicAccess access;
        // Public access binds only the public user: with View that user is refused, while Ann may
        // still move notes under the same setting.
        DropAnswer expected;
    } cases[] = {
        {kPublicMember, PublicAccess::View, DropAnswer::Refuse},
        {kPublicMember, PublicAccess::AddModifyView, DropAnswer::Accept},
        {kAnn, PublicAccess::View, DropAnswer::Accept},
    };
    const DatabaseHeader header = session_.header;
    for (const auto& [member, access, expected] : cases) {
        // The member number goes back at the end of each turn, but the header is changed in place
        // and has to be restored after the loop.
        const TScopedValue as(gMemberNumber, member);
        SetPublicAccess(session_.header, access);
        EXPECT_EQ(view->QueryDrop(DraggedEntry::Of(pane.Drag())), expected) << member;
    }
    session_.header = header;
}

TEST_F(NotebookView, ANewNoteAtTheTopComesIntoSightOnlyWhileTheListShowsItsBeginning)
{
    const std::vector<RecordId> n = AddNotes(30);
    TNotebookView* view = Open({500, 220});
    TViewPane& pane = PaneOf(*view);
    ASSERT_EQ(Shown(*view).front(), n[29]);

    const RecordId first = AddEntry(EntryType::Note, "new at the top");
    TEntry saved = ReadEntry(first);
    // The view is told of the saved entry by hand and then asked to refresh, the two steps by
    // which a change reaches an open list.
    ASSERT_TRUE(view->EntryChanged(&saved));
    view->RefreshIfDirty(false);
    EXPECT_EQ(Shown(*view).front(), first);

    for (int line = 0; line < 10; ++line)
        pane.VerticalScroll(TViewPane::ScrollAction::LineDown);
    // Another note on top moves the rest down by one position. The list must therefore hold its
    // place by the note at its top; a remembered row number would slip by one.
    const RecordId shown = Shown(*view).front();
    ASSERT_NE(shown, first);
    TEntry another = ReadEntry(AddEntry(EntryType::Note, "another"));
    ASSERT_TRUE(view->EntryChanged(&another));
    view->RefreshIfDirty(false);
    EXPECT_EQ(Shown(*view).front(), shown) << "a scrolled list stays where the user put it";
}

TEST_F(NotebookViewOfAnn, ListsNoNoteThatAnnMayNotView)
{
    const RecordId own = AddEntry(EntryType::Note, "Ann's");
    const auto bobs = [](bool everyoneViews) {
        return [everyoneViews](EntryBuffers& e) {
            e.header.SetOwner(kBob);
            // Bob's two notes have no assignees and differ only in the right for everyone to view,
            // so that right alone decides which one Ann sees.
            e.whoCat.items.assignees = {};
            if (everyoneViews)
                e.header.rights.Set(Right::EveryoneViews);
        };
    };
    const RecordId shared = AddEntry(EntryType::Note, "Bob's, for all to see", bobs(true));
    const RecordId hidden = AddEntry(EntryType::Note, "Bob's own", bobs(false));
    ASSERT_TRUE(own && shared && hidden);
    // Makes sure the note really is beyond Ann's rights, since otherwise its absence would prove
    // nothing. Added last, it would stand at the top if it were listed.
    ASSERT_FALSE(ReadEntry(hidden).CanView());

    TNotebookView* view = Open();
    EXPECT_THAT(Shown(*view), ElementsAre(shared, own));
}

TEST_F(NotebookView, PositionNoteMovesTheNoteToTheChosenEnd)
{
    const std::vector<RecordId> n = AddNotes(3);  // c b a
    // The second case starts from the result of the first: c b a becomes b a c when c goes to the
    // bottom, and then a b c when a goes to the top.
    for (const auto& [choice, note, expected] : {
             std::tuple{"bottom", n[2], std::vector{n[1], n[0], n[2]}},
             std::tuple{"top", n[0], std::vector{n[0], n[1], n[2]}},
         }) {
        TPositionNoteDialog dialog(session_, note, nullptr);
        // The buttons are looked up by object name, so these names are part of what the dialog
        // must keep.
        auto* radio = dialog.findChild<QRadioButton*>(QLatin1String(choice));
        ASSERT_NE(radio, nullptr) << choice;
        radio->setChecked(true);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Notebook(), expected) << choice;
    }
}

}  // namespace
}  // namespace qv
