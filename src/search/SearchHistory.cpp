#include "search/SearchHistory.h"

#include <algorithm>

namespace qv {

void TSearchHistory::Add(std::string_view text)
{
    // An empty text would read as the end of the list and hide every older one.
    if (text.empty() || texts_[0] == text)
        return;
    std::shift_right(texts_.begin(), texts_.end(), 1);
    texts_[0] = std::string(text);
}

std::string_view TSearchHistory::Get(std::size_t index) const
{
    return index < kSize ? std::string_view(texts_[index]) : std::string_view();
}

std::size_t TSearchHistory::Count() const
{
    return static_cast<std::size_t>(
        std::find_if(texts_.begin(), texts_.end(), [](const std::string& text) { return text.empty(); }) -
        texts_.begin());
}

}  // namespace qv
