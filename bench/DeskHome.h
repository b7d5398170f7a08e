#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// The whole program as a user starts it: installed by its own installer into a home directory of its own,
// with a sample database, and measured from outside.

namespace qv {

using ProgramEnvironment = std::map<std::string, std::string>;

/// A program that was started and has reported its first paint (see views/PaintReport.h). It is killed when
/// this goes. A program that ends or stays silent for a minute abandons the benchmark.
class TStartedProgram {
public:
    TStartedProgram(const std::vector<std::string>& words, const ProgramEnvironment& environment);
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;
    ~TStartedProgram();

    /// The most memory that it has had resident, up to its first paint.
    long PeakKiB() const { return peakKiB_; }

private:
    pid_t pid_ = 0;
    long peakKiB_ = 0;
};

/// A home with the installation in it, the cached sample database of that many entries beside it, and a
/// Daily Planner as the one view that the program opens at start-up. Programs started in it see no display
/// but Qt's offscreen one, and nothing else of the caller's environment.
class TDeskHome {
public:
    explicit TDeskHome(int entryCount);

    /// The installed program on the sample database, as user Public.
    std::vector<std::string> DeskCommand() const;
    /// A bare Qt program with one view on its desktop.
    std::vector<std::string> BareCommand() const;
    const ProgramEnvironment& Environment() const { return environment_; }

private:
    std::string home_;
    std::string installed_;
    ProgramEnvironment environment_;
};

}  // namespace qv
