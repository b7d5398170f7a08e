/*
 * Forks a real process for a test and joins the two by a socket pair, over which each can signal
 * the other with single bytes. The child drops inherited state, signals its start, runs the work
 * and exits with its verdict. The parent turns the exit status into an outcome when it reaps the
 * child.
 */
#include "support/ChildProcess.h"

#include "entries/DatabaseSession.h"
#include "platform/Clock.h"
#include "platform/Faults.h"
#include "storage/SystemLockTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

constexpr int kChildSocket = STDERR_FILENO + 1;

/// Locks belong to the open file, which a child shares: it must close them, and never unlock them.
void ForgetParentsFiles(int socket)
{
    gFileTable = {};
    gLockTable = {};
    gSystemLockTable = {};
    gDatabase.scratchRecords = {};
    gBatchWrite = false;
    gLockMode = LockMode::Wait;
    ClearWriteFault();
    // This must come before closefrom, which closes the socket's old descriptor.
    dup2(socket, kChildSocket);
    closefrom(kChildSocket + 1);
}

/// An exception must not unwind into the copy of the test that made this process.
[[noreturn]] void RunChild(int socket, const std::function<bool(const TProcessLink&)>& work) noexcept
{
    // Should the parent die first, the kernel kills the child.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    ForgetParentsFiles(socket);
    const TProcessLink parent(kChildSocket);
    parent.Signal();

    // A failure from before the fork is copied into the child and must not count against it.
    const bool failedBefore = testing::Test::HasFailure();
    const bool succeeded = work(parent) && (failedBefore || !testing::Test::HasFailure());
    // _exit does not flush the streams.
    std::fflush(nullptr);
    _exit(succeeded ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace

void TProcessLink::Signal() const
{
    // With MSG_NOSIGNAL, sending to an ended process fails instead of raising SIGPIPE.
    send(socket_, "!", 1, MSG_NOSIGNAL);
}

bool TProcessLink::AwaitSignal(std::chrono::milliseconds deadline) const
{
    pollfd line{.fd = socket_, .events = POLLIN};
    char signal = 0;
    // When the other end closes, poll reports the line ready but read gives 0, so the answer is
    // false without waiting.
    return poll(&line, 1, static_cast<int>(deadline.count())) == 1 && read(socket_, &signal, 1) == 1;
}

TChildProcess::TChildProcess(const std::function<bool(const TProcessLink&)>& work)
{
    int ends[2];
    // Output still buffered at the fork would be written by both processes.
    std::fflush(nullptr);
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 || (process_ = fork()) < 0)
        std::abort();
    if (process_ == 0)
        RunChild(ends[1], work);
    close(ends[1]);
    socket_ = ends[0];
    // Until the child has closed its copies, closing a file here would not free its locks.
    EXPECT_TRUE(AwaitSignal()) << "the child did not start";
}

TChildProcess::TChildProcess(const std::function<bool()>& work)
    : TChildProcess([&work](const TProcessLink&) { return work(); })
{
}

TChildProcess::~TChildProcess()
{
    Kill();
    close(socket_);
}

TChildProcess::Outcome TChildProcess::Wait(std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!Reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= end) {
            Kill();
            return outcome_ = Outcome::TimedOut;
        }
        Delay(std::chrono::milliseconds(1));
    }
    return outcome_;
}

void TChildProcess::Kill()
{
    // The test matters: kill with process 0 would signal the test's whole process group.
    if (process_ != 0)
        kill(process_, SIGKILL);
    Reap(0);
}

// WNOHANG only looks, while 0 blocks until the child ends. Any ending not named below leaves the
// outcome at Failed.
bool TChildProcess::Reap(int options)
{
    int status = 0;
    if (process_ != 0 && waitpid(process_, &status, options) == process_) {
        process_ = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS)
            outcome_ = Outcome::Succeeded;
        else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            outcome_ = Outcome::Killed;
    }
    return process_ == 0;
}

}  // namespace qv
