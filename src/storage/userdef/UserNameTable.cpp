/*
 * Keeps a system's login names and ids by slot, beside an index that lists the used slots in name
 * order. The index stores no length: its valid part is as long as the number of slots that have a
 * name, so names and index must change together. A change to the stored table runs from a modify
 * read through Edit or Remove to Write, which by default releases the lock.
 */
#include "storage/userdef/UserNameTable.h"

#include "platform/CodePage.h"
#include "storage/Text.h"
#include "storage/userdef/FileLayout.h"
#include "storage/userdef/SectionTransfer.h"

#include <algorithm>

namespace qv {

namespace {

constexpr userdef::SystemSection kTable{
    .place = userdef::kUserNameTable, .openLocation = 1613, .readLocation = 1642, .writeLocation = 1656};

bool Refuse(UserSetupRecord& request, UserResult reason)
{
    request.result.Set(reason);
    return false;
}

}  // namespace

bool TUserNameTable::Read(TUserDefFile& file, ReadLock lock)
{
    if (lock == ReadLock::Modify && !file.IsOpen())
        return Fail(Error::InternalCorruption);

    TUserNameTable stored;
    if (!kTable.Read(file, stored, lock))
        return false;
    // An entry of 256 or more names no slot. The lock is released because a caller told of failure
    // has no table to write back, and this object keeps its earlier contents.
    if (!std::ranges::all_of(stored.SortedSlots(), IsUserSlot)) {
        Unlock(file);
        ErrorCode = Error::FileCorrupted;
        return kTable.Report(kTable.readLocation);
    }
    *this = stored;
    return true;
}

bool TUserNameTable::Write(TUserDefFile& file, AfterWrite after) const
{
    return kTable.Write(file, *this, after);
}

void TUserNameTable::Unlock(TUserDefFile& file)
{
    file.UnlockSection(kTable.place);
}

std::string TUserNameTable::Name(int slot) const
{
    return IsUserSlot(slot) ? OemToAnsi(names_[slot].View()) : std::string();
}

std::uint16_t TUserNameTable::UserId(int slot) const
{
    return IsUserSlot(slot) ? userIds_[slot] : 0;
}

std::optional<int> TUserNameTable::Find(std::string_view name) const
{
    // Storing a name can cost it an accent. It must still be found, or it could be added twice.
    const std::string asStored = OemToAnsi(AnsiToOem(name));
    for (const std::string_view wanted : {name, std::string_view(asStored)})
        for (int slot = 0; slot < kUserSlots; ++slot)
            if (!names_[slot].IsEmpty() && CompareLoginNames(Name(slot), wanted) == 0)
                return slot;
    return std::nullopt;
}

std::vector<int> TUserNameTable::SortedSlots() const
{
    const auto used = std::ranges::count_if(names_, [](const auto& name) { return !name.IsEmpty(); });
    return {sorted_.begin(), sorted_.begin() + used};
}

bool TUserNameTable::Edit(NameEdit edit, UserSetupRecord& request)
{
    // An empty name would mark a listed slot as free.
    if (request.loginName.empty() || request.loginName.front() == '\0')
        return Fail(Error::InternalCorruption);
    return edit == NameEdit::Add ? Add(request) : Rename(request);
}

bool TUserNameTable::Add(UserSetupRecord& request)
{
    // The counter wraps from 65535 to 0 after the last id, which stops further additions instead
    // of giving id 1 again.
    if (nextUserId_ == 0)
        return Refuse(request, UserResult::TableFull);
    if (const auto holder = Find(request.loginName)) {
        request.userId = UserId(*holder);
        return Refuse(request, UserResult::DuplicateName);
    }
    const auto free = std::ranges::find_if(names_, [](const auto& name) { return name.IsEmpty(); });
    if (free == names_.end())
        return Refuse(request, UserResult::TableFull);

    request.slot = static_cast<int>(free - names_.begin());
    request.userId = userIds_[request.slot] = nextUserId_++;
    Enter(request.slot, request.loginName);
    return true;
}

bool TUserNameTable::Rename(UserSetupRecord& request)
{
    // Finding the request's own slot is no conflict, so a user's name can change in case alone.
    const auto holder = Find(request.loginName);
    if (holder && *holder != request.slot)
        return Refuse(request, UserResult::DuplicateName);
    if (!Remove(request.slot))
        return false;
    Enter(request.slot, request.loginName);
    return true;
}

bool TUserNameTable::Remove(int slot)
{
    std::vector<int> order = SortedSlots();
    if (Name(slot).empty() || std::erase(order, slot) == 0)
        return Fail(Error::RecordNotFound);
    // Removing slot 2 from the order 1, 2, 0 leaves 1, 0 and a stale 0 behind them, which the
    // smaller count of names hides. The user id stays in its slot, which is how Rename keeps it.
    std::ranges::copy(order, sorted_.begin());
    names_[slot] = {};
    return true;
}

void TUserNameTable::Enter(int slot, std::string_view name)
{
    // The order must be taken before the name is entered, or the count would include an entry the
    // index does not have yet. With Supervis in slot 0 and Public in slot 1, entering Robert in
    // slot 2 turns 1, 0 into 1, 2, 0.
    std::vector<int> order = SortedSlots();
    names_[slot].AssignCut(AnsiToOem(name));

    const std::string entered = Name(slot);
    const auto sortsLater = [&](int other) { return CompareLoginNames(Name(other), entered) > 0; };
    order.insert(std::ranges::find_if(order, sortsLater), slot);
    std::ranges::copy(order, sorted_.begin());
}

}  // namespace qv
