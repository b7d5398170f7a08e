#pragma once

#include "storage/FixedText.h"

#include <array>

namespace qv {

/// Four named rules for dialling, such as the prefix for an outside line. One without a name is not in use.
struct DialCodeSet {
    static constexpr std::size_t kStoredSize = 248;
    static constexpr std::size_t kCount = 4;

    std::array<TerminatedText<21>, kCount> names;
    std::array<TerminatedText<41>, kCount> codes;

    void Fields(auto& io) { io(names, codes); }
};

}  // namespace qv
