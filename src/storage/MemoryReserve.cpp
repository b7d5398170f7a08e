#include "storage/MemoryReserve.h"

#include "storage/Messages.h"

#include <memory>
#include <new>

namespace qv {
namespace {

constexpr std::size_t kReserveSize = 8192;

std::unique_ptr<std::byte[]> reserve;

/// Made while there is memory for its text.
const MessageBox kOutOfMemoryBox{.text = "Memory allocation failed.", .icon = Icon::Stop};

/// The allocation is tried again when this returns, and fails for good once there is no handler.
void OnAllocationFailed()
{
    if (reserve) {
        reserve.reset();
        return;
    }
    std::set_new_handler(nullptr);
    gMessenger->ShowBox(kOutOfMemoryBox);
    ErrorCode = Error::OutOfMemory;
}

}  // namespace

void InstallMemoryReserve()
{
    reserve = std::make_unique<std::byte[]>(kReserveSize);
    std::set_new_handler(OnAllocationFailed);
}

}  // namespace qv
