#pragma once

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace qv {

inline constexpr std::chrono::milliseconds kChildDeadline = std::chrono::seconds(120);

/// One end of the line between a test and its child. Signals are counted, so none is lost.
class TProcessLink {
public:
    explicit TProcessLink(int socket = -1) : socket_(socket) {}

    void Signal() const;

    /// False when the other side has ended, or the time is up, without a signal.
    [[nodiscard]] bool AwaitSignal(std::chrono::milliseconds deadline = kChildDeadline) const;

protected:
    int socket_;
};

/// Another workstation: a real process that runs one function and ends, without any test's teardown.
///
/// It starts with a copy of the test's memory but none of its open files, locks, batch, lock mode or write
/// fault, so it must open a TDatabase of its own. It succeeds when the function returns true and no EXPECT in
/// it has failed. One that still runs at the end of the scope is killed.
class TChildProcess : public TProcessLink {
public:
    enum class Outcome { Succeeded, Failed, Killed, TimedOut };

    explicit TChildProcess(const std::function<bool(const TProcessLink& parent)>& work);
    explicit TChildProcess(const std::function<bool()>& work);
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    ~TChildProcess();

    /// Killed means by Kill or by WriteFault::EndProcess; a crash is Failed. At the deadline the child is
    /// killed.
    Outcome Wait(std::chrono::milliseconds deadline = kChildDeadline);
    [[nodiscard]] bool Succeeds() { return Wait() == Outcome::Succeeded; }

    /// Returns once the process, and with it its locks, are gone.
    void Kill();

private:
    bool Reap(int options);

    pid_t process_ = 0;  ///< 0 once it has ended
    Outcome outcome_ = Outcome::Failed;
};

}  // namespace qv
