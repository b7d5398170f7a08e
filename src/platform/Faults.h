#pragma once

// Switches with which tests make the file layer misbehave. The program never calls them.

namespace qv {

enum class WriteFault {
    FailOnce,    ///< that write stores nothing and fails; later ones work
    TearOnce,    ///< that write stores the first half of its bytes and fails; later ones work
    DiskFull,    ///< from that write on, every one that would lengthen a file fails
    EndProcess,  ///< the process is killed before that write
};

/// Arms a fault for the n-th write from now, counted from 1. A change of a file's length is a write too.
void InjectWriteFault(int nth, WriteFault fault);

/// Disarms the fault and tells whether it had made a write fail.
bool ClearWriteFault();

enum class Flushing { Real, Skipped, Failing };
void SetFlushing(Flushing flushing);

/// With false, files behave as on a file system that has no byte-range locks.
void SetLockingSupported(bool supported);

/// With true, every new byte-range lock fails as when the file server has none left.
void SetLocksExhausted(bool exhausted);

/// What this process has asked of its files so far.
struct FileActivity {
    long reads = 0;
    long writes = 0;
    long flushes = 0;
};
FileActivity CountFileActivity();

}  // namespace qv
