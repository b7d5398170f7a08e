#pragma once

#include "storage/FixedText.h"

#include <string_view>

namespace qv {

inline constexpr std::size_t kPasswordLength = 8;

/// A password as the files hold it. The bytes are only rotated, so they must never reach a log or a message,
/// and the class offers no way to read them back.
class StoredPassword {
public:
    static constexpr std::size_t kStoredSize = kPasswordLength + 1;

    StoredPassword() = default;

    /// Takes the first eight characters.
    explicit StoredPassword(std::string_view typed);

    bool IsEmpty() const { return rotated_.IsEmpty(); }

    /// Compares the first eight characters without regard to the case of A-Z.
    bool Matches(std::string_view typed) const;

    /// Exact, case included.
    bool operator==(const StoredPassword&) const = default;
    void Fields(auto& io) { io(rotated_); }

private:
    TerminatedText<kStoredSize> rotated_;
};

}  // namespace qv
