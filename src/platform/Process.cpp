#include "platform/Process.h"

#include "platform/Posix.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

/// The file that a program name stands for: a name with a '/' as it is, any other the first match on PATH.
/// Found before forking, since the child may only make calls that are safe there.
std::string ResolveProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string directory(rest.substr(0, colon));
        if (directory.empty())
            directory = ".";
        std::string candidate = directory + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string file = ResolveProgram(program);
    if (file.empty()) {
        errno = ENOENT;
        return false;
    }
    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(strings.size() + 1);
    for (std::string& argument : strings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild tells through the pipe why its exec failed; a pipe that closes without a word, when the
    // exec closes it, means that the program runs. The middle child ends at once, so the program belongs to
    // init and no zombie is left behind.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == -1) {
        const int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        errno = error;
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(file.c_str(), argv.data());
            const int error = errno;
            (void)!::write(pipeEnds[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild == -1) {
            const int error = errno;
            (void)!::write(pipeEnds[1], &error, sizeof error);
        }
        ::_exit(0);
    }

    ::close(pipeEnds[1]);
    int status = 0;
    Uninterrupted([&] { return ::waitpid(child, &status, 0); });
    int error = 0;
    const ssize_t got = Uninterrupted([&] { return ::read(pipeEnds[0], &error, sizeof error); });
    ::close(pipeEnds[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        errno = error;
        return false;
    }
    return true;
}

}  // namespace qv
