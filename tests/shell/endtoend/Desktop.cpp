/*
 * Starts programs as child processes for the tests and gives them a virtual X display. A TProgram
 * is spawned in its constructor with its output sent to two files, which can be read back at any
 * time, even while it runs. Its end is collected once, through Wait, and the exit code is kept for
 * later calls. TVirtualDisplay runs an Xvfb server for as long as the object lives and learns the
 * display's name from the server through a pipe.
 */
#include "Desktop.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Ours, with the changes; an empty value removes the variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Compares the whole name before the equals sign, so a change to HOME drops "HOME=/root"
        // but keeps "HOMEPAGE=x".
        if (!changes.contains(text.substr(0, text.find('='))))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the given strings, which must outlive the spawn call and stay unchanged
// until then. The null at the end marks where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

TProgram::TProgram(const std::vector<std::string>& words,
                   const std::map<std::string, std::string>& environment, const std::string& outputPrefix)
    : out_(outputPrefix + ".out"), err_(outputPrefix + ".err")
{
    std::vector<std::string> arguments = words;
    std::vector<std::string> variables = Environment(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&pid_, arguments[0].c_str(), &actions, nullptr, Pointers(arguments).data(),
                     Pointers(variables).data()) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // A pidfd becomes readable when the process ends, which lets Wait use poll with a time limit;
    // waitpid has none.
    if (pid_ != 0)
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

TProgram::~TProgram()
{
    if (IsRunning()) {
        kill(pid_, SIGKILL);
        // Collects the killed child, which would otherwise stay behind as a zombie.
        Wait();
    }
    if (pidfd_ >= 0)
        close(pidfd_);
}

std::optional<int> TProgram::Wait(std::chrono::milliseconds patience)
{
    // A child can be collected only once, so a second waitpid would fail; the kept code answers
    // instead.
    if (exitCode_ || pid_ == 0)
        return exitCode_;
    pollfd ended{pidfd_, POLLIN, 0};
    if (pidfd_ >= 0 && poll(&ended, 1, static_cast<int>(patience.count())) <= 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_)
        return std::nullopt;
    // A death by signal is reported as shells do it: SIGKILL, number 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

bool TProgram::IsRunning()
{
    // With no patience the poll returns at once. If the program has just ended, this call also
    // collects it and keeps its exit code.
    return pid_ != 0 && !exitCode_ && !Wait(std::chrono::milliseconds(0));
}

std::string TProgram::Output() const
{
    return Slurp(out_);
}

std::string TProgram::Errors() const
{
    return Slurp(err_);
}

TVirtualDisplay::TVirtualDisplay(const std::string& log)
{
    // Two servers that look for a free display at once may each take the other's socket file, so the tests
    // start theirs one after another.
    const int turn = open("/tmp/quorvane-tests-xvfb.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (turn >= 0)
        flock(turn, LOCK_EX);
    StartServer(log);
    // Closing the descriptor releases the lock, by which time the server has reported its display
    // or the wait for it is over.
    if (turn >= 0)
        close(turn);
}

void TVirtualDisplay::StartServer(const std::string& log)
{
    int pipe[2];
    if (pipe2(pipe, 0) != 0)
        return;
    fcntl(pipe[0], F_SETFD, FD_CLOEXEC);  // the server gets only the end that it writes
    // The server writes the number of the display that it took, once it accepts clients.
    const std::string fd = std::to_string(pipe[1]);
    // Without -noreset it would start afresh whenever its last client leaves, and die writing the number
    // again.
    std::vector<std::string> words = {"Xvfb",     "-displayfd", fd,  "-nolisten",   "tcp",
                                      "-noreset", "-screen",    "0", "1280x1024x24"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, Pointers(words).data(), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the writing end closed, a server that dies early ends the pipe: poll wakes,
    // read gives 0 and the name stays empty.
    close(pipe[1]);

    pollfd ready{pipe[0], POLLIN, 0};
    char number[16] = {};
    // The server ends the number with a newline, which is cut off: "7\n" becomes ":7".
    if (pid_ != 0 && poll(&ready, 1, 30'000) > 0 && read(pipe[0], number, sizeof number - 1) > 0)
        name_ = ":" + std::string(number, strcspn(number, "\n"));
    close(pipe[0]);
}

TVirtualDisplay::~TVirtualDisplay()
{
    if (pid_ != 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace qv
