/*
 * Checks which names a transfer file may have, how extensions are matched, and what
 * OpenTransferFile does when it creates or reads a file. The name tests call plain functions; the
 * others run in a sandbox, where user_ holds the scripted answers and collects the messages shown.
 * They compare the returned file with those messages and, where contents are at stake, with what
 * is on disk afterwards.
 */
#include "transfer/TransferFile.h"

#include "support/Sandbox.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(TransferName, RefusesOnlyTheCharactersThatNoTransferFileMayHold)
{
    // Spaces, long names, a colon and a byte above 127 are legal, while a path that ends without a
    // file name is not. In \xE9 and \x01 the dot that follows ends the hex digits; a letter from a
    // to f there would be read as part of the number.
    const struct {
        std::string path;
        bool valid;
    } cases[] = {
        {"/home/ann/data/EXPORT.EXP", true},
        {"/home/ann/a very long directory name/LONGFILENAME.EXPORT", true},
        {"REPORT.TEXT", true},
        {"A:B", true},
        {"/tmp/caf\xE9.asc", true},
        {"/tmp/", false},
        {"", false},
        {"/tmp/a=b.exp", false},
        {"/tmp/a+b.exp", false},
        {"/tmp/a|b.exp", false},
        {"/tmp/a[1].exp", false},
        {"/tmp/a;b.exp", false},
        {"/tmp/\"a\".exp", false},
        {"/tmp/<a>.exp", false},
        {"/tmp/a,b.exp", false},
        {"/tmp/a?.exp", false},
        {"/tmp/*.exp", false},
        {"/tmp/a\tb.exp", false},
        {std::string("/tmp/a\x01.exp"), false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(IsValidTransferName(path), valid) << path;
}

TEST(TransferName, MatchesExtensionsInEitherCase)
{
    EXPECT_TRUE(HasExtension("/tmp/Data.exp", ".EXP"));
    EXPECT_TRUE(HasExtension("/tmp/DATA.ASC", ".asc"));
    // An extension needs its dot and must end the path: a file called exp has none, and the .exp
    // of a directory does not count for the file b inside it.
    EXPECT_FALSE(HasExtension("/tmp/exp", ".EXP"));
    EXPECT_FALSE(HasExtension("/tmp/a.exp/b", ".EXP"));
}

class TransferFileOpen : public TSandbox {};

TEST_F(TransferFileOpen, AnIllegalNameIsRefusedWithItsMessage)
{
    EXPECT_FALSE(OpenTransferFile(Path("a?b.exp"), TransferOpen::Create));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Illegal File Name"));
    // The refusal must come before anything is created, so that no stray file is left.
    EXPECT_FALSE(std::filesystem::exists(Path("a?b.exp")));
}

TEST_F(TransferFileOpen, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    const std::string path = Path("OLD.EXP");
    WriteFile(path, AsBytes(std::string_view("keep")));

    user_.answers = {Answer::No};
    EXPECT_FALSE(OpenTransferFile(path, TransferOpen::Create));
    // TakeTexts also forgets the messages it returns, so the same single question can be expected
    // again after the second attempt.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("File OLD.EXP already exists.  Ok to overwrite?"));
    EXPECT_EQ(AsText(ReadFile(path)), "keep");

    user_.answers = {Answer::Yes};
    const auto file = OpenTransferFile(path, TransferOpen::Create);
    ASSERT_TRUE(file);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("File OLD.EXP already exists.  Ok to overwrite?"));
    ASSERT_TRUE(gFileTable.Close(*file));
    // A Yes followed by no writing leaves an empty file: opening for Create drops the old
    // contents.
    EXPECT_THAT(ReadFile(path), IsEmpty());
}

TEST_F(TransferFileOpen, ANewFileIsCreatedWithoutAQuestionAndHeldForItsOwner)
{
    const std::string path = Path("NEW.ASC");
    const auto file = OpenTransferFile(path, TransferOpen::Create);
    ASSERT_TRUE(file);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    // Nobody else opens it meanwhile.
    EXPECT_FALSE(OpenTransferFile(path, TransferOpen::Read));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Unable to open export file."));
    ASSERT_TRUE(gFileTable.Close(*file));
    // The file just created is empty, so it gets known text that will show whether the refused
    // export below touched it.
    WriteFile(path, AsBytes(std::string_view("read")));
    const auto again = OpenTransferFile(path, TransferOpen::Read);
    ASSERT_TRUE(again);
    // Nor does an export replace it while it is being read.
    user_.answers = {Answer::Yes};
    EXPECT_FALSE(OpenTransferFile(path, TransferOpen::Create));
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("File NEW.ASC already exists.  Ok to overwrite?", "Unable to open export file."));
    ASSERT_TRUE(gFileTable.Close(*again));
    // The question was answered Yes before the open failed, so emptying the file too early would
    // show here as lost text.
    EXPECT_EQ(AsText(ReadFile(path)), "read");
}

TEST_F(TransferFileOpen, AMissingFileCannotBeRead)
{
    // Reading asks no question; a missing file gives the same message as one that is already held
    // open.
    EXPECT_FALSE(OpenTransferFile(Path("NONE.EXP"), TransferOpen::Read));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Unable to open export file."));
}

}  // namespace
}  // namespace qv
