#pragma once

#include "qvnet/qvnet.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qv {

using RawNotice = std::array<std::uint8_t, QVNET_NOTICE_SIZE>;

/// One workstation's place in the ring of notices that all share. The file is opened for each call, so it may
/// be deleted at any time. No call waits long for a workstation that sits on the lock.
class TSpool {
public:
    /// The number of notices that a reader may fall behind before it loses the oldest.
    static constexpr std::uint64_t kBacklog = 4095;

    /// What the file holds already will never be received.
    explicit TSpool(std::string path);

    const std::string& Path() const { return path_; }

    /// A notice that cannot be written now is kept for Flush.
    void Send(const RawNotice& notice);
    void Flush();

    /// What the others have sent since the last call, oldest first.
    std::vector<RawNotice> Receive();

private:
    struct Position {
        std::uint64_t generation = 0;
        std::uint64_t count = 0;
    };

    std::string path_;
    std::uint64_t station_;
    std::optional<Position> received_;  ///< nothing until the file could be looked at
    std::deque<RawNotice> unsent_;
};

}  // namespace qv
