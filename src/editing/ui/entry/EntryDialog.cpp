/*
 * Builds the entry dialog, fills it from the entry and carries the user's changes back until OK
 * saves them. Build makes just the widgets that the opened form needs, so later code tests the
 * pointers in w_ for null. The dated, name and place fields are checked when they lose the focus;
 * Validate checks the dated ones again on OK through the same CheckField, which lets form_ judge
 * the typed text. setUp_ keeps handlers quiet during construction and destruction, and validating_
 * keeps the focus moves of OK's own checks from starting others. accept validates, settles
 * conflicts, saves and then closes.
 */
#include "editing/ui/entry/EntryDialog.h"

#include "editing/entry/EntryForm.h"
#include "editing/entry/EntryOpening.h"
#include "editing/entry/MessagePrompts.h"
#include "editing/ui/editor/TextEditor.h"
#include "editing/ui/entry/EntryDialogParts.h"
#include "editing/ui/entry/TextInputDialog.h"
#include "editing/ui/recurrence/ConflictDialog.h"
#include "editing/ui/recurrence/RecurrenceDialog.h"
#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "entries/format/RecurrenceText.h"
#include "entries/kinds/EntryText.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/fields/PhoneEdit.h"
#include "widgets/fields/PriorityEdit.h"
#include "widgets/time/TimeControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace qv {
namespace {

using namespace entry_dialog;

QPushButton* SubDialogButton(const char* text, const char* name)
{
    // Without auto-default, Enter in a field goes to the dialog's default button and not to one of
    // these. The button has no parent yet: it gets one when its layout becomes part of the
    // dialog's.
    auto* button = Named(new QPushButton(QString::fromLatin1(text)), name);
    button->setAutoDefault(false);
    return button;
}

/// Gives the short fields of one column the width of the widest, so that their right edges line up too.
void SameWidth(std::initializer_list<QWidget*> fields)
{
    // The widest hint must be known before any width is set, hence the two passes: hints of 80,
    // 120 and 95 pixels give all three fields a minimum of 120. Null entries are fields that the
    // current form lacks.
    int width = 0;
    for (const QWidget* field : fields)
        if (field != nullptr)
            width = std::max(width, field->sizeHint().width());
    for (QWidget* field : fields)
        if (field != nullptr)
            field->setMinimumWidth(width);
}

}  // namespace

TEntryDialog::TEntryDialog(TEntry& entry, OpenedEntry& opened, QWidget* parent)
    : THelpDialog(QString(), HelpContext{HelpNumberOf(opened.form)}, parent), entry_(entry), opened_(opened),
      prompts_(std::make_unique<TMessagePrompts>()), w_(std::make_unique<Widgets>())
{
    setObjectName(QStringLiteral("entryDialog"));
    const auto view = entry.Session().services.views->Active();
    // Without an active view, the current time stands in for the view's date.
    form_ = std::make_unique<TEntryForm>(entry, opened.multipleModify, view ? view->date : gNow, *prompts_);
    // The order counts. Build and Fill need form_, Fill needs the widgets that Build makes, and
    // setUp_ turns true only at the end, so that focus changes caused by the filling run no field
    // checks.
    Build();
    Fill();
    // A Multiple Modify template has no text of its own to start with a subject.
    askSubject_ = opened.form == EntryForm::Message && entry.recordId == 0 && entry.buffers.text.empty() &&
                  opened.mayModify && !opened.multipleModify;
    setUp_ = true;
}

void TEntryDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // The exchange clears the flag, so a dialog that is hidden and shown again asks only once. The
    // call is queued so that this show event is finished before the modal subject box opens over
    // the dialog.
    if (std::exchange(askSubject_, false))
        QMetaObject::invokeMethod(this, &TEntryDialog::AskSubject, Qt::QueuedConnection);
}

void TEntryDialog::AskSubject()
{
    constexpr int kSubjectLength = 80;
    const auto subject = AskTextInput(QStringLiteral("New Message"), QStringLiteral("Subject"),
                                      entry_.buffers.text, kSubjectLength, this);
    // A cancelled or empty subject changes nothing, and a text that has been modified in the
    // meantime is left as it is. A subject "Lunch" goes in as "Lunch" and two line ends, which
    // makes a first line, an empty line and the start of a third.
    if (subject && !subject->empty() && !w_->text->IsModified()) {
        // The subject is the message's first line, with an empty line before what follows.
        w_->text->SetSelection(0, static_cast<std::uint32_t>(form_->TextForEditor().size()), true);
        w_->text->ReplaceSelection(*subject + "\n\n");
    }
    // Whatever the answer was, the dialog becomes the active window again and typing goes on in
    // the text.
    activateWindow();
    w_->text->setFocus();
}

TEntryDialog::~TEntryDialog()
{
    // The children lose the focus as they go, after the fields are gone.
    setUp_ = false;
    // The base class destroys the child widgets after w_ and form_ have gone. Clearing setUp_
    // stops only the handlers that test it; taking away the filter and the connections stops the
    // others too, so that none runs on destroyed members.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        child->disconnect(this);
    }
}

// Makes the widgets of the form from top to bottom, without values, which Fill puts in.
// BuildDateArea has to come first for a dated form, because the alarm, the notice and the rows
// after them are added to the layout that it leaves in w_->times.
void TEntryDialog::Build()
{
    const EntryForm form = opened_.form;
    const EntryType type = entry_.Type();
    const bool dated = form == EntryForm::Schedule || form == EntryForm::Task || form == EntryForm::Multiple;
    if (dated)
        BuildDateArea();

    if (dated) {
        // The alarm and its notice line up with the day and the times above them.
        QFormLayout* reminders = w_->times;
        w_->alarm = Named(new TTimeEdit(this, nullptr), "alarm");
        reminders->addRow(Buddy(w_->alarm, "A&larm"), w_->alarm);
        connect(w_->alarm, &TFieldEdit::pickerRequested, this, [this] { PickTime(w_->alarm); });
        w_->notice = Named(new QComboBox(this), "notice");
        w_->notice->setEditable(true);
        // The notice accepts free text besides the listed choices, and NoInsert keeps Enter from
        // adding that text to the list.
        w_->notice->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& choice : NoticeChoices())
            w_->notice->addItem(Text(choice));
        reminders->addRow(Buddy(w_->notice, "Ad&vance Notice"), w_->notice);
        if (IsTask(type)) {
            w_->priority = Named(new TPriorityEdit(this), "priority");
            reminders->addRow(Buddy(w_->priority, "Pr&iority"), w_->priority);
            w_->stopwatch = Named(new QLabel(this), "stopwatch");
            reminders->addRow(QStringLiteral("StopWatch"), w_->stopwatch);
        }
        if (type == EntryType::Schedule && form != EntryForm::Multiple) {
            w_->keep = Named(new QCheckBox(QStringLiteral("&Keep After 60 Days"), this), "keep");
            // In a Multiple Modify the third state means that the entries keep what they have.
            // Fill starts the box there, and Validate passes it on as no value instead of true or
            // false. The Urgent box works the same way.
            w_->keep->setTristate(opened_.multipleModify);
            reminders->addRow(w_->keep);
        }
        SameWidth(
            {w_->date, w_->start, w_->end, w_->beginDate, w_->endDate, w_->alarm, w_->notice, w_->priority});
    }
    if (form == EntryForm::Address)
        BuildAddress();
    if (form == EntryForm::Dialer)
        BuildDialer();
    if (form == EntryForm::Message) {
        w_->urgent = Named(new QCheckBox(QStringLiteral("&Urgent"), this), "urgent");
        w_->urgent->setTristate(opened_.multipleModify);
        w_->sent = Named(new QLabel(this), "sent");
        auto* row = new QHBoxLayout;
        row->addWidget(w_->urgent);
        row->addStretch();
        row->addWidget(w_->sent);
        Body()->addLayout(row);
    }

    w_->textLabel = new QLabel(QStringLiteral("&Text"), this);
    w_->text = Named(new TTextEditor(this, 102), "text");
    w_->textLabel->setBuddy(w_->text);
    w_->text->setMinimumSize(360, 120);
    Body()->addWidget(w_->textLabel);
    Body()->addWidget(w_->text, 1);
    connect(w_->text, &TTextEditor::ChildAccept, this, &TEntryDialog::TextAccepted);
    connect(w_->text, &TTextEditor::GrowShrink, this, &TEntryDialog::ZoomText);
    connect(w_->text, &TTextEditor::FocusGained, this, [this] {
        // A read-only text and the text of a Multiple Modify keep the plain label; the other label
        // is for a text that can be edited here.
        if (!setUp_ || !opened_.mayModify || opened_.multipleModify)
            return;
        w_->textLabel->setText(QStringLiteral("&Text Menu"));
        // Typing replaces "Unspecified.".
        if (entry_.buffers.text.empty() && !w_->text->IsModified())
            w_->text->SetSelection(0, static_cast<std::uint32_t>(form_->TextForEditor().size()), true);
    });
    connect(w_->text, &TTextEditor::FocusLost, this, [this] {
        if (setUp_)
            w_->textLabel->setText(QStringLiteral("&Text"));
    });
    // The filter sees a click on the label, which opens the text's menu, and Ctrl+Tab in the text,
    // before either widget handles it.
    w_->textLabel->installEventFilter(this);
    w_->text->installEventFilter(this);
    BuildButtons();

    // These are the fields that CheckField knows how to treat; the text and its label are filtered
    // above for other reasons. A field that this form lacks is null and is skipped. The remaining
    // address fields get no filter, since Validate simply reads them on OK. A new field that needs
    // a check on leaving must be added both here and in CheckField.
    for (QWidget* field : {static_cast<QWidget*>(w_->date), static_cast<QWidget*>(w_->beginDate),
                           static_cast<QWidget*>(w_->endDate), static_cast<QWidget*>(w_->start),
                           static_cast<QWidget*>(w_->end), static_cast<QWidget*>(w_->alarm),
                           static_cast<QWidget*>(w_->notice), static_cast<QWidget*>(w_->priority),
                           static_cast<QWidget*>(w_->last), static_cast<QWidget*>(w_->first),
                           static_cast<QWidget*>(w_->city), static_cast<QWidget*>(w_->state)}) {
        if (field != nullptr)
            field->installEventFilter(this);
    }
}

// Lays out the three ways of dating an entry (a day, a series, a span of days) in one form layout,
// and ShowDateArea then shows the widgets that fit the choice. All of them exist from the start,
// so a switch creates and destroys nothing. An entry that is no Schedule entry, and the generic
// form, stop after the day row: start stays null, which the rest of the dialog takes to mean that
// there are no times or spans.
void TEntryDialog::BuildDateArea()
{
    const bool schedule = entry_.Type() == EntryType::Schedule;
    auto* choices = new QHBoxLayout;
    w_->single = Named(new QRadioButton(QStringLiteral("&Date"), this), "single");
    // A series is chosen in a dialog of its own, so its button is a push button beside the two radios: the
    // arrow keys between Date and Multi-Day never open that dialog, and Cancel there leaves the area as it
    // was. While the entry recurs, neither radio is checked and the series is described beside them.
    w_->recurring = Named(new QPushButton(QStringLiteral("&Recurring..."), this), "recurring");
    choices->addWidget(w_->single);
    choices->addWidget(w_->recurring);
    // The clicked signal comes from the user and not from setChecked, so ShowDateArea can set the
    // radios without ending up in AreaClicked again. The toggled signal would come back here.
    connect(w_->single, &QRadioButton::clicked, this, [this] { AreaClicked(Area::Single); });
    connect(w_->recurring, &QPushButton::clicked, this, [this] { AreaClicked(Area::Recurring); });
    // Only a single Schedule entry can be made to span several days. Elsewhere multiDay stays
    // null, which ShowDateArea allows for.
    if (schedule && !opened_.multipleModify) {
        w_->multiDay = Named(new QRadioButton(QStringLiteral("M&ulti-Day"), this), "multiDay");
        choices->addWidget(w_->multiDay);
        connect(w_->multiDay, &QRadioButton::clicked, this, [this] { AreaClicked(Area::MultiDay); });
    }
    choices->addStretch();
    Body()->addLayout(choices);

    QFormLayout* dates = AddForm();
    // Dates, times and the notice are short: they keep their own width instead of running across the dialog.
    dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    w_->times = dates;
    w_->date = Named(new TDateEdit(this), "date");
    w_->dateLabel = Buddy(w_->date, "Da&y");
    w_->recurrence = Named(new QLabel(this), "recurrenceText");
    w_->dateRow = new QHBoxLayout;
    w_->dateRow->addWidget(w_->date);
    w_->dateRow->addWidget(w_->recurrence, 1);
    dates->addRow(w_->dateLabel, w_->dateRow);
    connect(w_->date, &TFieldEdit::pickerRequested, this, [this] { PickDate(w_->date); });
    if (!schedule || opened_.form == EntryForm::Multiple)
        return;

    w_->start = Named(new TTimeEdit(this), "start");
    w_->end = Named(new TTimeEdit(this), "end");
    w_->beginDate = Named(new TDateEdit(this), "beginDate");
    w_->endDate = Named(new TDateEdit(this), "endDate");
    w_->beginLabel = new QLabel(this);
    w_->endLabel = new QLabel(this);
    // Each of the two rows holds a time and a date field side by side. ShowDateArea shows one of
    // them and gives the row's label the matching text and buddy.
    auto* begins = new QHBoxLayout;
    begins->addWidget(w_->start);
    begins->addWidget(w_->beginDate);
    auto* ends = new QHBoxLayout;
    ends->addWidget(w_->end);
    ends->addWidget(w_->endDate);
    dates->addRow(w_->beginLabel, begins);
    dates->addRow(w_->endLabel, ends);
    // The field is captured by value, because the loop variable is gone by the time the signal
    // arrives.
    for (TTimeEdit* field : {w_->start, w_->end})
        connect(field, &TFieldEdit::pickerRequested, this, [this, field] { PickTime(field); });
    for (TDateEdit* field : {w_->beginDate, w_->endDate})
        connect(field, &TFieldEdit::pickerRequested, this, [this, field] { PickDate(field); });
}

void TEntryDialog::BuildAddress()
{
    const bool dialer = opened_.form == EntryForm::Dialer;
    auto* grid = new QGridLayout;
    // Each row ties an edit field to the member of Address that it shows, and Validate copies the
    // typed texts back through the same pairs. The order is part of the code: Last, First, City
    // and State are picked further down by the indexes 0, 1, 7 and 8, so a row inserted before
    // State means changing those too.
    const struct {
        const char* label;
        const char* name;
        std::string Address::*member;
        int typingLimit;
    } fields[] = {
        {"&Last", "last", &Address::last, 38},
        {"&First", "first", &Address::first, 38},
        {"Mr/Ms", "salutation", &Address::salutation, 6},
        {"Title", "title", &Address::title, 40},
        {"O&rg", "organization", &Address::organization, 40},
        {"&Addr", "line1", &Address::line1, 40},
        {"Addr", "line2", &Address::line2, 40},
        {"C&ity", "city", &Address::city, 25},
        {"State", "state", &Address::state, 25},
        {"&Zip", "zip", &Address::zip, 10},
        {"Country", "country", &Address::country, 25},
        {"&Email", "email", &Address::email, 40},
    };
    int row = 0;
    const Address& stored = entry_.buffers.address;
    for (const auto& field : fields) {
        std::string value = stored.*field.member;
        // A value that is just the marker for an empty name is shown as an empty field, so that
        // the user never sees or edits the marker.
        if (value == EmptyNameMarker)
            value.clear();
        // The limits bind typing only: a longer stored value is shown and kept whole.
        auto* edit =
            Named(new TAnsiEdit(std::max<int>(field.typingLimit, static_cast<int>(value.size())), this),
                  field.name);
        // The limit has to be set before the text, or a long value would be cut: a stored city of
        // 30 characters has got a limit of 30, while one of 10 has got the usual 25.
        edit->SetAnsiText(value);
        edit->setReadOnly(dialer);
        // Two fields share a grid row, each with a column for its label and one for its edit.
        // Index 7 goes to grid row 3, columns 2 and 3; index 8 starts grid row 4 in columns 0 and
        // 1.
        grid->addWidget(Buddy(edit, field.label), row / 2, (row % 2) * 2);
        grid->addWidget(edit, row / 2, (row % 2) * 2 + 1);
        w_->address.emplace_back(edit, field.member);
        ++row;
    }
    w_->last = w_->address[0].first;
    w_->first = w_->address[1].first;
    w_->city = w_->address[7].first;
    w_->state = w_->address[8].first;
    // First takes what Last leaves of the line, and City and State share theirs.
    LimitPartner(w_->last);
    LimitPartner(w_->state);
    LimitPartner(w_->city);
    const char* phoneLabels[] = {"Wor&k", "Fa&x", "Ho&me", "Car", "Alt", "Alt"};
    const char* phoneNames[] = {"phoneWork", "phoneFax", "phoneHome", "phoneCar", "phoneAlt1", "phoneAlt2"};
    for (std::size_t slot = 0; slot < 6; ++slot) {
        const std::string& number = stored.phones[slot].number;
        // A phone field has the Phone Dialer in its context menu; its length counts a terminating zero.
        auto* edit =
            Named(new TPhoneEdit(std::max<int>(Phone::kMaxLength, static_cast<int>(number.size())) + 1, this),
                  phoneNames[slot]);
        edit->SetAnsiText(number);
        edit->setReadOnly(dialer);
        // The phones carry on the numbering of the fields above. After twelve fields, slot 0 has
        // position 12 and goes to grid row 6 on the left, and slot 3 has position 15 and goes to
        // grid row 7 on the right.
        const int at = row + static_cast<int>(slot);
        grid->addWidget(Buddy(edit, phoneLabels[slot]), at / 2, (at % 2) * 2);
        grid->addWidget(edit, at / 2, (at % 2) * 2 + 1);
        w_->phones[slot] = edit;
    }
    auto* dialCodes = SubDialogButton("Dial &Codes...", "dialCodes");
    dialCodes->setEnabled(opened_.mayModify && !opened_.multipleModify);
    connect(dialCodes, &QPushButton::clicked, this, &TEntryDialog::EditDialCodes);
    // Twelve fields and six phones fill the grid rows 0 to 8, so the button goes alone into row 9,
    // under the first column of edits.
    grid->addWidget(dialCodes, (row + 6) / 2, 1, Qt::AlignLeft);
    Body()->addLayout(grid);
}

void TEntryDialog::BuildButtons()
{
    const EntryForm form = opened_.form;
    auto* people = new QGridLayout;
    // Puts a button and its summary label into a row of their own. The number files the label in
    // w_->summaries, and ShowSummaries relies on it: 0 for the assignees, 1 for the categories, 2
    // for the addressees and 3 for the rights. With sharedOnly, both widgets are also listed for
    // hiding where the database has no other members to share with.
    const auto add = [&](QPushButton* button, std::size_t summary, bool sharedOnly,
                         void (TEntryDialog::*run)()) {
        const int row = people->rowCount();
        people->addWidget(button, row, 0);
        auto* text = Named(new QLabel(this), button->objectName().toLatin1().append("Summary").constData());
        people->addWidget(text, row, 1);
        w_->summaries[summary] = text;
        if (sharedOnly) {
            w_->sharedOnly.push_back(button);
            w_->sharedOnly.push_back(text);
        }
        connect(button, &QPushButton::clicked, this, run);
    };
    // A Message has no assignees, so its summary 0 stays null and ShowSummaries passes over it.
    if (form != EntryForm::Message)
        add(SubDialogButton("&Who...", "assignees"), 0, false, &TEntryDialog::ChooseAssignees);
    add(SubDialogButton("Categorie&s...", "categories"), 1, false, &TEntryDialog::ChooseCategories);
    add(SubDialogButton(form == EntryForm::Message ? "&Mail To..." : "&Notify...", "notify"), 2, true,
        &TEntryDialog::ChooseAddressees);
    add(SubDialogButton("Ri&ghts...", "rights"), 3, true, &TEntryDialog::ChooseRights);
    // The follow-up and the stopwatch go under the others, as wide as they are.
    if (form == EntryForm::Address || form == EntryForm::Note || form == EntryForm::Dialer) {
        const int at = people->rowCount();
        auto* followUp = SubDialogButton("Follow-&Up...", "followUp");
        connect(followUp, &QPushButton::clicked, this, &TEntryDialog::EditFollowUp);
        people->addWidget(followUp, at, 0);
        w_->followUp = Named(new QLabel(this), "followUpDate");
        people->addWidget(w_->followUp, at, 1);
    }
    if (IsTask(entry_.Type()) && form == EntryForm::Task) {
        auto* stopwatch = SubDialogButton("Sto&pwatch...", "stopwatchButton");
        connect(stopwatch, &QPushButton::clicked, this, &TEntryDialog::EditStopWatch);
        people->addWidget(stopwatch, people->rowCount(), 0);
    }
    people->setColumnStretch(1, 1);
    Body()->addLayout(people);

    if (form != EntryForm::Dialer)
        return;
    auto* row = new QHBoxLayout;
    auto* dial = SubDialogButton("&Dial", "dial");
    dial->setAutoDefault(true);  // the keypad leaves the focus here, and Enter then dials
    connect(dial, &QPushButton::clicked, this, &TEntryDialog::Dial);
    row->addWidget(dial);
    auto* lastNumber = SubDialogButton("&Last Number", "lastNumber");
    connect(lastNumber, &QPushButton::clicked, this, &TEntryDialog::ShowLastNumber);
    row->addWidget(lastNumber);
    w_->logCall = Named(new QPushButton(QStringLiteral("L&og Call"), this), "logCall");
    connect(w_->logCall, &QPushButton::clicked, this, &TEntryDialog::LogCall);
    row->addWidget(w_->logCall);
    row->addStretch();
    Body()->addLayout(row);
}

void TEntryDialog::ShowSummaries()
{
    const bool multiple = opened_.multipleModify;
    // The text comes as a function, so that a Multiple Modify never formats the values of its
    // template: it says just whether the user has marked that part as changed.
    const auto summary = [&](Change change, const std::function<std::string()>& text) {
        if (multiple)
            return form_->HasMarked(change) ? QStringLiteral("Changed") : QStringLiteral("Unchanged");
        return Text(text());
    };
    // The order must match the numbers that BuildButtons gave to the summary labels.
    const std::array<QString, 4> texts{
        summary(ChangedAssignees, [this] { return FormatWho(entry_, 40); }),
        summary(ChangedCategories, [this] { return FormatCat(entry_, 40); }),
        summary(ChangedRecipients, [this] { return FormatFrom(entry_, 16); }),
        summary(ChangedRights,
                [this] {
                    // One of these four rights is enough for the entry to count as shared.
                    const bool shared =
                        entry_.Header().rights.HasAny({Right::EveryoneViews, Right::EveryoneModifies,
                                                       Right::ViewShared, Right::ModifyShared});
                    return std::string(shared ? "Shared" : "Private");
                }),
    };
    for (std::size_t part = 0; part < texts.size(); ++part) {
        if (w_->summaries[part] != nullptr)
            w_->summaries[part]->setText(texts[part]);
    }
    // Notifying and rights mean something only among the members of a shared database.
    const bool shared = entry_.Session().header.IsNetworkDatabase() && gMemberNumber != kPublicMember;
    for (QWidget* widget : w_->sharedOnly)
        widget->setVisible(shared);
}

// Switches between the whole dialog and the text alone. The widgets hidden here are remembered,
// and just those come back: a field that was hidden before, such as the dates of a span that is
// not in use, stays hidden. The guarded pointers allow for a widget that is destroyed in between.
void TEntryDialog::ZoomText()
{
    if (!setUp_)
        return;
    // The text takes the focus before anything is hidden, since Qt would otherwise move the focus
    // on from a hidden field to a widget of its own choice.
    w_->text->setFocus();
    w_->zoomed = !w_->zoomed;
    if (!w_->zoomed) {
        for (const QPointer<QWidget>& widget : w_->zoomedAway)
            if (widget)
                widget->show();
        w_->zoomedAway.clear();
        return;
    }
    // The text takes the whole dialog; only it, its label and the dialog's buttons stay.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A dialog or popup may also be a direct child, but as a window of its own it is no part
        // of the layout and is left alone.
        if (child == w_->text || child == w_->textLabel || child == ButtonBox() || child->isWindow() ||
            !child->isVisible())
            continue;
        child->hide();
        w_->zoomedAway.emplace_back(child);
    }
}

// Shows the entry in the widgets that Build made, once, from the constructor. Most values come
// from form_ as finished text; states and flags come from the header. What a read-only entry or a
// Multiple Modify must not change is switched off after the values are in, and the first focus is
// chosen last, when it is known which date fields are visible.
void TEntryDialog::Fill()
{
    const TDatabaseSession& session = entry_.Session();
    const bool network = session.header.IsNetworkDatabase();
    // The name of whoever made the entry, as far as a caption has room for it.
    const std::string creator =
        network && entry_.recordId != 0 && !opened_.multipleModify ? FormatTo(entry_, 13) : "";
    // The dialer is named for what it does, not for the entry.
    setWindowTitle(opened_.form == EntryForm::Dialer
                       ? QStringLiteral("Phone Dialer")
                       : Text(EntryCaption(entry_, opened_.multipleModify, creator)));

    const EntryHeader& header = entry_.Header();
    if (w_->single != nullptr) {
        ShowText(w_->date, form_->DateText());
        // While the day field edits the finish date, its radio is named for that and no series can
        // be chosen.
        if (form_->EditsFinishDate()) {
            w_->single->setText(QStringLiteral("Finishe&d"));
            w_->recurring->setEnabled(false);
        }
        if (opened_.multipleModify)
            w_->recurring->setEnabled(false);
        ShowDateArea(form_->MultiDay()    ? Area::MultiDay
                     : form_->Recurring() ? Area::Recurring
                                          : Area::Single);
    }
    if (w_->alarm != nullptr) {
        ShowText(w_->alarm, form_->AlarmText());
        w_->notice->setEditText(Text(form_->NoticeText()));
    }
    if (w_->priority != nullptr) {
        if (opened_.multipleModify)
            w_->priority->setEditText(QStringLiteral("Unchanged"));
        else
            w_->priority->SetPriority(header.task.priority);
        // The stopwatch runs when it has a start time and is not flagged as stopped. A start whose
        // year is 0 means that there is none.
        const bool running =
            header.task.stopwatchStart.Year() != 0 && !header.typeByte.Has(TypeFlag::StopwatchStopped);
        w_->stopwatch->setText(opened_.multipleModify ? QStringLiteral("Unchanged")
                               : running              ? QStringLiteral("Active")
                                                      : QStringLiteral("Inactive"));
    }
    if (w_->start != nullptr) {
        ShowText(w_->start, form_->StartText());
        ShowText(w_->end, form_->EndText());
        ShowText(w_->beginDate, form_->BeginDateText());
        ShowText(w_->endDate, form_->EndDateText());
    }
    if (w_->keep != nullptr)
        w_->keep->setCheckState(opened_.multipleModify                ? Qt::PartiallyChecked
                                : header.typeByte.Has(TypeFlag::Keep) ? Qt::Checked
                                                                      : Qt::Unchecked);
    if (w_->urgent != nullptr) {
        w_->urgent->setCheckState(opened_.multipleModify                   ? Qt::PartiallyChecked
                                  : header.flagByte.Has(EntryFlag::Urgent) ? Qt::Checked
                                                                           : Qt::Unchecked);
        if (header.created.Year() != 0)
            w_->sent->setText(
                Text(FormatDate(header.created, DateStyle::Year) + ' ' +
                     std::string(Trim(FormatTime(header.created.Minute(), TimePadding::None)))));
    }
    if (w_->followUp != nullptr)
        w_->followUp->setText(form_->Recurring() ? Text(FormatRecurrence(entry_.buffers.recurrence.pattern))
                                                 : Text(form_->DateText()));
    ShowSummaries();
    if (opened_.multipleModify) {
        for (const auto& [edit, member] : w_->address)
            edit->setEnabled(false);
        for (TAnsiEdit* phone : w_->phones)
            if (phone != nullptr)
                phone->setEnabled(false);
    }

    EditorParams params;
    params.text = opened_.multipleModify ? std::string(40, ' ') : form_->TextForEditor();
    // A stored interval of 0 is raised to 1, so that the editor always gets a tab stop at least
    // one column on.
    params.tabInterval = std::max<std::uint16_t>(header.tabInterval, 1);
    // Both margins are columns that belong to the line, hence the 1: a left margin of 5 and a
    // right margin of 64 give 64 - 5 + 1 = 60 columns. An entry without a right margin wraps at
    // the edge of the window instead.
    params.wrapWidth = header.rightMargin == EntryHeader::kNoRightMargin
                           ? kWrapAtWindow
                           : static_cast<std::uint16_t>(header.rightMargin - header.leftMargin + 1);
    params.readOnly = !opened_.mayModify || opened_.multipleModify;
    params.caretOffset = opened_.multipleModify ? 0 : opened_.caretOffset;
    // Loading comes before the modified state and the selection, because both apply to the text
    // that it brings in.
    w_->text->SetParameters(params);
    // Text handed over from a view's own editor has not been stored yet.
    if (entry_.oldBuffers && entry_.oldBuffers->text != entry_.buffers.text)
        w_->text->SetModified(true);
    // Typing replaces "Unspecified.".
    if (entry_.buffers.text.empty() && !opened_.multipleModify)
        w_->text->SetSelection(0, static_cast<std::uint32_t>(params.text->size()), true);
    w_->textLabel->setEnabled(!opened_.multipleModify);

    if (!opened_.mayModify) {
        // The search goes through all levels, so it also reaches a line edit inside another
        // widget, such as that of the notice's combo box. The Recurring button is not touched
        // here: as a push button it escapes the search for radios, and it can still show the
        // series of an entry that may only be viewed.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            edit->setReadOnly(true);
        for (QAbstractButton* button : findChildren<QRadioButton*>())
            button->setEnabled(false);
        for (QCheckBox* box : findChildren<QCheckBox*>())
            box->setEnabled(false);
    }

    // Applying a template to the selection is not yet part of the program.
    if (opened_.multipleModify && gMultipleModify == nullptr) {
        QPushButton* ok = ButtonBox()->button(QDialogButtonBox::Ok);
        ok->setEnabled(false);
        ok->setToolTip(QStringLiteral("Waits for Multiple Modify to apply the changes"));
    }

    // Where typing starts: a new appointment at its time, since its day is already there. The generic form
    // of Multiple Modify starts at the text, like a note.
    const bool newAppointment = w_->start != nullptr && entry_.recordId == 0 && !opened_.multipleModify;
    QWidget* focus = w_->text;
    if (opened_.form == EntryForm::Address)
        focus = w_->last;
    else if (opened_.form == EntryForm::Dialer)
        focus = w_->phoneList;
    else if (w_->single != nullptr && opened_.form != EntryForm::Multiple)
        focus = form_->MultiDay()    ? static_cast<QWidget*>(w_->beginDate)
                : form_->Recurring() ? static_cast<QWidget*>(w_->recurring)
                : newAppointment     ? static_cast<QWidget*>(w_->start)
                                     : static_cast<QWidget*>(w_->date);
    if (focus != nullptr)
        focus->setFocus();
}

// Changes only what is visible. The choice itself lives in form_, so a caller that changes it does
// that first and then calls this with the matching area. The texts of the date and time fields
// stay as they are; a caller refreshes those that it needs.
void TEntryDialog::ShowDateArea(Area area)
{
    const bool multiDay = area == Area::MultiDay;
    // A series checks neither radio.
    QRadioButton* const checked = multiDay ? w_->multiDay : area == Area::Single ? w_->single : nullptr;
    for (QRadioButton* radio : {w_->single, w_->multiDay}) {
        if (radio == nullptr)
            continue;
        // Radios that exclude each other do not let the checked one be unchecked, but a series
        // needs both unchecked. The exclusion is therefore lifted while the state is set, and put
        // back for the user's clicks.
        radio->setAutoExclusive(false);
        radio->setChecked(radio == checked);
        radio->setAutoExclusive(true);
    }
    // A span has no single day: its row goes, with the gap it would leave.
    w_->times->setRowVisible(w_->dateRow, !multiDay);
    // The visibility of the row covers the widgets in it, so the choice between the day and the
    // description of the series has to be made after it.
    w_->date->setVisible(area == Area::Single);
    w_->dateLabel->setVisible(!multiDay);
    w_->recurrence->setVisible(area == Area::Recurring);
    if (area == Area::Recurring)
        w_->recurrence->setText(Text(FormatRecurrence(entry_.buffers.recurrence.pattern)));
    if (w_->start == nullptr)
        return;
    w_->beginLabel->setText(multiDay ? QStringLiteral("&Begin Date") : QStringLiteral("&Begin Time"));
    w_->endLabel->setText(multiDay ? QStringLiteral("&End Date") : QStringLiteral("End T&ime"));
    // The buddies change along with the fields, so that the labels' Alt keys lead to the field
    // that can be seen and not to the hidden one.
    w_->beginLabel->setBuddy(multiDay ? static_cast<QWidget*>(w_->beginDate) : w_->start);
    w_->endLabel->setBuddy(multiDay ? static_cast<QWidget*>(w_->endDate) : w_->end);
    w_->start->setVisible(!multiDay);
    w_->end->setVisible(!multiDay);
    w_->beginDate->setVisible(multiDay);
    w_->endDate->setVisible(multiDay);
}

void TEntryDialog::AreaClicked(Area area)
{
    switch (area) {
    case Area::Single: {
        // The text is read before the form changes, while it is still known which field holds the
        // first day. A span from 3 May to 7 May thus becomes the single day 3 May.
        const QString kept = form_->MultiDay() ? w_->beginDate->text() : w_->date->text();
        form_->ChooseSingleDate();
        ShowDateArea(Area::Single);
        w_->date->setText(kept);
        w_->date->setFocus();
        return;
    }
    case Area::MultiDay:
        // The day becomes the first day of the span just as it was typed. It is not checked here;
        // that happens when the field is left, and again on OK.
        w_->beginDate->setText(w_->date->text());
        form_->ChooseMultiDay();
        ShowDateArea(Area::MultiDay);
        w_->beginDate->setFocus();
        return;
    case Area::Recurring: {
        RecurrenceEdit edit{.type = entry_.Type(), .info = entry_.buffers.recurrence};
        // An entry that does not recur yet starts with an empty pattern and an open end, whatever
        // its recurrence buffer holds.
        if (!form_->Recurring())
            edit.info = {.pattern = {}, .first = {}, .last = MaxDate};
        // An entry that may only be looked at shows its series there, and keeps it whatever was chosen.
        const auto result = EditRecurrence(edit, this);
        // Three cases leave the entry as it was: the user cancelled, the series has no first date
        // (its year is 0), or the entry may not be modified. The area is then shown again from the
        // state of form_, which nothing here has changed.
        if (!result || result->first.Year() == 0 || !opened_.mayModify) {
            ShowDateArea(form_->MultiDay()    ? Area::MultiDay
                         : form_->Recurring() ? Area::Recurring
                                              : Area::Single);
            if (!form_->Recurring())
                w_->date->setFocus();
            return;
        }
        form_->AcceptRecurrence(*result);
        ShowDateArea(Area::Recurring);
        w_->recurring->setFocus();
        return;
    }
    }
}

// Opens the calendar on the day that the form shows or, when that is no date, on the day of the
// view. For the end of a span the length is added first: a span that starts on 3 May with a length
// of 4 days opens the calendar on 7 May. The chosen day goes into the field alone; since the focus
// returns there, it is checked like a typed one when the field is left.
void TEntryDialog::PickDate(QWidget* field)
{
    PackedDateTime from = form_->ShownDate().IsDated() ? form_->ShownDate() : form_->ViewDate();
    // The end of a span starts from its last day, which the end word counts from the first.
    const ScheduleFields& schedule = entry_.Header().schedule;
    if (field == w_->endDate && form_->MultiDay() && !schedule.EndsSameDay())
        (void)DateAdd(from, schedule.Length(), DateUnit::Days);
    TDateSelectionDialog picker(from.DateOnly(), ScreenRectOf(*field), this);
    if (picker.Run())
        static_cast<TDateEdit*>(field)->SetDate(picker.Date());
    field->setFocus();
}

void TEntryDialog::PickTime(QWidget* field)
{
    // Checking first brings a time that was just typed into the header, where the picker's
    // starting time is read from.
    CheckField(field, false);
    const EntryHeader& header = entry_.Header();
    // The alarm and the start have a minute of their own in the header. The end has one just when
    // the start is a real time of day and the entry ends on the same day; otherwise it counts as
    // having no time.
    int minute =
        field == w_->alarm ? header.alarm.Minute()
        : field == w_->start
            ? header.mainDate.Minute()
            : (header.mainDate.Minute() <= kEndOfDay && header.schedule.EndsSameDay() ? header.EndMinute()
                                                                                      : kNoTime);
    // A field without a time of day opens the picker at the present time.
    if (minute == kNoTime || minute > kEndOfDay)
        minute = gNow.Minute();
    TTimePickerDialog picker(minute, ScreenRectOf(*field), this);
    if (picker.Run()) {
        // Picking an end can change the start as well, so both fields are shown anew from the
        // form. In a Multiple Modify there is no single start to adjust, and the end goes through
        // the ordinary check like the other times.
        if (field == w_->end && !opened_.multipleModify) {
            ShowText(field, form_->PickEnd(picker.Minutes()).text);
            ShowText(w_->start, form_->StartText());
        } else {
            static_cast<TTimeEdit*>(field)->SetTime(picker.Minutes());
            CheckField(field, false);
        }
    }
    field->setFocus();
}

bool TEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Filters are installed while the dialog is still being built, so events can arrive before the
    // fields have their values. They go through unchanged.
    if (!setUp_)
        return THelpDialog::eventFilter(watched, event);
    if (watched == w_->text && event->type() == QEvent::KeyPress) {
        // The text takes Tab as a character; Ctrl+Tab goes on to the next field.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier) != 0) {
            // Ctrl+Shift+Tab may come as Backtab or as Tab with Shift, and either one goes
            // backwards. Only a plain Ctrl+Tab goes forwards.
            focusNextPrevChild(key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
    }
    // The click is mapped into the dialog's coordinates because the dialog is passed as the owner
    // of the point. Returning true ends the press here, so the label does not handle it as well.
    if (watched == w_->textLabel && event->type() == QEvent::MouseButtonPress) {
        // The text's label opens the text's menu.
        w_->text->ShowContextMenu(w_->textLabel->mapTo(this, w_->textLabel->rect().bottomLeft()), this);
        return true;
    }
    // The text and its label lose the focus through here too; CheckField has no check for them and
    // lets them pass. The event itself always goes on, because the field has to do its own work on
    // losing the focus.
    if (event->type() == QEvent::FocusOut)
        FieldLeft(static_cast<QWidget*>(watched));
    return THelpDialog::eventFilter(watched, event);
}

void TEntryDialog::FieldLeft(QWidget* field)
{
    // Leaving for OK or Cancel, or out of the dialog, checks nothing: OK checks everything anyway. A box
    // that a check opens takes the focus out of the dialog, so it never starts a second check; and a field
    // that got the focus back after a refusal is checked again as soon as it is left.
    // OK's own checks move the focus as they refuse.
    if (validating_ || !opened_.mayModify || !FocusMovedToField())
        return;
    // The answer is not needed here, since Validate checks again on OK whatever is about to be
    // saved.
    CheckField(field, false);
}

// Hands the typed text to the check in form_ that belongs to the field, shows the text that comes
// back, even after a failure, and returns whether it was accepted. On OK a failure is also
// reported through Refuse. On leaving a field, a success refreshes the other fields that the check
// may have changed. A field without a check of its own counts as valid.
bool TEntryDialog::CheckField(QWidget* field, bool atOk)
{
    const std::string typed = TypedText(field);
    // In a Multiple Modify the word for an unchanged value is no date or time, and must not reach
    // the checks, which would try to read it as one.
    if (opened_.multipleModify && IsUnchangedText(typed))
        return true;

    FieldView view;
    if (field == w_->date || field == w_->beginDate)
        view = form_->CheckDate(typed, atOk);
    else if (field == w_->alarm)
        view = form_->CheckAlarm(typed);
    else if (field == w_->notice)
        view = form_->CheckNotice(typed, atOk);
    else if (field == w_->start)
        view = form_->CheckStart(typed);
    else if (field == w_->end)
        view = form_->CheckEnd(typed, atOk);
    else if (field == w_->endDate)
        view = form_->CheckEndDate(typed, atOk);
    else if (field == w_->priority) {
        // On leaving the field, a priority that cannot be read gives way to the stored one without
        // a message. On OK it is refused instead, and the typed text stays for correction.
        if (const auto priority = w_->priority->GetPriority(ZeroDigit::Refuse, false)) {
            form_->StorePriority(*priority);
        } else if (atOk) {
            Refuse(field, Text(LoadString(StringId::AllowedPriorityFormats)));
            return false;
        }
        w_->priority->SetPriority(entry_.Header().task.priority);
        return true;
    } else if (field == w_->last || field == w_->first || field == w_->city || field == w_->state) {
        LimitPartner(static_cast<TAnsiEdit*>(field));
        return true;
    } else {
        return true;
    }

    ShowText(field, view.text);
    if (!atOk && view.ok) {
        // A changed date may have cleared or set the others.
        if (field == w_->date && w_->alarm != nullptr) {
            ShowText(w_->alarm, form_->AlarmText());
            w_->notice->setEditText(Text(form_->NoticeText()));
        }
        // The day is refreshed only while it is on show; for a series or a span its field is
        // hidden and the form's date text belongs elsewhere.
        if ((field == w_->alarm || field == w_->notice) && w_->date != nullptr && w_->date->isVisible())
            ShowText(w_->date, form_->DateText());
        // A new start can move the end and a new end can move the start, so a check of either one
        // shows the other again.
        if (field == w_->start && w_->end != nullptr)
            ShowText(w_->end, form_->EndText());
        if (field == w_->end)
            ShowText(w_->start, form_->StartText());
    }
    if (!view.ok && atOk) {
        if (view.error)
            Refuse(field, Text(*view.error));
        else
            Refuse(field);
    }
    return view.ok;
}

void TEntryDialog::LimitPartner(TAnsiEdit* field)
{
    // The other field of the pair may take what this one leaves of the line, but never less than it holds.
    const bool names = field == w_->last || field == w_->first;
    TAnsiEdit* other = field == w_->last    ? w_->first
                       : field == w_->first ? w_->last
                       : field == w_->city  ? w_->state
                                            : w_->city;
    const auto length = static_cast<std::size_t>(field->text().size());
    const int limit = names ? NameLimit(length) : PlaceLimit(length);
    // QLineEdit cuts its text to a new maximum length, so the limit never goes below what the
    // field already holds. If the line leaves 20 characters for First and 25 are there, the limit
    // is 25: nothing is lost, but nothing can be added either.
    other->setMaxLength(std::max<int>(limit, static_cast<int>(other->text().size())));
}

// Checks the fields and stores them in the entry one after the other, stopping at the first
// refusal. What was accepted before that stays in the entry while the dialog remains open, and the
// next OK goes through everything again from the top. Fields that the form lacks are recognized by
// their null pointers.
bool TEntryDialog::Validate()
{
    const EntryType type = entry_.Type();
    if (type == EntryType::Message) {
        entry_.buffers.recurrence.first = {};
        const Qt::CheckState urgent = w_->urgent->checkState();
        form_->StoreUrgent(urgent == Qt::PartiallyChecked ? std::nullopt
                                                          : std::optional(urgent == Qt::Checked));
    }
    if (w_->single != nullptr) {
        if (w_->start != nullptr && !form_->MultiDay())
            entry_.Header().schedule.end |= 1;
        QWidget* dateField = form_->MultiDay() ? static_cast<QWidget*>(w_->beginDate) : w_->date;
        // A plain series has its dates from the recurrence dialog and its day field is hidden, so
        // there is no typed day to check. A span is checked by its first day here and by its last
        // day further down.
        if ((!form_->Recurring() || form_->MultiDay()) && !CheckField(dateField, true))
            return false;
        if (!CheckField(w_->alarm, true) || !CheckField(w_->notice, true))
            return false;
    }

    // The text goes into the entry only when the editor reports it as stored. An unmodified text,
    // or one that the editor does not give back, leaves the entry's own text, tab interval and
    // width alone.
    if (opened_.mayModify && !opened_.multipleModify) {
        EditorTextInfo info;
        if (w_->text->SaveText(info) == SaveResult::Stored)
            form_->StoreText(std::move(info.text), info.tabInterval, info.wrapWidth);
    }
    if (w_->priority != nullptr && !CheckField(w_->priority, true))
        return false;
    if (!w_->address.empty() && opened_.form == EntryForm::Address && !opened_.multipleModify) {
        // Starting from a copy of the stored address keeps the parts that have no field here, such
        // as the dial code of each phone; only the numbers and the listed members are replaced.
        Address typed = entry_.buffers.address;
        for (const auto& [edit, member] : w_->address)
            typed.*member = edit->AnsiText();
        for (std::size_t slot = 0; slot < 6; ++slot)
            typed.phones[slot].number = w_->phones[slot]->AnsiText();
        form_->StoreAddress(std::move(typed));
    }
    if (w_->start != nullptr) {
        if (form_->MultiDay()) {
            if (!CheckField(w_->endDate, true))
                return false;
            // Checking the last day can reduce the span to a single day. The dialog then switches
            // to the day row and shows that date. A real span covers whole days instead: its first
            // date loses its time of day, and both the start time and the end are marked as
            // changed so that the save takes them in.
            if (form_->SpanCollapsed()) {
                ShowDateArea(Area::Single);
                ShowText(w_->date, form_->DateText());
            } else {
                entry_.Header().mainDate = entry_.Header().mainDate.WithMinute(kNoTime);
                form_->MarkChanged({ChangedStartTime, ChangedEnd});
            }
        } else {
            if (!CheckField(w_->start, true))
                return false;
            form_->NoteStartInPast();
            if (!CheckField(w_->end, true))
                return false;
        }
    }
    if (w_->keep != nullptr) {
        const Qt::CheckState state = w_->keep->checkState();
        form_->StoreKeep(state == Qt::PartiallyChecked ? std::nullopt : std::optional(state == Qt::Checked));
    }
    return true;
}

void TEntryDialog::accept()
{
    // An entry that may only be looked at closes as it came.
    if (!opened_.mayModify)
        return THelpDialog::accept();
    // A refusal must be able to show its field.
    if (w_->zoomed)
        ZoomText();
    validating_ = true;
    const bool valid = Validate();
    validating_ = false;
    if (!valid)
        return;
    // Only a single Schedule entry is compared with others here. The number of the series goes
    // along when there is one, and 0 when there is none.
    if (!opened_.multipleModify && entry_.Type() == EntryType::Schedule &&
        !ConfirmConflicts(entry_, this, opened_.series.value_or(0))) {
        // A negative answer sends the user back to the open dialog. No error may stay set from
        // this, or later code could take it for a failed operation; OK gets the focus so that
        // Enter tries again.
        ErrorCode = Error::None;
        ButtonBox()->button(QDialogButtonBox::Ok)->setFocus();
        return;
    }

    // Qt keeps override cursors on a stack, so this call and the restore after the save belong
    // together.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // For one occurrence that was split off from a series, the save also needs to know the series
    // and which occurrence it was.
    saved_ = form_->Save(opened_.series, opened_.occurrence);
    QApplication::restoreOverrideCursor();
    // The save gave back the entry's lock; the launcher gives back the series'.
    entry_.lockHeld = false;
    if (!saved_ && !opened_.multipleModify) {
        // The text stays in the editor, still counting as changed, for another try or a Cancel.
        w_->text->SetModified(true);
    }
    THelpDialog::accept();
}

// Nothing is undone here: values that checks have already put into the entry stay there. EditEntry
// gives the locks back once the dialog has ended, and reports Cancelled.
void TEntryDialog::reject()
{
    THelpDialog::reject();
}

void TEntryDialog::TextAccepted(int key)
{
    // The editor sends 13 for Ctrl+Enter, which is the value of '\r', and that counts as OK for
    // the whole dialog.
    if (key == '\r')
        return accept();
    if (key != 27)
        return;
    // Esc leaves the text and not the dialog. An unmodified text is left at once; with a modified
    // one, any answer but Yes keeps the user in it. Either way the editor keeps its text and its
    // modified state, so a later OK still stores it.
    if (w_->text->IsModified() && gMessenger->ShowBox({.text = LoadString(StringId::ExitTextField),
                                                       .icon = Icon::Question,
                                                       .buttons = Buttons::YesNo}) != Answer::Yes)
        return;
    ButtonBox()->button(QDialogButtonBox::Ok)->setFocus();
}

void TEntryDialog::LogCall()
{
    // The focus comes first, because gaining it can make the FocusGained handler set a selection
    // of its own on an untouched, empty text. Placing the caret at 0 afterwards makes the stamp go
    // in above the existing text.
    w_->text->setFocus();
    const std::string stamp = LogCallStamp(GetPackedNow());
    w_->text->SetSelection(0, 0, true);
    w_->text->ReplaceSelection(stamp + '\n');
    // The caret goes to the end of the stamp, in front of the line end that was added to it. With
    // a stamp of 20 characters it stands at offset 20, so that what is typed next continues the
    // stamp's line.
    w_->text->SetSelection(static_cast<std::uint32_t>(stamp.size()), static_cast<std::uint32_t>(stamp.size()),
                           true);
}

}  // namespace qv
