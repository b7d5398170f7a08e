/*
 * Turns one entry into one delimited line and writes it. The entry's type chooses a row of field
 * codes, TLineFields gives the text for each code that can be written, and AppendAsciiField quotes
 * it. A field that does not apply to the type gives an empty text rather than no field, so the
 * columns of a row stay in step.
 */
#include "transfer/ascii/AsciiRecord.h"

#include "entries/Entry.h"
#include "entries/format/DurationText.h"
#include "entries/format/NumberText.h"
#include "entries/kinds/EntryKind.h"
#include "entries/people/WhoCatText.h"
#include "transfer/ascii/AsciiText.h"

#include <algorithm>
#include <optional>

namespace qv {
namespace {

using F = EntryFieldCode;

/// The fields that write nothing at all, not even their quotes.
bool HasText(F field)
{
    // Relies on the order of the codes: those behind Text are skipped, and FromTo is left out by
    // name. A new code placed before Text counts as writable, and without a case of its own in
    // TLineFields::Text it is written as an empty field.
    return field <= F::Text && field != F::FromTo;
}

bool HasWritableField(const FieldList& row)
{
    return std::any_of(row.begin(), row.end(), HasText);
}

// A type beyond the table borrows the Task row, which also keeps the index in range. Apart from
// R-Urezu, a type whose own row has nothing to write keeps that row and so gives no line.
const FieldList& RowOf(const TEntry& entry, const FieldOrders& orders)
{
    const auto type = static_cast<std::size_t>(entry.Type());
    const auto task = static_cast<std::size_t>(EntryType::Task);
    if (type >= orders.size())
        return orders[task];
    if (entry.Type() == EntryType::RUrezu && !HasWritableField(orders[type]))
        return orders[task];
    return orders[type];
}

/// What one entry's fields are written from.
class TLineFields {
public:
    // Keeps references to the entry and the names, so both must outlive it. Members are
    // initialised in the order of their declaration, so header_ has to stay declared before main_,
    // which is set from it.
    TLineFields(const TEntry& entry, const AsciiNameScope& names)
        : entry_(entry), header_(entry.Header()), names_(names), main_(header_.mainDate)
    {
        // A multi-day entry is dated by its first day, whichever day the walk met it on.
        if (header_.Type() == EntryType::Schedule && header_.IsMultiDay() && header_.schedule.HasEnd())
            main_ = entry.FirstOccurrence().WithMinute(header_.mainDate.Minute());
    }

    std::string Text(F field) const
    {
        const Address& address = entry_.buffers.address;
        switch (field) {
        case F::Type:
            return std::string(TypeName(IsTask(Type()) ? EntryType::Task : Type()));
        case F::Date:
            return FormatAsciiDate(Type() == EntryType::Message ? header_.created : main_);
        case F::AlarmTime:
            return FormatAsciiTime(header_.alarm.Minute());
        case F::AdvanceNotice:
            return FormatAsciiNotice(header_.advanceNotice);
        case F::BeginTime:
            return FormatAsciiTime(main_.Minute());
        case F::EndTime:
            return EndText();
        case F::DateFinished:
            return IsTask(Type()) && header_.IsFinished() ? FormatAsciiDate(header_.task.finished) : "";
        case F::Priority:
            return IsTask(Type()) ? FormatPriority(header_.task.priority) : "";
        case F::ElapsedTime:
            return ElapsedText();
        case F::StartDate:
            return IsTask(Type()) ? FormatAsciiDate(header_.task.stopwatchStart) : "";
        case F::StartTime:
            return IsTask(Type()) && header_.task.stopwatchStart.IsDated()
                       ? FormatAsciiTime(header_.task.stopwatchStart.Minute())
                       : "";
        case F::LastName:
            return IsAddress() && address.HasLast() ? address.last : "";
        case F::FirstName:
            return IsAddress() && address.HasFirst() ? address.first : "";
        case F::Salutation:
            return AddressText(address.salutation);
        case F::Title:
            return AddressText(address.title);
        case F::Organization:
            return AddressText(address.organization);
        case F::Address1:
            return AddressText(address.line1);
        case F::Address2:
            return AddressText(address.line2);
        case F::City:
            return AddressText(address.city);
        case F::State:
            return AddressText(address.state);
        case F::Zip:
            return AddressText(address.zip);
        case F::Country:
            return AddressText(address.country);
        case F::EmailAddress:
            return AddressText(address.email);
        case F::WorkPhone:
        case F::Fax:
        case F::HomePhone:
        case F::CarPhone:
        case F::OtherPhone1:
        case F::OtherPhone2:
            // The phone codes must follow one another in the order of address.phones: WorkPhone
            // gives index 0, the others their distance from it.
            return AddressText(
                address.phones[static_cast<std::size_t>(field) - static_cast<std::size_t>(F::WorkPhone)]
                    .number);
        case F::From:
            return NameText(WhoCatColumn::Owner, names_.ownersAssigneesAndCategories);
        case F::Addressee:
            return NameText(WhoCatColumn::Addressees, names_.addressees);
        case F::Assignee:
            return NameText(WhoCatColumn::Assignees, names_.ownersAssigneesAndCategories);
        case F::Category:
            return NameText(WhoCatColumn::Categories, names_.ownersAssigneesAndCategories);
        case F::Text:
            return entry_.buffers.text;
        default:
            return {};
        }
    }

private:
    EntryType Type() const { return header_.Type(); }
    bool IsAddress() const { return Type() == EntryType::Address; }
    std::string AddressText(const std::string& text) const { return IsAddress() ? text : ""; }

    std::string EndText() const
    {
        const ScheduleFields& schedule = header_.schedule;
        if (Type() != EntryType::Schedule || !schedule.HasEnd())
            return {};
        // Length counts minutes when the end is on the same day: 09:30 is minute 570, and 45 more
        // make 615, written 10:15. From 23:30 the sum is 1455, past 24:00, and FormatAsciiTime
        // makes that an empty text. A start without a time has no end either.
        if (schedule.EndsSameDay())
            return main_.Minute() > kEndOfDay ? "" : FormatAsciiTime(main_.Minute() + schedule.Length());
        // Here Length counts days, so the end time field holds a date. For a multi-day entry main_
        // is already the first day: 4 March with a length of 2 gives 6 March.
        return FormatAsciiDate(AddDays(main_, schedule.Length()));
    }

    std::string ElapsedText() const
    {
        if (!IsTask(Type()))
            return {};
        const TaskFields& task = header_.task;
        const std::string text = FormatElapsedTime(task.stopwatchStart, task.stopwatchTenths,
                                                   header_.typeByte.Has(TypeFlag::StopwatchStopped));
        // ParseAsciiElapsed refuses "None" because it does not start with a digit, but reads an
        // empty text as 0.
        return text == "None" ? "" : text;
    }

    std::string NameText(WhoCatColumn column, bool withinSearch) const
    {
        // Without the flag for its column the search is dropped, and the names are not narrowed.
        return OneNameText(entry_.Session(), entry_.buffers, column, withinSearch ? names_.search : nullptr);
    }

    const TEntry& entry_;
    const EntryHeader& header_;
    const AsciiNameScope& names_;
    PackedDateTime main_;
};

}  // namespace

std::string FormatAsciiRecord(const TEntry& entry, const FieldOrders& orders, const AsciiNameScope& names)
{
    const TLineFields fields(entry, names);
    std::string line;
    for (const F field : RowOf(entry, orders))
        if (HasText(field))
            AppendAsciiField(line, fields.Text(field));
    // AppendAsciiField ends with a comma, so the last byte is the one to replace: "Note","",
    // becomes "Note","" and a line feed. A row with no writable field gets no line feed and stays
    // empty.
    if (!line.empty())
        line.back() = '\n';
    return line;
}

bool WriteAsciiRecord(FileHandle file, std::int64_t& offset, const TEntry& entry, const FieldOrders& orders,
                      const AsciiNameScope& names)
{
    const std::string line = FormatAsciiRecord(entry, orders, names);
    if (line.empty())
        return true;
    if (!gFileTable.Write(file, offset, AsBytes(line)))
        return false;
    // Moved only after the write succeeded, so a failure leaves the offset where this line was to
    // start.
    offset += static_cast<std::int64_t>(line.size());
    return true;
}

std::string OneNameText(const TDatabaseSession& session, const EntryBuffers& entry, WhoCatColumn column,
                        const WhoCatCriteria* search)
{
    // The column is made for a 16-byte field: one name of up to 12 characters, and the dots.
    constexpr std::size_t kNameTextLength = 15;
    constexpr std::string_view kMore = "...";
    const WhoCatTextOptions options{
        .withinActiveSearch = search != nullptr, .search = search, .maxLength = kNameTextLength};
    WhoCatText name = FormatWhoCatText(session, entry, column, options);
    // Both tests are needed: with two names "Sales..." becomes "Sales", while a single name that
    // itself ends in three dots keeps them.
    if (name.count > 1 && name.text.ends_with(kMore))
        name.text.resize(name.text.size() - kMore.size());
    return name.text;
}

}  // namespace qv
