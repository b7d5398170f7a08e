#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qv {

/// A stored text field of Size bytes that holds up to Capacity characters, padded with NULs. Whatever a file
/// holds behind the text's end is carried along until the field is assigned.
template <std::size_t Size, std::size_t Capacity>
struct StoredText {
    static constexpr std::size_t kStoredSize = Size;
    static constexpr std::size_t kCapacity = Capacity;

    std::array<char, Size> chars{};

    std::string_view View() const
    {
        const std::string_view all(chars.data(), Capacity);
        return all.substr(0, all.find('\0'));
    }
    std::string Text() const { return std::string(View()); }
    bool IsEmpty() const { return chars[0] == '\0'; }

    /// Refuses a text that does not fit and leaves the field as it was.
    [[nodiscard]] bool Assign(std::string_view text)
    {
        if (text.size() > Capacity)
            return false;
        AssignCut(text);
        return true;
    }

    /// For names, which are defined by their first characters. Never for a path.
    void AssignCut(std::string_view text)
    {
        std::array<char, Size> padded{};
        std::copy_n(text.begin(), std::min(text.size(), Capacity), padded.begin());
        chars = padded;
    }

    bool operator==(const StoredText& other) const { return View() == other.View(); }
    void Fields(auto& io) { io(chars); }
};

/// Size bytes, the last of which is always a terminator.
template <std::size_t Size>
using TerminatedText = StoredText<Size, Size - 1>;

/// Size bytes, with no terminator when all are used.
template <std::size_t Size>
using PaddedText = StoredText<Size, Size>;

}  // namespace qv
