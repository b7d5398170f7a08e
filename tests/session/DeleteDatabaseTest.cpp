/*
 * Deletes the open TEST database and checks each DeleteOutcome against what is left on disk, in
 * the session and in the alarms. A refusal or a main store that can't be removed must leave
 * everything whole and open. Once the main store is gone, the database counts as closed even if
 * other files remain. Files are kept from being removed by holding them open, and another
 * workstation is played by a child process.
 */
#include "session/DeleteDatabase.h"

#include "platform/File.h"
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "storage/storfmgr/FileExtensions.h"
#include "support/Alarms.h"
#include "support/ChildProcess.h"
#include "support/EntryEdits.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Delete : public TOpenDatabaseTest {
protected:
    std::string File(FileKind kind) const { return WithExtension(Path("TEST"), kind); }

    void ExpectWholeAndOpen()
    {
        for (const FileKind kind : kDatabaseFiles)
            EXPECT_TRUE(FileExists(File(kind))) << Extension(kind);
        EXPECT_TRUE(IsFileSetSound(Path("TEST")));
        EXPECT_TRUE(session_.isOpen);
        EXPECT_EQ(session_.header.Name(), "TEST");
    }
};

TEST_F(Delete, RemovesEveryFileAndTheAlarms)
{
    const TAlarmDesk desk;
    ASSERT_NE(AddEntry(EntryType::Schedule, "Call", On(March(14, kNoon)) + WithAlarm(kNoon)), 0U);
    const std::string mailbox = MailboxFile("Public");
    // Shows that there is an alarm to lose; without this, the empty list at the end would prove
    // nothing.
    ASSERT_THAT(AlarmsOf("Public"), testing::SizeIs(1));

    EXPECT_EQ(DeleteDatabase(session_), DeleteOutcome::Deleted);
    for (const FileKind kind : kDatabaseFiles)
        EXPECT_FALSE(FileExists(File(kind))) << Extension(kind);
    EXPECT_FALSE(session_.isOpen);
    EXPECT_TRUE(session_.header.name.IsEmpty());
    // Only the alarms go. The mailbox file itself belongs to the user and stays.
    EXPECT_TRUE(FileExists(mailbox));
    EXPECT_THAT(AlarmsOf("Public"), IsEmpty());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(Delete, IsRefusedWhileAnotherWorkstationHasTheDatabaseOpen)
{
    TChildProcess other([&](const TProcessLink& parent) {
        const bool opened = station_.OpenAs("Public");
        // Signals whether or not the opening worked, so that the parent is not left waiting. The
        // result travels in the return value, which Succeeds reports.
        parent.Signal();
        // Keeps the database open in the child until the parent has tried to delete it.
        return opened && parent.AwaitSignal();
    });
    ASSERT_TRUE(other.AwaitSignal());
    EXPECT_EQ(DeleteDatabase(session_), DeleteOutcome::Refused);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Database is currently in use."));
    ExpectWholeAndOpen();
    other.Signal();
    EXPECT_TRUE(other.Succeeds());
}

TEST_F(Delete, AMainStoreThatWillNotGoKeepsTheWholeDatabase)
{
    {
        // An open handle, even a read-only one, keeps the file from being removed. The block ends
        // its life before the files are checked.
        TFile holder;
        ASSERT_EQ(holder.Open(File(FileKind::MainStore), OpenMode::ReadOnly), FileError::None);
        EXPECT_EQ(DeleteDatabase(session_), DeleteOutcome::NotDeleted);
    }
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("The database could not be deleted, and it is still there."));
    ExpectWholeAndOpen();
}

TEST_F(Delete, TellsOfTheFilesThatRemain)
{
    // Each of these kinds is held in turn, and all the others must still go.
    for (const FileKind held : {FileKind::WordListStore, FileKind::MiscMapper, FileKind::WordIndex}) {
        SCOPED_TRACE(Extension(held));
        // The pass before deleted the database, so from the second pass on it is made and opened
        // anew.
        if (!session_.isOpen) {
            ASSERT_TRUE(CreateDatabase(session_, {directory_, "TEST"}) && OpenDatabase(session_));
        }
        {
            TFile holder;
            ASSERT_EQ(holder.Open(File(held), OpenMode::ReadOnly), FileError::None);
            EXPECT_EQ(DeleteDatabase(session_), DeleteOutcome::FilesRemain);
        }
        const auto texts = user_.TakeTexts();
        ASSERT_EQ(texts.size(), 1U);
        EXPECT_THAT(texts[0], HasSubstr("could not be removed:\n" + File(held) + "\n"));
        // The comparison works both ways: the held file must exist and every other one must not.
        for (const FileKind kind : kDatabaseFiles)
            EXPECT_EQ(FileExists(File(kind)), kind == held) << Extension(kind);
        EXPECT_FALSE(session_.isOpen);
        // Clears the leftover now that the holder has let go, so that the next pass creates TEST
        // where no file has that name.
        ASSERT_EQ(RemoveFile(File(held)), FileError::None);
    }
}

class DeleteNetwork : public TNetworkDatabaseTest {};

TEST_F(DeleteNetwork, BelongsToTheManager)
{
    // The session's user here is not the manager, so the refusal comes before any file is touched.
    EXPECT_EQ(DeleteDatabase(session_), DeleteOutcome::Refused);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("You do not have modify rights for this file"));
    EXPECT_TRUE(session_.isOpen);
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));
}

}  // namespace
}  // namespace qv
