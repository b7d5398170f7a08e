#pragma once

#include "platform/Faults.h"

// The file layer's side of Faults.h.

namespace qv {

struct FaultState {
    FileActivity activity;
    Flushing flushing = Flushing::Real;
    bool lockingSupported = true;
    bool locksExhausted = false;
};

inline FaultState gFaultState;

enum class WriteFate { Stored, Refused, Torn, StoredUnlessLonger };

/// Counts a write that is about to be made, and says what the armed fault does to it.
WriteFate NextWriteFate();

/// Notes that the armed fault has made a write fail.
void NoteWriteFault();

}  // namespace qv
