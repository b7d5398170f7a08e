/*
 * Checks how typed times and minutes become stored preference values. ReadBusinessTime reads each
 * end of the business day relative to the time shown before, and ChooseBusinessDay then takes both
 * ends or keeps the previous day whole. Times are minutes since midnight, so 9:00am is 540 and
 * 24:00 is 1440.
 */
#include "users/setup/PreferenceValues.h"

#include "storage/userdef/Preferences.h"
#include "support/Sandbox.h"

namespace qv {
namespace {

class PreferenceValues : public TSandbox {};

constexpr BusinessDay kNineToFive{9 * 60, 17 * 60};

TEST_F(PreferenceValues, ABusinessDayIsStoredOnlyWhenBothAreTimesAndItStartsFirst)
{
    const struct {
        const char* start;
        const char* end;
        BusinessDay expected;
    } cases[] = {
        {"8:00am", "6:00pm", {8 * 60, 18 * 60}},
        {"7:30", "16:45", {7 * 60 + 30, 16 * 60 + 45}},
        {"5:00pm", "9:00am", kNineToFive},    // the end before the start
        {"10:00am", "10:00am", kNineToFive},  // no time between them
        {"8:00am", "", kNineToFive},          // an empty end is no time, not minute 2047
        {"", "6:00pm", kNineToFive},
        {"8:00am", "None", kNineToFive},
        {"lunch", "6:00pm", kNineToFive},
        {"0:00", "24:00", {0, 1440}},
    };
    for (const auto& [start, end, expected] : cases) {
        // Both results are passed on even if one text could not be read, so a bad end also
        // discards a good start: "8:00am" with "None" keeps 540 and does not store 480.
        const auto typedStart = ReadBusinessTime(start, kNineToFive.start);
        const auto typedEnd = ReadBusinessTime(end, kNineToFive.end);
        EXPECT_EQ(ChooseBusinessDay(kNineToFive, typedStart, typedEnd), expected) << start << " - " << end;
    }
}

TEST_F(PreferenceValues, AStepCountsFromTheTimeThatTheFieldShowed)
{
    EXPECT_EQ(ReadBusinessTime("+30 min", 9 * 60), 9 * 60 + 30);
    EXPECT_EQ(ReadBusinessTime("-1 hr", 9 * 60), 8 * 60);
    // 540 + 1200 is 1740, past the end of the day, so the result is held at 1440.
    EXPECT_EQ(ReadBusinessTime("+20 hr", 9 * 60), 1440);
}

TEST_F(PreferenceValues, ARefusedBusinessDayBeepsOnce)
{
    EXPECT_EQ(ChooseBusinessDay(kNineToFive, 17 * 60, 9 * 60), kNineToFive);
    // One beep for the pair of times, not one for each, and no message box.
    EXPECT_EQ(user_.beeps.size(), 1U);
    EXPECT_TRUE(user_.boxes.empty());
}

TEST_F(PreferenceValues, AlarmMinutesKeepThePreviousValueUnlessANumberFits)
{
    const struct {
        const char* text;
        std::uint16_t expected;
    } cases[] = {
        {"10", 10}, {"0", 0}, {"65535", 65535}, {"65536", 5}, {"", 5}, {"None", 5}, {"soon", 5},
    };
    // 65535 is the largest value that the 16-bit field holds. 65536 falls back to the previous 5
    // and does not wrap round to 0.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadAlarmMinutes(text, 5), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace qv
