/*
 * Installs the programs into a directory, or updates those already there, and keeps the system
 * file and forms it finds. MAININSTALL parses the arguments and adds where the programs come from;
 * RunSetup hands the request to a TSetupRun, whose steps run in a fixed order and stop at the
 * first that fails. Checks that write nothing come first, then the lock file, then the steps that
 * change the installation. The steps share directory_, kind_ and existed_, which earlier ones set
 * for later ones. A failing step has already told its reason.
 */
#include "setup/Setup.h"

#include "platform/File.h"
#include "platform/Paths.h"
#include "resources/PredefinedForms.h"
#include "resources/Version.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/NewSystem.h"
#include "storage/userdef/UserDefFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace qv {

// When one of these has no source file, CheckPrograms refuses the run before anything is written.
const std::vector<std::string> kRequiredPrograms = {"qvdesk", "libqvctl.so", "libqvnet.so", "qvsetup"};
// One that is absent from the source directory is passed over without a word, but a copy that
// fails still stops the run.
const std::vector<std::string> kOptionalPrograms = {"libqvvim.so", "libqvmapi.so", "libqvmail.so",
                                                    "libqvilx.so"};

namespace {

namespace fs = std::filesystem;

std::string HomeDirectory()
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

/// $XDG_DATA_HOME, or its default below the home directory.
fs::path DataHome()
{
    const char* value = std::getenv("XDG_DATA_HOME");
    if (value != nullptr && *value == '/')
        return value;
    return fs::path(HomeDirectory()) / ".local/share";
}

std::string WithSlash(std::string directory)
{
    // Names are appended to the result directly, as in directory_ + name, so the slash has to be
    // there exactly once.
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

/// A desktop entry's Exec key quotes its arguments, and escapes within the quotes.
std::string QuotedForDesktop(std::string_view path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        // The path /opt/a$b comes out as "/opt/a\$b", quotes included.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// One run for one request. It keeps references to the request and the streams, which must outlive
// it; RunSetup meets this by using it as a temporary within one expression.
class TSetupRun {
public:
    TSetupRun(const SetupRequest& request, std::ostream& out, std::ostream& err)
        : request_(request), out_(out), err_(err)
    {
    }

    /// The exit code.
    int Run()
    {
        // Neither of these writes to the disk, so a refusal here leaves no trace.
        if (!ChooseDirectory() || !CheckPrograms())
            return 1;
        if (!LockDirectory())
            return busy_ ? 0 : 1;  // the installer that runs already is the one to wait for
        // The order matters: MakeFolders sets existed_ and kind_, on which the later messages and
        // file modes depend, and makes the folder that the system file and the settings go into.
        // The chain stops at the first failure, what was done until then stays, and the lock is
        // given up in either case.
        const bool done = MakeFolders() && CopyPrograms() && CreateSystem() && RecordInstallation() &&
                          WriteForms() && AddDesktopEntry();
        Unlock();
        return done ? 0 : 1;
    }

private:
    // Returns false, so that a step can tell its reason and fail in one statement.
    bool Refuse(const std::string& why)
    {
        err_ << "qvsetup: " << why << '\n';
        return false;
    }

    bool IsNetwork() const { return kind_ == InstallationKind::Network; }

    bool ChooseDirectory()
    {
        std::error_code error;
        fs::path path(request_.directory);
        if (path.empty())
            return Refuse("no installation directory was given");
        // The desktop entry names the program by this directory, so it must not depend on where
        // the installer was started.
        if (path.is_relative())
            path = fs::current_path(error) / path;
        directory_ = WithSlash(path.lexically_normal().string());
        // The limit is 75 - 5 = 70 characters, counted after the slash was added, so that the path
        // with "User/" behind it still fits into a database's header.
        if (directory_.size() > kMaxInstallDirectory)
            return Refuse("the directory " + directory_ + " is too long: it may have at most " +
                          std::to_string(kMaxInstallDirectory) + " characters, with the final '/'");
        const fs::path named = path.lexically_normal();
        // A path that does not exist yet passes; LockDirectory makes it.
        if (fs::exists(named, error) && !fs::is_directory(named, error))
            return Refuse(directory_ + " is not a directory");
        return true;
    }

    /// The directory itself has to exist to hold the lock; everything else waits until the lock is ours.
    bool LockDirectory()
    {
        std::error_code error;
        fs::create_directories(directory_, error);
        // What counts is that the directory is there now, whether this call made it or it existed
        // before.
        if (!fs::is_directory(directory_, error))
            return Refuse("cannot make the directory " + directory_ +
                          (error ? ": " + error.message() : std::string()));
        const std::string path = directory_ + std::string(kSetupLockName);
        const FileError opened = lock_.Open(path, OpenMode::OpenOrCreate, ShareMode::Exclusive);
        // The exclusive opening keeps a second installer out, not the file's presence:
        // OpenOrCreate accepts a file that an interrupted run left behind.
        if (opened == FileError::SharingViolation) {
            busy_ = true;
            out_ << "Another installation into " << directory_ << " is in progress; nothing was done\n";
            return false;
        }
        if (opened != FileError::None)
            return Refuse("cannot write in " + directory_);
        // Set only once the lock is ours. Run calls Unlock only after that, so a run that was
        // turned away does not remove the other installer's file.
        lockPath_ = path;
        return true;
    }

    void Unlock()
    {
        lock_.Close();
        // Whoever has opened it since goes on with it.
        (void)RemoveFile(lockPath_);
    }

    /// Started under another name, the installer is its own qvsetup.
    std::string SourceOf(const std::string& name) const
    {
        // installerFile is filled when the installer runs under another name. The other programs
        // come from the source directory in any case.
        if (name == "qvsetup" && !request_.installerFile.empty())
            return request_.installerFile;
        return request_.sourceDirectory + name;
    }

    bool CheckPrograms()
    {
        // Done before the lock and the copying, so that an incomplete source directory leaves an
        // existing installation as it was.
        for (const std::string& name : kRequiredPrograms)
            if (std::error_code error; !fs::is_regular_file(SourceOf(name), error))
                return Refuse(name + " is missing from " + request_.sourceDirectory);
        return true;
    }

    void SetFolderMode(const std::string& folder)
    {
        // The set-group-id bit makes new files take the directory's group, so colleagues can share them.
        const auto mode = IsNetwork() ? fs::perms(02775) : fs::perms(0755);
        std::error_code error;
        // Set explicitly, because the umask cuts the mode that a new directory gets. A failure is
        // passed over here; the probe in MakeFolders decides whether the folder can be used.
        fs::permissions(folder, mode, error);
    }

    /// An installation stays what it was unless the run asks for a network installation: giving a workgroup
    /// the data is deliberate, taking it away from them never happens by omission.
    void DecideKind()
    {
        // The requested kind stands unless a network installation is recorded. Recorded network
        // without --network stays network, recorded single-user with --network becomes network,
        // and without a record, or with an unknown one, the request decides.
        kind_ = request_.kind;
        TProfile settings(ProgramProfilePath());
        settings.SetSection(kInstallationSection);
        std::string recorded;
        if (!settings.ReadString(kKindKey, recorded))
            return;
        if (recorded == kNetworkKind) {
            kind_ = InstallationKind::Network;
            if (request_.kind != InstallationKind::Network)
                out_ << "Kept the network installation in " << directory_ << '\n';
        } else if (recorded == kSingleUserKind && IsNetwork()) {
            out_ << "Made the single-user installation in " << directory_ << " a network installation\n";
        }
    }

    bool MakeFolders()
    {
        std::error_code missing;
        // Looked up before anything is created, since this file tells an update from a first
        // installation in CopyPrograms and CreateSystem.
        existed_ = fs::exists(SystemDirectory() + std::string(kUserDefFileName), missing);
        // Has to precede the loop, because SetFolderMode goes by kind_.
        DecideKind();
        for (const std::string& folder : {directory_, SystemDirectory()}) {
            std::error_code error;
            fs::create_directories(folder, error);
            if (!fs::is_directory(folder, error))
                return Refuse("cannot make the directory " + folder +
                              (error ? ": " + error.message() : std::string()));
            SetFolderMode(folder);
            const fs::path probe = fs::path(folder) / ".qvsetup-probe";
            // Creating a real file also shows what mode bits do not, such as a file system mounted
            // read-only. The stream is a temporary, closed before the probe is removed.
            if (!std::ofstream(probe)) {
                return Refuse("cannot write in " + folder);
            }
            fs::remove(probe, error);
        }
        return true;
    }

    std::string SystemDirectory() const { return directory_ + std::string(kSystemFolder); }
    /// The program's settings file, which records the installation and holds the forms.
    std::string ProgramProfilePath() const { return SystemDirectory() + "QVDESK.INI"; }

    /// Into a new file beside the old one, and then over it: a program that runs keeps its own copy.
    bool CopyProgram(const std::string& name)
    {
        const fs::path from = SourceOf(name);
        const fs::path to = directory_ + name;
        const fs::path partial = directory_ + "." + name + ".new";
        std::error_code error;
        // equivalent compares the files themselves, so a link or another spelling of the path is
        // recognized as the same program.
        if (fs::exists(to, error) && fs::equivalent(from, to, error))
            return true;  // the installer runs from the installation itself
        // A leftover of an interrupted run has to go first, since copy_file without options
        // refuses an existing target.
        fs::remove(partial, error);
        // The comma operator sets the mode and then tests error, so a mode that cannot be set
        // counts as a failed copy. It happens before the rename, so that the program gets its
        // final name only when it is complete and executable.
        if (!fs::copy_file(from, partial, error) ||
            (fs::permissions(partial, IsNetwork() ? fs::perms(0775) : fs::perms(0755), error), error)) {
            fs::remove(partial, error);
            return Refuse("cannot copy " + name + " to " + directory_ + ": " + error.message());
        }
        // Both names are in one directory, so the rename replaces the old file in a single step: a
        // program started meanwhile finds either the old file or the new one, whole.
        fs::rename(partial, to, error);
        if (error) {
            fs::remove(partial, error);
            return Refuse("cannot put " + name + " into " + directory_ + ": " + error.message());
        }
        return true;
    }

    bool CopyPrograms()
    {
        for (const std::string& name : kRequiredPrograms)
            if (!CopyProgram(name))
                return false;
        for (const std::string& name : kOptionalPrograms)
            if (std::error_code error; fs::is_regular_file(request_.sourceDirectory + name, error))
                if (!CopyProgram(name))
                    return false;
        // existed_ speaks of the system file: in a directory that has programs but no system file,
        // the message still says Installed.
        out_ << (existed_ ? "Updated" : "Installed") << " the programs in " << directory_ << '\n';
        return true;
    }

    void SetDataMode(const std::string& path)
    {
        std::error_code error;
        // A workgroup's members have to write the shared files, while a single user's stay closed
        // to other accounts.
        fs::permissions(path, IsNetwork() ? fs::perms(0664) : fs::perms(0600), error);
    }

    bool CreateSystem()
    {
        const std::string path = SystemDirectory() + std::string(kUserDefFileName);
        // existed_ dates from before the folders were made. A system file that was there is left
        // as it is, since it holds the users.
        if (!existed_) {
            if (!CreateUserDefFile(path))
                return Refuse("cannot create " + path + ": " + std::string(DescribeError(ErrorCode)));
            out_ << "Created the system file " << path << '\n';
        } else {
            out_ << "Kept the system file " << path << '\n';
        }
        // Applies to a kept file too: when a single-user installation becomes a network one, its
        // file goes from 0600 to 0664 and the group can use it.
        SetDataMode(path);
        return true;
    }

    bool RecordInstallation()
    {
        const std::string path = ProgramProfilePath();
        TProfile settings(path);
        // DecideKind reads this section on the next run. It is written after the programs, so a
        // run that stops while copying leaves the earlier version on record.
        settings.SetSection(kInstallationSection);
        const std::string version =
            std::to_string(gProgramVersion[0]) + "." + std::to_string(gProgramVersion[1]) + "." +
            std::to_string(gProgramVersion[2]) + "." + std::to_string(gProgramVersion[3]);
        if (!settings.WriteString(kKindKey, IsNetwork() ? kNetworkKind : kSingleUserKind) ||
            !settings.WriteString(kVersionKey, version))
            return Refuse("cannot write " + path);
        SetDataMode(path);
        out_ << "Recorded a " << (IsNetwork() ? "network" : "single-user") << " installation of version "
             << version << " in " << path << '\n';
        return true;
    }

    /// The label and card sheets that the Printing Options dialog offers. A system that has forms keeps them
    /// as they are: its administrator may have changed them.
    bool WriteForms()
    {
        const std::string path = ProgramProfilePath();
        TProfile settings(path);
        const struct {
            std::string_view section;
            std::span<const std::string_view> forms;
            const char* what;
        } kinds[] = {{kLabelFormSection, PredefinedLabelForms(), "label"},
                     {kCardFormSection, PredefinedCardForms(), "card"}};
        for (const auto& [section, forms, what] : kinds) {
            settings.SetSection(section);
            // The first form stands for its whole section: when it is there, nothing in the
            // section is written. Labels and cards are decided separately.
            if (std::string first; settings.ReadString(FormKey(1), first)) {
                out_ << "Kept the " << what << " forms in " << path << '\n';
                continue;
            }
            for (std::size_t i = 0; i < forms.size(); ++i) {
                // Keys count from 1 and the table from 0: forms[0] goes under FormKey(1), the very
                // key that the test above looks for.
                if (!settings.WriteString(FormKey(static_cast<int>(i) + 1), forms[i]))
                    return Refuse("cannot write " + path);
            }
            out_ << "Wrote " << forms.size() << ' ' << what << " forms to " << path << '\n';
        }
        return true;
    }

    bool AddDesktopEntry()
    {
        const fs::path folder = request_.desktopDirectory;
        const fs::path path = folder / "quorvane.desktop";
        std::error_code error;
        fs::create_directories(folder, error);
        // Rewritten on each run, so that the entry points to the directory installed last.
        std::ofstream entry(path, std::ios::trunc);
        entry << "[Desktop Entry]\n"
                 "Type=Application\n"
                 "Name=Quorvane\n"
                 "Comment=Schedule, tasks, addresses, notes and messages\n"
                 "Exec="
              << QuotedForDesktop(directory_ + "qvdesk")
              << "\n"
                 "Path="
              << directory_
              << "\n"
                 "Terminal=false\n"
                 "Categories=Office;Calendar;ContactManagement;\n";
        // Writing to a stream that failed to open does nothing and reports nothing. The flush
        // brings out the buffered text, so a missing folder or a full disk shows here.
        if (!entry.flush())
            return Refuse("cannot write the desktop entry " + path.string());
        out_ << "Added the desktop entry " << path.string() << '\n';
        return true;
    }

    const SetupRequest& request_;
    std::ostream& out_;
    std::ostream& err_;
    std::string directory_;
    InstallationKind kind_ = InstallationKind::SingleUser;
    TFile lock_;
    std::string lockPath_;
    bool busy_ = false;
    bool existed_ = false;
};

}  // namespace

std::optional<SetupRequest> ParseSetupArguments(const std::vector<std::string>& arguments)
{
    SetupRequest request;
    std::optional<std::string> directory;
    // An unknown option or a second directory rejects the whole line: "--network /srv/qv" passes,
    // "/a /b" does not. A directory whose name begins with a dash has to be given as ./-name.
    for (const std::string& argument : arguments) {
        if (argument == "--network")
            request.kind = InstallationKind::Network;
        else if (argument.starts_with("-") || directory)
            return std::nullopt;
        else
            directory = argument;
    }
    // Only an omitted directory gets the default; an empty argument is kept, and ChooseDirectory
    // refuses it.
    request.directory = directory.value_or((DataHome() / "quorvane").string());
    request.desktopDirectory = (DataHome() / "applications").string();
    return request;
}

int RunSetup(const SetupRequest& request, std::ostream& out, std::ostream& err)
{
    return TSetupRun(request, out, err).Run();
}

std::string InstallerFile()
{
    std::error_code error;
    // Linux keeps this link to the running program's file. On an error the path comes back empty,
    // which InstallerFlag answers with 0.
    return fs::read_symlink("/proc/self/exe", error).string();
}

int InstallerFlag(std::string_view programFile)
{
    if (programFile.empty())
        return 0;  // no name to go by
    const std::size_t slash = programFile.rfind('/');
    std::string_view base = slash == std::string_view::npos ? programFile : programFile.substr(slash + 1);
    // Only the last extension is cut: QVSetup.run leaves QVSetup, which matches, while
    // qvsetup.old.run leaves qvsetup.old, which does not.
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos)
        base = base.substr(0, dot);
    constexpr std::string_view kOwnName = "qvsetup";
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first, because this form of equal would otherwise read past the end
    // of the shorter name.
    const bool own =
        base.size() == kOwnName.size() && std::equal(base.begin(), base.end(), kOwnName.begin(),
                                                     [&](char a, char b) { return folded(a) == b; });
    return own ? 0 : 1;
}

int MAININSTALL(const std::vector<std::string>& arguments, int flag)
{
    auto request = ParseSetupArguments(arguments);
    if (!request) {
        std::cerr << "usage: qvsetup [--network] [DIRECTORY]\n";
        // Distinct from 1, which stands for an installation that was refused or failed.
        return 2;
    }
    // ParseSetupArguments leaves the source directory and the installer's file empty, so both are
    // filled in here before the run.
    request->sourceDirectory = ProgramDirectory();
    if (flag != 0)
        request->installerFile = InstallerFile();
    return RunSetup(*request, std::cout, std::cerr);
}

}  // namespace qv
