/*
 * Runs the copy, type-change and batch commands on entries held in the global gSelection, and
 * checks the resulting text, records and locks. One fixture serves the suites through aliases: it
 * plugs itself into the session as view and prompt service, so a flag answers the conversion
 * dialog in place of a user. The copy and type-change tests must select an entry before the
 * command runs, because the commands take their target from gSelection and not from an argument.
 */
#include "entries/kinds/EntryKind.h"

#include "entries/kinds/ChangeType.h"
#include "entries/kinds/EntryText.h"
#include "entries/selection/EntrySelection.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;

// Salutation and phone tell the two address formats apart: the clipboard text has "Dr" and no
// phone, while a type change writes the phone and no "Dr".
void FillAddress(EntryBuffers& entry)
{
    entry.address = {.last = "Li",
                     .first = "An",
                     .salutation = "Dr",
                     .organization = "Acme",
                     .title = "Chief",
                     .line1 = "1 Quay",
                     .city = "Troy",
                     .state = "NY",
                     .zip = "12180",
                     .country = "USA",
                     .phones = {Phone{0, "555"}}};
}

/// One view is open, and its user accepts or cancels every dialog.
class TSelectionTest : public TNetworkDatabaseTest, TViews, TEntryPrompts {
protected:
    // TViews and TEntryPrompts are private bases, so the conversion of this to the service
    // pointers has to happen inside the class.
    TSelectionTest()
    {
        session_.services.views = this;
        session_.services.prompts = this;
    }
    // gSelection is global and would carry its rows into the next test, along with an updateMenu
    // lambda that refers to a counter of the finished test.
    ~TSelectionTest() override { gSelection = {}; }

    std::optional<ActiveView> Active() const override { return ActiveView{ViewType::GlobalList, kTestNow}; }

    bool EditConvertedEntry(TEntry& entry) override
    {
        // With accepts_ false the && skips SaveEntry, so a cancelled dialog leaves the stored
        // entry untouched.
        entry.ComputeChanges();
        return accepts_ && SaveEntry(entry);
    }

    static RecordId Select(RecordId record)
    {
        // The id is handed back so that a call can wrap AddEntry and still yield the record to
        // check.
        gSelection.SelectOnly({record}, Anchor::Move);
        return record;
    }

    bool accepts_ = true;
};

using CopyEntry = TSelectionTest;

TEST_F(CopyEntry, GivesEachTypeAsPlainText)
{
    // 9:00am from kTestNow plus 90 minutes gives the 10:30am of the expected text.
    const auto ninetyMinutes = [](auto& e) {
        e.header.mainDate = kTestNow;
        e.header.schedule.end = ScheduleFields::EndAfter(90);
    };
    // Line feeds become CR LF on the clipboard. Priority 21 prints as B1, which is 20 for the
    // letter plus the digit 1. Emptying whoCat.items removes "(ANN)" and also the blank line
    // before the text.
    const struct {
        EntryType type;
        EntryEdit edit;
        const char* expected;
    } cases[] = {
        {Note, {}, "One\r\ntwo"},
        {Message, {}, "One\r\ntwo"},
        {Schedule, ninetyMinutes, "Wed-Mar 12 9:00am-10:30am (ANN)\r\n\r\nOne\r\ntwo"},
        {Schedule, [](auto& e) { e.whoCat.items = {}; }, "Wed-Mar 12 \r\nOne\r\ntwo"},
        {Task, [](auto& e) { e.header.task.priority = 21; }, "Wed-Mar 12 - B1 (ANN)\r\n\r\nOne\r\ntwo"},
        {EntryType::Address, FillAddress, "Dr An Li\r\nChief\r\nAcme\r\n1 Quay\r\nTroy, NY  12180\r\nUSA"},
    };
    TEntry entry(session_);
    for (const auto& [type, edit, expected] : cases) {
        Select(AddEntry(type, "One\ntwo", edit));
        EXPECT_EQ(CopyToClipboardCmd(entry), expected);
    }

    // Nothing is selected anew, so BOB's copy is aimed at the Address entry of the last case and
    // must yield no text at all.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    EXPECT_EQ(CopyToClipboardCmd(entry), std::nullopt);
    EXPECT_EQ(ErrorCode, Error::AccessFailure);
}

using ChangeType = TSelectionTest;

TEST_F(ChangeType, LeavesTheRightKeysForEveryPairOfTypes)
{
    // Five sources times five targets make 25 conversions, including a type to itself, which also
    // counts as Converted. Message is only a target, because converting from it is refused.
    for (const EntryType from : {Schedule, Task, RUrezu, EntryType::Address, Note}) {
        for (const EntryType to : {Schedule, Task, EntryType::Address, Note, Message}) {
            const RecordId record =
                Select(AddEntry(from, "text", [](auto& e) { e.header.mainDate = kTestNow; }));
            EXPECT_EQ(ChangeEntryType(session_, to), ChangeTypeResult::Converted);
            EXPECT_EQ(ReadEntry(record).Type(), to);
        }
    }
    // The keys are checked once, after the last conversion, so a failure here does not tell which
    // pair caused it.
    EXPECT_TRUE(CheckConsistency(session_));
}

TEST_F(ChangeType, PutsAnAddressOnTopOfTheTextAndDatesAScheduleEntry)
{
    // The text is already at its maximum, so the address lines put before it must push characters
    // off the end. Those lines take 48 characters, which leaves the size at kMaxTextLength with 48
    // x's fewer.
    const RecordId record =
        Select(AddEntry(EntryType::Address, std::string(kMaxTextLength, 'x'), FillAddress));
    ASSERT_EQ(ChangeEntryType(session_, Schedule), ChangeTypeResult::Converted);
    const TEntry entry = ReadEntry(record);
    EXPECT_THAT(entry.buffers.text.substr(0, 60),
                testing::StartsWith("An Li\nAcme\nChief\n1 Quay\nTroy, NY  12180\nUSA\n555\nxx"));
    EXPECT_EQ(entry.buffers.text.size(), kMaxTextLength);
    // FillAddress sets no date, so the new Schedule entry gets today's date without a time.
    EXPECT_EQ(entry.Header().mainDate, kTestNow.WithMinute(kNoTime));
    EXPECT_FALSE(entry.IsMultiDay());
}

TEST_F(ChangeType, ChangesNothingAndKeepsNoLockWhenItIsRefused)
{
    // Besides the result, this checks that the stored type is unchanged and that the attempt left
    // no lock on the record.
    const auto expectRefused = [&](RecordId record, EntryType stays) {
        Select(record);
        EXPECT_EQ(ChangeEntryType(session_, Task), ChangeTypeResult::Refused);
        EXPECT_EQ(ReadEntry(record).Type(), stays);
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, record), LockType::None);
    };
    expectRefused(AddEntry(Message, "x"), Message);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Cannot change the type of a message entry."));

    const RecordId note = AddEntry(Note, "x");
    accepts_ = false;
    expectRefused(note, Note);
    // Accepting again makes sure that the next refusal comes from BOB's access and not from the
    // dialog.
    accepts_ = true;
    ASSERT_TRUE(station_.OpenAs("BOB"));
    expectRefused(note, Note);
}

using Selection = TSelectionTest;

TEST_F(Selection, ABatchThatKeepsTheAnchorStillUpdatesTheMenuAtItsEnd)
{
    int updates = 0;
    gSelection.updateMenu = [&] { ++updates; };
    gSelection.SetDeferred(true);
    // Both toggles keep the anchor, so the single update at the end must come from the changed
    // rows alone.
    gSelection.Toggle({9, RUrezu, true, false, {1}}, Anchor::Keep);
    gSelection.Toggle({3, Schedule, false, false, {2}}, Anchor::Keep);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(gSelection.SetDeferred(false));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(gSelection.Count(), 2);
}

TEST_F(Selection, CountsItsRowsAndHoldsMenuUpdatesBack)
{
    int updates = 0;
    gSelection.updateMenu = [&] { ++updates; };
    const SelectedRow series{9, RUrezu, true, false, {1}};
    const SelectedRow multiDay{3, Schedule, true, true, {2}};

    gSelection.SetDeferred(true);
    gSelection.SelectOnly(series, Anchor::Move);
    gSelection.Toggle(multiDay, Anchor::Keep);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(gSelection.SetDeferred(false));
    EXPECT_EQ(updates, 1);

    // Evaluated afresh at each call, so the same three counters can be compared before and after
    // the toggle.
    const auto counts = [] {
        return std::array{gSelection.Count(), gSelection.CountOf(Task), gSelection.RecurrenceCount()};
    };
    // Record 3 comes first although 9 was selected earlier.
    EXPECT_EQ(gSelection.First(), 3);
    EXPECT_THAT(counts(), ElementsAre(2, 1, 1));
    // Toggling a selected row removes it. SameOwner still accepts the key of series afterwards,
    // since just SelectOnly passed Anchor::Move and the toggles kept the anchor.
    gSelection.Toggle(series, Anchor::Keep);
    EXPECT_THAT(counts(), ElementsAre(1, 0, 0));
    EXPECT_TRUE(gSelection.SameOwner(series.key));
}

TEST_F(Selection, GoesOnAfterALockedOrRefusedEntryAndStopsOnRequest)
{
    for (int i = 0; i < 5; ++i)
        gSelection.Toggle({AddEntry(Note, "x")}, Anchor::Keep);
    // The child signals once it has tried to lock record 2, then waits, so that BOB still holds
    // the lock while Apply runs here.
    TChildProcess bob([&](const TProcessLink& test) {
        const bool editing =
            station_.OpenAs("BOB") && LockRecord(session_.engine, Mapper::Entry, 2, LockType::Modify);
        test.Signal();
        return editing && test.AwaitSignal();
    });
    ASSERT_TRUE(bob.AwaitSignal());

    std::vector<RecordId> visited;
    TEntry entry(session_);
    const auto action = [&](TEntry& current) {
        visited.push_back(current.recordId);
        return current.recordId != 3;
    };
    // Record 2 is skipped as locked, 3 is visited but refused by the action, and 5 is never
    // reached because the progress callback returns false once done equals count. That leaves 1
    // and 4, hence the result 2.
    EXPECT_EQ(gSelection.Apply(entry, action, [](int done, int count) { return done < count; }), 2);
    EXPECT_THAT(visited, ElementsAre(1, 3, 4));
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, 3), LockType::None);
}

}  // namespace
}  // namespace qv
