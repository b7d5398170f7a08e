/*
 * Turns the library's fixed-size name tables into lists without gaps. Users come first, because a
 * group's members are stored as places in the finished user list, not as the network's own user
 * numbers.
 */
#include "users/notices/NetworkDirectory.h"

#include "storage/BitSet.h"
#include "storage/Layout.h"
#include "storage/Text.h"

namespace qv {
namespace {

std::string TextOf(std::span<const char> field)
{
    return std::string(UpToNul({field.data(), field.size()}));
}

/// The numbers that have a name, in the list's order and each once.
std::vector<int> ListedNumbers(const auto& list)
{
    const std::size_t capacity = std::size(list.order);
    // The count comes from the library, so it is capped at the table's size before it limits the
    // loop. Numbers outside the table, without a name or already taken are skipped: an order of 3,
    // 1, 3 gives 3, 1.
    const std::size_t count = std::min<std::size_t>(*Decode<std::uint16_t>(list.count), capacity);
    std::vector<int> numbers;
    for (const std::uint8_t number : std::span(list.order).first(count))
        if (number < capacity && list.names[number][0] != '\0' && std::ranges::count(numbers, number) == 0)
            numbers.push_back(number);
    return numbers;
}

}  // namespace

NetworkDirectory ToNetworkDirectory(const QvNetDescriptions& descriptions, const QvNetGroups& groups,
                                    const QvNetUsers& users)
{
    NetworkDirectory directory;
    const std::vector<int> userNumbers = ListedNumbers(users);
    for (const int number : userNumbers)
        directory.users.push_back({TextOf(users.names[number]), TextOf(descriptions.users[number])});

    for (const int number : ListedNumbers(groups)) {
        NetworkGroup group{TextOf(groups.names[number]), TextOf(descriptions.groups[number])};
        // With userNumbers 7, 2, a group whose bit 2 is set gets place 1. Counting upwards keeps
        // the places ascending.
        for (std::size_t place = 0; place < userNumbers.size(); ++place)
            if (TestBit(groups.members[number], userNumbers[place]))
                group.members.push_back(place);
        directory.groups.push_back(std::move(group));
    }
    return directory;
}

}  // namespace qv
