/*
 * Keeps the one armed fault and decides from a running count of writes which of them it strikes.
 * The file layer asks for the fate before each write and reports back when a write was made to
 * fail; the test then collects that answer as it disarms.
 */
#include "platform/Faults.h"

#include "platform/FaultState.h"

#include <csignal>
#include <optional>
#include <utility>

namespace qv {
namespace {

struct ArmedFault {
    long atWrite;
    WriteFault fault;
};

std::optional<ArmedFault> armed;
bool struck = false;

}  // namespace

void InjectWriteFault(int nth, WriteFault fault)
{
    // With 7 writes counted, an nth of 1 arms write 8, the next one.
    armed = {gFaultState.activity.writes + nth, fault};
    struck = false;
}

bool ClearWriteFault()
{
    armed.reset();
    // Reading the answer also resets it.
    return std::exchange(struck, false);
}

void SetFlushing(Flushing flushing)
{
    gFaultState.flushing = flushing;
}

void SetLockingSupported(bool supported)
{
    gFaultState.lockingSupported = supported;
}

void SetLocksExhausted(bool exhausted)
{
    gFaultState.locksExhausted = exhausted;
}

FileActivity CountFileActivity()
{
    return gFaultState.activity;
}

WriteFate NextWriteFate()
{
    // Counts even with nothing armed, since arming is relative to this number.
    const long write = ++gFaultState.activity.writes;
    if (!armed || write < armed->atWrite)
        return WriteFate::Stored;
    // Must precede the test for later writes, because a full disk goes on striking while the other
    // faults strike once.
    if (armed->fault == WriteFault::DiskFull)
        return WriteFate::StoredUnlessLonger;
    if (write > armed->atWrite)
        return WriteFate::Stored;
    if (armed->fault == WriteFault::EndProcess)
        std::raise(SIGKILL);
    return armed->fault == WriteFault::TearOnce ? WriteFate::Torn : WriteFate::Refused;
}

void NoteWriteFault()
{
    struck = true;
}

}  // namespace qv
