#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::maildrv {

/// What a driver takes when the mail system names no usable subject limit.
inline constexpr std::int64_t kDefaultSubjectLimit = 40;

/// Shortens a subject that is longer than the limit, in the caller's buffer: the NUL goes at limit - 1. A
/// limit below 1 is taken as the default. Returns the length that the message carries: after a cut, the limit
/// (its NUL counted); otherwise the subject's own. A null subject is empty.
std::size_t CutSubject(char* subject, std::int64_t limit);

}  // namespace qv::maildrv
