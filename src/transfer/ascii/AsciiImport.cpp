/*
 * Turns the records of a text file into entries of the open database, and copies those it refuses
 * into a log beside the file. ImportAscii builds one TAsciiImport and calls Run, which loads the
 * name lists, opens the log and loops: ImportLine reads a record, LineType picks its entry type,
 * MakeEntry converts and checks it, and SaveEntry stores it. One working entry and one set of
 * per-line fields serve all records, so MakeEntry resets them first. A conversion error normally
 * costs one line; a failed read, save, flush or log write ends the run.
 */
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Services.h"
#include "entries/format/DurationText.h"
#include "entries/parse/PriorityParser.h"
#include "entries/people/WhoCatList.h"
#include "entries/save/SaveEntry.h"
#include "platform/Paths.h"
#include "session/DatabaseMenus.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/Text.h"
#include "transfer/TransferPrompts.h"
#include "transfer/ascii/AsciiReader.h"
#include "transfer/ascii/AsciiText.h"
#include "transfer/ascii/AsciiTransfer.h"

#include <algorithm>
#include <limits>

namespace qv {
namespace {

using F = EntryFieldCode;

// Tells ReportFailure which step of Run went wrong, as does the next constant.
constexpr int kAtReadLine = 1;
constexpr int kAtLoadLists = 2;

/// Entries are flushed, and the views hear of them, this many lines at a time.
constexpr std::uint32_t kLinesPerBatch = 64;

/// The longest span that the end word of a multi-day entry can hold.
constexpr int kMaxSpanDays = 0x7FFF;

// The longest texts of the address fields.
constexpr std::size_t kMaxName = 40;  // also of the title, the organization and the address lines
constexpr std::size_t kMaxSalutation = 6;
constexpr std::size_t kMaxPlace = 25;  // of the city, the state and the country
constexpr std::size_t kMaxZip = 10;
constexpr std::size_t kMaxEmail = 100;

// The order in which LineType tries the types on a line of a mixed file; the first match wins.
constexpr std::array kLineTypes = {EntryType::Schedule, EntryType::Task, EntryType::RUrezu,
                                   EntryType::Address,  EntryType::Note, EntryType::Message};

StringId MessageOf(AsciiImportError error)
{
    // Garbage falls to the default. None would too, but ImportLine reports a line only when its
    // error is something else.
    switch (error) {
    case AsciiImportError::TypeMissing:
        return StringId::AsciiEntryTypeMissing;
    case AsciiImportError::ValueMissing:
        return StringId::AsciiRequiredValueMissing;
    case AsciiImportError::OutOfRange:
        return StringId::AsciiValueOutOfRange;
    case AsciiImportError::Syntax:
        return StringId::AsciiSyntaxError;
    case AsciiImportError::NoMatch:
        return StringId::AsciiNoMatch;
    default:
        return StringId::AsciiGarbage;
    }
}

/// "Line 12: Value out of range in field Date Finished".
std::string ReportLine(std::uint32_t number, AsciiImportError error, F field)
{
    std::string text = Printf("%s %u: %s", LoadString(StringId::AsciiReportLine),
                              static_cast<unsigned>(number), LoadString(MessageOf(error)));
    // Without a type, or with a line that could not be read as a record, no column is to blame, so
    // the report ends after the message.
    if (error != AsciiImportError::TypeMissing && error != AsciiImportError::Garbage)
        text += LoadString(StringId::AsciiReportInField) + FieldNameOf(field);
    return text;
}

/// The item of that name in one class of lists, which were loaded for the run.
std::optional<WhoCatItem> FindItem(const TWhoCatLists& lists, WhoCatKindMask kinds, std::string_view text)
{
    // The text passes through StorableItemName first, so that it is compared in the form in which
    // the lists hold names.
    return lists.Find(kinds, StorableItemName(text));
}

/// A shared assignee's item number as an owner: item 1 is whoever is no member.
MemberNumber OwnerOfItem(int item)
{
    // Apart from the public item, the numbers of shared assignees and of members are the same.
    return item == kPublicAssignee ? kPublicMember : static_cast<MemberNumber>(item);
}

/// One run: the reader, the working entry and the log.
class TAsciiImport {
    // Next stands for a saved line and also for a rejected one that reached the log; both let the
    // run go on.
    enum class Step { Next, End, Failed };

public:
    TAsciiImport(TDatabaseSession& session, TTransferProgress& progress, FileHandle file, std::string path,
                 const AsciiImportOptions& options)
        : session_(session), progress_(progress), file_(file), path_(std::move(path)), options_(options),
          reader_(file), entry_(session, ViewType::Notebook), lists_(session.lists)
    {
        // Notes for each type at which position its column order has the type name. A type whose
        // order lacks that column keeps an empty slot and is never recognized in a mixed file.
        for (std::size_t type = 0; type < options_.orders.size(); ++type) {
            const FieldList& row = options_.orders[type];
            if (const auto at = std::find(row.begin(), row.end(), F::Type); at != row.end())
                typeSlots_[type] = static_cast<std::size_t>(at - row.begin());
        }
    }

    // Does the whole import once. The result is true at the end of the file and also when the user
    // stopped; rejected lines do not make it false as long as they could be logged.
    bool Run()
    {
        // Rights, lists and line count come before the log is opened, so that an import that
        // cannot start neither creates a log nor empties an older one.
        if (!MayChangeEntries(session_)) {
            ShowMessageRes(StringId::AsciiImportNotAllowed, Severity::Warning);
            return Fail(Error::AccessFailure);
        }
        // The names are looked up in the lists as they are now, for the whole run.
        if (!WhoCatLoadLists(session_, kAllKinds, LockType::Read))
            return ReportFailure(kDataIntegrityError, kAtLoadLists, Module::WhoCatStore);
        // Counted ahead only to give the progress its total; the import loop itself ends when the
        // reader reports the end.
        const auto total = CountAsciiLines(file_);
        if (!total)
            return ReportFailure(kInternalError, kAtReadLine, Module::FileTable);
        OpenLog();
        today_ = GetPackedNow();
        total_ = *total;
        progress_.ShowProgress(ProgressPane::Importing, total_);
        progress_.SetLabel(LoadString(StringId::ProgressLine));

        const bool completed = ImportLines();
        progress_.HideProgress();
        // Runs after a failure too, so that the log is closed and either announced or removed
        // however the loop ended.
        Finish();
        return completed;
    }

private:
    // --- The run ---------------------------------------------------------------------------------------

    void OpenLog()
    {
        const auto path = AsciiLogPath(path_);
        if (path) {
            // Holds only for the open below; the former share mode returns at the end of this
            // block.
            const TScopedValue exclusive(gFileTable.shareMode, ShareMode::Exclusive);
            log_ = gFileTable.Open(*path, OpenMode::CreateOrEmpty);
        }
        // Covers both a log name that would hit the import file and an open that failed. The
        // import goes on regardless, and ends only if a line has to be rejected.
        if (!log_) {
            ShowMessageRes(StringId::UnableToOpenLogFile, Severity::Notice, kProgramCaption);
            return;
        }
        logPath_ = *path;
    }

    void CloseLog()
    {
        // The exchange empties log_ before the handle is closed, so a second call does nothing.
        if (log_)
            gFileTable.Close(*std::exchange(log_, std::nullopt));
    }

    /// False when the run ended on a failure; the user has been told of it.
    bool ImportLines()
    {
        // The files are flushed, and the views hear of the new entries, once a batch rather than once an
        // entry.
        TViewBatch viewBatch(*session_.services.views);
        // One turn is one batch. A file of 150 records takes 64, 64 and 22, and the 23rd call of
        // the third batch meets the end. With exactly 128 records the third batch meets it at once
        // and commits nothing new.
        for (;;) {
            // Made anew for each turn and committed below even when the run has ended, so the
            // entries saved before a stop or a failure are flushed as well.
            TBatchWrite batch;
            std::optional<bool> ended;
            for (std::uint32_t n = 0; n < kLinesPerBatch && !ended; ++n)
                ended = ImportAndPump();
            // A flush that fails has told the user.
            if (!batch.Commit())
                return false;
            // Looked at only after the commit: a flush that fails turns even a run that reached
            // its end into a failed one.
            if (ended)
                return *ended;
            viewBatch.RefreshIfDue();
        }
    }

    /// Imports one line and shows how far the run has come: nothing while it goes on, else whether it ended
    /// well.
    std::optional<bool> ImportAndPump()
    {
        switch (ImportLine()) {
        case Step::Next:
            break;
        case Step::End:
            return true;
        case Step::Failed:
            return false;
        }
        // The cap keeps the count from passing the total, should the reader's line number run
        // beyond what was counted at the start.
        progress_.SetProgress(std::min(reader_.Line().number, total_), total_);
        // The line just read is already saved or logged here, so a stop falls between two lines
        // and keeps what was imported.
        if (progress_.Pump())
            return true;
        return std::nullopt;
    }

    Step ImportLine()
    {
        // Both are set back for each line. An error found before any column is converted must not
        // carry the field of the line before.
        error_ = AsciiImportError::None;
        field_ = F::Type;
        switch (reader_.ReadAsciiRecord()) {
        case AsciiRead::End:
            return Step::End;
        case AsciiRead::Failed:
            ShowMessageRes(StringId::AsciiReadFailed, Severity::Warning);
            return Step::Failed;
        case AsciiRead::Garbage:
            error_ = AsciiImportError::Garbage;
            break;
        case AsciiRead::Line:
            if (const auto type = LineType())
                error_ = MakeEntry(*type);
            else
                error_ = AsciiImportError::TypeMissing;
            // Saving comes after all conversions and checks, so a refused line leaves nothing in
            // the database. A save that fails is no fault of the line: it is not logged, and the
            // run ends.
            if (error_ == AsciiImportError::None && !SaveEntry(entry_))
                return Step::Failed;
            break;
        }
        if (error_ != AsciiImportError::None && !ReportAsciiError())
            return Step::Failed;
        return Step::Next;
    }

    std::optional<EntryType> LineType() const
    {
        // When the user chose one type, each line is taken as that type, and a type column in the
        // file is not consulted.
        if (!options_.mixed)
            return options_.type;
        // The columns may be ordered differently for each type, so the type name has no fixed
        // place. A type is accepted only if its own slot names it: with Type first for schedules
        // and third for tasks, a line whose third field reads as a task, and whose first does not
        // read as a schedule, is a task.
        for (const EntryType type : kLineTypes) {
            const auto slot = typeSlots_[static_cast<std::size_t>(type)];
            if (slot && ParseAsciiTypeName(reader_.Line().Field(*slot)) == type)
                return type;
        }
        return std::nullopt;
    }

    /// Writes the rejected line into the log. Without a log, or when the log cannot be written, the run ends
    /// with the reason in a box.
    bool ReportAsciiError()
    {
        const AsciiLine& line = reader_.Line();
        const std::string report = ReportLine(line.number, error_, field_);
        // Appends at logEnd_ and moves it on. CopyRawLine gets the same function, so the raw line
        // lands directly behind its report.
        const auto write = [this](ByteView bytes) {
            if (!gFileTable.Write(*log_, logEnd_, bytes))
                return false;
            logEnd_ += static_cast<std::int64_t>(bytes.size());
            return true;
        };
        // The order matters: write uses *log_, so the test for a log must come first, and the
        // report must precede the line it explains.
        if (!log_ || !write(AsBytes("\r\n" + report + "\r\n")) || !reader_.CopyRawLine(write)) {
            ShowMessage(report + LoadString(StringId::AsciiImportTerminated), Severity::Warning);
            return false;
        }
        // Set only once report and line are both written. If the very first one fails, Finish
        // therefore removes the log instead of pointing the user to it.
        logged_ = true;
        return true;
    }

    /// Tells where the rejected lines are, or takes away the log when there were none.
    void Finish()
    {
        // The log was opened for exclusive use, so it is closed before the user is sent to it, and
        // likewise before it is removed.
        if (logged_) {
            CloseLog();
            ShowMessage(LoadString(StringId::AsciiErrorsEncountered) + logPath_, Severity::Warning);
        } else if (log_) {
            CloseLog();
            static_cast<void>(RemoveFile(logPath_));
        }
    }

    // --- One line --------------------------------------------------------------------------------------

    AsciiImportError MakeEntry(EntryType type)
    {
        // Starts the working entry afresh, so that fields without a column get the defaults of a
        // new entry and nothing of the line before.
        entry_.InitNew(type);
        // A copy, taken before the columns change the names and rights, since MergeRights below
        // needs the block as it was for a new entry.
        const EntryWhoCatBlock defaults = entry_.buffers.whoCat;
        // These three are kept outside the entry, so InitNew does not reset them. Left alone, an
        // end time, elapsed time or sender would pass from one line to the next.
        end_ = PackedDateTime().WithMinute(kNoTime);
        elapsed_ = 0;
        senderGiven_ = false;

        const FieldList& row = options_.orders[static_cast<std::size_t>(type)];
        // Columns are converted in file order, and field_ follows them, so at an early return it
        // names the column at fault. Checks that need several columns wait until the loop is done,
        // because those may come in any order.
        for (std::size_t slot = 0; slot < row.size(); ++slot) {
            field_ = row[slot];
            if (const AsciiImportError error = ConvertField(reader_.Line().Field(slot));
                error != AsciiImportError::None)
                return error;
        }
        // Also completes the entry: it sets a schedule's end, a task's stopwatch and the shared
        // lengths of an address.
        if (const AsciiImportError error = CheckType(); error != AsciiImportError::None)
            return error;
        // Who may see and change it follows the assignees, as when they are chosen in the entry dialog. A
        // message's rights are its addressee's.
        if (type != EntryType::Message)
            entry_.MergeRights(defaults);
        // Comes last because it copies the main date into the alarm field, and that date is final
        // only after all columns.
        return CheckDates();
    }

    EntryHeader& Header() { return entry_.Header(); }

    AsciiImportError ConvertField(std::string_view text)
    {
        EntryHeader& header = Header();
        Address& address = entry_.buffers.address;
        switch (field_) {
        case F::Date:
            return ConvertDate(text);
        case F::AlarmTime:
            return ConvertTime(text, header.alarm);
        case F::AdvanceNotice: {
            const auto notice = ParseAsciiNotice(text);
            // Stored even when the parse failed; the error then makes MakeEntry drop the whole
            // entry.
            header.advanceNotice = notice.value;
            return notice.error;
        }
        case F::BeginTime:
            return ConvertTime(text, header.mainDate);
        case F::EndTime:
            return ConvertEnd(text);
        case F::DateFinished:
            return ConvertFinished(text);
        case F::Priority:
            return ConvertPriority(text);
        case F::ElapsedTime: {
            const auto elapsed = ParseAsciiElapsed(text);
            elapsed_ = elapsed.value;
            return elapsed.error;
        }
        case F::StartDate:
            return ConvertStartDate(text);
        case F::StartTime:
            return ConvertTime(text, header.task.stopwatchStart);
        case F::LastName:
        // An empty name is stored as the marker, which CutCombinedFields later leaves uncut.
        case F::FirstName: {
            std::string name = Clean(text, kMaxName);
            (field_ == F::LastName ? address.last : address.first) =
                name.empty() ? std::string(EmptyNameMarker) : std::move(name);
            return AsciiImportError::None;
        }
        case F::Salutation:
            address.salutation = Clean(text, kMaxSalutation);
            return AsciiImportError::None;
        case F::Title:
            address.title = Clean(text, kMaxName);
            return AsciiImportError::None;
        case F::Organization:
            address.organization = Clean(text, kMaxName);
            return AsciiImportError::None;
        case F::Address1:
            address.line1 = Clean(text, kMaxName);
            return AsciiImportError::None;
        case F::Address2:
            address.line2 = Clean(text, kMaxName);
            return AsciiImportError::None;
        case F::City:
            address.city = Clean(text, kMaxPlace);
            return AsciiImportError::None;
        case F::State:
            address.state = Clean(text, kMaxPlace);
            return AsciiImportError::None;
        case F::Zip:
            address.zip = Clean(text, kMaxZip);
            return AsciiImportError::None;
        case F::Country:
            address.country = Clean(text, kMaxPlace);
            return AsciiImportError::None;
        case F::EmailAddress:
            address.email = Clean(text, kMaxEmail);
            return AsciiImportError::None;
        case F::WorkPhone:
        case F::Fax:
        case F::HomePhone:
        case F::CarPhone:
        case F::OtherPhone1:
        case F::OtherPhone2:
            // The field code gives the place in the list: WorkPhone is 0, the code after it 1. The
            // phone codes must therefore stay consecutive and in the order of address.phones.
            address.phones[static_cast<std::size_t>(field_) - static_cast<std::size_t>(F::WorkPhone)].number =
                Clean(text, Phone::kMaxLength);
            return AsciiImportError::None;
        case F::From:
            return ConvertSender(text);
        case F::Addressee:
            return ConvertAddressee(text);
        case F::Assignee:
            return ConvertItem(text, kAssigneeKinds);
        case F::Category:
            return ConvertItem(text, kCategoryKinds);
        case F::Text:
            entry_.buffers.text = CleanImportedText(text, kMaxTextLength, LineBreaks::Keep);
            return AsciiImportError::None;
        // Columns without a conversion, such as the type that LineType has already read, are
        // passed over without an error.
        default:
            return AsciiImportError::None;
        }
    }

    static std::string Clean(std::string_view text, std::size_t maxLength)
    {
        return CleanImportedText(text, maxLength, LineBreaks::Drop);
    }

    // An undated value is an error for a schedule or a message; the other types then lose their
    // main date. A message's date goes into its creation stamp.
    AsciiImportError ConvertDate(std::string_view text)
    {
        const auto date = ParseAsciiDate(text);
        if (!date)
            return date.error;
        EntryHeader& header = Header();
        const EntryType type = header.Type();
        if (!date.value.IsDated())
            return type == EntryType::Schedule || type == EntryType::Message ? AsciiImportError::ValueMissing
                                                                             : NoMainDate();
        if (type == EntryType::Message)
            header.created = date.value;
        else
            header.mainDate = date.value.WithMinute(header.mainDate.Minute());
        return AsciiImportError::None;
    }

    AsciiImportError NoMainDate()
    {
        // Drops the day but keeps the minute, so a begin time survives whichever of the two
        // columns comes first.
        Header().mainDate = PackedDateTime().WithMinute(Header().mainDate.Minute());
        return AsciiImportError::None;
    }

    // Changes the minute alone and leaves the date of the target. A text that does not parse
    // leaves the target as it was.
    static AsciiImportError ConvertTime(std::string_view text, PackedDateTime& target)
    {
        const auto time = ParseAsciiTime(text);
        if (time)
            target = target.WithMinute(time.value);
        return time.error;
    }

    // Takes a time or a date, tried in that order. Each replaces only its own part of end_, so two
    // end columns, one with the date and one with the time, add up. If neither fits, the error
    // reported is that of the date.
    AsciiImportError ConvertEnd(std::string_view text)
    {
        if (const auto time = ParseAsciiTime(text)) {
            end_ = end_.WithMinute(time.value);
            return AsciiImportError::None;
        }
        const auto date = ParseAsciiDate(text);
        if (date)
            end_ = date.value.WithMinute(end_.Minute());
        return date.error;
    }

    /// A date that is not after today.
    AsciiValue<PackedDateTime> PastDate(std::string_view text) const
    {
        auto date = ParseAsciiDate(text);
        // The error makes the value test false, so callers handle a future date like one that did
        // not parse. An undated value passes, and each caller decides what it means.
        if (date && date.value.IsDated() && CompareDates(date.value, today_) > 0)
            date.error = AsciiImportError::OutOfRange;
        return date;
    }

    AsciiImportError ConvertFinished(std::string_view text)
    {
        const auto date = PastDate(text);
        if (!date)
            return date.error;
        EntryHeader& header = Header();
        const bool finished = date.value.IsDated();
        // The flag and the date are set together, so an undated value makes the task unfinished
        // rather than being refused.
        header.typeByte.Set(TypeFlag::Finished, finished);
        header.task.finished =
            finished ? date.value.WithMinute(kFinishedMinute) : header.task.finished.WithYear(0);
        return AsciiImportError::None;
    }

    AsciiImportError ConvertPriority(std::string_view text)
    {
        std::optional<std::uint8_t> priority = kNoPriority;
        // Empty, "No" and "None" mean no priority. The comparison minds case, so "none" goes to
        // ParsePriority like any other text.
        if (!text.empty() && text != "No" && text != "None")
            priority = ParsePriority(text);
        if (!priority)
            return AsciiImportError::Syntax;
        Header().task.priority = *priority;
        return AsciiImportError::None;
    }

    AsciiImportError ConvertStartDate(std::string_view text)
    {
        const auto date = PastDate(text);
        if (!date)
            return date.error;
        PackedDateTime& start = Header().task.stopwatchStart;
        // An undated value is no error here; CheckStopwatch decides whether the task can do
        // without a start date.
        if (date.value.IsDated())
            start = date.value.WithMinute(start.Minute());
        return AsciiImportError::None;
    }

    /// A shared assignee name, as From and Addressee need.
    std::optional<int> FindSharedName(std::string_view text) const
    {
        const auto item = FindItem(lists_, kAssigneeKinds, text);
        // The lookup covers all assignee kinds, so it can hit an item that is not a shared name.
        // That counts as no match, because the callers use the number as that of a member.
        if (!item || item->kind != WhoCatKind::SharedAssigneeNames)
            return std::nullopt;
        return item->number;
    }

    AsciiImportError ConvertSender(std::string_view text)
    {
        const auto item = FindSharedName(text);
        if (!item)
            return AsciiImportError::NoMatch;
        EntryWhoCatBlock& whoCat = entry_.buffers.whoCat;
        Header().SetOwner(OwnerOfItem(*item));
        whoCat.kept.bytes.fill(0xFF);
        whoCat.read.Clear();
        whoCat.declined.Clear();
        // CheckType asks for this because the entry itself cannot tell a sender that was given
        // from the owner it started with.
        senderGiven_ = true;
        return AsciiImportError::None;
    }

    AsciiImportError ConvertAddressee(std::string_view text)
    {
        const auto item = FindSharedName(text);
        if (!item)
            return AsciiImportError::NoMatch;
        EntryWhoCatBlock& whoCat = entry_.buffers.whoCat;
        MemberSet& recipients = whoCat.recipients.members;
        if (lists_.Members().Has(*item)) {
            recipients.Clear();
            recipients.Add(*item);
        }
        // Whoever receives the message may see and change it. MakeEntry leaves out MergeRights for
        // messages, so these sets are not merged with the defaults afterwards.
        whoCat.viewers.members = recipients;
        whoCat.modifiers.members = recipients;
        Header().rights.Set({Right::ViewShared, Right::ModifyShared});
        whoCat.items.assignees = {};
        return AsciiImportError::None;
    }

    /// One assignee or one category in place of the default ones; a name that the lists lack is passed over.
    AsciiImportError ConvertItem(std::string_view text, WhoCatKindMask kinds)
    {
        const auto item = FindItem(lists_, kinds, text);
        if (!item)
            return AsciiImportError::None;
        // Cleared only now that the name is found: an unknown name leaves the defaults, and of two
        // known ones in separate columns the later replaces the earlier.
        WhoCatBitmap& items = entry_.buffers.whoCat.items;
        if (kinds == kAssigneeKinds)
            items.assignees = {};
        else
            items.categories = {};
        WhoCatSetBit(items, *item);
        return AsciiImportError::None;
    }

    // --- The checks of a whole line ----------------------------------------------------------------------

    AsciiImportError Refuse(F field, AsciiImportError error)
    {
        // By now field_ is at the last column converted, so it is turned to the one that the
        // report should name.
        field_ = field;
        return error;
    }

    AsciiImportError CheckType()
    {
        switch (Header().Type()) {
        case EntryType::Schedule:
            return CheckScheduleEnd();
        case EntryType::Task:
            return CheckStopwatch();
        case EntryType::Address:
            CutCombinedFields();
            return AsciiImportError::None;
        case EntryType::Message:
            // A recipient must still be a member according to the lists loaded for this run;
            // otherwise nobody could receive the message.
            if ((entry_.buffers.whoCat.recipients.members & lists_.Members()).IsEmpty())
                return Refuse(F::Addressee, AsciiImportError::NoMatch);
            if (!senderGiven_)
                return Refuse(F::From, AsciiImportError::ValueMissing);
            return AsciiImportError::None;
        default:
            return AsciiImportError::None;
        }
    }

    AsciiImportError CheckScheduleEnd()
    {
        EntryHeader& header = Header();
        const PackedDateTime begin = header.mainDate;
        // Stands until one of the cases below finds an end. A line without an end, or with an end
        // date equal to its begin date, keeps it.
        header.schedule.end = ScheduleFields::kNoEnd;
        // Without a date, the end is a time on the day of the begin. Once a date was given, only
        // whole days count and the minute of end_ is not used.
        if (!end_.IsDated()) {
            if (end_.Minute() == kNoTime)
                return AsciiImportError::None;
            if (begin.Minute() > end_.Minute())
                return Refuse(F::EndTime, AsciiImportError::OutOfRange);
            // Stored as a length, not as a time of day: from 9:00 (540) to 10:30 (630) gives
            // EndAfter(90). The test above keeps the difference from being negative.
            header.schedule.end = ScheduleFields::EndAfter(end_.Minute() - begin.Minute());
            return AsciiImportError::None;
        }
        if (CompareDates(end_, begin) < 0)
            return Refuse(F::EndTime, AsciiImportError::OutOfRange);
        const int span = GetDayNumber(end_) - GetDayNumber(begin);
        if (span == 0)
            return AsciiImportError::None;  // it ends on the day on which it begins
        if (span > kMaxSpanDays)
            return Refuse(F::EndTime, AsciiImportError::OutOfRange);

        // Every day from the first to the last, as the entry dialog makes a multi-day entry.
        RecurrenceInfo& recurrence = entry_.buffers.recurrence;
        RecurrencePattern pattern = recurrence.pattern.WithKind(RecurrenceKind::Weekly)
                                        .WithSelector(0)
                                        .WithValue(RecurrencePattern::kEveryWeekday);
        pattern.SetPriority(0xFF);
        pattern.SetType(EntryType::Schedule);
        recurrence = {pattern, begin.DateOnly(), end_.DateOnly()};
        // For several days the end word holds twice the span: from the 3rd to the 6th the span is
        // 3 and the word 6. The largest span, 32767, gives 65534, which still fits 16 bits.
        header.schedule.end = static_cast<std::uint16_t>(2 * span);
        header.hasRepeatKey = 1;
        header.repeatSlot = kNoRepeatSlot;
        return AsciiImportError::None;
    }

    AsciiImportError CheckStopwatch()
    {
        EntryHeader& header = Header();
        TaskFields& task = header.task;
        const bool hasStartDate = task.stopwatchStart.IsDated();
        const bool hasStartTime = task.stopwatchStart.Minute() != kNoTime;
        // Elapsed time or a start time means nothing without the day it began, and a start date in
        // turn needs its time. A task with none of the three passes.
        if ((elapsed_ > 0 || hasStartTime) && !hasStartDate)
            return Refuse(F::StartDate, AsciiImportError::OutOfRange);
        if (hasStartDate && !hasStartTime)
            return Refuse(F::StartTime, AsciiImportError::OutOfRange);

        // Stands for a finished task, whose stopwatch is stopped at the imported time. Without a
        // start date it can only be zero or less, since the check above refuses more.
        task.stopwatchTenths = elapsed_;
        if (header.IsFinished()) {
            header.typeByte.Set(TypeFlag::StopwatchStopped);
        } else if (hasStartDate) {
            // The stopwatch runs on, and shows the imported time now.
            const std::int64_t sinceStart =
                (GetMinuteNumber(today_) - GetMinuteNumber(task.stopwatchStart)) * kTenthsPerMinute;
            task.stopwatchTenths = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(sinceStart - elapsed_, 0, std::numeric_limits<std::int32_t>::max()));
        }
        return AsciiImportError::None;
    }

    /// The first and the last name share 40 characters, as the city and the state share 25.
    void CutCombinedFields()
    {
        Address& address = entry_.buffers.address;
        // Shortens to the room left, but never the marker, which stands for an empty name and is
        // no text of the user's.
        const auto cut = [](std::string& text, std::size_t room) {
            if (text != EmptyNameMarker && text.size() > room)
                text.resize(room);
        };
        const std::size_t last = address.HasLast() ? address.last.size() : 0;
        // The last name has precedence: with 30 characters in it, a first name of 15 is cut to 10.
        // The inner minimum keeps the unsigned subtraction from wrapping around.
        cut(address.first, kMaxName - std::min(last, kMaxName));
        // A last name that fills all 40 leaves no room, and the emptied first name must then
        // become the marker, as ConvertField stores it.
        if (address.first.empty())
            address.first = EmptyNameMarker;
        // The city goes before the state in the same way: a city of 20 characters leaves the state
        // 5.
        cut(address.state, kMaxPlace - std::min(address.city.size(), kMaxPlace));
    }

    AsciiImportError CheckDates()
    {
        EntryHeader& header = Header();
        // An address can stand without text, any other entry cannot. This also catches a column
        // order that has no text column at all.
        if (header.Type() != EntryType::Address && entry_.buffers.text.empty())
            return Refuse(F::Text, AsciiImportError::ValueMissing);
        const bool dated = header.mainDate.IsDated();
        // Alarm and advance notice both count from the entry's day, so neither is accepted without
        // one.
        if (header.HasAlarm() && !dated)
            return Refuse(F::AlarmTime, AsciiImportError::OutOfRange);
        if (header.advanceNotice.Count() != 0 && !dated)
            return Refuse(F::AdvanceNotice, AsciiImportError::OutOfRange);
        // The date part of the alarm field is the entry's first day, from which a rebuild dates a multi-day
        // entry.
        if (dated)
            header.alarm = header.mainDate.DateOnly().WithMinute(header.alarm.Minute());
        return AsciiImportError::None;
    }

    TDatabaseSession& session_;
    TTransferProgress& progress_;
    FileHandle file_;
    std::string path_;
    // Held by reference, as are the session and its lists, so they must outlive the run;
    // ImportAscii sees to that by finishing it within one expression.
    const AsciiImportOptions& options_;
    // Indexed by entry type, like the column orders.
    std::array<std::optional<std::size_t>, kTransferTypes> typeSlots_{};

    TAsciiReader reader_;
    TEntry entry_;
    const TWhoCatLists& lists_;
    // Read once in Run, so a run past midnight measures all its lines against the same moment. It
    // includes the time, which CheckStopwatch needs.
    PackedDateTime today_;
    std::uint32_t total_ = 0;

    std::optional<FileHandle> log_;
    std::string logPath_;
    // Where the next write into the log goes.
    std::int64_t logEnd_ = 0;
    bool logged_ = false;

    // The line being converted.
    AsciiImportError error_ = AsciiImportError::None;
    F field_ = F::Type;
    // The end as far as the columns gave it, either part possibly missing; CheckScheduleEnd makes
    // the stored form of it.
    PackedDateTime end_;
    std::int32_t elapsed_ = 0;
    bool senderGiven_ = false;
};

}  // namespace

// Puts ".LOG" in place of the extension: "docs/list.txt" gives "docs/list.LOG". Nothing comes back
// when that would be the import file itself.
std::optional<std::string> AsciiLogPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot counts only inside the name and not as its first character: "my.docs/list" gives
    // "my.docs/list.LOG" and "docs/.list" gives "docs/.list.LOG".
    const std::size_t stemEnd = dot != std::string::npos && dot > nameStart ? dot : path.size();
    std::string log = path.substr(0, stemEnd) + ".LOG";
    // OpenLog empties the file it opens, so a log that is the import file, be it by a name in
    // other case or by another path, would destroy the data to be read.
    if (StrCmpI(log, path) == 0 || IsSameFile(log, path))
        return std::nullopt;
    return log;
}

// Blocks until the run is over. The file must be open already, and it is left open for the caller.
bool ImportAscii(TDatabaseSession& session, TTransferProgress& progress, FileHandle file,
                 const std::string& path, const AsciiImportOptions& options)
{
    return TAsciiImport(session, progress, file, path, options).Run();
}

}  // namespace qv
