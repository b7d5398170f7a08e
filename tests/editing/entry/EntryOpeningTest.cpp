/*
 * Opens stored entries through OpenForEdit and checks what the caller gets and which locks remain.
 * The result is either an EditResult, when nothing was opened, or an OpenedEntry that says whether
 * changes are allowed, which record is locked and which series an occurrence came from; the latter
 * goes to ReleaseEdit, which lets the lock go. The fixture plays both the active view and the
 * prompts, so a test sets its fields first and reads its counters afterwards. A second process
 * supplies the competing lock.
 */
#include "editing/entry/EntryOpening.h"

#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};

// One object in three parts: it is passed to OpenForEdit as the prompts, and the session reaches
// the same object as its views.
class EntryOpeningTest : public TNetworkDatabaseTest, public TViews, public TOpenPrompts {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        session_.services.views = this;
        gNow = kToday;
    }
    void TearDown() override
    {
        // The selection is global and would carry over into the next test.
        gSelection.Clear(false, false);
        // Later calls through the session then reach a plain TViews and no longer the overrides of
        // this test.
        session_.services.views = &noViews_;
    }

    // The active view, and its own editor.
    std::optional<ActiveView> Active() const override { return view; }
    // Stands in for an editor inside the view. It reads the entry with a lock and replaces the
    // text in memory only, so the record still holds the old text.
    EditedEntry SaveEditedEntry(TEntry& entry) override
    {
        // Noted before any early return, so a test can see the question even when the answer is
        // None.
        askedFor = entry.recordId;
        // Zero means that no editor is open. Without that test, an entry that has no record yet
        // would match it.
        if (editing == 0 || editing != entry.recordId)
            return EditedEntry::None;
        if (!entry.Read(editing, ReadMode::Full, LockType::Modify))
            return EditedEntry::Failed;
        entry.buffers.text = typed;
        return EditedEntry::Stored;
    }

    void NoViewingRights() override { ++refusals; }
    bool OfferReadOnly() override
    {
        ++offers;
        return acceptReadOnly;
    }
    std::optional<OccurrenceChoice> AskOccurrence(const TEntry&, PackedDateTime proposed) override
    {
        // The proposed day is kept even when the scripted choice is empty, which stands for a
        // cancelled dialog.
        proposals.push_back(proposed);
        return choice;
    }

    // Shows the locks of this session's engine. A lock held by the other process does not appear
    // here: the first test expects None while Bob still has the record.
    LockType LockOn(RecordId record) const
    {
        return GetRecordLockState(session_.engine, Mapper::Entry, record);
    }

    // Weekly from March 3 without an end, at 10:00, so March 17 is one of its days.
    RecordId AddSeries(EntryType type)
    {
        return AddEntry(type, "weekly", [](EntryBuffers& buffers) {
            buffers.header.mainDate = PackedDateTime{2031, 3, 3, 600};
            buffers.recurrence = {RecurrencePattern(RecurrenceKind::Weekly, 0, 0x02),
                                  PackedDateTime{2031, 3, 3}, MaxDate};
        });
    }

    TViews noViews_;
    std::optional<ActiveView> view;
    RecordId editing = 0;
    // Starts at a value that is no record, so that "never asked" differs from "asked about a new
    // entry".
    RecordId askedFor = -1;
    std::string typed;
    int refusals = 0;
    int offers = 0;
    bool acceptReadOnly = true;
    std::optional<OccurrenceChoice> choice;
    std::vector<PackedDateTime> proposals;
};

TEST_F(EntryOpeningTest, AnEntryThatSomeoneElseEditsIsOfferedReadOnly)
{
    const RecordId record = AddEntry(EntryType::Note, "shared note");
    ASSERT_NE(record, 0);
    TChildProcess bob([&](const TProcessLink& parent) {
        TEntry held(gDatabase);
        const bool ok = station_.OpenAs("BOB") && held.Read(record, ReadMode::Full, LockType::Modify);
        // Sent whether or not Bob got his lock, so the parent never waits in vain; a failure comes
        // out through the return value. The entry must stay alive until the parent answers, as it
        // holds the lock.
        parent.Signal();
        return ok && parent.AwaitSignal();
    });
    // Without this wait the parent could reach the record before Bob has locked it.
    ASSERT_TRUE(bob.AwaitSignal());

    for (const bool accept : {false, true}) {
        acceptReadOnly = accept;
        TEntry entry(session_);
        const auto opened = OpenForEdit(entry, {.record = record}, *this);
        EXPECT_EQ(LockOn(record), LockType::None) << "nothing stays locked";
        if (!accept) {
            EXPECT_EQ(std::get<EditResult>(opened), EditResult::Cancelled);
            continue;
        }
        const auto& open = std::get<OpenedEntry>(opened);
        EXPECT_FALSE(open.mayModify);
        EXPECT_EQ(open.locked, 0);
        EXPECT_EQ(entry.buffers.text, "shared note");
    }
    EXPECT_EQ(offers, 2);
    // Bob waits for this signal before he ends, so it has to come before his result is asked for.
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());
}

TEST_F(EntryOpeningTest, AnEntryThatMayOnlyBeViewedOpensReadOnlyWithoutAsking)
{
    // Ann lets Bob see her note, but not change it.
    const RecordId anns = AddEntry(EntryType::Note, "ann's",
                                   [](EntryBuffers& buffers) { buffers.whoCat.viewers.members.Add(kBob); });
    ASSERT_NE(anns, 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Set again because the database was just reopened under another user.
    session_.services.views = this;

    TEntry entry(session_);
    const auto opened = OpenForEdit(entry, {.record = anns}, *this);
    ASSERT_TRUE(std::holds_alternative<OpenedEntry>(opened));
    EXPECT_FALSE(std::get<OpenedEntry>(opened).mayModify);
    // The read-only question is for an entry that is locked elsewhere. Missing rights are no
    // matter of waiting, so nothing is asked.
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(LockOn(anns), LockType::None);
}

TEST_F(EntryOpeningTest, TheViewsEditorHandsOverItsTextOnlyForTheSameEntry)
{
    const RecordId record = AddEntry(EntryType::Note, "stored");
    const RecordId other = AddEntry(EntryType::Note, "other");
    view = ActiveView{.type = ViewType::Notebook, .date = kToday};
    editing = record;
    typed = "typed in the view";

    TEntry entry(session_);
    auto opened = OpenForEdit(entry, {.record = record}, *this);
    EXPECT_EQ(askedFor, record) << "the view is told which entry is opened";
    auto& open = std::get<OpenedEntry>(opened);
    EXPECT_TRUE(open.mayModify);
    EXPECT_EQ(open.locked, record);
    EXPECT_EQ(entry.buffers.text, "typed in the view");
    // Checked before the next line looks inside.
    ASSERT_TRUE(entry.oldBuffers);
    EXPECT_EQ(entry.oldBuffers->text, "stored") << "so that the typed text counts as a change";
    EXPECT_EQ(offers, 0) << "the view's own lock is no one else's";
    ReleaseEdit(entry, open);
    EXPECT_EQ(LockOn(record), LockType::None);

    TEntry another(session_);
    // The view's editor still holds the first record, so it has nothing to hand over and the
    // stored text is used.
    auto second = OpenForEdit(another, {.record = other}, *this);
    EXPECT_EQ(another.buffers.text, "other");
    ReleaseEdit(another, std::get<OpenedEntry>(second));
}

TEST_F(EntryOpeningTest, ASeriesAsksForTheOccurrenceUnlessItIsEditedWhole)
{
    const RecordId note = AddSeries(EntryType::Note);
    const RecordId meeting = AddSeries(EntryType::Schedule);
    ASSERT_TRUE(note != 0 && meeting != 0);

    TEntry entry(session_);
    auto opened = OpenForEdit(entry, {.record = note}, *this);
    EXPECT_TRUE(proposals.empty()) << "a recurring note is edited whole";
    ReleaseEdit(entry, std::get<OpenedEntry>(opened));

    // From a planner the occurrence proposed is the day on view; cancelling lets the series go.
    view = ActiveView{.type = ViewType::WeeklyPlanner, .date = PackedDateTime{2031, 3, 17}};
    TEntry cancelled(session_);
    // No choice has been set yet, so the prompt answers as if cancelled.
    EXPECT_EQ(std::get<EditResult>(OpenForEdit(cancelled, {.record = meeting}, *this)),
              EditResult::Cancelled);
    ASSERT_EQ(proposals.size(), 1U);
    EXPECT_EQ(CompareDates(proposals[0], PackedDateTime{2031, 3, 17}), 0);
    EXPECT_EQ(LockOn(meeting), LockType::None);

    choice = OccurrenceChoice{.scope = OccurrenceChoice::Scope::SingleOccurrence,
                              .date = PackedDateTime{2031, 3, 17}};
    TEntry single(session_);
    auto split = OpenForEdit(single, {.record = meeting}, *this);
    auto& open = std::get<OpenedEntry>(split);
    EXPECT_EQ(open.series, meeting);
    EXPECT_EQ(single.recordId, 0) << "the occurrence is a new entry";
    // The day comes from the choice, the time of 10:00 from the series.
    EXPECT_EQ(single.Header().mainDate, (PackedDateTime{2031, 3, 17, 600}));
    EXPECT_NE(LockOn(meeting), LockType::None) << "the series stays locked while the dialog runs";
    ReleaseEdit(single, open);
    EXPECT_EQ(LockOn(meeting), LockType::None) << "and is let go after it, whatever it did";
}

TEST_F(EntryOpeningTest, MultipleModifyTakesTheTypeThatTheSelectionShares)
{
    const RecordId task = AddEntry(EntryType::Task, "a");
    const RecordId note = AddEntry(EntryType::Note, "b");
    // A notebook gives Note even though a task is selected too; a planner gives Multiple for a
    // mixed selection. Without a view the type passed in comes back.
    const struct {
        std::vector<RecordId> selected;
        std::optional<ViewType> view;
        EntryType expected;
    } cases[] = {
        {{task}, ViewType::DailyPlanner, EntryType::Task},
        {{task, note}, ViewType::Notebook, EntryType::Note},
        {{task, note}, ViewType::DailyPlanner, EntryType::Multiple},
        {{task, note}, std::nullopt, EntryType::Schedule},
    };
    for (const auto& c : cases) {
        // Toggle would take out a record that is still selected from the row before.
        gSelection.Clear(false, false);
        for (const RecordId record : c.selected)
            gSelection.Toggle({.record = record, .type = ReadEntry(record).Type()}, Anchor::Keep);
        EXPECT_EQ(MultipleModifyType(c.view, EntryType::Schedule), c.expected) << c.selected.size();
    }
}

}  // namespace
}  // namespace qv
