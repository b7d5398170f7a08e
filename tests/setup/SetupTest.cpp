/*
 * Starts the built installer as a separate process and checks the exit code, the text and the
 * files it leaves behind. TSetupTest::RunSetup gives it a data directory inside the sandbox, waits
 * for it and returns a Finished; Mode, Installed and RecordedKind then help to inspect the result.
 * Some tests run it twice on one directory, where the second run must respect what the first run
 * or the user put there. InstallerFlag is the exception and is called directly.
 */
#include "setup/Setup.h"

#include "platform/File.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserNameTable.h"
#include "support/Sandbox.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Finished {
    // Stays -1 when the program could not be started or was ended by a signal, so it differs from
    // the 0 to 255 of a normal exit.
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Runs the built installer with the sandbox as its home, and collects what it says.
class TSetupTest : public TSandbox {
protected:
    // Output goes to two files instead of pipes, so the child cannot block on a full pipe while
    // waitpid waits for it. Each run truncates them, but by then the earlier contents are in the
    // returned Finished.
    Finished RunSetup(const std::vector<std::string>& arguments,
                      const std::string& program = std::string(QV_BUILT_PROGRAMS) + "qvsetup")
    {
        // Set in this process, because the child is given its environ; this keeps the default
        // directory and the desktop entry inside the sandbox.
        setenv("XDG_DATA_HOME", (directory_ + "data").c_str(), 1);
        std::vector<std::string> words = {program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of words, so words must not change or go away before the
        // spawn.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        const std::string out = Path("out.txt");
        const std::string err = Path("err.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        Finished finished;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(child, &status, 0);
            finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        finished.out = Slurp(out);
        finished.err = Slurp(err);
        return finished;
    }

    static unsigned Mode(const std::string& path)
    {
        // 07777 drops the file type and keeps the permissions with setuid, setgid and sticky. A
        // failed stat gives 0, the same as a file without permissions.
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    std::string Installed() const { return directory_ + "data/quorvane/"; }

    static std::string RecordedKind(const std::string& installation)
    {
        TProfile settings(installation + "/User/QVDESK.INI");
        settings.SetSection("Installation");
        std::string kind;
        settings.ReadString("Kind", kind);
        return kind;
    }
};

TEST_F(TSetupTest, InstallsTheProgramsASystemAndADesktopEntryIntoTheDefaultDirectory)
{
    const Finished run = RunSetup({});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (const char* program : {"qvdesk", "libqvctl.so", "libqvnet.so", "qvsetup"}) {
        EXPECT_TRUE(fs::is_regular_file(Installed() + program)) << program;
        EXPECT_EQ(fs::file_size(Installed() + program),
                  fs::file_size(std::string(QV_BUILT_PROGRAMS) + program))
            << program;
    }
    TUserDefFile system(Installed() + "User/QV21USR.DEF");
    TUserNameTable names;
    ASSERT_TRUE(names.Read(system));
    EXPECT_EQ(names.Find("Supervisor"), kSupervisorSlot);
    EXPECT_EQ(names.Find("Public"), kPublicSlot);

    TProfile settings(Installed() + "User/QVDESK.INI");
    settings.SetSection("Installation");
    std::string kind;
    ASSERT_TRUE(settings.ReadString("Kind", kind));
    EXPECT_EQ(kind, "Single-user");

    const std::string entry = Slurp(directory_ + "data/applications/quorvane.desktop");
    EXPECT_THAT(entry, testing::HasSubstr("Exec=\"" + Installed() + "qvdesk\""));

    // It says what it did.
    EXPECT_THAT(run.out, testing::HasSubstr("Installed the programs in " + Installed()));
    EXPECT_THAT(run.out, testing::HasSubstr("Created the system file"));

    // Nobody else may write in a single-user installation.
    EXPECT_EQ(Mode(Installed()) & 0022, 0u);
    EXPECT_EQ(Mode(Installed() + "User/QV21USR.DEF") & 0077, 0u);
}

TEST_F(TSetupTest, RunAgainUpdatesTheProgramsAndKeepsTheData)
{
    ASSERT_EQ(RunSetup({}).exitCode, 0);
    const std::string system = Installed() + "User/QV21USR.DEF";
    {
        // The block ends the use of the file before its bytes are taken and the installer runs.
        // The names are read with the modify lock before Edit and Write, so the change is made to
        // what the file holds.
        TUserDefFile file(system);
        TUserNameTable names;
        UserSetupRecord user{.loginName = "ANN"};
        ASSERT_TRUE(file.Open() && names.Read(file, ReadLock::Modify) && names.Edit(NameEdit::Add, user) &&
                    names.Write(file));
    }
    const Bytes before = ReadFile(system);
    // Neither the added user nor this extra file may be lost by the update; the one-byte qvdesk
    // below must be replaced, which its size shows.
    WriteFile(Installed() + "TEAM.STR", Bytes{1, 2, 3});
    WriteFile(Installed() + "qvdesk", Bytes{0});  // an older program

    const Finished again = RunSetup({});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_THAT(again.out, testing::HasSubstr("Updated the programs"));
    EXPECT_THAT(again.out, testing::HasSubstr("Kept the system file"));
    EXPECT_EQ(ReadFile(system), before);
    EXPECT_EQ(ReadFile(Installed() + "TEAM.STR"), (Bytes{1, 2, 3}));
    EXPECT_EQ(fs::file_size(Installed() + "qvdesk"),
              fs::file_size(std::string(QV_BUILT_PROGRAMS) + "qvdesk"));
}

TEST_F(TSetupTest, ANetworkInstallationIsWritableByItsGroup)
{
    const std::string target = Path("shared");
    const Finished run = RunSetup({"--network", target});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // 02070 is setgid plus read, write and search for the group. On a directory setgid makes new
    // files take the directory's group, so what one member creates stays with the group.
    EXPECT_EQ(Mode(target) & 02070, 02070u) << std::oct << Mode(target);
    EXPECT_EQ(Mode(target + "/User") & 02070, 02070u);
    EXPECT_EQ(Mode(target + "/User/QV21USR.DEF") & 0060, 0060u);
    TProfile settings(target + "/User/QVDESK.INI");
    settings.SetSection("Installation");
    std::string kind;
    ASSERT_TRUE(settings.ReadString("Kind", kind));
    EXPECT_EQ(kind, "Network");
    EXPECT_EQ(Mode(target + "/User/QVDESK.INI") & 0060, 0060u);
}

TEST_F(TSetupTest, RefusesADirectoryThatCannotHoldAnInstallation)
{
    WriteFile(Path("plain"), Bytes{1});
    fs::create_directories(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    // directory_ ends in '/', so with 30 characters in it 70 - 30 - 1 = 39 letters fit, and the
    // final '/' makes 70. One letter more is refused in the cases below. The sandbox path itself
    // must be shorter than 70, or the unsigned subtraction wraps.
    const std::string longest(70 - directory_.size() - 1, 'd');  // 70 characters with the final '/'

    const struct {
        std::string directory;
        std::string says;
    } cases[] = {
        {Path("plain"), "is not a directory"},
        {Path("plain/below"), "cannot make the directory"},
        {"/proc/quorvane", "cannot make the directory"},  // not even root may write there
        {Path(longest + "x"), "is too long: it may have at most 70 characters"},
    };
    for (const auto& [target, says] : cases) {
        const Finished run = RunSetup({target});
        EXPECT_NE(run.exitCode, 0) << target;
        EXPECT_THAT(run.err, testing::HasSubstr(says)) << target;
        EXPECT_FALSE(fs::exists(target + "/User/QV21USR.DEF")) << target;
    }
    // Only an account other than root is kept out of a directory without write permission.
    if (geteuid() != 0) {
        for (const std::string& target : {Path("locked"), Path("locked/below")}) {
            const Finished run = RunSetup({target});
            EXPECT_NE(run.exitCode, 0) << target;
            EXPECT_THAT(run.err, testing::HasSubstr("cannot")) << target;
        }
    }
    fs::permissions(Path("locked"), fs::perms::owner_all);

    EXPECT_EQ(RunSetup({Path(longest)}).exitCode, 0) << "70 characters fit";
    EXPECT_NE(RunSetup({"--bogus"}).exitCode, 0);
}

TEST_F(TSetupTest, AnInstallationKeepsItsKindUnlessANetworkIsAskedFor)
{
    // Both orders end as a network installation: --network converts a single-user one, and leaving
    // it out does not turn a network one back.
    const struct {
        std::vector<std::string> first;
        std::vector<std::string> second;
        std::string says;
    } cases[] = {
        {{"--network"}, {}, "Kept the network installation"},
        {{}, {"--network"}, "Made the single-user installation in "},
    };
    int number = 0;
    for (const auto& [first, second, says] : cases) {
        const std::string target = Path("team" + std::to_string(++number));
        std::vector<std::string> arguments = first;
        arguments.push_back(target);
        ASSERT_EQ(RunSetup(arguments).exitCode, 0) << target;
        arguments = second;
        arguments.push_back(target);
        const Finished again = RunSetup(arguments);
        ASSERT_EQ(again.exitCode, 0) << again.err;

        EXPECT_THAT(again.out, testing::HasSubstr(says)) << target;
        EXPECT_THAT(again.out, testing::HasSubstr("Recorded a network installation")) << target;
        EXPECT_EQ(RecordedKind(target), "Network") << target;
        // Compared whole, not by mask: the second case starts with the narrower single-user modes,
        // and the second run has to widen directories and files that already exist.
        EXPECT_EQ(Mode(target), 02775u) << std::oct << Mode(target);
        EXPECT_EQ(Mode(target + "/User"), 02775u) << std::oct << Mode(target + "/User");
        EXPECT_EQ(Mode(target + "/User/QV21USR.DEF"), 0664u)
            << std::oct << Mode(target + "/User/QV21USR.DEF");
        EXPECT_EQ(Mode(target + "/User/QVDESK.INI"), 0664u) << std::oct << Mode(target + "/User/QVDESK.INI");
    }
}

TEST_F(TSetupTest, ASecondInstallerIntoTheSameDirectoryDoesNothing)
{
    const std::string target = Path("busy");
    fs::create_directories(target);
    {
        // What an installer at work holds.
        TFile first;
        // Opened for exclusive use in this process, so the installer, being another process,
        // cannot get the same file while first is in scope.
        ASSERT_EQ(first.Open(target + "/" + std::string(kSetupLockName), OpenMode::OpenOrCreate,
                             ShareMode::Exclusive),
                  FileError::None);
        const Finished second = RunSetup({target});
        // The exit code is 0 although nothing was installed: a busy directory is not a failure,
        // and the message tells the user.
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_THAT(second.out,
                    testing::HasSubstr("Another installation into " + target + "/ is in progress"));
        EXPECT_FALSE(fs::exists(target + "/qvdesk"));
        EXPECT_FALSE(fs::exists(target + "/User"));
        EXPECT_FALSE(fs::exists(directory_ + "data/applications/quorvane.desktop"));
    }
    const Finished later = RunSetup({target});
    ASSERT_EQ(later.exitCode, 0) << later.err;
    EXPECT_TRUE(fs::exists(target + "/User/QV21USR.DEF"));
    EXPECT_FALSE(fs::exists(target + "/" + std::string(kSetupLockName))) << "the lock goes when it is done";
}

TEST(TInstallerFlag, IsSetOnlyUnderAnotherName)
{
    const struct {
        std::string file;
        int flag;
    } cases[] = {
        {"/opt/quorvane/qvsetup", 0},
        {"QVSETUP.EXE", 0},
        {"/a.b/qvsetup.exe", 0},
        {"QvSetup", 0},
        {"", 0},  // the name could not be read
        {"/opt/quorvane/INSTALL.EXE", 1},
        {"install", 1},
        {"qvsetup2", 1},
        {"qvsetup.old.exe", 1},
        {"/opt/qvsetup/", 1},
    };
    // The part after the last '/' counts, without regard to case and with or without .exe.
    // qvsetup.old.exe still has .old before it, and /opt/qvsetup/ ends in an empty name, so both
    // give 1, while a wholly empty string gives 0.
    for (const auto& [file, flag] : cases)
        EXPECT_EQ(InstallerFlag(file), flag) << file;
}

TEST_F(TSetupTest, CopiedUnderAnotherNameItInstallsItselfAsQvsetup)
{
    // A kit with the programs, and the installer under another name in place of qvsetup.
    const std::string kit = Path("kit/");
    fs::create_directories(kit);
    // Links will do for the programs, but the installer is copied: a link followed to its target
    // would lead back to a file called qvsetup.
    for (const char* program : {"qvdesk", "libqvctl.so", "libqvnet.so"})
        fs::create_symlink(std::string(QV_BUILT_PROGRAMS) + program, kit + program);
    fs::copy_file(std::string(QV_BUILT_PROGRAMS) + "qvsetup", kit + "INSTALL");
    fs::permissions(kit + "INSTALL", fs::perms(0755));

    const std::string target = Path("from-kit");
    const Finished run = RunSetup({target}, kit + "INSTALL");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(target + "/qvsetup"), ReadFile(kit + "INSTALL"));
    EXPECT_FALSE(fs::exists(target + "/INSTALL"));
}

}  // namespace
}  // namespace qv
