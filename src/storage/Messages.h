#pragma once

#include "resources/Strings.h"
#include "storage/Error.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// None is for a box whose sender asked for no icon, such as a mail driver's.
enum class Icon { Information, Question, Warning, Stop, None };
enum class Buttons { Ok, OkCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

inline constexpr std::string_view kProgramCaption = "Quorvane";
inline constexpr std::string_view kErrorCaption = "Quorvane error";

struct MessageBox {
    std::string text;
    std::string caption{kProgramCaption};
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
};

/// The one way by which code without windows reaches the user. These calls come from the middle of an
/// operation, so an implementation must not let a timer, a notice or a repaint enter the database meanwhile.
///
/// The base class serves while there are no windows: it writes to standard error and answers Cancel.
class TMessenger {
public:
    virtual ~TMessenger() = default;

    virtual Answer ShowBox(const MessageBox& box);

    /// A beep, with a word on why.
    virtual void Beep(std::string_view reason);

    /// Bracket a wait for another workstation's lock, once it has lasted long enough to be noticed.
    virtual void BeginLockWait(std::string_view status);
    virtual void EndLockWait();
};

/// Never null. A question that cannot wait for painting to end is put to it directly.
extern TMessenger* gMessenger;

/// False until there is a main window, and again after shut-down has closed the files. Messages only beep
/// then.
inline bool gBoxesAllowed = false;

/// Set by the first ReportError and never cleared.
inline bool gErrorReported = false;

/// Holds messages back while a pane paints, because a box would enter the painting again.
class TMessageQueue {
public:
    void Defer();

    /// Undoes one Defer; after the last, shows what was held back.
    void Flush();

    /// Shows the box, holds it back or only beeps. The answer is Cancel unless it was shown now.
    Answer Show(const MessageBox& box);

    /// How many boxes Show has been given, whether shown at once, held back or only beeped. Two readings
    /// tell whether an operation between them has told the user something, so that its caller need not
    /// tell the same failure again.
    std::uint64_t BoxesGiven() const { return given_; }

private:
    Answer Deliver(const MessageBox& box);

    std::array<std::optional<MessageBox>, 5> slots_;
    std::uint16_t deferrals_ = 0;
    bool flushBusy_ = false;
    std::uint64_t given_ = 0;
};

inline TMessageQueue gMessageQueue;

enum class Severity { Notice, Warning };

/// True only when the box was shown now and closed with OK or Yes.
bool ShowMessage(std::string_view text, Severity severity, std::string_view caption = kErrorCaption,
                 Buttons buttons = Buttons::Ok);
bool ShowMessageRes(StringId text, Severity severity, std::string_view caption = kErrorCaption,
                    Buttons buttons = Buttons::Ok);

/// The second number of an error report.
enum class Module : std::int16_t {
    EntrySave = 0,
    WordLists = 2,
    RecordEngine = 4,
    WordIndex = 5,
    WhoCatStore = 7,
    ViewSearch = 14,
    MemberRecords = 15,
    LockTable = 18,
    FileTable = 21,
    OccurrenceMap = 24,
    UserDefFile = 100,
    StoredRecords = 101,
    UsersTable = 102,
    RepeatTable = 103,
    EntryObject = 105,
    KeyIndex = 107,
    WordSearch = 112,
    RecurrenceRanges = 115,
    DatabaseCreation = 116,
    Indexing = 117,
    TextEditor = 1000,
};

/// The contexts of a report: stored data that is damaged or inconsistent, and any other internal failure.
inline constexpr std::string_view kDataIntegrityError = "Data integrity error";
inline constexpr std::string_view kInternalError = "Quorvane error";

/// Shows ErrorCode with the numbers that identify the place, and clears it.
void ReportError(std::string_view context, int location, Module module);

/// ReportError for an operation that goes on to fail: its caller still finds the code in ErrorCode.
Failure ReportFailure(std::string_view context, int location, Module module);

}  // namespace qv
