#pragma once

#include <QTest>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace qv::test {

/// A modem at the far end of a pseudo-terminal: the dialer opens the terminal's other side as its port. The
/// test hears what the dialer sends and says the modem's replies.
class TPtyModem {
public:
    TPtyModem()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            if (const char* name = ptsname(master_))
                device_ = name;
        }
    }
    TPtyModem(const TPtyModem&) = delete;
    TPtyModem& operator=(const TPtyModem&) = delete;
    ~TPtyModem()
    {
        if (master_ >= 0)
            close(master_);
    }

    /// Empty when no terminal could be had.
    const std::string& Device() const { return device_; }

    /// All that the dialer has sent so far.
    const std::string& Heard()
    {
        char bytes[256];
        for (;;) {
            const ssize_t count = read(master_, bytes, sizeof bytes);
            if (count <= 0)
                break;
            heard_.append(bytes, static_cast<std::size_t>(count));
        }
        return heard_;
    }

    /// Lets the program run until the dialer has sent `text` in all, or the time is up.
    bool Hears(std::string_view text, std::chrono::milliseconds within = std::chrono::milliseconds(5000))
    {
        return QTest::qWaitFor([&] { return Heard() == text; }, static_cast<int>(within.count()));
    }

    /// Starts the transcript afresh, for the next call.
    void Forget() { heard_ = Heard().substr(heard_.size()); }

    void Say(std::string_view reply) { written_ = write(master_, reply.data(), reply.size()); }

private:
    int master_ = -1;
    std::string device_;
    std::string heard_;
    ssize_t written_ = 0;
};

}  // namespace qv::test
