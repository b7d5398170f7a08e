#pragma once

#include "printing/PrintJob.h"
#include "printing/settings/LabelForms.h"
#include "resources/HelpContext.h"
#include "storage/BitSet.h"
#include "storage/EntryType.h"
#include "storage/PackedDate.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The rules of the Printing Options dialog that do not depend on its widgets: what a new job or a new style
// starts with, what the page sizes bring, how the dates of a report are settled, and what OK refuses. The
// dialog moves values between its fields and the job; these decide what the values become.

namespace qv {

enum class StringId : std::uint16_t;

/// The manual's topic of a report style, current while its page is on view.
HelpContext ReportStyleHelp(ReportKind kind);

/// The styles that the style list offers, in its order: the fourteen reports, or in mail-merge mode the form
/// letter and the word-processor merge.
std::span<const ReportKind> OfferedStyles(bool mailMerge);

/// Whether a job of this kind opens the dialog in mail-merge mode.
constexpr bool IsMergeKind(ReportKind kind)
{
    return kind == ReportKind::MailMerge || kind == ReportKind::WordProcessorMerge;
}

/// The weekly and monthly calendars.
constexpr bool IsCalendarKind(ReportKind kind)
{
    return kind == ReportKind::Weekly || kind == ReportKind::Monthly;
}

/// The lists and form letters, which print a header and footer.
constexpr bool HasHeaderAndFooter(ReportKind kind)
{
    return IsListKind(kind) && kind != ReportKind::WordProcessorMerge;
}

/// The lists, which print their entries in columns.
constexpr bool PrintsColumns(ReportKind kind)
{
    return HasHeaderAndFooter(kind) && kind != ReportKind::MailMerge;
}

/// The kinds that print on the plain page sizes, which are all but labels, cards and envelopes.
constexpr bool UsesPlainPageSizes(ReportKind kind)
{
    return !HasOwnPaper(kind);
}

/// The kinds that have a title field: all reports but the forms, envelopes and merges.
constexpr bool HasTitle(ReportKind kind)
{
    return kind <= ReportKind::PhoneBook ||
           (kind >= ReportKind::ScheduleList && kind <= ReportKind::GlobalList);
}

/// The choice of entries that a new job, or a job of a newly chosen style, starts with: the selection when
/// there is one, however the Print command preset it.
constexpr WhichEntries StartingWhich(int selectionCount)
{
    return selectionCount > 0 ? WhichEntries::Selected : WhichEntries::AllApplicable;
}

/// The point size that choosing a plain page size gives the font: the weekly and monthly calendars 6, Full
/// 10, the smaller sizes 8.
int DefaultPoints(ReportKind kind, int pageSize);

/// The paper of a plain page size: the pre-cut sizes are a custom paper of their own and one page a sheet;
/// the others may share a sheet.
void ApplyPlainPageSize(PrintJob& job, int index);

/// "Selected" on OK: the selection becomes the search's result set. The set no longer is what the
/// criteria give, so the search is marked to be run again before anything but the selection is printed.
void TakeSelection(PrintJob& job, const TEntryBitmap& selection);

struct DateRange {
    PackedDateTime from;
    PackedDateTime to;
};

/// The dates of "Dated From" as OK settles them: a from date that is not a date is today, a to date that is
/// not one is the from date, and a from date after the to date prints the to date alone.
DateRange SettleDateRange(std::optional<PackedDateTime> from, std::optional<PackedDateTime> to,
                          PackedDateTime today);

/// The dates that a report shows before the user dates it: the day itself for the Daily report, its week
/// (from Sunday, or Monday when the user's weeks start then) for the Weekly, its month for the Monthly.
/// Nothing for the other kinds.
std::optional<DateRange> PresetDateRange(ReportKind kind, PackedDateTime current, bool mondayFirst);

/// The entry types of the calendar reports' four boxes, in their order: Schedule, Tasks, Notes, Addresses.
inline constexpr std::array<EntryType, 4> kCalendarTypes{EntryType::Schedule, EntryType::Task,
                                                         EntryType::Note, EntryType::Address};

/// The search's type mask from the four boxes: every type but those of the unchecked boxes.
TypeMask CalendarTypeMask(const std::array<bool, 4>& checked);

/// The word processors of the word-processor merge's list, in its order.
inline constexpr std::array<std::string_view, 3> kWordProcessorNames{"WORD", "WordPerfect", "Ami Pro"};

/// The program, options and macro of a word processor of the list: the user's saved ones when his settings of
/// the word-processor merge name it, else the built-in ones.
WordProcessor ChooseWordProcessor(std::size_t index);

/// The built-in settings of a word processor of the list.
WordProcessor BuiltInWordProcessor(std::size_t index);

/// The fields of a label or card page, in the order in which OK reads them.
enum class LabelField : std::uint8_t {
    BottomMargin,
    LeftMargin,
    RightMargin,
    TopMargin,
    FirstAcross,
    FirstDown
};

struct LabelPlacement {
    PrintMargins margins;  ///< inside the label
    int firstAcross = 1;
    int firstDown = 1;
};

/// The first field whose value the form cannot take: margins that leave no room for one line of a font of
/// this many points inside the label, or a first label outside the form's columns and rows. Nothing when
/// all are fit.
std::optional<LabelField> CheckLabelPlacement(const LabelPlacement& placement,
                                              const LabelFormDefinition& form, int points);

/// Why a label field was refused: the text of the string table, which for the first label takes the form's
/// columns and rows.
StringId LabelFieldProblem(LabelField field);

}  // namespace qv
