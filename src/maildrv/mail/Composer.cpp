#include "maildrv/mail/Composer.h"

#include "maildrv/mail/Core.h"
#include "maildrv/mail/Message.h"
#include "platform/CodePage.h"

#include <cerrno>
#include <thread>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

namespace qv::mail {
namespace {

/// Mail programs that were still starting when the user stopped waiting for them; reaped once they end.
std::vector<pid_t> leftRunning;

void ReapThoseLeftRunning()
{
    std::erase_if(leftRunning, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

/// Plain addresses alone; their '-' or "mailto:" at the start would make an option or a message of their own.
ComposerResult CheckForMailProgram(const std::string& address)
{
    switch (CheckAddress(address)) {
    case AddressCheck::Plain:
        break;
    case AddressCheck::NotAscii:
        return ComposerResult::AddressNotAscii;
    case AddressCheck::Refused:
        return ComposerResult::BadAddress;
    }
    if (address[0] == '-' || strncasecmp(address.c_str(), "mailto:", 7) == 0)
        return ComposerResult::BadAddress;
    return ComposerResult::Opened;
}

}  // namespace

ComposerResult OpenComposer(const std::vector<std::string>& addresses, const std::string& subject,
                            const std::string& text)
{
    ReapThoseLeftRunning();
    std::vector<std::string> arguments{"xdg-email", "--utf8"};
    if (!subject.empty()) {
        if (!IsSafeSubject(subject))
            return ComposerResult::BadSubject;
        arguments.insert(arguments.end(), {"--subject", AnsiToUtf8(subject)});
    }
    if (!text.empty())
        arguments.insert(arguments.end(), {"--body", AnsiToUtf8(text)});
    for (const std::string& address : addresses) {
        if (const ComposerResult check = CheckForMailProgram(address); check != ComposerResult::Opened)
            return check;
        arguments.push_back(address);
    }

    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return ComposerResult::Failed;
    // It hands the message to the mail program and ends; the program stays alive until then.
    TWait wait;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended == -1 && errno != EINTR)
            return ComposerResult::Failed;
        if (wait.ShouldStop()) {
            leftRunning.push_back(child);
            return ComposerResult::Opened;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ComposerResult::Opened : ComposerResult::Failed;
}

}  // namespace qv::mail
