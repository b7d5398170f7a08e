#pragma once

#include "maildrv/mail/Settings.h"
#include "maildrv/mail/qvmail.h"

#include <chrono>
#include <new>
#include <optional>
#include <string>

// What both faces of the layer share.

namespace qv::mail {

/// The sender's address: [MAIL] From, else the login name when that is an address. None when neither is one.
std::optional<std::string> SenderFor(const TMailSettings& settings, const std::string& loginName);

/// The name of this account on this machine.
std::string AccountName();

/// A C entry point must not let an exception out: memory that runs out, or anything else thrown, becomes the
/// face's status for a want of memory.
template <class Status, class Work>
Status Guarded(Status noMemory, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return noMemory;
    }
}

/// One wait for the server or the mail program, during which the host's keep-alive (qvmSetProgress) is called
/// every so often. The host hears at the end that the wait is over.
class TWait {
public:
    static constexpr std::chrono::milliseconds kInterval{50};

    TWait() = default;
    TWait(const TWait&) = delete;
    TWait& operator=(const TWait&) = delete;
    ~TWait();

    /// Calls the keep-alive when the interval has passed since it was called last; true once it asked to
    /// stop.
    bool ShouldStop();

private:
    bool called_ = false;
    bool stopped_ = false;
    std::chrono::steady_clock::time_point last_{};
};

/// Copies into a caller's buffer of `size` bytes, NUL-terminated; false when it does not fit.
bool CopyOut(const std::string& text, char* buffer, std::size_t size);

}  // namespace qv::mail
