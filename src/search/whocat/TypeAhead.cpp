/*
 * Turns typed characters into the list row that the caret should go to, across several lists. Key
 * handles the keys that are no characters and Char the characters; Char counts a repeated letter
 * with FindRepeat or looks for a longer start with FindPrefix, and both search through Walk. The
 * prefix, the repeat count, the starting list and the last match are kept between calls, and a
 * search that finds nothing clears them. The caller has to move the focus and caret to the
 * returned match before the next character, or that character starts afresh.
 */
#include "search/whocat/TypeAhead.h"

#include "platform/CodePage.h"

namespace qv {

namespace {

bool BeginsWith(std::string_view name, std::string_view prefix)
{
    // Only the name is folded, so the prefix must already be in lower case. The size test keeps a
    // name shorter than the prefix from matching.
    return name.size() >= prefix.size() && AnsiLower(name.substr(0, prefix.size())) == prefix;
}

/// The lists from the focused one on, wrapping round to those before it.
template <class Visit>
std::optional<TypeAheadMatch> Walk(std::span<const TypeAheadList> lists, int focused, Visit&& visit)
{
    const int count = static_cast<int>(lists.size());
    for (int step = 0; step < count; ++step) {
        // With three lists and the focus on list 1 the order is 1, 2, 0. A negative `focused`
        // would give a negative index, which is why Char checks it first.
        const int list = (focused + step) % count;
        const auto& names = lists[static_cast<std::size_t>(list)].names;
        for (int row = 0; row < static_cast<int>(names.size()); ++row)
            if (visit(names[static_cast<std::size_t>(row)]))
                return TypeAheadMatch{list, row};
    }
    return std::nullopt;
}

}  // namespace

void TTypeAhead::Reset()
{
    prefix_.clear();
    repeat_ = 0;
    last_.reset();
}

bool TTypeAhead::Key(TypeAheadKey key)
{
    if (key == TypeAheadKey::Character || key == TypeAheadKey::Shift)
        return false;
    Reset();
    return key == TypeAheadKey::Navigation;
}

std::optional<TypeAheadMatch> TTypeAhead::Char(char typed, std::span<const TypeAheadList> lists, int focused)
{
    if (lists.empty() || focused < 0 || focused >= static_cast<int>(lists.size()))
        return std::nullopt;
    if (last_ && (last_->list != focused || lists[static_cast<std::size_t>(focused)].caret != last_->row))
        Reset();

    const char letter = AnsiLower(typed);
    // The same letter again leaves the prefix alone: "a", "a" gives prefix "a" with repeat_ 2, and
    // a "b" after that gives "ab" with repeat_ 1.
    if (prefix_.size() == 1 && prefix_[0] == letter) {
        ++repeat_;
    } else {
        prefix_ += letter;
        repeat_ = 1;
        // A match may carry the focus into another list, but the repeats go on counting from the
        // list where the prefix was typed.
        anchor_ = focused;
    }

    const auto match = repeat_ > 1 ? FindRepeat(letter, lists) : FindPrefix(lists, focused);
    if (!match) {
        Reset();
        return std::nullopt;
    }
    last_ = match;
    return match;
}

std::optional<TypeAheadMatch> TTypeAhead::FindRepeat(char letter, std::span<const TypeAheadList> lists)
{
    // The caller may pass fewer lists than when the anchor was set, so an anchor beyond them falls
    // back to the first list.
    const int focused = anchor_ < static_cast<int>(lists.size()) ? anchor_ : 0;
    const std::string_view prefix(&letter, 1);
    int matches = 0;
    // Each call counts from the top again. With Adam, Bob and Anna, repeat_ 2 passes Adam as match
    // 1 and stops at Anna as match 2; repeat_ 3 finds only two matches and goes on to the wrap
    // below.
    const auto counted = Walk(lists, focused, [&](std::string_view name) {
        return BeginsWith(name, prefix) && ++matches == repeat_;
    });
    if (counted || matches == 0)
        return counted;
    // Past the last name with that letter, the next one goes back to the first.
    repeat_ = 1;
    return Walk(lists, focused, [&](std::string_view name) { return BeginsWith(name, prefix); });
}

std::optional<TypeAheadMatch> TTypeAhead::FindPrefix(std::span<const TypeAheadList> lists, int focused)
{
    for (;;) {
        auto match =
            Walk(lists, focused, [this](std::string_view name) { return BeginsWith(name, prefix_); });
        if (match && prefix_.size() == 1 && match->list == focused) {
            // Typing the letter of the row at the caret goes on to the next row, as long as that row has it.
            const TypeAheadList& list = lists[static_cast<std::size_t>(focused)];
            // A caret of -1 becomes a huge number here, and adding 1 would wrap it to 0, so the
            // condition below tests list.caret >= 0 before it uses this value.
            const auto caret = static_cast<std::size_t>(list.caret);
            if (list.caret >= 0 && caret + 1 < list.names.size() && BeginsWith(list.names[caret], prefix_) &&
                BeginsWith(list.names[caret + 1], prefix_))
                match->row = list.caret + 1;
        }
        if (match || prefix_.size() <= 1)
            return match;
        // No name begins with the whole prefix, so its last letter is tried alone: "an" and then
        // "b" looks for "anb", then for "b". A prefix of one letter ends the loop above, so there
        // is at most one such retry.
        prefix_ = prefix_.substr(prefix_.size() - 1);
    }
}

}  // namespace qv
