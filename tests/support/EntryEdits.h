#pragma once

#include "support/Entries.h"
#include "support/Workstation.h"

// What a user does in an entry dialog, for AddEntry and ChangeEntry.

namespace qv {

/// In the month of kTestNow, whose 12th is a Wednesday.
constexpr PackedDateTime March(int day, int minute = 0)
{
    return {kTestNow.Year(), kTestNow.Month(), day, minute};
}

inline constexpr int kNoon = 12 * kMinutesPerHour;

EntryEdit On(PackedDateTime date);
/// A schedule entry that ends `minutes` after it starts.
EntryEdit Lasting(int minutes);
EntryEdit WithAlarm(int minute);
EntryEdit WithText(std::string text);
EntryEdit Wednesdays(int firstDay, int lastDay);
EntryEdit Named(std::string last, std::string first);
EntryEdit SentTo(std::initializer_list<int> members);

/// One edit after the other.
EntryEdit operator+(EntryEdit first, EntryEdit second);

}  // namespace qv
