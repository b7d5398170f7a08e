/*
 * Converts between the text of a value and the numbers or lists it stands for. Searches in a list
 * share FindItem, so that they agree on ignoring the blanks before a listed item.
 */
#include "storage/settings/ValueText.h"

#include "storage/Text.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kBlanks = " \t";

// Blanks are skipped in the listed items but not in `item`, and case counts.
auto FindItem(const std::vector<std::string>& items, std::string_view item)
{
    return std::ranges::find(items, item, [](std::string_view listed) { return SkipBlanks(listed); });
}

}  // namespace

std::int32_t ParseSettingNumber(std::string_view text)
{
    text = SkipBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    // Unsigned, so that too many digits wrap around in a defined way: 4294967297 gives 1.
    std::uint32_t value = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789")))
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    return static_cast<std::int32_t>(negative ? 0 - value : value);
}

std::vector<std::string> SplitList(std::string_view value)
{
    std::vector<std::string> items;
    // The start may equal the size, which makes "a," two items, the second one empty.
    for (std::size_t start = 0; !value.empty() && start <= value.size();) {
        items.emplace_back(value.substr(start, value.find(',', start) - start));
        start += items.back().size() + 1;
    }
    return items;
}

std::string JoinList(const std::vector<std::string>& items)
{
    std::string value;
    for (const std::string& item : items)
        value += item + ',';
    if (!value.empty())
        value.pop_back();
    return value;
}

bool IsListed(const std::vector<std::string>& items, std::string_view item)
{
    // The search for "" gives the first empty item or the end. In "A,,B" the B is at 2, behind the
    // empty item at 1, and so is not listed.
    return FindItem(items, item) < FindItem(items, "");
}

bool RemoveItem(std::vector<std::string>& items, std::string_view item)
{
    const auto found = FindItem(items, item);
    if (found == items.end())
        return false;
    items.erase(found);
    return true;
}

std::string_view SkipBlanks(std::string_view text)
{
    return TrimStart(text, kBlanks);
}

std::string_view TrimBlanks(std::string_view text)
{
    return Trim(text, kBlanks);
}

}  // namespace qv
