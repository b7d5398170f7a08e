// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "platform/Faults.h"
#include "storage/settings/Profile.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/WhenShown.h"
#include "views/ViewDesktop.h"
#include "views/address/AddressBookSettings.h"
#include "views/address/PeopleView.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QTest>

namespace qv {
namespace {

// The fields in which the test addresses differ. Add() gives each of them the first name "Ann".
struct Card {
    const char* last;
    const char* organization;
    const char* zip;
};

/// Address Books on a desktop of their own.
class PeopleView : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    // Opens a book of fixed size in its default order. The desktop owns it, so tests do not delete
    // it.
    TPeopleView* Open()
    {
        auto* view = new TPeopleView;
        desktop_.addSubWindow(view);
        view->resize(800, 500);
        view->show();
        return view;
    }

    static TViewPane& PaneOf(TPeopleView& view) { return *view.Panes().front().pane; }

    // Refreshes and fills the pane first, because ShownRecords() only walks the boxes that are
    // already there.
    static std::vector<RecordId> Shown(TPeopleView& view)
    {
        TViewPane& pane = PaneOf(view);
        pane.Refresh(false, true);
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }

    // Fills the pane but does not refresh it, so the answer reflects where the last command or
    // refresh left the book. With no box at the top it returns 0, which is no valid record here.
    static RecordId TopOf(TPeopleView& view)
    {
        EXPECT_TRUE(PaneOf(view).Fill());
        const TEntryBox* top = PaneOf(view).TopBox();
        return top != nullptr ? top->record : 0;
    }

    // Stores one address and returns its record, or 0 on failure, which the tests check before
    // relying on it. The extra edit runs after the card's fields are set, so it can add to them or
    // override them; an empty one is skipped.
    static RecordId Add(const Card& card, const EntryEdit& more = {})
    {
        return AddEntry(EntryType::Address, "", [&](EntryBuffers& entry) {
            entry.address.last = card.last;
            entry.address.first = "Ann";
            entry.address.organization = card.organization;
            entry.address.zip = card.zip;
            if (more)
                more(entry);
        });
    }
};

TEST_F(PeopleView, ListsInEachOrderAndNamesItInTheTitle)
{
    // The records are added out of order, so that no expected list matches the order in which they
    // were stored.
    const RecordId young = Add({"Young", "Acme", "90000"});
    const RecordId adams = Add({"Adams", "Zenith", "10000"});
    const RecordId mills = Add({"Mills", "", "50000"});
    ASSERT_TRUE(young && adams && mills);

    TPeopleView* view = Open();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Address Book - by Name"));
    EXPECT_EQ(Shown(*view), (std::vector<RecordId>{adams, mills, young}));

    // By zip code and by name give the same list here, so the organization order comes first: each
    // later command then has a wrong or freshly checked state to start from. By organization the
    // keys are Acme, Mills and Zenith, since the address without one files under its last name.
    const struct {
        CommandId command;
        const char* title;
        std::vector<RecordId> shown;
    } cases[] = {
        // Without an organization an address files under its name.
        {CommandId::SortByOrganization, "Address Book - by Organization", {young, mills, adams}},
        {CommandId::SortByZip, "Address Book - by Zip Code", {adams, mills, young}},
        {CommandId::SortByName, "Address Book - by Name", {adams, mills, young}},
    };
    for (const auto& [command, title, shown] : cases) {
        view->ViewMenuCommand(command);
        EXPECT_EQ(view->windowTitle(), QString::fromLatin1(title));
        EXPECT_TRUE(view->IsCommandOn(command));
        EXPECT_EQ(Shown(*view), shown) << title;
    }
}

TEST_F(PeopleView, ZipCodeShowsTheAddressesAndTheFollowUpOrderItsColumn)
{
    TPeopleView* view = Open();
    // The toggle returns the new state. A new book shows its addresses, so the first call hides
    // them and returns false.
    EXPECT_FALSE(view->ToggleShowAddresses());
    EXPECT_FALSE(view->IsCommandOn(CommandId::ToggleAddresses));
    view->ViewMenuCommand(CommandId::SortByZip);
    EXPECT_TRUE(view->IsCommandOn(CommandId::ToggleAddresses));

    // Looks in the pane's own column table, so it sees what the order command really did to the
    // columns and not just the flags.
    const auto hasColumn = [&](FieldCode field) {
        return std::ranges::any_of(PaneOf(*view).ColumnTable(),
                                   [&](const ColumnSlot& slot) { return slot.field == field; });
    };
    EXPECT_FALSE(hasColumn(field::kDate));
    view->ViewMenuCommand(CommandId::SortByFollowUp);
    EXPECT_TRUE(hasColumn(field::kDate));
    EXPECT_EQ(view->GetFieldName(field::kDate), QStringLiteral("Follow Up"));
    EXPECT_EQ(view->FindItemLabel(), StringId::FindDateItem);
    // The zip order switched the addresses on, and leaving it for another order does not switch
    // them off again.
    EXPECT_TRUE(view->IsCommandOn(CommandId::ToggleAddresses));
}

TEST_F(PeopleView, ByFollowUpDateListsByDayAndFindsADay)
{
    const RecordId young = Add({"Young", "", ""}, On(March(20)));
    const RecordId adams = Add({"Adams", "", ""}, On(March(25)));
    const RecordId mills = Add({"Mills", "", ""}, On(March(15)));
    ASSERT_TRUE(young && adams && mills);
    TPeopleView* view = Open();
    view->ViewMenuCommand(CommandId::SortByFollowUp);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Address Book - by Follow Up Date"));
    EXPECT_EQ(Shown(*view), (std::vector<RecordId>{mills, young, adams}));

    // Find asks for a day here; the book moves to the first follow-up on or after it.
    view->GoToDate(March(18));
    EXPECT_EQ(TopOf(*view), young);
    view->GoToDate(March(25));
    EXPECT_EQ(TopOf(*view), adams);
}

TEST_F(PeopleView, FindGoesOnBeyondTheFiveCharactersOfTheKey)
{
    // The first three names share the start key "ANDER", so only the walk through the entries can
    // tell them apart.
    const RecordId andersen = Add({"Andersen", "", "04101"});
    const RecordId anderson = Add({"Anderson", "", "04200"});
    const RecordId andersson = Add({"Andersson", "", "04210"});
    const RecordId berg = Add({"Berg", "", "04300"});
    ASSERT_TRUE(andersen && anderson && andersson && berg);
    TPeopleView* view = Open();

    // For "anderso" the index leads to the ANDER entries and the walk passes Andersen, since O
    // sorts after E, and stops at Anderson. By zip, "042009" is cut to "04200" and meets Anderson
    // exactly, while "04205" has no match and goes on to 04210.
    const struct {
        CommandId order;
        const char* text;
        RecordId top;
    } cases[] = {
        {CommandId::SortByName, "anderso", anderson},
        {CommandId::SortByName, "ANDERSS", andersson},
        {CommandId::SortByName, "andersen", andersen},
        {CommandId::SortByName, "b", berg},
        // A zip code is found by its first five characters alone.
        {CommandId::SortByZip, "042009", anderson},
        {CommandId::SortByZip, "04205", andersson},
    };
    for (const auto& [order, text, top] : cases) {
        view->ViewMenuCommand(order);
        view->FindBySortKey(text);
        EXPECT_EQ(TopOf(*view), top) << text;
        // Find has to move the current entry along with the page, not just scroll.
        const TEntryBox* current = PaneOf(*view).CurrentBox();
        EXPECT_TRUE(current != nullptr && current->record == top) << text;
    }

    // Nothing reaches the text: the list is shown to its end, on a page too short for all of it.
    view->ViewMenuCommand(CommandId::SortByName);
    // With ten lines for each entry the four addresses no longer fit on one page, so showing the
    // end of the list differs from showing its start.
    PaneOf(*view).SetLinesPerEntry(10);
    view->FindBySortKey("Zz");
    EXPECT_NE(TopOf(*view), andersen);
    // TopOf() has just filled the pane, so the boxes can be read as they are. Going through
    // Shown() would refresh the pane first.
    const std::vector<RecordId> shown = ShownRecords(PaneOf(*view));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), berg);
}

TEST_F(PeopleView, FindStopsOnlyAtAddressesThatTheSearchShows)
{
    const RecordId adams = Add({"Adams", "Mill Works", ""});
    const RecordId baker = Add({"Baker", "Harbour Tools", ""});
    const RecordId cole = Add({"Cole", "Harbour Tools", ""});
    ASSERT_TRUE(adams && baker && cole);
    TPeopleView* view = Open();
    // Changing the criteria alone is not enough: the search has to be applied before the pane
    // lists by them.
    view->Search()->criteria.words = WordCriterion{"harbour"};
    ASSERT_TRUE(view->Search()->Apply(ApplyKind::Recompute));
    ASSERT_EQ(Shown(*view), (std::vector<RecordId>{baker, cole}));

    // The index leads to Adams first, but the search hides that address, so Find goes on to the
    // next one shown.
    view->FindBySortKey("ad");
    EXPECT_EQ(TopOf(*view), baker);
}

TEST_F(PeopleView, FindAsksWithTheFindNameDialogAndCancelChangesNothing)
{
    const RecordId adams = Add({"Adams", "", ""});
    const RecordId berg = Add({"Berg", "", ""});
    ASSERT_TRUE(adams && berg);
    TPeopleView* view = Open();
    ASSERT_TRUE(view->CanFind());
    ASSERT_EQ(TopOf(*view), adams);

    {
        // The block ends this handler's life before another is set up for the same dialog name.
        const TWhenShown when("findName", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        view->CmFind();
        // Without this check the test would also pass if no dialog had appeared, since the top
        // entry is expected to stay the same.
        EXPECT_TRUE(when.Ran());
    }
    EXPECT_EQ(TopOf(*view), adams);

    const TWhenShown when("findName", [](QWidget* dialog) {
        // The text goes to whichever widget has the focus, so this also shows that the dialog
        // opens ready for typing. Return then goes to the dialog itself.
        QTest::keyClicks(QApplication::focusWidget(), "berg");
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    view->CmFind();
    EXPECT_TRUE(when.Ran());
    EXPECT_EQ(TopOf(*view), berg);
}

TEST_F(PeopleView, ANewAddressAtTheTopComesIntoSightOnlyWhileTheBookShowsItsStart)
{
    std::vector<RecordId> cards;
    // The names are in alphabetical order, so cards[2] is Dunn, the entry that Find moves to
    // later.
    for (const char* last : {"Berg", "Carr", "Dunn", "Ekman", "Falk", "Grant", "Holm", "Ives"})
        cards.push_back(Add({last, "", ""}));
    ASSERT_TRUE(std::ranges::none_of(cards, [](RecordId id) { return id == 0; }));
    TPeopleView* view = Open();
    ASSERT_EQ(TopOf(*view), cards.front());

    // Saving tells every view, and the frame then refreshes them.
    const auto addAndRefresh = [&](const char* last) {
        const RecordId added = Add({last, "", ""});
        // A fatal ASSERT cannot be used in a lambda that returns a value, so the check is an
        // EXPECT.
        EXPECT_NE(added, 0);
        TEntry saved = ReadEntry(added);
        // AddEntry() stores the address without going through this view, so the test passes on the
        // change itself. EntryChanged() marks the view, and RefreshIfDirty() then does the
        // reading.
        EXPECT_TRUE(view->EntryChanged(&saved));
        view->RefreshIfDirty(false);
        return added;
    };
    // Adams sorts before Berg, the first entry so far. Since the book still stands at its start,
    // it must show the new first entry and not hold on to Berg.
    const RecordId adams = addAndRefresh("Adams");
    EXPECT_EQ(TopOf(*view), adams);

    // Once the book has been moved on, a new address before the page leaves it where it is.
    view->FindBySortKey("Dunn");
    ASSERT_EQ(TopOf(*view), cards[2]);
    // Aalto sorts before everything, but the book now starts at Dunn, and the refresh must not
    // scroll it.
    addAndRefresh("Aalto");
    EXPECT_EQ(TopOf(*view), cards[2]);
}

TEST_F(PeopleView, KeepsItsOrderTimeAndLinesButNotTheAddresses)
{
    TProfile profile(Path("ANN.INI"));
    TPeopleView* saved = Open();
    saved->ViewMenuCommand(CommandId::SortByFollowUp);
    saved->ToggleTimeOnList();
    // Hides the addresses, which a new book shows. The restored view is expected to show them
    // again, since this choice is not written to the section.
    saved->ToggleShowAddresses();
    PaneOf(*saved).SetLinesPerEntry(5);
    ASSERT_TRUE(saved->SaveSettings(profile, "View3", false));

    TPeopleView* restored = Open();
    restored->LoadSettings(profile, "View3");
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Address Book - by Follow Up Date"));
    // The title could change without the pane following, so the pane's index and its lines are
    // checked too.
    EXPECT_EQ(PaneOf(*restored).Index(), IndexKind::DayAndPerson);
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 5);
    EXPECT_TRUE(restored->IsCommandOn(CommandId::ToggleTimeOnList));
    EXPECT_TRUE(restored->IsCommandOn(CommandId::ToggleAddresses));
}

TEST_F(PeopleView, AFailedSaveOfItsSettingsLeavesNoSectionBehind)
{
    TProfile profile(Path("ANN.INI"));
    TPeopleView* view = Open();
    view->ViewMenuCommand(CommandId::SortByZip);
    bool saved = false;
    // Fails the first write of the save, then the second, and so on, until a save needs fewer
    // writes than nth and succeeds. If saving took 6 writes, rounds 1 to 6 would fail and round 7
    // would save. The limit of 40 ends the loop if no save ever succeeds, and the check after it
    // then reports this.
    for (int nth = 1; nth < 40 && !saved; ++nth) {
        // Only one write fails, so the writes that remove the half-written section can still go
        // through.
        InjectWriteFault(nth, WriteFault::FailOnce);
        saved = view->SaveSettings(profile, "View6", false);
        // Clearing also tells whether the fault was reached. A save must report failure exactly
        // when it was, and the fault must be gone before the profile is looked at.
        const bool failed = ClearWriteFault();
        EXPECT_NE(saved, failed) << "write " << nth;
        if (!saved) {
            EXPECT_FALSE(profile.OpenSection("View6")) << "after a failure at write " << nth;
        }
    }
    ASSERT_TRUE(saved);
    // Starts from another order, so the zip order can only have come from the saved section.
    ListSettings read{people_flag::kByName, 3};
    ASSERT_TRUE(ReadListSettings(profile, "View6", kAddressBookChoices, read));
    EXPECT_EQ(read.flags & people_flag::kOrders, people_flag::kByZip);
}

TEST_F(PeopleView, PaintsEachAddressAsABlockWithItsPhones)
{
    const RecordId berg = Add({"Berg", "Harbour Tools", "04101"}, [](EntryBuffers& entry) {
        entry.address.line1 = "4 Quay Street";
        entry.address.city = "Portby";
        entry.address.phones[0].number = "555-0100";
        entry.address.phones[2].number = "555-0102";
    });
    ASSERT_NE(berg, 0);
    TPeopleView* view = Open();
    // Lists the entries, paints them, and copies the cached bytes, so that the copy outlasts the
    // next change to the cache.
    const auto cached = [&] {
        EXPECT_EQ(Shown(*view), std::vector<RecordId>{berg});
        view->grab();  // paints the rows from the cache
        return std::string(PaneOf(*view).Cache().Bytes());
    };

    PaneOf(*view).SetLinesPerEntry(5);
    std::string row = cached();
    // A row is stored as heading, body and phones, each ended by a zero byte. The literal is split
    // after the second one because "\0555" would be read as the octal escape \055 followed by a 5.
    // There is no state, so no comma follows the city.
    constexpr char kFull[] = "Berg, Ann\0Harbour Tools\n4 Quay Street\nPortby  04101\0"
                             "555-0100 - Work\n555-0102 - Home\n\0";
    // The length is passed explicitly because a view made from the bare pointer would end at the
    // first zero byte, after "Berg, Ann". Subtracting 1 drops only the terminator that the
    // compiler adds to the literal.
    EXPECT_TRUE(row.starts_with(std::string_view(kFull, sizeof kFull - 1))) << row.substr(0, 80);

    // Two lines leave no room for the address.
    PaneOf(*view).SetLinesPerEntry(2);
    row = cached();
    constexpr char kNamesOnly[] = "Berg, Ann\0Harbour Tools\n\0";
    EXPECT_TRUE(row.starts_with(std::string_view(kNamesOnly, sizeof kNamesOnly - 1))) << row.substr(0, 40);

    // Hidden addresses, and the organization as the heading while sorted by it.
    PaneOf(*view).SetLinesPerEntry(5);
    // The row now has five lines again, so it is the hidden addresses and not a lack of room that
    // shorten it.
    EXPECT_FALSE(view->ToggleShowAddresses());
    row = cached();
    EXPECT_TRUE(row.starts_with(std::string_view(kNamesOnly, sizeof kNamesOnly - 1))) << row.substr(0, 40);
    // Sorting by organization leaves the addresses hidden, so the body holds just the name, this
    // time without a line break after it.
    view->ViewMenuCommand(CommandId::SortByOrganization);
    row = cached();
    constexpr char kUnderOrganization[] = "Harbour Tools\0Berg, Ann\0";
    EXPECT_TRUE(row.starts_with(std::string_view(kUnderOrganization, sizeof kUnderOrganization - 1)))
        << row.substr(0, 40);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The same kind of desktop, but over the network database, where station_ can reopen it as another
// user.
class PeopleViewOfBob : public TViewDesktopTest<TNetworkDatabaseTest> {};

TEST_F(PeopleViewOfBob, ListsAnnsAddressOnlyWhenHeMayViewIt)
{
    const auto address = [](bool viewable) {
        // The inner lambda copies viewable, because it runs after the outer one has returned.
        return [viewable](EntryBuffers& entry) {
            entry.address.last = viewable ? "Open" : "Secret";
            // Both addresses carry the same number, so only the last name in the cached bytes can
            // tell which of them was read.
            entry.address.phones[0].number = "555-0199";
            if (viewable)
                entry.header.rights.Set(Right::EveryoneViews);
            else
                entry.header.rights.Clear(Right::EveryoneViews);
        };
    };
    const RecordId open = AddEntry(EntryType::Address, "", address(true));
    const RecordId secret = AddEntry(EntryType::Address, "", address(false));
    ASSERT_TRUE(open && secret);
    // Both entries are stored before the change of user, so they are not Bob's own. The view is
    // created afterwards and therefore lists with his rights.
    ASSERT_TRUE(station_.OpenAs("BOB"));

    auto* view = new TPeopleView;
    desktop_.addSubWindow(view);
    view->resize(800, 500);
    view->show();
    TViewPane& pane = *view->Panes().front().pane;
    pane.Refresh(false, true);
    ASSERT_TRUE(pane.Fill());
    EXPECT_EQ(ShownRecords(pane), std::vector<RecordId>{open});
    // Painting puts the rows' text into the cache that is searched next.
    view->grab();
    const std::string_view cached = pane.Cache().Bytes();
    // Finding "Open" proves that the cache was filled; otherwise the absence of "Secret" would
    // show nothing. The hidden address must be missing from the cached text as well as from the
    // list.
    EXPECT_NE(cached.find("Open"), std::string_view::npos);
    EXPECT_EQ(cached.find("Secret"), std::string_view::npos);
}

}  // namespace
}  // namespace qv
