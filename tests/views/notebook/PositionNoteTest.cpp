/*
 * Checks moving a note within the notebook's list order, and turning a drop position in a pane
 * into a place in that order. The database tests add entries, call PositionNote and read the order
 * back from the ListOrder key index, so they see what was stored and not what a pane would draw.
 * One fixture template serves two database fixtures; the network one is used where a second user
 * and a second process take part. The NoteDropPlace test needs no database and works on a column
 * of boxes built by hand.
 */
#include "views/notebook/PositionNote.h"

#include "entries/people/Members.h"
#include "storage/Error.h"
#include "storage/storfmgr/RecordLocks.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/EntryBox.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// One text covers the refused cases below alike: a locked note, missing rights, an entry of
// another type and a target that does not exist.
constexpr char kRefused[] = "Unable to Position 1 entry(s) - entry in use, or no Modify rights.";

// The base depends on the template parameter, so an inherited member such as session_ has to be
// reached through this->; the bare name would not be found.
template <typename Database>
class TNotebookOrder : public Database {
protected:
    /// The notes top down, as the notebook lists them.
    std::vector<RecordId> Notebook()
    {
        std::vector<RecordId> records;
        for (const IndexItem& item : ListIndex(this->session_.keyIndex, IndexKind::ListOrder))
            records.push_back(item.entry);
        return records;
    }

    /// Four notes; each new one goes on top.
    void AddNotes()
    {
        // The letter gives the slot: 'c' - 'a' is 2, so notes_[2] holds "c" and c() returns it.
        for (const char* text : {"a", "b", "c", "d"}) {
            const RecordId note = AddEntry(EntryType::Note, text);
            ASSERT_NE(note, 0);
            notes_[text[0] - 'a'] = note;
        }
        ASSERT_THAT(Notebook(), ElementsAre(d(), c(), b(), a()));
    }

    RecordId a() const { return notes_[0]; }
    RecordId b() const { return notes_[1]; }
    RecordId c() const { return notes_[2]; }
    RecordId d() const { return notes_[3]; }

    std::array<RecordId, 4> notes_{};
};

using PositionNote_ = TNotebookOrder<TOpenDatabaseTest>;
using PositionNoteOfAnn = TNotebookOrder<TNetworkDatabaseTest>;

TEST_F(PositionNote_, MovesANoteToTheTopTheBottomOrRightAfterAnother)
{
    AddNotes();
    // Each step starts from where the one before left the notebook.
    const struct {
        RecordId note;
        NotePlace place;
        // The whole notebook after the step. In the third, d leaves d, c, b, a and goes back in
        // below b, which gives c, b, d, a.
        std::vector<RecordId> expected;
    } steps[] = {
        {a(), NotePlace::Top(), {a(), d(), c(), b()}},
        {a(), NotePlace::Bottom(), {d(), c(), b(), a()}},
        {d(), NotePlace::After(b()), {c(), b(), d(), a()}},
        {a(), NotePlace::After(c()), {c(), a(), b(), d()}},
        {d(), NotePlace::After(d()), {c(), a(), b(), d()}},  // dropped on itself: it stays
        {c(), NotePlace::Bottom(), {a(), b(), d(), c()}},
    };
    for (const auto& [note, place, expected] : steps) {
        EXPECT_TRUE(PositionNote(session_, note, place)) << note;
        EXPECT_THAT(Notebook(), ElementsAreArray(expected)) << note;
        // A lock left behind would keep the note in use after the move.
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, note), LockType::None);
    }
    // Moves that succeed are silent, and so is the drop of a note on itself, which counts as a
    // success.
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(PositionNote_, TheOnlyNoteMovesToTheBottomOfItself)
{
    const RecordId only = AddEntry(EntryType::Note, "only");
    ASSERT_NE(only, 0);
    EXPECT_TRUE(PositionNote(session_, only, NotePlace::Bottom()));
    EXPECT_THAT(Notebook(), ElementsAre(only));
}

TEST_F(PositionNoteOfAnn, RefusesANoteInUseOneAnnMayNotChangeAndWhatIsNoNote)
{
    AddNotes();
    // This session may see the note but not change it; both are asserted below, so that the
    // refusal can only come from the missing Modify right.
    const RecordId bobs = AddEntry(EntryType::Note, "Bob's", [](EntryBuffers& e) {
        e.header.SetOwner(kBob);
        e.whoCat.items.assignees = {};
        e.header.rights.Set(Right::EveryoneViews);
    });
    const RecordId task = AddEntry(EntryType::Task, "not a note");
    ASSERT_TRUE(bobs && task);
    ASSERT_TRUE(ReadEntry(bobs).CanView());
    ASSERT_FALSE(ReadEntry(bobs).CanModify());
    // Taken after both extra entries are added, so it includes whatever they brought to the list.
    const std::vector<RecordId> before = Notebook();

    // The lock on c() is held by a second process, which then waits. Its signal says that the
    // attempt to lock is over; the parent's signal after the loop lets it end.
    TChildProcess bob([&](const TProcessLink& ann) {
        const bool locked =
            station_.OpenAs("BOB") && LockRecord(gDatabase.engine, Mapper::Entry, c(), LockType::Modify);
        // Sent even if the lock failed, so that the parent does not wait in vain. The failure
        // still comes out in the returned value.
        ann.Signal();
        return locked && ann.AwaitSignal();
    });
    ASSERT_TRUE(bob.AwaitSignal());

    const struct {
        const char* what;
        RecordId note;
        // In the last case a() itself could be moved; the refusal comes from the target alone.
        NotePlace place;
    } cases[] = {
        {"open on Bob's workstation", c(), NotePlace::Top()},
        {"Ann may only view it", bobs, NotePlace::Bottom()},
        {"a task", task, NotePlace::Top()},
        {"after a note that is gone", a(), NotePlace::After(999999)},
    };
    for (const auto& [what, note, place] : cases) {
        EXPECT_FALSE(PositionNote(session_, note, place)) << what;
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(kRefused)) << what;
        EXPECT_EQ(ErrorCode, Error::None) << what;
        // For c() this is None although the other process still holds its Modify lock, so the
        // state tells of this session's own locks.
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, note), LockType::None) << what;
        EXPECT_EQ(Notebook(), before) << what;
    }
    // Not before the loop is done: with the lock gone, the first case could succeed.
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());
}

/// A column of boxes whose keys are 10, 20, 30 and 40, then an empty box.
std::vector<TEntryBox> Column()
{
    std::vector<TEntryBox> boxes(5);
    for (std::size_t n = 0; n < 4; ++n) {
        // Box 2, for example, gets record 102 and key byte 30. The fifth box stays as constructed.
        boxes[n].record = static_cast<RecordId>(100 + n);
        boxes[n].key[0] = static_cast<std::uint8_t>(10 * (n + 1));
    }
    return boxes;
}

TEST(NoteDropPlace, LandsBeforeTheBoxMovingUpAfterItMovingDownAndAtTheBottomBelowTheLast)
{
    const std::vector<TEntryBox> boxes = Column();
    const struct {
        std::size_t dragged;
        // May lie past the column: 7 with five boxes counts as below the last note.
        std::size_t droppedOn;
        // True while the column begins at the top of the list. Otherwise notes may lie above the
        // first box, and Top would carry the dragged note past them.
        bool atStart;
        NotePlace expected;
    } cases[] = {
        {2, 1, false, NotePlace::After(100)},  // up onto the second: after the first
        {2, 0, false, NotePlace::After(100)},  // up onto the first box shown: after that box
        {2, 0, true, NotePlace::Top()},        // ... but to the top while the list shows its beginning
        {0, 0, true, NotePlace::Top()},
        {0, 2, false, NotePlace::After(102)},  // down onto the third: after it
        {0, 2, true, NotePlace::After(102)},
        {1, 1, false, NotePlace::After(101)},  // onto itself
        {1, 4, false, NotePlace::Bottom()},    // the empty box below the last note
        {1, 7, false, NotePlace::Bottom()},
    };
    // The function gets the key of the dragged note and not its box number, so up or down has to
    // follow from the keys: 30 onto 20 is up, 10 onto 30 is down.
    for (const auto& [dragged, droppedOn, atStart, expected] : cases)
        EXPECT_EQ(NoteDropPlace(boxes, droppedOn, boxes[dragged].key, atStart), expected)
            << dragged << " onto " << droppedOn << (atStart ? " at the start" : "");
}

}  // namespace
}  // namespace qv
