/*
 * Runs the dialogs that look for a day, a name or the next day with entries. Find Date and Find
 * Name set their result in accept, and the Ask functions return it, or nothing when cancelled.
 * Scan Time returns nothing: it moves the TScanTarget while it stays open. Find Name also fills
 * its list from the history of its kind and adds to it on OK, so the next dialog of that kind sees
 * the text.
 */
#include "search/ui/FindDialogs.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "search/ui/SearchHistoryList.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

/// The longest date that the field shows as it opens.
constexpr std::size_t kShownDateLength = 15;

// Name leaves the switch for the last line, so a value outside the enumeration also gets an item.
StringId ItemOf(FindNameKind kind)
{
    switch (kind) {
    case FindNameKind::Name:
        break;
    case FindNameKind::Organization:
        return StringId::FindOrganizationItem;
    case FindNameKind::ZipCode:
        return StringId::FindZipCodeItem;
    }
    return StringId::FindNameItem;
}

/// The menu item's words: "&Find Name...\tCtrl+F" is "Find Name".
QString TitleOf(FindNameKind kind)
{
    QString title = LoadText(ItemOf(kind)).section(QLatin1Char('\t'), 0, 0);
    title.remove(QLatin1Char('&'));
    title.remove(QLatin1Char('.'));
    return title;
}

}  // namespace

TFindDateDialog::TFindDateDialog(PackedDateTime start, QWidget* parent)
    : THelpDialog(QStringLiteral("Find Date"), kFindDateHelp, parent), date_(start.DateOnly())
{
    setObjectName(QStringLiteral("findDate"));
    TBitmapButton* picker = MakePickerButton(FieldKind::Date, this);
    picker->setObjectName(QStringLiteral("datePicker"));
    field_ = Named(new TDateEdit(this, picker), "date");
    field_->ShowValueText(FromAnsi(FormatDate(date_, DateStyle::Automatic, kShownDateLength)));
    connect(field_, &TFieldEdit::pickerRequested, this, &TFindDateDialog::PickDate);

    auto* row = new QHBoxLayout;
    row->addWidget(field_, 1);
    row->addWidget(picker);
    auto* label = new QLabel(QStringLiteral("&Date:"), this);
    label->setBuddy(field_);
    AddForm()->addRow(label, row);
    setTabOrder(field_, picker);
    field_->setFocus();
}

TFindDateDialog::~TFindDateDialog() = default;

void TFindDateDialog::PickDate()
{
    // Works on a copy: picking a day changes only the field, and date_ waits for OK. The calendar
    // opens on the day typed, or on gNow when the text cannot be read or has no year.
    PackedDateTime from = date_;
    if (!field_->GetDate(from, NoDate::NoDate, false) || from.Year() == 0)
        from = gNow;
    TDateSelectionDialog picker(from.DateOnly(), ScreenRectOf(*field_), this);
    if (picker.Run())
        field_->SetDate(picker.Date().DateOnly());
    field_->setFocus(Qt::OtherFocusReason);
}

void TFindDateDialog::accept()
{
    // Read into a copy too, so that a refused text leaves date_ as it was.
    PackedDateTime chosen = date_;
    if (!field_->GetDate(chosen, NoDate::NoDate))
        return Refuse(field_);
    // A text can pass GetDate and still have year 0, so this needs its own test and its own
    // message.
    if (chosen.Year() == 0) {
        gMessenger->Beep(LoadString(StringId::TypeADateToFind));
        return Refuse(field_);
    }
    date_ = chosen.DateOnly();
    THelpDialog::accept();
}

std::optional<PackedDateTime> AskFindDate(PackedDateTime start, QWidget* parent)
{
    TFindDateDialog dialog(start, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Date();
}

TFindNameDialog::TFindNameDialog(FindNameKind kind, QWidget* parent)
    : THelpDialog(TitleOf(kind), kFindNameHelp, parent), kind_(kind),
      field_(Named(new QComboBox(this), "text"))
{
    setObjectName(QStringLiteral("findName"));
    SetUpSearchField(*field_, static_cast<int>(kFindNameLength));
    field_->setMaxVisibleItems(static_cast<int>(TFindNameHistory::kSize));
    for (const std::string& text : FindNameHistory(kind).Texts())
        field_->addItem(FromAnsi(text));
    // Qt makes the first item added to an empty combo box the current one, so the newest text
    // would otherwise already stand in the field.
    field_->setEditText({});
    field_->setMinimumWidth(field_->fontMetrics().averageCharWidth() * 40);

    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    label->setBuddy(field_);
    AddForm()->addRow(label, field_);
}

TFindNameDialog::~TFindNameDialog() = default;

void TFindNameDialog::accept()
{
    // The cut comes after the conversion, so the limit counts ANSI characters, and the history
    // gets the same shortened text as the caller. An empty field passes: the caller then receives
    // an empty string, not the nothing that means cancelled.
    text_ = ToAnsi(field_->currentText()).substr(0, kFindNameLength);
    FindNameHistory(kind_).Add(text_);
    THelpDialog::accept();
}

std::optional<std::string> AskFindName(FindNameKind kind, QWidget* parent)
{
    TFindNameDialog dialog(kind, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Text();
}

// There is no OK button because nothing is left to confirm: each click has already moved the view,
// and Cancel does not move it back.
TScanTimeDialog::TScanTimeDialog(TScanTarget& view, QWidget* parent)
    : THelpDialog(QStringLiteral("Scan Time"), kScanTimeHelp, parent,
                  QDialogButtonBox::Cancel | QDialogButtonBox::Help),
      view_(view), result_(Named(new QLabel(LoadText(StringId::ChooseSearchDirection), this), "result"))
{
    setObjectName(QStringLiteral("scanTime"));
    result_->setAlignment(Qt::AlignCenter);
    Body()->addWidget(result_);

    auto* directions = new QHBoxLayout;
    for (const auto& [text, name, backward] :
         {std::tuple{"&Forward", "forward", false}, std::tuple{"&Back", "back", true}}) {
        auto* button = Named(new QPushButton(QLatin1String(text), this), name);
        // The lambda needs its own copy of the direction, since the list it comes from is gone
        // when a click arrives.
        connect(button, &QPushButton::clicked, this, [this, backward = backward] { Scan(backward); });
        // Forward is the default, so pressing Enter scans onward.
        button->setDefault(!backward);
        directions->addWidget(button);
    }
    Body()->addLayout(directions);
}

TScanTimeDialog::~TScanTimeDialog() = default;

void TScanTimeDialog::Scan(bool backward)
{
    const auto found = view_.ScanTime(backward);
    // No answer and a date of year 0 both count as nothing found, and the view is not moved.
    if (!found || found->Year() == 0) {
        result_->setText(LoadText(StringId::NoEntriesFound));
        return;
    }
    result_->setText(LoadText(StringId::EntriesFound));
    // ScanTime looks beyond what the view shows, so this move is what lets the next click go on
    // from here and not find the same day again.
    view_.GoToDate(*found);
}

void RunScanTime(TScanTarget& view, QWidget* parent)
{
    // The dialog holds the view by reference, which must stay valid until exec returns.
    TScanTimeDialog dialog(view, parent);
    dialog.exec();
}

}  // namespace qv
