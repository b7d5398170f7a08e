#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Finding a row of a dialog's lists by typing the start of its name.

namespace qv {

/// One list as the type-ahead sees it: its rows' names (ANSI) and the row at its caret (-1 for none).
struct TypeAheadList {
    std::span<const std::string> names;
    int caret = -1;
};

struct TypeAheadMatch {
    int list = 0;  ///< the list's place among those given
    int row = 0;

    bool operator==(const TypeAheadMatch&) const = default;
};

enum class TypeAheadKey {
    Character,  ///< a key that types a character: the character follows as such
    Shift,
    Navigation,  ///< Page Up, Page Down, End, Home and the arrows
    Other,
};

/// Typing the same letter again steps to the next name that begins with it; typing more letters looks for
/// the first name that begins with all of them, from the list that has the focus on to the others. A letter
/// that begins no name leaves the caret where it is. A move of the caret, or of the focus to another list,
/// since the last match starts afresh.
class TTypeAhead {
public:
    /// `lists` in the dialog's order; `focused` is the list that has the focus. Nothing when no row matches:
    /// the key then does what it would do anyway.
    std::optional<TypeAheadMatch> Char(char typed, std::span<const TypeAheadList> lists, int focused);

    /// Any key but a character and Shift starts afresh. True for a navigation key: the selection change that
    /// it may cause was not the user's choice of a row.
    bool Key(TypeAheadKey key);

    void Reset();

    std::string_view Prefix() const { return prefix_; }

private:
    std::optional<TypeAheadMatch> FindRepeat(char letter, std::span<const TypeAheadList> lists);
    std::optional<TypeAheadMatch> FindPrefix(std::span<const TypeAheadList> lists, int focused);

    std::string prefix_;  ///< in lower case
    int repeat_ = 0;
    int anchor_ = 0;  ///< the list from which the repeats of a letter count
    std::optional<TypeAheadMatch> last_;
};

}  // namespace qv
