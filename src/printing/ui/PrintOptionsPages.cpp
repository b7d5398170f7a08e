/*
 * Builds the controls of one report style's page, shows a print job's values in them and copies
 * the user's choices back into the job. MakeStyleControls runs first and stores a pointer in
 * StyleControls for each control that the style has; ShowStyleControls and TakeStyleControls then
 * work on that struct and must be given the same kind. Where a control is optional, a null pointer
 * says that the style lacks it, so the struct has to start with null pointers. A radio button
 * carries no value of its own: its position in its array is the value, and the texts, the showing
 * and the taking have to agree on that order.
 */
#include "printing/ui/PrintOptionsPages.h"

#include "printing/options/PrintOptions.h"
#include "resources/Strings.h"
#include "widgets/AnsiEdit.h"
#include "widgets/HelpDialog.h"
#include "widgets/QtText.h"
#include "widgets/fields/AmountFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

/// What the four sort radios of a style mean.
enum class SortMeaning : std::uint8_t {
    None,         ///< Schedule List: there is nothing to choose
    SortBy,       ///< Name, Organization, Zip Code, Date Due: the job's sort by
    TaskType,     ///< Unfinished, Finished: the job's include
    NotesOrder,   ///< Position, Date Due
    MessageType,  ///< Incoming, History, Outgoing: the job's include
    Modified,     ///< Date last modified, Date Due
};

// The sort group of one style. Only the first `count` texts may be read: the entries after them
// are filler, and with a count of 0 no group is made at all.
struct SortChoices {
    SortMeaning meaning;
    StringId caption;
    std::array<StringId, 4> texts;
    int count;
};

// Single source for the sort radios: MakeSortGroup draws them from it, while SortIndexOf and
// TakeStyleControls use its meaning to turn a position into a job value and back. Reordering the
// texts of a style changes what its positions mean, so SortIndexOf, ListIncludeOf and the taking
// code must change with it.
SortChoices SortChoicesOf(ReportKind kind)
{
    // The order must follow the SortBy enumerators, because the position is cast straight to
    // SortBy and back.
    constexpr std::array<StringId, 4> byName{StringId::AddressOrderName, StringId::AddressOrderOrganization,
                                             StringId::AddressOrderZipCode, StringId::DateDueTitle};
    switch (kind) {
    case ReportKind::ScheduleList:
        return {SortMeaning::None, StringId::SortByCaption, byName, 0};
    case ReportKind::TaskList:
        return {SortMeaning::TaskType,
                StringId::SortTypeCaption,
                {StringId::UnfinishedTasksTitle, StringId::FinishedTasksTitle},
                2};
    case ReportKind::NotesList:
        return {SortMeaning::NotesOrder,
                StringId::SortByCaption,
                {StringId::NotePositionWord, StringId::DateDueTitle},
                2};
    // Position 0 is Incoming, 1 History and 2 Outgoing; SortIndexOf and ListIncludeOf spell out
    // the same numbers.
    case ReportKind::MessagesList:
        return {SortMeaning::MessageType,
                StringId::SortTypeCaption,
                {StringId::IncomingTitle, StringId::HistoryTitle, StringId::OutgoingTitle},
                3};
    case ReportKind::GlobalList:
        return {SortMeaning::Modified,
                StringId::SortByCaption,
                {StringId::DateLastModified, StringId::DateDueTitle},
                2};
    // The names only fill the array here, as the count of 0 keeps them from being shown.
    case ReportKind::Daily:
    case ReportKind::Weekly:
    case ReportKind::Monthly:
        return {SortMeaning::None, StringId::SortByCaption, byName, 0};
    default:
        // Every kind without a case of its own sorts by the four names, the word-processor merge,
        // Address Book and Phone Book among them.
        return {SortMeaning::SortBy, StringId::SortByCaption, byName, 4};
    }
}

// Position of the checked radio, or -1 when none is checked. Null slots are skipped, since a style
// may fill only part of an array. Callers have to deal with -1 before they cast the result to an
// enumeration.
template <std::size_t N>
int CheckedIndex(const std::array<QRadioButton*, N>& buttons)
{
    for (std::size_t index = 0; index < N; ++index)
        if (buttons[index] != nullptr && buttons[index]->isChecked())
            return static_cast<int>(index);
    return -1;
}

// Checks the radio at a position. A position outside the array or on an empty slot changes
// nothing, so a job value without a radio does no harm; a negative value cast to std::size_t
// becomes huge and is ignored in the same way.
template <std::size_t N>
void Check(const std::array<QRadioButton*, N>& buttons, std::size_t index)
{
    if (index < N && buttons[index] != nullptr)
        buttons[index]->setChecked(true);
}

/// A row of radio buttons that exclude one another, named `name0`, `name1` ...
template <std::size_t N>
QHBoxLayout* RadioRow(QWidget& owner, std::array<QRadioButton*, N>& buttons,
                      std::initializer_list<QString> texts, const char* name)
{
    auto* row = new QHBoxLayout;
    // Radio buttons under one parent exclude one another by default, and the rows for title,
    // header and footer all end up on the same page. Without a group for each row, choosing a
    // justification for the header would clear the one for the title.
    auto* exclusive = new QButtonGroup(&owner);
    std::size_t index = 0;
    for (const QString& text : texts) {
        // Texts beyond the array are dropped. With fewer texts than slots, the remaining pointers
        // stay as they were, which is null in a fresh struct.
        if (index >= N)
            break;
        // The button has no parent yet; it gets one, and with it an owner, when the returned row
        // is installed on a widget or added to a layout that is.
        buttons[index] = new QRadioButton(text);
        buttons[index]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index));
        exclusive->addButton(buttons[index]);
        row->addWidget(buttons[index]);
        ++index;
    }
    row->addStretch();
    return row;
}

// Left, Right, Centered is the order of the Justification values: the position is cast to that
// type when the fields are taken, and the other way when they are shown.
QHBoxLayout* JustificationRow(QWidget& owner, std::array<QRadioButton*, 3>& buttons, const char* name)
{
    return RadioRow(owner, buttons,
                    {LoadText(StringId::JustifyLeft), LoadText(StringId::JustifyRight),
                     LoadText(StringId::JustifyCentered)},
                    name);
}

/// A group of choices, as wide as they are and no wider.
QGroupBox* Group(StringId caption, const char* name)
{
    auto* group = Named(new QGroupBox(LoadText(caption)), name);
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return group;
}

/// A row of the fields' grid: the caption, and the field as wide as the grid unless something stands beside
/// it.
void AddFieldRow(QGridLayout& fields, StringId caption, QWidget* field, QLayout* beside = nullptr)
{
    // Appends below whatever the grid already holds, so the order of the calls is the order of the
    // rows.
    const int row = fields.rowCount();
    auto* label = new QLabel(LoadText(caption));
    // The buddy gives the field the focus when the user presses the mnemonic of the caption.
    label->setBuddy(field);
    fields.addWidget(label, row, 0);
    // The grid has three columns: caption, field, and what stands beside it. A field on its own
    // spans the last two, so that its right edge lines up with the rows that have radios.
    fields.addWidget(field, row, 1, 1, beside != nullptr ? 1 : 2);
    if (beside != nullptr)
        fields.addLayout(beside, row, 2);
}

// Title, header and footer become rows of the shared grid `texts`; the amount of text and the
// buttons go below it into `layout`. The predicates on the kind decide which pointers get set, and
// the showing and taking code asks the same predicates before it uses them.
void MakeListControls(ReportKind kind, QWidget& owner, QVBoxLayout& layout, QGridLayout& texts,
                      StyleControls& c)
{
    // `field` is a reference to the slot in the StyleControls, so creating the edit also records
    // it there. A null `justification` means a row without radios.
    auto addText = [&](StringId label, TAnsiEdit*& field, int length, const char* name,
                       std::array<QRadioButton*, 3>* justification, const char* justificationName) {
        field = Named(new TAnsiEdit(length, nullptr), name);
        AddFieldRow(texts, label, field,
                    justification != nullptr ? JustificationRow(owner, *justification, justificationName)
                                             : nullptr);
    };
    // Only styles that print columns let the user justify the title; the others get a title field
    // across the full width.
    if (HasTitle(kind))
        addText(StringId::TitleLabel, c.title, PrintJob::kTitleLength, "title",
                PrintsColumns(kind) ? &c.titleJustification : nullptr, "titleJustification");
    if (HasHeaderAndFooter(kind)) {
        addText(StringId::HeaderLabel, c.header, PrintJob::kHeaderLength, "header", &c.headerJustification,
                "headerJustification");
        addText(StringId::FooterLabel, c.footer, PrintJob::kHeaderLength, "footer", &c.footerJustification,
                "footerJustification");
    }

    // Such a style gets neither the margins nor the columns button, so both pointers stay unset.
    if (!PrintsColumns(kind) && !HasHeaderAndFooter(kind))
        return;
    auto* row2 = new QHBoxLayout;
    if (PrintsColumns(kind)) {
        auto* amount = Group(StringId::AmountOfText, "amountOfText");
        auto* inside = new QVBoxLayout(amount);
        auto* exclusive = new QButtonGroup(amount);
        // These texts stand in the order of the AmountOfText values from 1 to 4, so the position
        // is the value less one: Limited is 1 and sits at position 0. The value None has no radio
        // here. The loop below runs over the slots of c.amount, so there must be a text for each
        // of them.
        const StringId texts4[] = {StringId::AmountLimited, StringId::Full, StringId::AmountFullPerPage,
                                   StringId::AmountTextOnly};
        for (std::size_t index = 0; index < c.amount.size(); ++index) {
            c.amount[index] = new QRadioButton(LoadText(texts4[index]));
            c.amount[index]->setObjectName(QStringLiteral("amount%1").arg(index));
            exclusive->addButton(c.amount[index]);
            inside->addWidget(c.amount[index]);
        }
        row2->addWidget(amount, 0, Qt::AlignTop);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    buttons->addWidget(c.margins = Named(new QPushButton(LoadText(StringId::MarginsButton)), "margins"));
    if (PrintsColumns(kind))
        buttons->addWidget(c.columns = Named(new QPushButton(LoadText(StringId::ColumnsButton)), "columns"));
    row2->addLayout(buttons);
    row2->addStretch();
    layout.addLayout(row2);
}

void MakeSortGroup(ReportKind kind, QVBoxLayout& layout, StyleControls& c)
{
    const SortChoices choices = SortChoicesOf(kind);
    // Leaves c.sortGroup null, which is how ShowStyleControls knows that there is nothing to set.
    if (choices.count == 0)
        return;
    c.sortGroup = Group(choices.caption, "sortGroup");
    auto* inside = new QVBoxLayout(c.sortGroup);
    auto* exclusive = new QButtonGroup(c.sortGroup);
    for (int index = 0; index < choices.count; ++index) {
        // A reference to the slot, so that the assignment below fills the StyleControls. Slots
        // from `count` on are not touched.
        auto*& button = c.sort[static_cast<std::size_t>(index)];
        button = new QRadioButton(LoadText(choices.texts[static_cast<std::size_t>(index)]));
        button->setObjectName(QStringLiteral("sort%1").arg(index));
        exclusive->addButton(button);
        inside->addWidget(button);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(c.sortGroup);
    row->addStretch();
    layout.addLayout(row);
}

void MakeCalendarControls(ReportKind kind, QWidget& owner, QVBoxLayout& layout, StyleControls& c)
{
    auto* row = new QHBoxLayout;
    auto* days = Group(StringId::DaysCaption, "daysGroup");
    // Positions 0, 1 and 2 stand for 5, 6 and 7 days. The buttons become children of the group box
    // through this layout, while their exclusive group belongs to the page.
    days->setLayout(
        RadioRow(owner, c.days, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}, "days"));
    row->addWidget(days, 0, Qt::AlignTop);
    auto* types = Group(StringId::EntryTypesCaption, "typesGroup");
    auto* inside = new QVBoxLayout(types);
    // Box n is compared with kCalendarTypes[n] when the job is shown, so texts, names and that
    // table must keep one order.
    const StringId texts[] = {StringId::DailySchedule, StringId::TypeTasks, StringId::TypeNotes,
                              StringId::TypeAddresses};
    const char* names[] = {"typeSchedule", "typeTasks", "typeNotes", "typeAddresses"};
    for (std::size_t box = 0; box < c.types.size(); ++box)
        inside->addWidget(c.types[box] = Named(new QCheckBox(LoadText(texts[box])), names[box]));
    row->addWidget(types);
    row->addStretch();
    layout.addLayout(row);
    layout.addWidget(c.overflow = Named(new QCheckBox(LoadText(StringId::OverflowPages)), "overflow"));
    // For the other calendar styles the pointer stays null, and both showing and taking test it.
    if (kind == ReportKind::Weekly)
        layout.addWidget(c.oneWeekPerPage =
                             Named(new QCheckBox(LoadText(StringId::OneWeekPerPage)), "oneWeekPerPage"));
}

// Controls for labels and cards. ShowStyleControls fills the four margins but not the fields for
// the first label, and TakeStyleControls reads neither; checking and copying them is left to the
// caller.
void MakeFormControls(ReportKind kind, QVBoxLayout& layout, StyleControls& c)
{
    auto* row = new QHBoxLayout;
    auto* margins = Group(StringId::LabelMargins, "labelMargins");
    auto* form = new QFormLayout(margins);
    // Top, left, right, bottom: ShowStyleControls lists the job's margins in this same order and
    // pairs them by position.
    const StringId texts[] = {StringId::MarginTopField, StringId::MarginLeftField, StringId::MarginRight,
                              StringId::MarginBottom};
    const char* names[] = {"labelTop", "labelLeft", "labelRight", "labelBottom"};
    // The label's margins are in inches, as the unit after each field says.
    for (std::size_t field = 0; field < c.labelMargins.size(); ++field) {
        auto* caption = new QLabel(LoadText(texts[field]));
        caption->setBuddy(c.labelMargins[field] = Named(new TDecimalEdit, names[field]));
        auto* line = new QHBoxLayout;
        line->addWidget(c.labelMargins[field]);
        line->addWidget(new QLabel(LoadText(StringId::InchesUnit)));
        form->addRow(caption, line);
    }
    row->addWidget(margins);
    auto* first = Group(StringId::FirstLabel, "firstLabel");
    auto* firstForm = new QFormLayout(first);
    firstForm->addRow(LoadText(StringId::FirstAcross), c.firstAcross = Named(new TNumberEdit, "firstAcross"));
    firstForm->addRow(LoadText(StringId::FirstDown), c.firstDown = Named(new TNumberEdit, "firstDown"));
    row->addWidget(first, 0, Qt::AlignTop);
    row->addStretch();
    layout.addLayout(row);
    c.customSize = Named(new QPushButton(LoadText(kind == ReportKind::Labels ? StringId::CustomLabelSize
                                                                             : StringId::CustomCardSize)),
                         "customSize");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(c.customSize);
    buttonRow->addStretch();
    layout.addLayout(buttonRow);
}

void MakeEnvelopeControls(QVBoxLayout& layout, StyleControls& c)
{
    auto* caption = new QLabel(LoadText(StringId::ReturnAddressLabel));
    c.returnAddress = Named(new QPlainTextEdit, "returnAddress");
    // Tab moves on to the next control instead of putting a tab character into the address.
    c.returnAddress->setTabChangesFocus(true);
    // Seven lines, as many as an envelope prints.
    const int lines = QFontMetrics(c.returnAddress->font()).lineSpacing() * 7;
    // The frame and the document margin each count twice, above and below the text. With a line
    // spacing of 16, a frame of 1 and a margin of 4 the height is 112 + 2 + 8 = 122 pixels.
    c.returnAddress->setFixedHeight(lines + 2 * c.returnAddress->frameWidth() +
                                    2 * static_cast<int>(c.returnAddress->document()->documentMargin()));
    ConfineToAnsi(c.returnAddress);
    caption->setBuddy(c.returnAddress);
    layout.addWidget(caption);
    layout.addWidget(c.returnAddress);
    layout.addWidget(c.omitReturnAddress =
                         Named(new QCheckBox(LoadText(StringId::OmitReturnAddress)), "omitReturnAddress"));
    layout.addWidget(c.envelopeFeeder =
                         Named(new QCheckBox(LoadText(StringId::UseEnvelopeFeeder)), "envelopeFeeder"));
}

void MakeWordProcessorControls(QGridLayout& fields, StyleControls& c)
{
    c.wordProcessor = Named(new QComboBox, "wordProcessor");
    // Has to come before the lines below, because a combo box that is not editable has no line
    // edit and lineEdit() would return null.
    c.wordProcessor->setEditable(true);
    // One less than the length constant, the same limit to which TakeStyleControls cuts the name.
    c.wordProcessor->lineEdit()->setMaxLength(WordProcessor::kNameLength - 1);
    ConfineToAnsi(c.wordProcessor->lineEdit());
    for (std::string_view name : kWordProcessorNames)
        c.wordProcessor->addItem(FromAnsi(name));
    // Lets the open list show all the names without scrolling.
    c.wordProcessor->setMaxVisibleItems(static_cast<int>(kWordProcessorNames.size()));
    AddFieldRow(fields, StringId::WordProcessorLabel, c.wordProcessor);
    AddFieldRow(fields, StringId::WordProcessorPath,
                c.wordProcessorPath =
                    Named(new TAnsiEdit(WordProcessor::kPathLength, nullptr), "wordProcessorPath"));
    AddFieldRow(fields, StringId::WordProcessorOptions,
                c.wordProcessorOptions =
                    Named(new TAnsiEdit(WordProcessor::kOptionsLength, nullptr), "wordProcessorOptions"));
    AddFieldRow(fields, StringId::WordProcessorMacro,
                c.wordProcessorMacro =
                    Named(new TAnsiEdit(WordProcessor::kMacroLength, nullptr), "wordProcessorMacro"));
}

// The radio position that stands for the job's present values, the reverse of what
// TakeStyleControls stores. Returns -1 for a style without sort radios.
int SortIndexOf(ReportKind kind, const PrintJob& job)
{
    switch (SortChoicesOf(kind).meaning) {
    case SortMeaning::SortBy:
        // Not checked against the number of radios; Check ignores a position past the end.
        return static_cast<int>(job.sortBy);
    case SortMeaning::TaskType:
        return job.include == include::kFinished ? 1 : 0;
    case SortMeaning::NotesOrder:
    case SortMeaning::Modified:
        // Everything but Date Due maps to the first radio. The taking code stores that radio as
        // SortBy::Name, so the choice comes back as position 0.
        return job.sortBy == SortBy::DateDue ? 1 : 0;
    case SortMeaning::MessageType:
        return job.include == include::kHistory ? 1 : job.include == include::kOutgoing ? 2 : 0;
    case SortMeaning::None:
        break;
    }
    return -1;
}

// The entry types that a list style prints. `sort` is the checked position and matters only for
// tasks and messages; -1, for no radio checked, falls to the first choice, that is unfinished
// tasks or unread messages.
std::uint8_t ListIncludeOf(ReportKind kind, int sort)
{
    switch (kind) {
    case ReportKind::ScheduleList:
        return include::kSchedule;
    case ReportKind::TaskList:
        return sort == 1 ? include::kFinished : include::kUnfinished;
    case ReportKind::NotesList:
        return include::kNotes;
    case ReportKind::AddressList:
    case ReportKind::MailMerge:
        return include::kAddresses;
    case ReportKind::MessagesList:
        return sort == 1 ? include::kHistory : sort == 2 ? include::kOutgoing : include::kUnread;
    default:
        return include::kEverything;
    }
}

}  // namespace

void MakeStyleControls(ReportKind kind, QVBoxLayout& layout, QGridLayout& fields, StyleControls& c)
{
    // The layout must already belong to a widget: parentWidget() is dereferenced here, and the
    // page it returns owns the button groups of the radio rows.
    QWidget& owner = *layout.parentWidget();
    // This style has its own fields and the sort group, and shares none of the controls made
    // below.
    if (kind == ReportKind::WordProcessorMerge) {
        MakeWordProcessorControls(fields, c);
        MakeSortGroup(kind, layout, c);
        return;
    }
    MakeListControls(kind, owner, layout, fields, c);
    // Uses the same array as the list styles, but with other positions: 0 is None, 1 Limited and 2
    // All. That is why this kind has its own branch in showing and in taking, without the shift by
    // one.
    if (kind == ReportKind::AddressBook) {
        auto* amount = Group(StringId::AmountOfText, "amountOfText");
        amount->setLayout(RadioRow(
            owner, c.amount,
            {LoadText(StringId::TipNone), LoadText(StringId::AmountLimited), LoadText(StringId::AmountAll)},
            "amount"));
        layout.addWidget(amount, 0, Qt::AlignLeft);
    }
    // Position 0 is All and positions 1 to 6 are the numbers themselves, so the position can be
    // stored as job.phoneNumbers unchanged.
    if (kind == ReportKind::PhoneBook) {
        auto* phones = Group(StringId::PhoneNumbersCaption, "phonesGroup");
        phones->setLayout(
            RadioRow(owner, c.phones,
                     {LoadText(StringId::AmountAll), QStringLiteral("1"), QStringLiteral("2"),
                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                     "phones"));
        layout.addWidget(phones, 0, Qt::AlignLeft);
        layout.addWidget(
            c.bothNameAndOrganization =
                Named(new QCheckBox(LoadText(StringId::NameAndOrganization)), "bothNameAndOrganization"));
    }
    if (IsCalendarKind(kind))
        MakeCalendarControls(kind, owner, layout, c);
    if (IsFormKind(kind))
        MakeFormControls(kind, layout, c);
    if (kind == ReportKind::Envelopes)
        MakeEnvelopeControls(layout, c);
    // Rotary cards get no such box, as taking their fields sets both name and organization in any
    // case.
    if (kind == ReportKind::Labels || kind == ReportKind::Envelopes)
        layout.addWidget(c.includeOrganization = Named(new QCheckBox(LoadText(StringId::IncludeOrganization)),
                                                       "includeOrganization"));
    MakeSortGroup(kind, layout, c);
}

void ShowStyleControls(ReportKind kind, const PrintJob& job, StyleControls& c)
{
    if (c.title != nullptr)
        c.title->SetAnsiText(job.title);
    // Header and footer are made together, so one test covers both fields and their radios.
    if (c.header != nullptr) {
        c.header->SetAnsiText(job.header);
        c.footer->SetAnsiText(job.footer);
        Check(c.headerJustification, static_cast<std::size_t>(job.headerJustification));
        Check(c.footerJustification, static_cast<std::size_t>(job.footerJustification));
    }
    if (PrintsColumns(kind)) {
        Check(c.titleJustification, static_cast<std::size_t>(job.titleJustification));
        // Keeps the value within the four radios: 0, which is None and has no radio here, shows as
        // Limited at position 0, while 4 shows at position 3.
        const int amount = std::clamp(static_cast<int>(job.amountOfText), 1, 4);
        Check(c.amount, static_cast<std::size_t>(amount - 1));
    }
    if (kind == ReportKind::AddressBook) {
        // None, Limited, All: anything else shows as None.
        const int amount = static_cast<int>(job.amountOfText);
        // The values 3 and 4, which only the list styles offer, show as None too, and None is then
        // what gets taken.
        Check(c.amount, static_cast<std::size_t>(amount == 1 ? 1 : amount == 2 ? 2 : 0));
    }
    if (kind == ReportKind::PhoneBook) {
        // A number outside 1 to 6 shows as All.
        Check(c.phones, static_cast<std::size_t>(
                            job.phoneNumbers >= 1 && job.phoneNumbers <= 6 ? job.phoneNumbers : 0));
        // Name alone and organization alone both leave the box clear; which of the two is stored
        // again depends on the sort order.
        c.bothNameAndOrganization->setChecked(job.nameAndOrganization == nameorg::kBoth);
    }
    if (IsCalendarKind(kind)) {
        // Any value other than 5 or 6 shows as 7 days.
        Check(c.days, static_cast<std::size_t>(job.days == 5 ? 0 : job.days == 6 ? 1 : 2));
        for (std::size_t box = 0; box < c.types.size(); ++box)
            c.types[box]->setChecked((job.search.criteria.types & MaskOf(kCalendarTypes[box])) != 0);
        c.overflow->setChecked(job.overflowPages);
        if (c.oneWeekPerPage != nullptr)
            c.oneWeekPerPage->setChecked(job.oneWeekPerPage);
    }
    if (IsFormKind(kind)) {
        // The job holds the margins in thousandths and the fields show inches, so 250 appears as a
        // quarter of an inch.
        const int values[] = {job.margins.top, job.margins.left, job.margins.right, job.margins.bottom};
        for (std::size_t field = 0; field < c.labelMargins.size(); ++field)
            c.labelMargins[field]->SetThousandths(values[field]);
    }
    // The two styles read the value differently. A job with the organization alone shows the box
    // checked for labels, where the organization bit is enough, but clear for envelopes, which
    // need both name and organization.
    if (c.includeOrganization != nullptr)
        c.includeOrganization->setChecked(kind == ReportKind::Envelopes
                                              ? job.nameAndOrganization == nameorg::kBoth
                                              : (job.nameAndOrganization & nameorg::kOrganization) != 0);
    if (kind == ReportKind::Envelopes) {
        c.omitReturnAddress->setChecked(job.omitReturnAddress);
        c.envelopeFeeder->setChecked(job.useEnvelopeFeeder);
        // An empty address in the job leaves the text of the field as it is instead of clearing
        // it.
        if (!job.returnAddress.empty())
            c.returnAddress->setPlainText(FromAnsi(job.returnAddress));
    }
    if (kind == ReportKind::WordProcessorMerge) {
        // Sets the text and not the selection, so a name that is not in the list shows as well.
        c.wordProcessor->setEditText(FromAnsi(job.wordProcessor.name));
        c.wordProcessorPath->SetAnsiText(job.wordProcessor.path);
        c.wordProcessorOptions->SetAnsiText(job.wordProcessor.options);
        c.wordProcessorMacro->SetAnsiText(job.wordProcessor.macro);
    }
    if (c.sortGroup != nullptr) {
        for (QRadioButton* button : c.sort)
            if (button != nullptr) {
                // Unchecked first, so that a job whose value none of them names shows none.
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
        const int index = SortIndexOf(kind, job);
        if (index >= 0)
            Check(c.sort, static_cast<std::size_t>(index));
    }
}

// Copies the page's values into the job without refusing any: texts that are too long are cut, and
// where no radio is checked either a default is stored or the job's value stays. Job fields for
// which the style has no control are mostly left alone.
void TakeStyleControls(ReportKind kind, PrintJob& job, const StyleControls& c)
{
    if (c.title != nullptr)
        job.title = c.title->AnsiText().substr(0, PrintJob::kTitleLength);
    const int sort = CheckedIndex(c.sort);
    // Has to come before the switch, because the Phone Book case reads job.sortBy. With no radio
    // checked the job keeps its order.
    if (SortChoicesOf(kind).meaning == SortMeaning::SortBy && sort >= 0)
        job.sortBy = static_cast<SortBy>(sort);

    switch (kind) {
    case ReportKind::Weekly:
    case ReportKind::Monthly: {
        if (c.oneWeekPerPage != nullptr)
            job.oneWeekPerPage = c.oneWeekPerPage->isChecked();
        job.overflowPages = c.overflow->isChecked();
        const int days = CheckedIndex(c.days);
        // With no radio checked, position -1 ends up as 7 days.
        job.days = days == 0 ? 5 : days == 1 ? 6 : 7;
        std::array<bool, 4> checked{};
        for (std::size_t box = 0; box < c.types.size(); ++box)
            checked[box] = c.types[box]->isChecked();
        job.search.criteria.types = CalendarTypeMask(checked);
        // The entry types are part of the search criteria, so the search is marked stale, whether
        // or not a box has changed.
        job.searchStale = true;
        break;
    }
    case ReportKind::AddressBook: {
        const int amount = CheckedIndex(c.amount);
        job.amountOfText = amount == 1   ? AmountOfText::Limited
                           : amount == 2 ? AmountOfText::Full
                                         : AmountOfText::None;
        break;
    }
    case ReportKind::PhoneBook:
        // With the box clear, the sort order decides what is printed: sorting by organization
        // stores the organization alone, any other order the name alone.
        job.nameAndOrganization = c.bothNameAndOrganization->isChecked() ? nameorg::kBoth
                                  : job.sortBy == SortBy::Organization   ? nameorg::kOrganization
                                                                         : nameorg::kName;
        // No checked radio, -1, becomes 0, which stands for All.
        job.phoneNumbers = std::max(CheckedIndex(c.phones), 0);
        break;
    case ReportKind::Labels:
        job.nameAndOrganization = c.includeOrganization->isChecked() ? nameorg::kBoth : nameorg::kName;
        break;
    case ReportKind::RotaryCards:
        // Fixed for this style, as its page has no box for it.
        job.nameAndOrganization = nameorg::kBoth;
        break;
    case ReportKind::Envelopes: {
        job.nameAndOrganization = c.includeOrganization->isChecked() ? nameorg::kBoth : nameorg::kName;
        job.omitReturnAddress = c.omitReturnAddress->isChecked();
        job.useEnvelopeFeeder = c.envelopeFeeder->isChecked();
        // The text is kept when it is omitted, so that saving the settings does not lose it.
        std::string text = ToAnsi(c.returnAddress->toPlainText());
        std::string lines;
        // The edit separates lines with a single newline, the job with CR LF. The cut to
        // kReturnAddressLength comes after this step, so each line break counts as two characters:
        // "A", newline, "B" takes up four.
        for (const char character : text) {
            if (character == '\n')
                lines.append("\r\n");
            else
                lines.push_back(character);
        }
        job.returnAddress = lines.substr(0, PrintJob::kReturnAddressLength);
        break;
    }
    case ReportKind::WordProcessorMerge:
        // Replaces the whole structure, so a member not named here would go back to its default.
        job.wordProcessor = {
            .name = ToAnsi(c.wordProcessor->currentText()).substr(0, WordProcessor::kNameLength - 1),
            .path = c.wordProcessorPath->AnsiText(),
            .options = c.wordProcessorOptions->AnsiText(),
            .macro = c.wordProcessorMacro->AnsiText()};
        break;
    default:
        break;
    }

    // The list styles share this block, which is why the switch above has no cases for them.
    if (HasHeaderAndFooter(kind)) {
        job.include = ListIncludeOf(kind, sort);
        // These two styles have no SortBy radios of their own: position 1 is Date Due, and
        // position 0 or none is stored as Name.
        if (SortChoicesOf(kind).meaning == SortMeaning::NotesOrder ||
            SortChoicesOf(kind).meaning == SortMeaning::Modified)
            job.sortBy = sort == 1 ? SortBy::DateDue : SortBy::Name;
        // Mail merge is fixed to text only; its amount of text and title justification are not
        // read from the page.
        if (kind == ReportKind::MailMerge) {
            job.amountOfText = AmountOfText::TextOnly;
        } else {
            const int amount = CheckedIndex(c.amount);
            // Adds back the one that showing takes away: position 2 is stored as 3. With no radio
            // checked the job keeps its amount, since -1 would otherwise turn into None.
            if (amount >= 0)
                job.amountOfText = static_cast<AmountOfText>(amount + 1);
            job.titleJustification =
                static_cast<Justification>(std::max(CheckedIndex(c.titleJustification), 0));
        }
        // The std::max turns -1 into 0, so a row without a checked radio is stored as the first
        // justification, Left.
        job.headerJustification =
            static_cast<Justification>(std::max(CheckedIndex(c.headerJustification), 0));
        job.footerJustification =
            static_cast<Justification>(std::max(CheckedIndex(c.footerJustification), 0));
        job.header = c.header->AnsiText().substr(0, PrintJob::kHeaderLength);
        job.footer = c.footer->AnsiText().substr(0, PrintJob::kHeaderLength);
    }
}

}  // namespace qv
