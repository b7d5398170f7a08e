/*
 * Checks the functions that work on paths: finding a file in any case, renaming, removing, making
 * directories and choosing the program's own directories. Each test works on real files in a
 * sandbox, because the answers depend on which names the directory holds.
 */
#include "platform/Paths.h"

#include "platform/File.h"
#include "support/Sandbox.h"

#include <filesystem>

namespace qv {
namespace {

using Paths = TSandbox;

TEST_F(Paths, ANameIsFoundWithoutRegardToCase)
{
    // The case of accented letters is ignored too, and a byte that is not valid UTF-8 must match
    // itself. The last two rows hold characters outside the ANSI code page, where each turns into
    // "?"; names compared after that conversion would wrongly agree.
    const struct {
        const char* stored;
        const char* asked;
        bool found;
    } cases[] = {
        {"Sales.emp", "SALES.EMP", true},
        {"MÜLLER.INI", "müller.ini", true},
        {"Œuvre-Ж", "œUVRE-Ж", true},
        {"RAW\xFF", "raw\xFF", true},
        {"RENÉ", "RENE", false},
        {"Ж.STR", "Я.STR", false},
        {"A?", "AЖ", false},
    };
    for (const auto& [stored, asked, found] : cases) {
        WriteFile(Path(stored), {});
        // The answer carries the name as stored, not as asked.
        EXPECT_EQ(FindFile(Path(asked)), found ? std::optional(Path(stored)) : std::nullopt) << asked;
        EXPECT_EQ(IsSameFile(Path(stored), directory_ + "./" + asked), found) << asked;
    }
    EXPECT_FALSE(FileExists(Path("nowhere/Sales.emp")));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(Paths, RenamingNeverReplaces)
{
    WriteFile(Path("A.MST"), AsBytes("a"));
    WriteFile(Path("b.str"), AsBytes("b"));
    EXPECT_EQ(RenameFile(Path("A.MST"), Path("b.str")), FileError::AlreadyExists);
    // The target exists as b.str, so a name that differs only in case is taken as well.
    EXPECT_EQ(RenameFile(Path("A.MST"), Path("B.STR")), FileError::AlreadyExists);
    EXPECT_EQ(RenameFile(Path("C.MST"), Path("C.STR")), FileError::FileNotFound);
    EXPECT_EQ(AsText(ReadFile(Path("b.str"))), "b");

    EXPECT_EQ(RenameFile(Path("a.mst"), Path("A.STR")), FileError::None);
    // The one existing name that may be given is the file's own in another case.
    EXPECT_EQ(RenameFile(Path("A.STR"), Path("a.str")), FileError::None);
    EXPECT_EQ(AsText(ReadFile(Path("a.str"))), "a");
    EXPECT_FALSE(FileExists(Path("A.MST")));
}

TEST_F(Paths, AnOpenFileIsNeitherRenamedNorRemoved)
{
    TFile file;
    ASSERT_EQ(file.Open(Path("A.STR"), OpenMode::CreateNew), FileError::None);
    // Even the process that holds the file open is refused; after the close the same removal
    // succeeds.
    EXPECT_EQ(RenameFile(Path("A.STR"), Path("B.STR")), FileError::SharingViolation);
    EXPECT_EQ(RemoveFile(Path("A.STR")), FileError::SharingViolation);
    file.Close();
    EXPECT_EQ(RemoveFile(Path("a.str")), FileError::None);
    EXPECT_EQ(RemoveFile(Path("A.STR")), FileError::FileNotFound);
}

TEST_F(Paths, NewDirectoriesTakeTheirParentsPermissions)
{
    namespace fs = std::filesystem;
    const auto shared = fs::perms::owner_all | fs::perms::group_all;
    fs::permissions(directory_, shared);
    ASSERT_TRUE(MakeDirectories(Path("a/b/")));
    // The inner directory has the permissions too, so they pass down through each new level.
    EXPECT_EQ(fs::status(Path("a/b")).permissions(), shared);
    // A directory that is already there counts as success, but a plain file of that name does not.
    EXPECT_TRUE(MakeDirectories(Path("a/")));

    WriteFile(Path("file"), {});
    EXPECT_FALSE(MakeDirectories(Path("file/")));
}

TEST_F(Paths, OwnDirectoriesFollowOnlyAbsoluteSettings)
{
    EXPECT_EQ(StateDirectory(), Path(".local/state/quorvane/"));
    // A relative value is passed over as if it were not set, and the default under the home
    // directory applies.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(ConfigDirectory(), Path(".config/quorvane/"));
    setenv("XDG_CONFIG_HOME", "/etc/mine/", 1);
    EXPECT_EQ(ConfigDirectory(), "/etc/mine/quorvane/");
}

}  // namespace
}  // namespace qv
