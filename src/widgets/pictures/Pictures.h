#pragma once

#include <span>

// The names of the program's pictures. Each is resources/icons/NAME.svg, drawn on a 24 x 24 grid in one
// style, and sharp at any size; LoadIcon (widgets/Icons.h) and TBitmap (widgets/pictures/Bitmap.h) take
// these names.

namespace qv::picture {

// The buttons of the dialogs.
inline constexpr const char* kOk = "ok";
inline constexpr const char* kCancel = "cancel";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kExit = "exit";  ///< the login's way out of the program
inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";
inline constexpr const char* kCredits = "credits";
inline constexpr const char* kSystemInfo = "system-info";
inline constexpr const char* kDatePicker = "date-picker";
inline constexpr const char* kTimePicker = "time-picker";
inline constexpr const char* kAddToList = "add-to-list";  ///< the Add button of a two-list picker
inline constexpr const char* kRemoveFromList = "remove-from-list";
inline constexpr const char* kSnooze = "snooze";  ///< the Alarm dialog's Snooze

// The commands of the button bar, in the order of its kinds 1 to 34. The nine views also serve the view
// chooser, and the searches the status line's marks.
inline constexpr const char* kImportEntries = "import-entries";
inline constexpr const char* kExportEntries = "export-entries";
inline constexpr const char* kPrint = "print";
inline constexpr const char* kExitProgram = "exit-program";
inline constexpr const char* kNewEntry = "new-entry";
inline constexpr const char* kModifyEntry = "modify-entry";
inline constexpr const char* kDeleteEntry = "delete-entry";
inline constexpr const char* kFinishEntry = "finish-entry";
inline constexpr const char* kCopyToClipboard = "copy-to-clipboard";
inline constexpr const char* kDuplicateEntry = "duplicate-entry";
inline constexpr const char* kChangeEntryType = "change-entry-type";
inline constexpr const char* kPositionNote = "position-note";
inline constexpr const char* kDailyPlanner = "daily-planner";
inline constexpr const char* kWeeklyPlanner = "weekly-planner";
inline constexpr const char* kMonthlyPlanner = "monthly-planner";
inline constexpr const char* kScheduler = "scheduler";
inline constexpr const char* kTaskList = "task-list";
inline constexpr const char* kAddressBook = "address-book";
inline constexpr const char* kNotebook = "notebook";
inline constexpr const char* kMessages = "messages";
inline constexpr const char* kGlobalList = "global-list";
inline constexpr const char* kSearchByWord = "search-by-word";
inline constexpr const char* kSearchByAssignee = "search-by-assignee";
inline constexpr const char* kSearchByCategory = "search-by-category";
inline constexpr const char* kSearchByPriority = "search-by-priority";
inline constexpr const char* kSearchByEntryType = "search-by-entry-type";
inline constexpr const char* kClearSearch = "clear-search";
inline constexpr const char* kApplyLastSearch = "apply-last-search";
inline constexpr const char* kScanTime = "scan-time";
inline constexpr const char* kFind = "find";
inline constexpr const char* kCalendarTool = "calendar-tool";
inline constexpr const char* kPhoneDialer = "phone-dialer";
inline constexpr const char* kMailMerge = "mail-merge";
inline constexpr const char* kSendExternalMail = "send-external-mail";

// The calendar's buttons, which repeat while held.
inline constexpr const char* kPreviousMonth = "previous-month";
inline constexpr const char* kNextMonth = "next-month";
inline constexpr const char* kPreviousYear = "previous-year";
inline constexpr const char* kNextYear = "next-year";
inline constexpr const char* kPreviousWeek = "previous-week";
inline constexpr const char* kNextWeek = "next-week";
inline constexpr const char* kToday = "today";

// The planner's pane buttons: one pane enlarged or all shown, time slices and lines per entry.
inline constexpr const char* kZoomPane = "zoom-pane";
inline constexpr const char* kRestorePanes = "restore-panes";
inline constexpr const char* kCoarserSlices = "coarser-slices";
inline constexpr const char* kFinerSlices = "finer-slices";
inline constexpr const char* kMoreLines = "more-lines";
inline constexpr const char* kFewerLines = "fewer-lines";
inline constexpr const char* kPaneEditor = "pane-editor";  ///< shows or hides the view's text editor

/// The status line's mark of new mail.
inline constexpr const char* kNewMail = "new-mail";

// The page lists of the set-up dialogs.
inline constexpr const char* kPageDateTime = "page-date-time";
inline constexpr const char* kPageAlarms = "page-alarms";
inline constexpr const char* kPageBusinessHours = "page-business-hours";
inline constexpr const char* kPageMiscellaneous = "page-miscellaneous";
inline constexpr const char* kPagePassword = "page-password";
inline constexpr const char* kPageScreenFonts = "page-screen-fonts";
inline constexpr const char* kPageButtonBar = "page-button-bar";
inline constexpr const char* kPageMessages = "page-messages";
inline constexpr const char* kPageQuarterStart = "page-quarter-start";
inline constexpr const char* kPageMembership = "page-membership";
inline constexpr const char* kPageRights = "page-rights";
inline constexpr const char* kPageAreaCode = "page-area-code";
inline constexpr const char* kPageModem = "page-modem";
inline constexpr const char* kPageDialCodes = "page-dial-codes";

// The type lists of the Import and Export dialogs.
inline constexpr const char* kPageTransferOwn = "page-transfer-own";
inline constexpr const char* kPageTransferAscii = "page-transfer-ascii";
inline constexpr const char* kPageTransferIntelliLink = "page-transfer-intellilink";
inline constexpr const char* kPageTransferArchive = "page-transfer-archive";

// The report styles of the Printing Options dialog.
inline constexpr const char* kReportDaily = "report-daily";
inline constexpr const char* kReportWeekly = "report-weekly";
inline constexpr const char* kReportMonthly = "report-monthly";
inline constexpr const char* kReportAddressBook = "report-address-book";
inline constexpr const char* kReportPhoneBook = "report-phone-book";
inline constexpr const char* kReportLabels = "report-labels";
inline constexpr const char* kReportEnvelopes = "report-envelopes";
inline constexpr const char* kReportRotaryCards = "report-rotary-cards";
inline constexpr const char* kReportScheduleList = "report-schedule-list";
inline constexpr const char* kReportTaskList = "report-task-list";
inline constexpr const char* kReportNotesList = "report-notes-list";
inline constexpr const char* kReportAddressList = "report-address-list";
inline constexpr const char* kReportMessagesList = "report-messages-list";
inline constexpr const char* kReportGlobalList = "report-global-list";
inline constexpr const char* kReportFormLetter = "report-form-letter";
inline constexpr const char* kReportWordProcessor = "report-word-processor";

/// The program's own icon, for its windows and its desktop entry: a resource of its own, not in the set
/// above.
inline constexpr const char* kProgramIcon = ":/pictures/program.svg";

/// The picture of button-bar kind 1 to 34; null for the gap (0) and for whatever is no kind.
const char* ButtonKindPicture(int kind);

/// Every name above, for those who check that each one is there.
std::span<const char* const> AllPictures();

}  // namespace qv::picture
