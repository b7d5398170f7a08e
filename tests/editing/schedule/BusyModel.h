#pragma once

#include "editing/schedule/BusyMaps.h"
#include "editing/schedule/FreeTimeSearch.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

// A small diary of appointments, read day by day as the Scheduler's walk would give it, and the same diary
// worked out minute by minute, so that the maps and the search can be checked against plain counting.

namespace qv::test {

struct Appointment {
    PackedDateTime day;        ///< first day
    int start = 0;             ///< minute of the day; 2047 for none
    int duration = 0;          ///< minutes
    int lastDayOffset = 0;     ///< above 0: a multi-day entry over that many more days
    std::uint32_t people = 0;  ///< bit n: person n (shared name n)
    int id = 0;
};

class TDiarySource : public TBusyEntrySource {
public:
    std::vector<Appointment> appointments;
    int seeks = 0;
    int yieldAfter = -1;  ///< ShouldYield answers true once this many days were sought
    std::set<int> dropped;

    bool Begin(PackedDateTime) override { return true; }
    bool SeekDay(PackedDateTime date) override
    {
        ++seeks;
        day_.clear();
        next_ = 0;
        const auto number = GetDayNumber(date);
        for (const Appointment& a : appointments) {
            const auto first = GetDayNumber(a.day);
            if (number >= first && number <= first + a.lastDayOffset && !dropped.contains(a.id))
                day_.push_back(&a);
        }
        return true;
    }
    std::optional<BusyEntry> Next() override
    {
        if (next_ >= day_.size())
            return std::nullopt;
        current_ = day_[next_++];
        return BusyEntry{current_->lastDayOffset > 0 ? 2047 : current_->start, current_->duration,
                         current_->lastDayOffset > 0};
    }
    bool Concerns(const PersonRow& person) override { return (current_->people >> person.item & 1) != 0; }
    void DropUntimed() override { dropped.insert(current_->id); }
    bool ShouldYield() override
    {
        if (yieldAfter >= 0 && seeks >= yieldAfter) {
            yieldAfter = -1;
            return true;
        }
        return false;
    }
    void End() override {}

private:
    std::vector<const Appointment*> day_;
    std::size_t next_ = 0;
    const Appointment* current_ = nullptr;
};

/// The minutes of one day that an appointment fills: its start to its end, one minute when it has no
/// length (none at midnight, where untimed entries sit), the whole day when it spans days.
inline std::array<bool, 1440> MinutesOf(const Appointment& a, PackedDateTime date)
{
    std::array<bool, 1440> minutes{};
    const auto number = GetDayNumber(date);
    const auto first = GetDayNumber(a.day);
    if (number < first || number > first + a.lastDayOffset)
        return minutes;
    if (a.lastDayOffset > 0) {
        minutes.fill(true);
        return minutes;
    }
    if (a.start >= 1440 || (a.start == 0 && a.duration == 0))
        return minutes;
    const int end = a.duration == 0 ? a.start + 1 : a.start + a.duration;
    for (int m = a.start; m < end && m < 1440; ++m)
        minutes[static_cast<std::size_t>(m)] = true;
    return minutes;
}

/// How many of a person's appointments touch each quarter-hour of the day.
inline std::array<int, 96> Bookings(const std::vector<Appointment>& diary, int person, PackedDateTime date)
{
    std::array<int, 96> count{};
    for (const Appointment& a : diary) {
        if ((a.people >> person & 1) == 0)
            continue;
        const auto minutes = MinutesOf(a, date);
        for (int q = 0; q < 96; ++q) {
            bool touched = false;
            for (int m = q * 15; m < q * 15 + 15; ++m)
                touched = touched || minutes[static_cast<std::size_t>(m)];
            count[static_cast<std::size_t>(q)] += touched ? 1 : 0;
        }
    }
    return count;
}

inline std::vector<PersonRow> SharedPeople(int count)
{
    std::vector<PersonRow> people;
    for (int i = 0; i < count; ++i)
        people.push_back({WhoCatKind::SharedAssigneeNames, i, true});
    return people;
}

/// The Used Time rows over the maps: what Find Available Time walks.
class TMapRows : public TFreeTimeRows {
public:
    TMapRows(TBusyMaps& maps, TDiarySource& source, PackedDateTime start, int shown)
        : maps_(maps), source_(source), start_(start), shown_(shown)
    {
    }
    int stopAfterPages = -1;
    int pages = 0;

    int PageRows() const override { return shown_; }
    PackedDateTime DateOf(int row) const override
    {
        PackedDateTime date = maps_.FirstDay();
        DateAdd(date, row, DateUnit::Days);
        return date;
    }
    const TDayMap& UnionOf(int row) const override { return maps_.Union(row); }
    bool NextPage() override
    {
        if (stopAfterPages >= 0 && pages >= stopAfterPages)
            return false;
        ++pages;
        return maps_.Gather(RefreshMode::NextPage, shown_, source_);
    }
    void Rewind() override
    {
        maps_.SetFirstDay(start_);
        maps_.Gather(RefreshMode::AllRows, shown_, source_);
    }

private:
    TBusyMaps& maps_;
    TDiarySource& source_;
    PackedDateTime start_;
    int shown_;
};

}  // namespace qv::test
