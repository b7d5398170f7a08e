/*
 * Works out defaults, dates, filters and refusals for the printing options from plain arguments,
 * and keeps no state between calls. ApplyPlainPageSize and TakeSelection write into the job they
 * are given; the other functions return a value. Constant tables, looked up by report kind or list
 * position, supply help topics, style lists and built-in word processors. ChooseWordProcessor
 * starts from BuiltInWordProcessor and lets matching saved settings replace it.
 * CheckLabelPlacement names the refused field, which LabelFieldProblem turns into a message id.
 */
#include "printing/options/PrintOptions.h"

#include "printing/settings/MarginRoom.h"
#include "printing/settings/ReportSettings.h"
#include "resources/Strings.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {

namespace {

// Indexed by the numeric value of ReportKind, so the entries must stand in the enum's order and
// not be sorted by topic number: index 1 holds 405 and index 2 holds 400.
constexpr HelpContext kStyleHelp[kReportKindCount] = {
    HelpContext{395}, HelpContext{405}, HelpContext{400}, HelpContext{410},
    HelpContext{415}, HelpContext{420}, HelpContext{425}, HelpContext{430},
    HelpContext{435}, HelpContext{440}, HelpContext{445}, HelpContext{450},
    HelpContext{455}, HelpContext{460}, HelpContext{465}, HelpContext{467},
};

constexpr ReportKind kReportStyles[] = {
    ReportKind::Daily,        ReportKind::Weekly,     ReportKind::Monthly,   ReportKind::AddressBook,
    ReportKind::PhoneBook,    ReportKind::Labels,     ReportKind::Envelopes, ReportKind::RotaryCards,
    ReportKind::ScheduleList, ReportKind::TaskList,   ReportKind::NotesList, ReportKind::AddressList,
    ReportKind::MessagesList, ReportKind::GlobalList,
};
constexpr ReportKind kMergeStyles[] = {ReportKind::MailMerge, ReportKind::WordProcessorMerge};

struct BuiltIn {
    std::string_view path;
    std::string_view macro;
};
constexpr BuiltIn kBuiltInWordProcessors[kWordProcessorNames.size()] = {
    {"C:\\WINWORD\\WINWORD.EXE", "/M pQVMSWMM.DOT"},
    {"C:\\WPWIN\\WPWIN.EXE", "/M-pQVWPMM"},
    {"C:\\AMIPRO\\AMIPRO.EXE", "/R pQVAPMM.SMM"},
};

constexpr int kFullPoints = 10;
constexpr int kSmallerPoints = 8;
constexpr int kCalendarPoints = 6;

}  // namespace

HelpContext ReportStyleHelp(ReportKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kStyleHelp) ? kStyleHelp[index] : HelpContext::Index;
}

std::span<const ReportKind> OfferedStyles(bool mailMerge)
{
    if (mailMerge)
        return kMergeStyles;
    return kReportStyles;
}

int DefaultPoints(ReportKind kind, int pageSize)
{
    if (kind == ReportKind::Weekly || kind == ReportKind::Monthly)
        return kCalendarPoints;
    return pageSize == static_cast<int>(PageSize::Full) ? kFullPoints : kSmallerPoints;
}

void ApplyPlainPageSize(PrintJob& job, int index)
{
    const PageSize size = PageSizeOf(index);
    job.pageSize = static_cast<int>(size);
    // Sizes other than the two pre-cut ones leave paperLength and paperWidth as the job already
    // holds them.
    job.severalPerSheet = true;
    if (size == PageSize::MediumPreCut || size == PageSize::SmallPreCut) {
        // The paper is the page.
        const PageExtent paper = LogicalPageOf(size);
        job.severalPerSheet = false;
        job.paperLength = paper.height;
        job.paperWidth = paper.width;
    }
}

void TakeSelection(PrintJob& job, const TEntryBitmap& selection)
{
    job.search.result = selection;
    job.searchStale = true;
}

DateRange SettleDateRange(std::optional<PackedDateTime> from, std::optional<PackedDateTime> to,
                          PackedDateTime today)
{
    DateRange range;
    range.from = from.value_or(today.DateOnly());
    range.to = to.value_or(range.from);
    // This also covers a missing from date: with today 10 May and a to date of 3 May, the range
    // becomes 3 May alone.
    if (CompareDates(range.from, range.to) > 0)
        range.from = range.to;
    return range;
}

std::optional<DateRange> PresetDateRange(ReportKind kind, PackedDateTime current, bool mondayFirst)
{
    const PackedDateTime day = current.DateOnly();
    switch (kind) {
    case ReportKind::Daily:
        return DateRange{day, day};
    case ReportKind::Weekly: {
        // GetWeekday counts 1 for Sunday; a Monday week starts a day later, and a Sunday ends it.
        int back = GetWeekday(day) - 1;
        // Sunday gives back = 0, which becomes (0 + 6) % 7 = 6; Wednesday gives 3, which becomes
        // 2. Adding six before the remainder keeps the value from going negative.
        if (mondayFirst)
            back = (back + kDaysPerWeek - 1) % kDaysPerWeek;
        const PackedDateTime first = AddDays(day, -back);
        return DateRange{first, AddDays(first, kDaysPerWeek - 1)};
    }
    case ReportKind::Monthly:
        return DateRange{{day.Year(), day.Month(), 1},
                         {day.Year(), day.Month(), MonthLength(day.Year(), day.Month())}};
    default:
        return std::nullopt;
    }
}

TypeMask CalendarTypeMask(const std::array<bool, 4>& checked)
{
    // Starting from all types keeps those that have no box in the search.
    TypeMask mask = kAllTypes;
    for (std::size_t box = 0; box < kCalendarTypes.size(); ++box)
        if (!checked[box])
            mask &= static_cast<TypeMask>(~MaskOf(kCalendarTypes[box]));
    return mask;
}

WordProcessor BuiltInWordProcessor(std::size_t index)
{
    // An index past the end picks the last program, which keeps both table lookups in range.
    index = std::min(index, kWordProcessorNames.size() - 1);
    return {.name = std::string(kWordProcessorNames[index]),
            .path = std::string(kBuiltInWordProcessors[index].path),
            .options = {},
            .macro = std::string(kBuiltInWordProcessors[index].macro)};
}

WordProcessor ChooseWordProcessor(std::size_t index)
{
    WordProcessor chosen = BuiltInWordProcessor(index);
    // The saved program is taken whole, under the list's spelling of its name.
    if (std::optional<WordProcessor> saved = ReadSavedWordProcessor();
        saved && FarStrCmpI(saved->name, chosen.name) == 0) {
        // The name must move before chosen is overwritten, or the list's spelling would be lost.
        saved->name = std::move(chosen.name);
        chosen = std::move(*saved);
    }
    return chosen;
}

std::optional<LabelField> CheckLabelPlacement(const LabelPlacement& placement,
                                              const LabelFormDefinition& form, int points)
{
    const PrintMargins& margins = placement.margins;
    // Wide sums: a field takes any 32-bit number of thousandths.
    const std::int64_t line = LineHeightOf(points);
    // One line may just fill the space left: with a height of 1500 and margins of 700 each, a line
    // of 100 fits and one of 101 does not. A negative bottom margin is reported first, then a
    // negative top one; when only the sum is too large, the bottom margin is reported.
    if (margins.bottom < 0 || margins.top < 0 ||
        std::int64_t{margins.top} + margins.bottom + line > form.height)
        return margins.bottom < 0 || margins.top >= 0 ? LabelField::BottomMargin : LabelField::TopMargin;
    // Unlike the height test, equality is refused here, since margins that add up to the whole
    // width leave nothing to print on.
    if (margins.left < 0 || margins.right < 0 || std::int64_t{margins.left} + margins.right >= form.width)
        return margins.left < 0 || margins.right >= 0 ? LabelField::LeftMargin : LabelField::RightMargin;
    if (placement.firstAcross < 1 || placement.firstAcross > std::max(form.across, 1))
        return LabelField::FirstAcross;
    // A continuous form counts as one row whatever its down value says.
    const int down = form.continuous ? 1 : std::max(form.down, 1);
    if (placement.firstDown < 1 || placement.firstDown > down)
        return LabelField::FirstDown;
    return std::nullopt;
}

StringId LabelFieldProblem(LabelField field)
{
    return field == LabelField::FirstAcross || field == LabelField::FirstDown
               ? StringId::FirstLabelOutsideForm
               : StringId::LabelMarginsTooWide;
}

}  // namespace qv
