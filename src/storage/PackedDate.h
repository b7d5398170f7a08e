#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace qv {

inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kDaysPerWeek = 7;
inline constexpr int kMonthsPerYear = 12;

/// Values of the minute field that are no time of day.
inline constexpr int kEndOfDay = 1440;
inline constexpr int kFinishedMinute = 1442;  ///< marks the date on which a task was finished
inline constexpr int kNoTime = 2047;

/// A date and a minute of the day in 32 bits, which compare in time order. Year 0 means no date.
class PackedDateTime {
public:
    static constexpr std::size_t kStoredSize = 4;

    constexpr PackedDateTime() = default;
    constexpr PackedDateTime(int year, int month, int day, int minute = 0)
        : bits_((year & 0xFFFU) << 20 | (month & 0xFU) << 16 | (day & 0x1FU) << 11 | (minute & 0x7FFU))
    {
    }
    static constexpr PackedDateTime FromBits(std::uint32_t bits)
    {
        PackedDateTime value;
        value.bits_ = bits;
        return value;
    }

    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr int Year() const { return static_cast<int>(bits_ >> 20); }
    constexpr int Month() const { return static_cast<int>(bits_ >> 16 & 0xF); }
    constexpr int Day() const { return static_cast<int>(bits_ >> 11 & 0x1F); }
    constexpr int Minute() const { return static_cast<int>(bits_ & 0x7FF); }

    /// Only the top byte is looked at, as in the index keys.
    constexpr bool IsDated() const { return bits_ >> 24 != 0; }

    [[nodiscard]] constexpr PackedDateTime WithYear(int year) const
    {
        return {year, Month(), Day(), Minute()};
    }
    [[nodiscard]] constexpr PackedDateTime WithMinute(int minute) const
    {
        return {Year(), Month(), Day(), minute};
    }
    [[nodiscard]] constexpr PackedDateTime DateOnly() const { return WithMinute(0); }

    constexpr auto operator<=>(const PackedDateTime&) const = default;
    void Fields(auto& io) { io(bits_); }

private:
    std::uint32_t bits_ = 0;
};

std::ostream& operator<<(std::ostream& out, PackedDateTime value);

inline constexpr PackedDateTime MinDate{1753, 1, 1};
/// Also the end of a series that has none.
inline constexpr PackedDateTime MaxDate{2099, 12, 31, kEndOfDay};

PackedDateTime GetPackedNow();

/// -1, 0 or 1 by the dates alone.
constexpr int CompareDates(PackedDateTime a, PackedDateTime b)
{
    return (a.DateOnly() > b.DateOnly()) - (a.DateOnly() < b.DateOnly());
}

/// In the order of the stored unit codes.
enum class DateUnit : std::uint8_t { Days, Weeks, Months, Years };

/// Move a date and leave its minute alone. The day is cut to its month's length, and a negative count moves
/// the other way. True when the date had to stop at the limit that it moved towards, MinDate or MaxDate.
bool DateAdd(PackedDateTime& date, std::int64_t count, DateUnit unit);
bool DateSubtract(PackedDateTime& date, std::int64_t count, DateUnit unit);

/// DateAdd of days, for callers to whom the limits do not matter.
[[nodiscard]] PackedDateTime AddDays(PackedDateTime date, std::int64_t days);

bool IsLeapYear(int year);

/// Safe for any month that a damaged date may hold.
int MonthLength(int year, int month);

/// Days since Sunday, 1 January 1984; negative before it.
std::int32_t GetDayNumber(PackedDateTime date);

/// Minutes since the start of day number 0. The minute field counts as it is, so replace kNoTime first.
std::int64_t GetMinuteNumber(PackedDateTime time);

/// 1 for Sunday to 7 for Saturday.
int GetWeekday(PackedDateTime date);

/// 1 to 7, counted from the day on which the user's week starts.
int GetDayOfWeek(PackedDateTime date);

/// 1 when the date lies more than 90 days back, -1 when more than 90 days ahead, else 0.
int CompareWithToday90(PackedDateTime date);

/// The parity of the Sunday week, as bi-weekly patterns store it.
bool IsOddWeek(PackedDateTime date);

/// Whether the date lies outside the user's working week.
bool IsDayOff(PackedDateTime date);

/// How long before its date an entry starts to show.
class AdvanceNotice {
public:
    static constexpr std::size_t kStoredSize = 2;

    constexpr AdvanceNotice() = default;
    constexpr AdvanceNotice(int count, DateUnit unit)
        : bits_(static_cast<std::uint16_t>(count << 2 | static_cast<int>(unit)))
    {
    }

    constexpr std::uint16_t Bits() const { return bits_; }
    constexpr int Count() const { return bits_ >> 2; }  ///< 0 = no notice
    constexpr DateUnit Unit() const { return static_cast<DateUnit>(bits_ & 3); }

    constexpr bool operator==(const AdvanceNotice&) const = default;
    void Fields(auto& io) { io(bits_); }

private:
    std::uint16_t bits_ = 0;
};

}  // namespace qv
