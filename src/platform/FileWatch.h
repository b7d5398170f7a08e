#pragma once

#include <chrono>
#include <string>

namespace qv {

/// Tells an event loop when to look at a file: at once after a write on this machine, and at a fixed interval
/// for the writes of other machines, of which the system learns nothing.
class TFileWatch {
public:
    explicit TFileWatch(std::chrono::seconds interval);
    TFileWatch(const TFileWatch&) = delete;
    TFileWatch& operator=(const TFileWatch&) = delete;
    ~TFileWatch();

    /// Test it before use.
    explicit operator bool() const { return isTicking_; }

    /// Readable from the moment a look is due until Rearm.
    int Descriptor() const { return events_; }

    /// Call it before each look. It watches whichever file has the name now; a missing one is only polled.
    void Rearm(const std::string& path);

private:
    int events_;
    int timer_;
    int writes_;
    int watched_ = -1;
    bool isTicking_;
};

}  // namespace qv
