/*
 * Keeps the one keep-alive callback of the process and does the small jobs around a send: pacing
 * that callback during a wait, choosing the sender, and copying text out within bounds. A TWait
 * reads the callback anew at each use, so a change by the host reaches a running wait.
 */
#include "maildrv/mail/Core.h"

#include "maildrv/mail/Message.h"

#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace qv::mail {
namespace {

QvmProgress progress = nullptr;

}  // namespace

TWait::~TWait()
{
    if (called_ && progress != nullptr)
        progress(0);
}

bool TWait::ShouldStop()
{
    if (stopped_ || progress == nullptr)
        return stopped_;
    const auto now = std::chrono::steady_clock::now();
    // The first call always gets through, as called_ is still false; one 20 ms later returns false
    // without asking the host.
    if (called_ && now - last_ < kInterval)
        return false;
    called_ = true;
    last_ = now;
    stopped_ = progress(1) != 0;
    return stopped_;
}

std::optional<std::string> SenderFor(const TMailSettings& settings, const std::string& loginName)
{
    const std::string& sender = settings.from.empty() ? loginName : settings.from;
    if (!IsSafeAddress(sender))
        return std::nullopt;
    return sender;
}

std::string AccountName()
{
    if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_name != nullptr)
        return account->pw_name;
    return {};
}

bool CopyOut(const std::string& text, char* buffer, std::size_t size)
{
    if (buffer == nullptr || text.size() >= size)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace qv::mail

void qvmSetProgress(QvmProgress host)
{
    qv::mail::progress = host;
}
