#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How numbers and lists are spelt in a settings file.

namespace qv {

/// Blanks, a sign, and digits up to the first other character. No digits give 0, and too many wrap around.
std::int32_t ParseSettingNumber(std::string_view text);

/// The items between the commas, each as it stands. An empty value has none.
std::vector<std::string> SplitList(std::string_view value);
std::string JoinList(const std::vector<std::string>& items);

/// Whether a reader comes to the item before an empty one ends the list. Leading blanks do not count.
bool IsListed(const std::vector<std::string>& items, std::string_view item);

/// Removes its first occurrence. False when there is none.
bool RemoveItem(std::vector<std::string>& items, std::string_view item);

std::string_view SkipBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace qv
