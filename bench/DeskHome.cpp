/*
 * Sets up a private installation of the program, and starts programs and waits until they have
 * painted. TDeskHome makes a home directory, runs the setup program in it, lays the sample
 * database over the result and saves a view to open at startup. Its commands and environment then
 * go to TStartedProgram, whose constructor returns once a paint was reported through a pipe, and
 * whose destructor kills the program. Spawn passes on none of the caller's own variables, so the
 * programs are told of that home alone.
 */
#include "DeskHome.h"

#include "Bench.h"
#include "LargeDatabase.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserSlots.h"
#include "support/Workstation.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 60'000;
constexpr int kDailyPlannerType = 7;
/// A visible, maximised view window, as the frame saves one.
constexpr std::int32_t kMaximisedStyle = 0x13CF0000;

std::string Built(std::string_view program)
{
    return std::string(QV_BUILT_PROGRAMS) + std::string(program);
}

// The pointers are good while texts lives unchanged; the null at the end is how posix_spawn finds
// the end of both lists.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Starts a program with only these variables, its output going to files beside its home. -1 when it could
/// not be started.
pid_t Spawn(const std::vector<std::string>& words, const ProgramEnvironment& environment,
            const std::string& outputPrefix)
{
    std::vector<std::string> arguments = words;
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment)
        variables.push_back(name + '=' + value);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = outputPrefix + ".out";
    const std::string err = outputPrefix + ".err";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, arguments.front().c_str(), &actions, nullptr,
                                   Pointers(arguments).data(), Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The high-water mark of the process's resident memory, from the kernel's account of it.
long ReadPeakKiB(pid_t pid)
{
    // A line "VmHWM:   51200 kB" gives 51200: atol skips the blanks and stops before the unit.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + std::strlen("VmHWM:"));
    return 0;
}

/// Whether the line came before the time was up or the program ended.
bool AwaitLine(int descriptor, std::string_view wanted)
{
    // A line may come in pieces, such as "pain" and "ted", so they are gathered up to the newline.
    // The patience applies to each wait, not to their sum.
    std::string received;
    while (received.find('\n') == std::string::npos) {
        pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
        if (poll(&watched, 1, kPatienceMs) <= 0)
            return false;
        char buffer[64];
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return received.starts_with(wanted);
}

}  // namespace

TStartedProgram::TStartedProgram(const std::vector<std::string>& words, const ProgramEnvironment& environment)
{
    int report[2];
    Require(pipe2(report, O_CLOEXEC) == 0);
    // Only the program's end of the pipe is inherited.
    Require(fcntl(report[1], F_SETFD, 0) == 0);
    ProgramEnvironment told = environment;
    // The descriptor keeps its number in the new program, so the number is all it needs to be
    // told.
    told["QV_PAINT_REPORT_FD"] = std::to_string(report[1]);
    const std::string output = environment.at("HOME") + fs::path(words.front()).filename().string();
    pid_ = Spawn(words, told, output);
    // With our copy of the writing end still open, the pipe would not end when the program does,
    // and AwaitLine would wait out its full minute.
    close(report[1]);
    const bool painted = pid_ > 0 && AwaitLine(report[0], "painted");
    // Read while the program is still running, since its status loses this figure when it ends.
    if (painted)
        peakKiB_ = ReadPeakKiB(pid_);
    close(report[0]);
    if (!painted) {
        // Abandoning ends this program at once, so the other is ended first.
        if (pid_ > 0) {
            // The check above keeps out -1, which kill would take to mean all the processes it may
            // signal.
            kill(pid_, SIGKILL);
            WaitFor(pid_);
        }
        std::cerr << words.front() << " did not report its first paint:\n" << Slurp(output + ".err");
        Require(false);
    }
}

TStartedProgram::~TStartedProgram()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Waiting means that the program is gone, and out of the way of the next measurement, when
        // this returns.
        WaitFor(pid_);
    }
}

TDeskHome::TDeskHome(int entryCount) : home_(MakeScratchDirectory())
{
    environment_ = {
        {"HOME", home_},
        {"XDG_DATA_HOME", home_ + "data"},
        {"XDG_CONFIG_HOME", home_ + "config"},
        {"XDG_STATE_HOME", home_ + "state"},
        {"XDG_CACHE_HOME", home_ + "cache"},
        {"XDG_RUNTIME_DIR", home_ + "run"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"PATH", "/usr/bin:/bin"},
    };
    fs::create_directories(home_ + "run");
    // The XDG rules want the runtime directory to be open to its owner alone.
    fs::permissions(home_ + "run", fs::perms::owner_all);

    const pid_t setup = Spawn({Built("qvsetup")}, environment_, home_ + "qvsetup");
    Require(setup > 0 && WaitFor(setup) == 0);
    // Follows from XDG_DATA_HOME above, so the two must change together.
    installed_ = home_ + "data/quorvane/";

    // The sample's system and database take the places of the installed system's; the installer's record of
    // the installation stays.
    const std::string sample = SampleDirectory(entryCount);
    for (const auto& item : fs::directory_iterator(sample))
        if (item.path().extension() != ".sqlite")
            fs::copy(item.path(), installed_ + item.path().filename().string(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    TWorkstation station(installed_);
    Require(station.LogIn(kPublicName));
    // The place of the view as the frame saved it at the end of an earlier session.
    TUserProfileFile profile;
    // The writes that follow name no section and go to this one. Its name must match the entry in
    // the Startup list below.
    profile.SetSection("View1");
    Require(profile.WriteInt("Type", kDailyPlannerType) && profile.WriteLong("X", 0) &&
            profile.WriteLong("Y", 0) && profile.WriteLong("Width", 800) &&
            profile.WriteLong("Height", 560) && profile.WriteLong("Style", kMaximisedStyle));
    profile.SetSection("Startup");
    Require(profile.WriteList("View", {"View1"}));
}

std::vector<std::string> TDeskHome::DeskCommand() const
{
    // The "-x" and the path are one word, with no blank between them.
    return {installed_ + "qvdesk", "-x" + installed_ + TWorkstation::kDatabaseName};
}

std::vector<std::string> TDeskHome::BareCommand() const
{
    return {Built("qvbaremdi")};
}

}  // namespace qv
