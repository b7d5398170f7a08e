/*
 * Turns the account list into fixed-size tables of users, descriptions and groups. A person's
 * number is the position among the people that fit, and it indexes the names, the descriptions and
 * the groups' member sets alike. Each finished table gets its count and a sorted order, while its
 * entries stay in place.
 */
#include "qvnet/Bindery.h"

#include "platform/CodePage.h"
#include "storage/BitSet.h"
#include "storage/Layout.h"
#include "storage/Text.h"

#include <numeric>

namespace qv {
namespace {

void PutText(std::span<char> field, std::string_view utf8)
{
    // A longer text is cut at the field's size and no end mark is written; a short one ends in the
    // zeros of the cleared buffer.
    Utf8ToAnsi(utf8).copy(field.data(), field.size());
}

/// Writes the count and the order of a list whose first names are filled in.
void Complete(auto& list, std::size_t count)
{
    std::ranges::copy(Encode(static_cast<std::uint16_t>(count)), list.count);
    const auto name = [&](std::size_t number) {
        return std::string_view(list.names[number], QVNET_NAME_SIZE);
    };
    const std::span order = std::span(list.order).first(count);
    std::iota(order.begin(), order.end(), 0);
    // Only the numbers are sorted: the names b, a give the order 1, 0. Names that compare equal
    // keep their number order.
    std::ranges::stable_sort(order, [&](auto a, auto b) { return StrCmpI(name(a), name(b)) < 0; });
}

UserSet NumbersOf(const std::vector<std::string>& logins, std::span<const Account> people)
{
    UserSet numbers;
    for (const std::string& login : logins)
        if (const auto found = std::ranges::find(people, login, &Account::login); found != people.end())
            numbers.Add(static_cast<int>(found - people.begin()));
    return numbers;
}

}  // namespace

void FillBindery(const Accounts& accounts, QvNetDescriptions& descriptions, QvNetGroups& groups,
                 QvNetUsers& users)
{
    const auto people =
        std::span(accounts.people).first(std::min<std::size_t>(accounts.people.size(), QVNET_MAX_USERS));
    for (std::size_t number = 0; number < people.size(); ++number) {
        PutText(users.names[number], people[number].login);
        PutText({descriptions.users[number], QVNET_DESCRIPTION_SIZE - 1}, people[number].fullName);
    }
    Complete(users, people.size());

    std::size_t count = 0;
    for (const AccountGroup& group : accounts.groups) {
        const UserSet members = NumbersOf(group.members, people);
        // Members beyond the user limit have no number, so a group made up of them alone is
        // dropped without using up a slot.
        if (members.IsEmpty() || count == QVNET_MAX_GROUPS)
            continue;
        PutText(groups.names[count], group.name);
        std::ranges::copy(members.bytes, groups.members[count++]);
    }
    Complete(groups, count);
}

}  // namespace qv
