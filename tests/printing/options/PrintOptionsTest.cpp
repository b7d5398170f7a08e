/*
 * Pins the rules that turn a user's printing choices into values that a print job can use: point
 * size, paper, entries, dates, type mask, first label and word processor. Most tests are tables of
 * input and expected result run through one free function, so a new case is a new row. Where a
 * function changes a PrintJob in place, the test first sets the fields it looks at, so that the
 * outcome cannot be a leftover. The last test also needs the user's settings file and therefore
 * runs on a fixture.
 */
#include "printing/options/PrintOptions.h"

#include "entries/DatabaseSession.h"
#include "storage/settings/UserProfileFile.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

// The topics do not rise with the order of the kinds (Weekly is 405, Monthly 400), so no formula
// can replace the table.
TEST(PrintOptions, EachStyleHasItsTopicOfTheManual)
{
    const struct {
        ReportKind kind;
        std::uint32_t topic;
    } cases[] = {
        {ReportKind::Daily, 395},        {ReportKind::Weekly, 405},
        {ReportKind::Monthly, 400},      {ReportKind::AddressBook, 410},
        {ReportKind::Labels, 420},       {ReportKind::RotaryCards, 430},
        {ReportKind::ScheduleList, 435}, {ReportKind::GlobalList, 460},
        {ReportKind::MailMerge, 465},    {ReportKind::WordProcessorMerge, 467},
    };
    for (const auto& [kind, topic] : cases)
        EXPECT_EQ(ReportStyleHelp(kind), HelpContext{topic}) << ReportKindName(kind);
}

// Kind and page decide together: a Schedule List drops from 10 to 8 points between Full and
// MediumPreCut, while a Weekly calendar has 6 even on Full.
TEST(PrintOptions, APageSizeBringsItsPointSize)
{
    const struct {
        ReportKind kind;
        PageSize size;
        int points;
    } cases[] = {
        {ReportKind::ScheduleList, PageSize::Full, 10}, {ReportKind::ScheduleList, PageSize::MediumPreCut, 8},
        {ReportKind::Daily, PageSize::Pocket, 8},       {ReportKind::AddressBook, PageSize::Small, 8},
        {ReportKind::Weekly, PageSize::Full, 6},        {ReportKind::Monthly, PageSize::SmallPreCut, 6},
    };
    for (const auto& [kind, size, points] : cases)
        EXPECT_EQ(DefaultPoints(kind, static_cast<int>(size)), points)
            << ReportKindName(kind) << " " << PageSizeName(size);
}

// A pre-cut page is a sheet in itself, so its measures go into the job and severalPerSheet is off.
// Full and Pocket set no measures and turn severalPerSheet on.
TEST(PrintOptions, ThePreCutSizesAreAPaperOfTheirOwn)
{
    PrintJob job(gDatabase);
    const struct {
        PageSize size;
        bool several;
        int length;
        int width;
    } cases[] = {
        {PageSize::MediumPreCut, false, 2159, 1397},
        {PageSize::SmallPreCut, false, 1714, 930},  // 930, not 952
        {PageSize::Full, true, 0, 0},
        {PageSize::Pocket, true, 0, 0},
    };
    for (const auto& [size, several, length, width] : cases) {
        // The rows share one job. Without this reset, the 0 x 0 expected for Full could meet the
        // 1714 x 930 of the row before.
        job.paperLength = job.paperWidth = 0;
        ApplyPlainPageSize(job, static_cast<int>(size));
        EXPECT_EQ(job.pageSize, static_cast<int>(size));
        EXPECT_EQ(job.severalPerSheet, several) << PageSizeName(size);
        EXPECT_EQ(job.paperLength, length) << PageSizeName(size);
        EXPECT_EQ(job.paperWidth, width) << PageSizeName(size);
    }
    ApplyPlainPageSize(job, 9);  // a stored size out of range is Full
    EXPECT_EQ(job.pageSize, 0);
}

TEST(PrintOptions, TheSelectionStartsEveryStyleWhenThereIsOne)
{
    EXPECT_EQ(StartingWhich(0), WhichEntries::AllApplicable);
    EXPECT_EQ(StartingWhich(3), WhichEntries::Selected);
}

TEST(PrintOptions, TakingTheSelectionMarksTheSearchToBeRunAgain)
{
    PrintJob job(gDatabase);
    // Starts as false, so that the true expected below must come from TakeSelection.
    job.searchStale = false;
    job.search.result.Add(7);
    TEntryBitmap selection;
    selection.Add(12);
    // The selection replaces the earlier result instead of joining it: 12 comes in and 7 goes.
    TakeSelection(job, selection);
    EXPECT_TRUE(job.search.result.Has(12));
    EXPECT_FALSE(job.search.result.Has(7));
    EXPECT_TRUE(job.searchStale);  // All applicable, chosen later, must not print only the selection
}

// A missing from date becomes today, a missing to date becomes the from date, and a from date
// after the to date gives way to it. With no from date and a to date of March 1, from starts as
// March 12, lies after March 1 and so becomes March 1.
TEST(PrintOptions, DatedReportsSettleTheirDates)
{
    constexpr PackedDateTime today{2031, 3, 12};
    constexpr PackedDateTime march1{2031, 3, 1};
    constexpr PackedDateTime march20{2031, 3, 20};
    const struct {
        std::optional<PackedDateTime> from;
        std::optional<PackedDateTime> to;
        PackedDateTime expectedFrom;
        PackedDateTime expectedTo;
    } cases[] = {
        {march1, march20, march1, march20},
        {march20, march1, march1, march1},  // from after to prints the to date alone
        {std::nullopt, march20, today, march20},
        {march1, std::nullopt, march1, march1},
        {std::nullopt, std::nullopt, today, today},
        {std::nullopt, march1, march1, march1},  // today lies after the to date
    };
    for (const auto& [from, to, expectedFrom, expectedTo] : cases) {
        // Today is passed with a time of day, minute 600 or 10:00, while the expected dates carry
        // none: the range must hold bare dates.
        const DateRange range = SettleDateRange(from, to, today.WithMinute(600));
        EXPECT_EQ(range.from, expectedFrom);
        EXPECT_EQ(range.to, expectedTo);
    }
}

// A week is found by going back to its first day. From Wednesday March 12 that is Sunday the 9th,
// or Monday the 10th with mondayFirst. A month runs to its real last day, the 29th in the leap
// year 2032.
TEST(PrintOptions, CalendarsPresetTheirWeekOrMonth)
{
    const struct {
        ReportKind kind;
        PackedDateTime day;
        bool mondayFirst;
        PackedDateTime from;
        PackedDateTime to;
    } cases[] = {
        {ReportKind::Daily, {2031, 3, 12, 700}, false, {2031, 3, 12}, {2031, 3, 12}},
        {ReportKind::Weekly, {2031, 3, 12}, false, {2031, 3, 9}, {2031, 3, 15}},  // a Wednesday
        {ReportKind::Weekly, {2031, 3, 12}, true, {2031, 3, 10}, {2031, 3, 16}},
        {ReportKind::Weekly, {2031, 3, 9}, true, {2031, 3, 3}, {2031, 3, 9}},  // a Sunday ends a Monday week
        {ReportKind::Weekly, {2031, 1, 1}, false, {2030, 12, 29}, {2031, 1, 4}},  // across the year
        {ReportKind::Monthly, {2032, 2, 10}, false, {2032, 2, 1}, {2032, 2, 29}},
        {ReportKind::Monthly, {2031, 2, 10}, false, {2031, 2, 1}, {2031, 2, 28}},
    };
    for (const auto& [kind, day, mondayFirst, from, to] : cases) {
        const auto range = PresetDateRange(kind, day, mondayFirst);
        // Has to be an ASSERT, because the lines below dereference the range.
        ASSERT_TRUE(range) << ReportKindName(kind);
        EXPECT_EQ(range->from, from) << ReportKindName(kind) << " " << day;
        EXPECT_EQ(range->to, to) << ReportKindName(kind) << " " << day;
    }
    // A Task List has no period of its own, so it gets no range at all rather than an empty one.
    EXPECT_FALSE(PresetDateRange(ReportKind::TaskList, {2031, 3, 12}, false));
}

TEST(PrintOptions, UncheckedCalendarTypesLeaveTheMask)
{
    EXPECT_EQ(CalendarTypeMask({true, true, true, true}), kAllTypes);
    // Tasks and Notes only: no schedule entries (bit 0) and no addresses (bit 3).
    EXPECT_EQ(CalendarTypeMask({false, true, true, false}), 0xF6);
    // Each unchecked box clears its own bit and leaves the rest. With all four off the mask is
    // 0xE4, not 0, because the types without a box stay in.
    EXPECT_EQ(CalendarTypeMask({false, false, false, false}), 0xFF & ~0x01 & ~0x02 & ~0x10 & ~0x08);
}

TEST(PrintOptions, LabelFieldsMustFitTheForm)
{
    // Three across and eight down of 1 x 4 inches; a 10-point line is 138 thousandths high.
    LabelFormDefinition form;
    form.height = 1000;
    form.width = 4000;
    form.across = 3;
    form.down = 8;
    // Takes the margins in the order top, left, right, bottom, which is the order of the rows
    // below.
    auto placement = [](int top, int left, int right, int bottom, int across, int down) {
        return LabelPlacement{{.top = top, .left = left, .right = right, .bottom = bottom}, across, down};
    };
    // At least one line must remain between top and bottom: 1000 - 500 - 362 leaves 138 and
    // passes, 363 leaves 137 and fails. When two margins crowd each other, the bottom or the left
    // one is reported. The first label counts from 1 up to the form's across and down.
    const struct {
        LabelPlacement placement;
        std::optional<LabelField> problem;
    } cases[] = {
        {placement(250, 250, 0, 0, 1, 1), std::nullopt},
        {placement(250, 250, 0, 0, 3, 8), std::nullopt},
        {placement(500, 0, 0, 362, 1, 1), std::nullopt},  // exactly one line is left
        {placement(500, 0, 0, 363, 1, 1), LabelField::BottomMargin},
        {placement(1000, 0, 0, 0, 1, 1), LabelField::BottomMargin},
        {placement(-1, 0, 0, 0, 1, 1), LabelField::TopMargin},
        {placement(0, 2000, 2000, 0, 1, 1), LabelField::LeftMargin},
        {placement(0, 0, -5, 0, 1, 1), LabelField::RightMargin},
        {placement(0, 0, 0, 0, 0, 1), LabelField::FirstAcross},
        {placement(0, 0, 0, 0, 4, 1), LabelField::FirstAcross},
        {placement(0, 0, 0, 0, 1, 9), LabelField::FirstDown},
        {placement(0, 0, 0, 0, 1, 0), LabelField::FirstDown},
        // Margins whose sum does not fit 32 bits.
        {placement(2'000'000'000, 0, 0, 2'000'000'000, 1, 1), LabelField::BottomMargin},
        {placement(0, 2'000'000'000, 2'000'000'000, 0, 1, 1), LabelField::LeftMargin},
    };
    for (const auto& [fields, problem] : cases)
        EXPECT_EQ(CheckLabelPlacement(fields, form, 10), problem)
            << fields.margins.top << " " << fields.margins.left << " " << fields.margins.right << " "
            << fields.margins.bottom << " " << fields.firstAcross << " " << fields.firstDown;

    // A continuous form has one row of labels in its definition, whatever the page holds.
    form.continuous = true;
    // The form still says 8 down, yet row 2 is refused, so continuous overrides that count.
    EXPECT_EQ(CheckLabelPlacement(placement(0, 0, 0, 0, 1, 2), form, 10), LabelField::FirstDown);
    EXPECT_EQ(CheckLabelPlacement(placement(0, 0, 0, 0, 1, 1), form, 10), std::nullopt);
}

class WordProcessorChoice : public TOpenDatabaseTest {};

// Saved settings replace the built-in ones just for the program whose name they carry, compared
// without regard to case. The section holds WordPerfect, so choice 1 takes its path and macro,
// while choice 0 keeps its own.
TEST_F(WordProcessorChoice, TakesTheSavedProgramOnlyForItsName)
{
    // Nothing has been saved yet, so these are the built-in values.
    EXPECT_EQ(ChooseWordProcessor(1).path, "C:\\WPWIN\\WPWIN.EXE");
    EXPECT_EQ(ChooseWordProcessor(2).macro, "/R pQVAPMM.SMM");

    TUserProfileFile profile;
    profile.SetSection("RPT:XWP MailMerge");
    ASSERT_TRUE(profile.WriteString("Name", "wordperfect"));
    ASSERT_TRUE(profile.WriteString("Path", "/opt/wp/bin/wp"));
    ASSERT_TRUE(profile.WriteString("Macro", "-m merge"));

    const WordProcessor saved = ChooseWordProcessor(1);
    // The built-in spelling stays; the saved "wordperfect" serves for the comparison.
    EXPECT_EQ(saved.name, "WordPerfect");
    EXPECT_EQ(saved.path, "/opt/wp/bin/wp");
    EXPECT_EQ(saved.options, "");
    EXPECT_EQ(saved.macro, "-m merge");
    const WordProcessor other = ChooseWordProcessor(0);
    EXPECT_EQ(other.path, "C:\\WINWORD\\WINWORD.EXE");
    EXPECT_EQ(other.macro, "/M pQVMSWMM.DOT");
    // Settings that are absent, such as Options here, must not leave an error behind.
    EXPECT_EQ(ErrorCode, Error::None);
}

}  // namespace
}  // namespace qv
