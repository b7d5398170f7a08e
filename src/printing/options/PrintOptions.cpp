#include "printing/options/PrintOptions.h"

#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"

#include <algorithm>
#include <cctype>

namespace qv {

namespace {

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

// The pre-cut sizes, in tenths of a millimetre: the paper is the page.
constexpr int kMediumLength = 2159;
constexpr int kMediumWidth = 1397;
constexpr int kSmallLength = 1714;
constexpr int kSmallWidth = 930;

constexpr int kPointsPerInch = 72;

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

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
    job.pageSize = static_cast<int>(PageSizeOf(index));
    job.severalPerSheet = true;
    switch (PageSizeOf(index)) {
    case PageSize::MediumPreCut:
        job.severalPerSheet = false;
        job.paperLength = kMediumLength;
        job.paperWidth = kMediumWidth;
        break;
    case PageSize::SmallPreCut:
        job.severalPerSheet = false;
        job.paperLength = kSmallLength;
        job.paperWidth = kSmallWidth;
        break;
    default:
        break;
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
    TypeMask mask = kAllTypes;
    for (std::size_t box = 0; box < kCalendarTypes.size(); ++box)
        if (!checked[box])
            mask &= static_cast<TypeMask>(~MaskOf(kCalendarTypes[box]));
    return mask;
}

WordProcessor BuiltInWordProcessor(std::size_t index)
{
    index = std::min(index, kWordProcessorNames.size() - 1);
    return {.name = std::string(kWordProcessorNames[index]),
            .path = std::string(kBuiltInWordProcessors[index].path),
            .options = {},
            .macro = std::string(kBuiltInWordProcessors[index].macro)};
}

WordProcessor ChooseWordProcessor(std::size_t index)
{
    WordProcessor chosen = BuiltInWordProcessor(index);
    TUserProfileFile profile;
    std::string saved;
    if (profile.OpenSection(std::string("RPT:").append(ReportKindName(ReportKind::WordProcessorMerge))) &&
        profile.ReadString("Name", saved) && SameName(saved, chosen.name)) {
        // The saved program is taken whole; options may be missing, which leaves none.
        WordProcessor mine{.name = chosen.name};
        if (profile.ReadString("Path", mine.path) && profile.ReadString("Macro", mine.macro)) {
            (void)profile.ReadString("Options", mine.options);
            chosen = std::move(mine);
        }
    }
    ErrorCode = Error::None;  // a missing key is no error
    return chosen;
}

std::optional<LabelField> CheckLabelPlacement(const LabelPlacement& placement, const LabelForm& form,
                                              int points)
{
    const PrintMargins& margins = placement.margins;
    const int line = std::max(points, 1) * 1000 / kPointsPerInch;
    if (margins.bottom < 0 || margins.top < 0 || margins.top + margins.bottom + line > form.height)
        return margins.bottom < 0 || margins.top >= 0 ? LabelField::BottomMargin : LabelField::TopMargin;
    if (margins.left < 0 || margins.right < 0 || margins.left + margins.right >= form.width)
        return margins.left < 0 || margins.right >= 0 ? LabelField::LeftMargin : LabelField::RightMargin;
    if (placement.firstAcross < 1 || placement.firstAcross > std::max(form.across, 1))
        return LabelField::FirstAcross;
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
