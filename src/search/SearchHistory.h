#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

/// The ten texts searched for last, newest first, which Search by Word and the editor's Find Text offer
/// again. It lasts as long as the program runs and is never stored.
class TSearchHistory {
public:
    static constexpr std::size_t kSize = 10;

    /// Puts the text first, unless it already is or is empty. Equal texts further down stay where they are.
    void Add(std::string_view text);

    /// Entry `index`, or "" beyond the list or for an entry that is still empty.
    std::string_view Get(std::size_t index) const;

    /// The entries up to the first empty one.
    std::size_t Count() const;

private:
    std::array<std::string, kSize> texts_;
};

inline TSearchHistory gSearchHistory;

}  // namespace qv
