#pragma once

#include "storage/Error.h"

#include <functional>
#include <vector>

namespace qv {

/// The steps that take a half-done transaction back. Unless it is committed they run, last first, when the
/// log goes out of scope. ErrorCode keeps the reason of the failure throughout.
class TUndoLog {
public:
    TUndoLog() = default;
    TUndoLog(const TUndoLog&) = delete;
    TUndoLog& operator=(const TUndoLog&) = delete;
    ~TUndoLog() { RollBack(); }

    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Commit() { steps_.clear(); }

    void RollBack()
    {
        const TKeepError keep;
        for (; !steps_.empty(); steps_.pop_back())
            steps_.back()();
    }

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace qv
