/*
 * Maps the button bar's kind numbers to picture names and offers a joined list of names for
 * checking. Both tables and the joined list are built at compile time, so nothing needs setting up
 * before the first call. A kind is simply an index into the first table, whose order therefore
 * must not change by itself.
 */
#include "widgets/pictures/Pictures.h"

#include <algorithm>
#include <array>

namespace qv::picture {
namespace {

/// Index = button kind.
constexpr std::array<const char*, 35> kButtonKindPictures = {
    nullptr,
    kImportEntries,
    kExportEntries,
    kPrint,
    kExitProgram,
    kNewEntry,
    kModifyEntry,
    kDeleteEntry,
    kFinishEntry,
    kCopyToClipboard,
    kDuplicateEntry,
    kChangeEntryType,
    kPositionNote,
    kDailyPlanner,
    kWeeklyPlanner,
    kMonthlyPlanner,
    kScheduler,
    kTaskList,
    kAddressBook,
    kNotebook,
    kMessages,
    kGlobalList,
    kSearchByWord,
    kSearchByAssignee,
    kSearchByCategory,
    kSearchByPriority,
    kSearchByEntryType,
    kClearSearch,
    kApplyLastSearch,
    kScanTime,
    kFind,
    kCalendarTool,
    kPhoneDialer,
    kMailMerge,
    kSendExternalMail,
};

// The size is deduced, so a name added here lengthens kAll without further change.
constexpr std::array kOtherPictures = {
    kOk,
    kCancel,
    kHelp,
    kExit,
    kYes,
    kNo,
    kCredits,
    kSystemInfo,
    kDatePicker,
    kTimePicker,
    kAddToList,
    kRemoveFromList,
    kPreviousMonth,
    kNextMonth,
    kPreviousYear,
    kNextYear,
    kPreviousWeek,
    kNextWeek,
    kToday,
    kZoomPane,
    kRestorePanes,
    kCoarserSlices,
    kFinerSlices,
    kMoreLines,
    kFewerLines,
    kPaneEditor,
    kNewMail,
    kPageDateTime,
    kPageAlarms,
    kPageBusinessHours,
    kPageMiscellaneous,
    kPagePassword,
    kPageScreenFonts,
    kPageButtonBar,
    kPageMessages,
    kPageQuarterStart,
    kPageMembership,
    kPageRights,
    kPageAreaCode,
    kPageModem,
    kPageDialCodes,
    kPageTransferOwn,
    kPageTransferAscii,
    kPageTransferIntelliLink,
    kPageTransferArchive,
    kReportDaily,
    kReportWeekly,
    kReportMonthly,
    kReportAddressBook,
    kReportPhoneBook,
    kReportLabels,
    kReportEnvelopes,
    kReportRotaryCards,
    kReportScheduleList,
    kReportTaskList,
    kReportNotesList,
    kReportAddressList,
    kReportMessagesList,
    kReportGlobalList,
    kReportFormLetter,
    kReportWordProcessor,
};

/// Every picture once: the others, then those of the button kinds but the gap.
constexpr auto kAll = [] {
    // One less than both tables together, for the null at index 0: 61 + 35 - 1 = 95 names.
    std::array<const char*, kOtherPictures.size() + kButtonKindPictures.size() - 1> all{};
    const auto next = std::copy(kOtherPictures.begin(), kOtherPictures.end(), all.begin());
    // The first copy returned the place after its last name, and the second goes on from there.
    // Starting at begin() + 1 keeps the null out, so readers of the list need no null check.
    std::copy(kButtonKindPictures.begin() + 1, kButtonKindPictures.end(), next);
    return all;
}();

}  // namespace

const char* ButtonKindPicture(int kind)
{
    // Kinds -1 and 35 stop here, before the cast could turn a negative into a huge index. Kind 0
    // passes and yields the null stored in the table.
    if (kind < 0 || kind >= static_cast<int>(kButtonKindPictures.size()))
        return nullptr;
    return kButtonKindPictures[static_cast<std::size_t>(kind)];
}

std::span<const char* const> AllPictures()
{
    // The span only views kAll, which lives as long as the program.
    return kAll;
}

}  // namespace qv::picture
