/*
 * Turns a fresh database into one of the old version and checks what opening it does.
 * MakeVersion20 replaces the keys of one index, writes the old version word and closes the files;
 * Open then scripts the answer to the conversion question and opens them again. The tests cover
 * consent and refusal, an unknown version, an entry locked elsewhere, and a fault at each write.
 * File images taken beforehand show that nothing changed, or set the files back for another
 * attempt.
 */
#include "session/Conversion.h"

#include "platform/Faults.h"
#include "platform/Paths.h"
#include "session/OpenDatabase.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/Entries.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr IndexKind kIndex = IndexKind::DateAndKind;
constexpr char kFailed[] = "Failed to convert 2.0 database.";

class Conversion : public TOpenDatabaseTest {
protected:
    /// Tasks and notes whose keys hold their day alone, under the version word 1.
    void MakeVersion20(int entries)
    {
        // Every third entry is a note with priority 0, the others are tasks with 41 to 90. Only
        // five days are used, so with 600 entries 120 share each day and their old keys are equal.
        for (int i = 0; i < entries; ++i) {
            ASSERT_TRUE(AddEntry(i % 3 ? EntryType::Task : EntryType::Note, "Old", [&](EntryBuffers& entry) {
                entry.header.mainDate = AddDays(kTestNow, i % 5).WithMinute(kNoTime);
                entry.header.task.priority = static_cast<std::uint8_t>(i % 3 ? 90 - i % 50 : 0);
            }));
        }
        for (const IndexItem& item : ListIndex(session_.keyIndex, kIndex)) {
            ASSERT_TRUE(session_.keyIndex.Delete(kIndex, item.key, item.entry));
            ASSERT_TRUE(session_.keyIndex.Insert(kIndex, MakeDayKey(GetKeyDate(item.key)), item.entry));
        }
        // The version word is written while the store is still open. After the close, the next
        // opening has to read it from the files.
        ASSERT_TRUE(WriteStoreVersion(session_.engine, 1));
        ASSERT_TRUE(CloseDatabase(session_));
    }

    bool Open(Answer convert)
    {
        // The question comes up inside OpenAs, so its answer must be waiting beforehand.
        user_.answers = {convert};
        return station_.OpenAs("Public");
    }
};

TEST_F(Conversion, RenamesTheStoreAndRebuildsEveryKeyOnceTheUserAgrees)
{
    MakeVersion20(600);
    // The files are closed by now, so the store can be given its old name.
    ASSERT_EQ(RenameFile(Path("TEST.STR"), Path("TEST.MST")), FileError::None);
    EXPECT_FALSE(Open(Answer::No));
    EXPECT_EQ(ErrorCode, Error::OpenFailed);
    EXPECT_TRUE(FileExists(Path("TEST.MST")));
    // Clears the first attempt's messages, as the list below must hold one question only.
    user_.TakeTexts();

    ASSERT_TRUE(Open(Answer::Yes));
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre(Path("TEST") + " is a version 2.0 database.  Do you want to convert it to a "
                                           "version 2.1 database?"));
    EXPECT_FALSE(FileExists(Path("TEST.MST")));
    EXPECT_EQ(ListIndex(session_.keyIndex, kIndex).size(), 600U);
    EXPECT_TRUE(CheckConsistency(session_));
    // Declining would make the opening fail, as it did above, so success shows that no question is
    // asked any more.
    EXPECT_TRUE(Open(Answer::No));
}

TEST_F(Conversion, OtherVersionsAreRefused)
{
    ASSERT_TRUE(WriteStoreVersion(session_.engine, 3));
    EXPECT_FALSE(Open(Answer::Yes));
    EXPECT_EQ(ErrorCode, Error::OpenFailed);
    EXPECT_THAT(user_.TakeTexts(),
                Contains("Database was created with an incompatible version of Quorvane."));
}

TEST_F(Conversion, ALockedEntryFailsItBeforeAnythingIsChanged)
{
    MakeVersion20(4);
    const TFileSetImage before(Path("TEST"));
    // The child opens the files directly, without the conversion, and locks the last of the four
    // entries. A conversion that changed entries as it went would reach the lock too late to leave
    // the files as they were.
    TChildProcess editor([&](const TProcessLink& parent) {
        TDatabase files;
        EXPECT_TRUE(OpenDatabaseFiles(files, Path("TEST")) &&
                    LockRecord(files, Mapper::Entry, 4, LockType::Modify));
        parent.Signal();
        return parent.AwaitSignal();
    });
    // Opening before the signal could run ahead of the lock.
    ASSERT_TRUE(editor.AwaitSignal());
    EXPECT_FALSE(Open(Answer::Yes));
    EXPECT_THAT(user_.TakeTexts(), Contains(kFailed));
    EXPECT_TRUE(before.IsUnchanged());
}

TEST_F(Conversion, CanBeRunAgainAfterAFailureOrAKillAtAnyWrite)
{
    MakeVersion20(4);
    const TFileSetImage before(Path("TEST"));
    for (const WriteFault fault : {WriteFault::FailOnce, WriteFault::EndProcess}) {
        // The loop has no fixed end: it moves the fault on by one write until the child gets
        // through without meeting it.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << " at " << nth);
            ASSERT_TRUE(CloseDatabase(session_));
            before.Restore();
            // The fault is set in the child, so a kill ends only that process and the parent's own
            // opening is undisturbed.
            TChildProcess first([&] {
                InjectWriteFault(nth, fault);
                const bool opened = Open(Answer::Yes);
                // Success takes both an opened database and a fault that was never met.
                return !ClearWriteFault() && opened;
            });
            const bool undisturbed = first.Succeeds();
            // Whatever the child left behind, this opening must end with all four keys, none lost
            // and none doubled.
            ASSERT_TRUE(Open(Answer::Yes));
            ASSERT_EQ(ListIndex(session_.keyIndex, kIndex).size(), 4U);
            ASSERT_TRUE(CheckConsistency(session_));
            if (undisturbed)
                break;
        }
    }
}

}  // namespace
}  // namespace qv
