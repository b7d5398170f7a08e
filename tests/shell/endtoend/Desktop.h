#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace qv {

/// A program that the test started, with its output in files. One that still runs at the end is killed.
class TProgram {
public:
    TProgram(const std::vector<std::string>& words, const std::map<std::string, std::string>& environment,
             const std::string& outputPrefix);
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    ~TProgram();

    pid_t Pid() const { return pid_; }

    /// The exit code, or nothing when it did not end in time (or ended by a signal).
    std::optional<int> Wait(std::chrono::milliseconds patience = std::chrono::seconds(60));
    bool IsRunning();

    std::string Output() const;
    std::string Errors() const;

private:
    pid_t pid_ = 0;
    int pidfd_ = -1;
    std::optional<int> exitCode_;
    std::string out_;
    std::string err_;
};

/// An X server of its own, on the first free display, for the programs that the test starts.
class TVirtualDisplay {
public:
    /// The server says what troubles it in the log.
    explicit TVirtualDisplay(const std::string& log);
    ~TVirtualDisplay();

    /// ":N"; empty when no server could be started.
    const std::string& Name() const { return name_; }

private:
    void StartServer(const std::string& log);

    pid_t pid_ = 0;
    std::string name_;
};

}  // namespace qv
