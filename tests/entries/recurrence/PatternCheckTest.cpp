/*
 * Checks which recurrence patterns are accepted, with values on both sides of each limit.
 */
#include "entries/recurrence/PatternCheck.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PatternCheck, RefusesPatternsThatNameNoDayOfTheirPeriod)
{
    using enum RecurrenceKind;
    constexpr int kLast = RecurrencePattern::kLast;
    // The two numbers after the kind change roles. Monthly 3, 2 gives the weekday and then its
    // place in the month, while Yearly packs place and month into the first, 5 * 16 + 11 = 91, and
    // gives the weekday last. So 6 * 16 + 11 is refused for its sixth place and 1 * 16 + 13 for
    // its thirteenth month.
    const struct {
        RecurrencePattern pattern;
        bool valid;
    } cases[] = {
        {{Weekly, 0, 0x08}, true},
        {{Weekly, 0, 0}, false},  // no weekday: a search would never end on a day
        {{BiWeekly, 1, 0x22}, true},
        {{BiWeekly, 2, 0x22}, false},
        {{BiWeekly, 0, 0}, false},
        {{Monthly, 0, 31}, true},
        {{Monthly, 0, kLast}, true},
        {{Monthly, 0, 0}, false},
        {{Monthly, 0, 32}, false},
        {{Monthly, 3, 2}, true},  // the second Tuesday
        {{Monthly, 8, 2}, false},
        {{Monthly, 3, 6}, false},
        {{Quarterly, 0, 90}, true},
        {{Quarterly, 0, 91}, false},
        {{Quarterly, 7, 13}, true},
        {{Quarterly, 7, 14}, false},
        {{Yearly, 2, 29}, true},
        {{Yearly, 0, 1}, false},
        {{Yearly, 12, 32}, false},
        {{Yearly, 5 * 16 + 11, 5}, true},  // the last Thursday of November
        {{Yearly, 6 * 16 + 11, 5}, false},
        {{Yearly, 1 * 16 + 13, 5}, false},
        {{Yearly, 1 * 16 + 1, 0}, false},
        {{None, 0, 0}, true},
    };
    for (const auto& [pattern, valid] : cases)
        EXPECT_EQ(IsValidRepeatPattern(pattern), valid)
            << static_cast<int>(pattern.Kind()) << " " << pattern.Selector() << " " << pattern.Value();
}

}  // namespace
}  // namespace qv
