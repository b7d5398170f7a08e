/*
 * Keeps the items of one key in list_ and writes them back whole, through WriteString, at every
 * change. ReadList or NewList must come first, or CheckList fails the calls that need a list.
 * Changes are made on a copy, and StoreList puts the result into list_ only after the write has
 * succeeded.
 */
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/ValueText.h"

namespace qv {

bool TProfile::WriteList(std::string_view key, const std::vector<std::string>& items)
{
    return WriteString(key, JoinList(items));
}

bool TProfile::ReadList(std::string_view key)
{
    std::string value;
    if (!ReadString(key, value)) {
        // Or a caller that goes on regardless would take the list before for this one.
        list_.reset();
        return false;
    }
    // The cursor starts at 0 again.
    list_ = {std::string(key), SplitList(value)};
    return true;
}

bool TProfile::NewList(std::string_view key)
{
    if (!CheckSection())
        return false;
    list_ = {std::string(key)};
    return true;
}

std::optional<std::string> TProfile::NextListItem()
{
    if (!CheckList())
        return std::nullopt;
    if (list_->cursor >= list_->items.size())
        return Fail(Error::RecordNotFound);
    // The cursor moves on before the item is judged, so in "A,,B" the second call fails and a
    // third would give B.
    return NthListItem(list_->cursor++);
}

std::optional<std::string> TProfile::NthListItem(std::size_t n) const
{
    if (!CheckList())
        return std::nullopt;
    // Empty items keep their place in the numbering although they cannot be read.
    if (n >= list_->items.size() || SkipBlanks(list_->items[n]).empty())
        return Fail(Error::RecordNotFound);
    return std::string(SkipBlanks(list_->items[n]));
}

void TProfile::RewindList()
{
    if (list_)
        list_->cursor = 0;
}

bool TProfile::AddListItem(std::string_view item, Duplicates duplicates)
{
    return PutListItem(item, duplicates, ListEnd::Back);
}

bool TProfile::InsertListItem(std::string_view item, Duplicates duplicates)
{
    return PutListItem(item, duplicates, ListEnd::Front);
}

bool TProfile::RemoveListItem(std::string_view item)
{
    if (!CheckList())
        return false;
    std::vector<std::string> items = list_->items;
    return RemoveItem(items, item) ? StoreList(items) : Fail(Error::RecordNotFound);
}

bool TProfile::DeleteCurrentKey()
{
    // The key goes first; if that fails, the list stays current.
    if (!CheckList() || !DeleteKey(list_->key))
        return false;
    list_.reset();
    return true;
}

bool TProfile::CheckList() const
{
    return CheckSection() && (list_ || Fail(Error::Internal));
}

bool TProfile::PutListItem(std::string_view item, Duplicates duplicates, ListEnd end)
{
    if (!CheckList())
        return false;
    // Already there counts as success, and nothing is written.
    if (duplicates == Duplicates::Skip && IsListed(list_->items, item))
        return true;
    std::vector<std::string> items = list_->items;
    items.emplace(end == ListEnd::Front ? items.begin() : items.end(), item);
    return StoreList(items);
}

// Call CheckList first, as list_ is used here without a test. The cursor stays where it was.
bool TProfile::StoreList(const std::vector<std::string>& items)
{
    if (!WriteList(list_->key, items))
        return false;
    // As a reader will see it: an item with a comma is two, and a lone empty one is none.
    list_->items = SplitList(JoinList(items));
    return true;
}

}  // namespace qv
