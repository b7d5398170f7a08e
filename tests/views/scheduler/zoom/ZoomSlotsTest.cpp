/*
 * Exercises the counter that places empty half-hours between a date's entries, and the table of
 * the zoom's columns. The counter is started in one direction and then asked row by row: it is
 * given the entry at the cursor, if there is one, and answers with that entry, an empty slot or
 * the end. Through pushBack it also says whether the caller must step back, so that the entry is
 * offered again. Walk plays the caller over whole lists, while other tests put single questions to
 * the counter.
 */
#include "views/scheduler/zoom/ZoomSlots.h"

#include "views/scheduler/zoom/SchedulerZoomColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

constexpr PackedDateTime kDate(1994, 3, 8);

ZoomCandidate At(int minute)
{
    return {kDate.WithMinute(minute)};
}
// The flag marks an entry of several days. Such an entry has no minute to show, which Walk writes
// as "e-".
ZoomCandidate MultiDay()
{
    return {kDate.WithMinute(kNoTime), true};
}

/// Walks a date's entries as the pane does, an index cursor that the zoom may step back, and writes each
/// row: "e<minute>" for an entry (or "e-" for one shown without a time), "<minute>" for an empty slot.
std::vector<std::string> Walk(const std::vector<ZoomCandidate>& entries, int fromMinute, bool forward,
                              std::size_t rowLimit = 200)
{
    // The entries must come sorted by start, as an index would give them. The row limit ends the
    // walk if the counter should fail to answer End.
    TZoomSlotCounter counter;
    if (forward)
        counter.StartForward(fromMinute, false);
    else
        counter.StartBackward(fromMinute, false, false);
    std::vector<std::string> rows;
    // The cursor stands before entries[next] going forwards, after entries[next - 1] going backwards.
    std::size_t next = 0;
    // Going backwards starts behind the last entry that begins at or before fromMinute. With 540
    // and 620 and a start at 660, `next` becomes 2 and 620 is read first.
    if (!forward)
        while (next < entries.size() && entries[next].StartMinute() <= fromMinute)
            ++next;
    while (rows.size() < rowLimit) {
        std::optional<ZoomCandidate> found;
        if (forward && next < entries.size())
            found = entries[next++];
        else if (!forward && next > 0)
            found = entries[--next];
        const ZoomSlot slot = forward ? counter.Forward(kDate, found) : counter.Backward(kDate, found);
        // Undoes the cursor step above. An entry that is still to come after an empty slot would
        // otherwise be skipped.
        if (slot.pushBack)
            forward ? --next : ++next;
        if (slot.kind == ZoomSlot::Kind::End)
            break;
        // An empty slot may come without an entry, so `found` is read in the other branches alone.
        if (slot.kind == ZoomSlot::Kind::EmptySlot)
            rows.push_back(std::to_string(slot.minute));
        else if (ZoomShownMinute(*found) == kNoTime)
            rows.push_back("e-");
        else
            rows.push_back("e" + std::to_string(found->date.Minute()));
    }
    return rows;
}

std::vector<std::string> Slice(const std::vector<std::string>& rows, std::size_t count)
{
    // A walk that came out too short then fails the comparison instead of reading past its end.
    return {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows.size()))};
}

TEST(ZoomSlotCounter, FillsFreeHalfHoursBetweenEntriesGoingForwards)
{
    // 620 takes the half-hour of 600, so no row "600" appears; 630 and 635 share the next one, 660
    // is free, and 700 takes that of 690.
    const auto rows = Walk({At(620), At(630), At(635), At(700)}, 600, true);
    EXPECT_EQ(Slice(rows, 7),
              (std::vector<std::string>{"e620", "e630", "e635", "660", "e700", "720", "750"}));
    EXPECT_EQ(rows.back(), "1410");  // empty slots end at midnight
    // Five rows up to "e700", then (1440 - 720) / 30 = 24 empty ones.
    EXPECT_EQ(rows.size(), 5u + (1440u - 720u) / 30u);
}

TEST(ZoomSlotCounter, FillsFreeHalfHoursGoingBackwards)
{
    // Here 620 takes the half-hour of 600 and 540 its own, so 570 is the one free row between
    // them.
    const auto rows = Walk({At(540), At(620)}, 660, false);
    EXPECT_EQ(Slice(rows, 6), (std::vector<std::string>{"660", "630", "e620", "570", "e540", "510"}));
    EXPECT_EQ(rows.back(), "0");
}

TEST(ZoomSlotCounter, AMultiDayEntryShowsWithoutTimeAndKeepsTheFirstSlot)
{
    // The multi-day entry uses up no half-hour: 0 still goes to the entry at midnight, and 45
    // takes the one of 30. With no other entry, 0 stays as an empty row.
    const auto forward = Walk({MultiDay(), At(0), At(45)}, 0, true);
    EXPECT_EQ(Slice(forward, 4), (std::vector<std::string>{"e-", "e0", "e45", "60"}));
    const auto empty = Walk({MultiDay()}, 0, true);
    EXPECT_EQ(Slice(empty, 3), (std::vector<std::string>{"e-", "0", "30"}));
}

TEST(ZoomSlotCounter, AnEntryOfAnotherDateIsGivenBack)
{
    TZoomSlotCounter counter;
    // 1380 leaves two half-hours, 23:00 and 23:30. Tomorrow's entry is handed back with both of
    // them and with the end, so the next date can still list it.
    counter.StartForward(1380, false);
    const ZoomCandidate tomorrow{AddDays(kDate, 1).WithMinute(60)};
    EXPECT_EQ(counter.Forward(kDate, tomorrow), (ZoomSlot{ZoomSlot::Kind::EmptySlot, 1380, true}));
    EXPECT_EQ(counter.Forward(kDate, tomorrow), (ZoomSlot{ZoomSlot::Kind::EmptySlot, 1410, true}));
    EXPECT_EQ(counter.Forward(kDate, tomorrow), (ZoomSlot{ZoomSlot::Kind::End, 0, true}));
    // An untimed entry of the date still comes after the last slot.
    EXPECT_EQ(counter.Forward(kDate, At(kNoTime)), (ZoomSlot{ZoomSlot::Kind::Entry}));
}

TEST(ZoomSlotCounter, APendingScrollStartsOneSlotAway)
{
    TZoomSlotCounter counter;
    // 615 lies in the half-hour of 600, so one slot on is 630. From 1440 the step starts over at 0
    // instead of leaving the day.
    counter.StartForward(615, true);
    EXPECT_EQ(counter.Counter(), 630);
    counter.StartForward(1440, true);
    EXPECT_EQ(counter.Counter(), 0);
    // Backwards, 615 goes down to 600; with the last argument true another half-hour comes off,
    // which gives 570.
    counter.StartBackward(615, true, true);
    EXPECT_EQ(counter.Counter(), 570);
    counter.StartBackward(615, true, false);
    EXPECT_EQ(counter.Counter(), 600);
}

TEST(SchedulerZoomColumns, ShowTheEndTimeAndWhoOnlyForEveryone)
{
    // Keeps the codes alone, so that presence and order are compared apart from positions and
    // widths.
    const auto fields = [](const std::vector<ColumnSlot>& columns) {
        std::vector<FieldCode> codes;
        for (const ColumnSlot& column : columns)
            codes.push_back(column.field);
        return codes;
    };
    const auto everyone = SchedulerZoomColumns(8, true);
    EXPECT_EQ(fields(everyone),
              (std::vector<FieldCode>{field::kBeginTime, field::kEndTime, field::kWho, field::kLineText}));
    // For everyone the text starts at 13 * 8 + 4 = 108; for one person, where the column of names
    // is left out, it starts at 3.
    EXPECT_EQ(everyone.back().position, 13 * 8 + 4);
    EXPECT_EQ(everyone[1].width, 64);
    const auto one = SchedulerZoomColumns(8, false);
    EXPECT_EQ(fields(one), (std::vector<FieldCode>{field::kBeginTime, field::kEndTime, field::kLineText}));
    EXPECT_EQ(one.back().position, 3);
    EXPECT_EQ(one.back().width, -1);
}

}  // namespace
}  // namespace qv
