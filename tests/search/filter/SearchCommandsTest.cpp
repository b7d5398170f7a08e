/*
 * Performs search commands as a view does, with scripted answers in place of dialogs, and checks
 * which entries remain. Four notes pair Ann with Red and Bob with Blue, once with the word cat and
 * once with dog, so person, category and word together pick exactly one. Perform changes the
 * criteria and, unless told to wait, the stored sets behind them, and InResult or Shown reads the
 * outcome. Other tests cover cancelled, stopped and failed commands, the last search, the records
 * that searches occupy, damaged sets and viewing rights.
 */
#include "SearchFixture.h"
#include "search/filter/Selections.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SearchCommands : public TSearchTest {
protected:
    void SetUp() override
    {
        TSearchTest::SetUp();
        red_ = AddCategory("Red");
        blue_ = AddCategory("Blue");
        // Numbers matter from here on: 1 is Ann's cat, 2 Ann's dog, 3 Bob's cat and 4 Bob's dog.
        AddNote({NameOf(kAnn), red_}, "cat");
        AddNote({NameOf(kAnn), red_}, "dog");
        AddNote({NameOf(kBob), blue_}, "cat");
        AddNote({NameOf(kBob), blue_}, "dog");
        ASSERT_TRUE(search_.Clear());
    }

    /// An empty word takes the word criterion away.
    void SearchFor(TViewSearch& search, MemberNumber assignee, WhoCatItem category, const char* word)
    {
        // All answers are set before the three commands run, and they stay in prompts_ for later
        // commands in the same test.
        prompts_.wanted.words = WordCriterion{word};
        prompts_.wanted.whoCat.assignees.isExplicit = prompts_.wanted.whoCat.categories.isExplicit = true;
        prompts_.wanted.whoCat.Select(Selection({NameOf(assignee), category}));
        // Just Failed is ruled out, because an empty word where there is no word criterion yet
        // comes back as Cancelled.
        for (const SearchKind kind : {SearchKind::Assignee, SearchKind::Category, SearchKind::Word})
            ASSERT_NE(search.Perform(kind, prompts_), SearchOutcome::Failed);
    }

    std::uint32_t RecordsInUse()
    {
        // Locking and unlocking the header comes first, so that the counts in the descriptor are
        // current when they are read.
        EXPECT_TRUE(LockMapperHeader(session_.engine, Mapper::Misc) &&
                    UnlockMapperHeader(session_.engine, Mapper::Misc));
        const auto& header = session_.engine.Descriptor(Mapper::Misc).header;
        return header.entryCount - header.freeCount;
    }

    void Damage(RecordId set)
    {
        // The record stays in place and keeps its type, but its content is no longer a usable set.
        ASSERT_TRUE(WriteRecord(session_.engine, set, RecordTypeCode::EntryBitmap, Bytes{0xFF, 0xAF, 1}));
    }

    WhoCatItem red_;
    WhoCatItem blue_;
    TViewSearch search_{session_};
};

TEST_F(SearchCommands, ChangeNothingWhenTheirDialogIsCancelled)
{
    SearchFor(search_, kAnn, red_, "cat");
    const SearchCriteria before = search_.criteria;
    // The plain base class answers no dialog, which counts as cancelling.
    TSearchPrompts cancels;
    for (const SearchKind kind : {SearchKind::Word, SearchKind::Category, SearchKind::Assignee,
                                  SearchKind::Priority, SearchKind::EntryType})
        EXPECT_EQ(search_.Perform(kind, cancels), SearchOutcome::Cancelled);
    EXPECT_EQ(search_.criteria, before);
    EXPECT_THAT(InResult(search_), ElementsAre(1));
}

TEST_F(SearchCommands, BringBackWhatTheWordsHidOnceTheyAreClearedStoppedOrWrong)
{
    // In each case a word search for cat stands first and leaves note 1. Whether the new word is
    // empty, interrupted or malformed, the old one must not come back, so Ann's notes 1 and 2 both
    // reappear.
    const struct {
        const char* keyword;
        bool isPatient;
        SearchOutcome outcome;
    } cases[] = {
        {"", true, SearchOutcome::Done},
        {"dog", false, SearchOutcome::Stopped},
        {"(dog", true, SearchOutcome::Failed},
    };
    for (const auto& [keyword, isPatient, outcome] : cases) {
        // Patience is restored for the search that prepares the case. Otherwise the impatience of
        // the dog case would stop the next cat search as well.
        prompts_.isPatient = true;
        SearchFor(search_, kAnn, red_, "cat");
        prompts_.wanted.words->keyword = keyword;
        prompts_.isPatient = isPatient;
        EXPECT_EQ(search_.Perform(SearchKind::Word, prompts_), outcome) << keyword;
        EXPECT_FALSE(search_.criteria.words || search_.wordResult.Exists()) << keyword;
        EXPECT_THAT(InResult(search_), ElementsAre(1, 2)) << keyword;
    }
    // With no word criterion left to remove, an empty answer is no change and counts as Cancelled,
    // unlike the Done of the first case.
    prompts_.wanted.words.reset();
    EXPECT_EQ(search_.Perform(SearchKind::Word, prompts_), SearchOutcome::Cancelled);
}

TEST_F(SearchCommands, ApplyTheLastSearchInPlaceOfTheViewsOwnAsFarAsTheViewAllows)
{
    TViewSearch other(session_);
    SearchFor(other, kBob, blue_, "");
    // These two are set directly, without a command, so they enter the last search when
    // other.MakeDefault() runs.
    other.criteria.priorities = {1, 9};
    other.criteria.types = MaskOf(EntryType::Note);
    SearchFor(search_, kAnn, red_, "cat");
    ASSERT_TRUE(search_.ApplyLast());
    // The latest search was this view's own, so applying it leaves note 1 as before.
    EXPECT_THAT(Shown(search_), ElementsAre(1));

    other.MakeDefault();
    // Without these parts the view takes over Bob and Blue but keeps its own word. Notes 3 and 4
    // match the first two, and cat leaves note 3. Priorities and types stay open.
    search_.lastSearchMask.Clear({SearchPart::Words, SearchPart::Priorities, SearchPart::Types});
    ASSERT_TRUE(search_.ApplyLast());
    EXPECT_THAT(Shown(search_), ElementsAre(3));
    EXPECT_TRUE(search_.criteria.priorities.IsOpen() && search_.criteria.types == kAllTypes);

    // With the full mask back, the absence of a word in the last search counts too and removes
    // cat, so note 4 appears. The criteria take effect here without a Refresh, although the
    // command is told to recompute later.
    search_.lastSearchMask = other.lastSearchMask;
    EXPECT_EQ(search_.Perform(SearchKind::Last, prompts_, Recompute::Later), SearchOutcome::Done);
    EXPECT_THAT(Shown(search_), ElementsAre(3, 4));
    EXPECT_EQ(search_.criteria, other.criteria);
}

TEST_F(SearchCommands, RestoreASavedSearchOrACopyOverAnother)
{
    SearchFor(search_, kBob, blue_, "dog");
    ASSERT_TRUE(search_.SaveSettings("Search0"));
    TViewSearch other(session_);
    // The target already has stored sets for Ann, Red and cat. Loading must replace them all, or
    // note 4 could not show.
    SearchFor(other, kAnn, red_, "cat");
    ASSERT_TRUE(other.LoadSettings("Search0"));
    EXPECT_THAT(Shown(other), ElementsAre(4));

    SearchFor(other, kAnn, red_, "cat");
    // CopyFrom is followed by Recompute, which brings the result in line with the copied criteria.
    ASSERT_TRUE(other.CopyFrom(search_) && other.Apply(ApplyKind::Recompute));
    EXPECT_THAT(Shown(other), ElementsAre(4));
}

TEST_F(SearchCommands, WaitForTheRefreshOfAReport)
{
    SearchFor(search_, kAnn, red_, "");
    const RecordId later = AddNote({NameOf(kAnn), blue_});
    // An empty criterion stands for the default categories, under which Ann's blue note would show
    // at once.
    prompts_.wanted.whoCat.categories = {};
    EXPECT_EQ(search_.Perform(SearchKind::Category, prompts_, Recompute::Later), SearchOutcome::Done);
    // The criterion has changed but the result has not. Refresh is what brings in the new note.
    EXPECT_THAT(InResult(search_), ElementsAre(1, 2));
    ASSERT_TRUE(search_.Refresh());
    EXPECT_THAT(InResult(search_), ElementsAre(1, 2, later));
    EXPECT_EQ(search_.criteria.whoCat.categories, GetDefaultCriteria(session_).categories);
}

TEST_F(SearchCommands, LeaveNoRecordBehindEvenWhenTheDatabaseIsClosedFirst)
{
    const std::uint32_t before = RecordsInUse();
    SearchFor(search_, kAnn, red_, "cat");
    // One record each for the assignee, category and word results.
    EXPECT_EQ(RecordsInUse(), before + 3);
    ASSERT_TRUE(search_.Clear());
    EXPECT_EQ(RecordsInUse(), before);

    SearchFor(search_, kAnn, red_, "cat");
    ASSERT_TRUE(station_.OpenAs("ANN"));
    // Opening the database again releases the three records, although search_ still remembers
    // their numbers.
    EXPECT_EQ(RecordsInUse(), before);
    {
        // It gets the numbers that the first search had.
        TViewSearch other(session_);
        SearchFor(other, kBob, blue_, "dog");
        // The records under the old numbers now belong to the other search. Recomputing must store
        // new ones, since reusing the old would show Bob's note or spoil his search.
        ASSERT_TRUE(search_.Apply(ApplyKind::Recompute));
        EXPECT_THAT(InResult(search_), ElementsAre(1));
    }
    // The other search has released its three records on leaving the block, and search_ holds
    // three of its own.
    EXPECT_EQ(RecordsInUse(), before + 3);
}

TEST_F(SearchCommands, ReportAnUnreadableItemSetAndLeaveItsCriterionToTheFilter)
{
    // Damages the set that lists the entries under Red, not the entries themselves.
    Damage(*ReadSetTable(session_.engine, session_.member.ItemTable(red_.kind), LockType::Read)
                ->SetOf(red_.number));
    prompts_.wanted.whoCat.categories = {true, SetOperator::NoneOf, Selection({red_}).categories};
    EXPECT_EQ(search_.Perform(SearchKind::Category, prompts_), SearchOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("580-14-119")));
    // The set could not be used, but the filter still applies the criterion to the entries and
    // hides the red notes 1 and 2.
    EXPECT_THAT(Shown(search_), ElementsAre(3, 4));
}

TEST_F(SearchCommands, HideWhatIsPrivateFromAllButTheScheduler)
{
    const RecordId secret = AddEntry(EntryType::Note, "secret", [](EntryBuffers& entry) {
        entry.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
    });
    ASSERT_TRUE(station_.OpenAs("Supervisor") && station_.AdmitNonMembers() && station_.OpenAs("Public"));
    ASSERT_TRUE(search_.Clear());
    // The private note is missing for Public even with no criteria set.
    EXPECT_THAT(InResult(search_), ElementsAre(1, 2, 3, 4));
    ASSERT_TRUE(search_.BuildVisible(MessageList::Incoming));
    EXPECT_THAT(InResult(search_), IsEmpty());

    ASSERT_TRUE(station_.OpenAs("BOB"));
    search_.criteria.whoCat.Select(Selection({NameOf(kAnn)}));
    // With rights ignored, Bob's session finds the private note among Ann's. The assignee result
    // is used for this one pass and not stored.
    search_.heedsRights = false;
    ASSERT_TRUE(search_.Apply(ApplyKind::UnstoredAssignees));
    EXPECT_THAT(InResult(search_), ElementsAre(1, 2, secret));
    EXPECT_FALSE(search_.assigneeResult.Exists());

    search_.heedsRights = true;
    Damage(*ReadSetTable(session_.engine, kViewMemberSets, LockType::Read)->SetOf(kBob));
    // The set of what Bob may view cannot be read, so Clear fails. The result still contains the
    // four public notes and not the private one.
    EXPECT_FALSE(search_.Clear());
    EXPECT_THAT(InResult(search_), ElementsAre(1, 2, 3, 4));
}

TEST_F(SearchCommands, OfferMessagesOnlyWhereTheyCanBeShown)
{
    // Plays the part of the main window: it reports whichever view the test sets, or none.
    struct TOneView : TViews {
        std::optional<ActiveView> Active() const override { return view; }
        std::optional<ActiveView> view;
    } views;
    session_.services.views = &views;
    // None stands for having no active view at all. It must come first, since view is never
    // emptied again once set.
    for (const auto& [type, offered] : {std::pair{ViewType::None, true},
                                        {ViewType::GlobalList, true},
                                        {ViewType::Messages, true},
                                        {ViewType::TaskList, false}}) {
        if (type != ViewType::None)
            views.view = ActiveView{type, {}};
        search_.Perform(SearchKind::EntryType, prompts_);
        EXPECT_EQ(prompts_.messagesWereOffered, offered);
    }
}

using SingleUserSearch = TOpenDatabaseTest;

TEST_F(SingleUserSearch, NeedsNoWhoColumnWhileThereIsOnlyOneself)
{
    const RecordId note = AddEntry(EntryType::Note, "mine");
    TViewSearch search(session_);
    ASSERT_TRUE(search.Clear());
    // The user is the sole assignee, so a default search has nobody to tell apart.
    EXPECT_FALSE(search.filtersAssignees);

    // Asking for the assignees explicitly switches the filter on, and the user's own note must
    // still pass both gates.
    ASSERT_TRUE(search.Apply(ApplyKind::Assignees));
    EXPECT_TRUE(search.filtersAssignees);
    EXPECT_TRUE(search.result.Has(note) && search.filter.Accept(ReadEntry(note)));

    ASSERT_TRUE(
        WhoCatFindOrAdd(session_, {.kind = WhoCatKind::PersonalAssigneeGroups, .name = "Pals"}).HasItem());
    // The new group is not selected until Clear goes through the lists again. The count then rises
    // from 1 to 2, and the assignee filter stays on because there is a choice now.
    EXPECT_EQ(search.CountSelected(), 1U);
    ASSERT_TRUE(search.Clear());
    EXPECT_TRUE(search.filtersAssignees);
    EXPECT_EQ(search.CountSelected(), 2U);
}

}  // namespace
}  // namespace qv
