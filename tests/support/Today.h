#pragma once

#include "entries/Now.h"
#include "platform/Clock.h"
#include "storage/Scoped.h"
#include "support/Sandbox.h"

namespace qv {

/// A sandbox in which it is always Wednesday, 12 March 2031, 10:30.
class TTodayTest : public TSandbox {
protected:
    static constexpr PackedDateTime kNow{2031, 3, 12, 630};

    TTodayTest() { SetClock(LocalTime{2031, 3, 12, 10, 30, 0}); }

private:
    TScopedValue<PackedDateTime> now_{gNow, kNow};
};

}  // namespace qv
