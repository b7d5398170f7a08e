/*
 * Lets the user choose a report style and its options and leaves the result in the print job. Each
 * style is a page whose controls are built anew when it is entered: EnterPage settles the job for
 * the style, the Make methods build the controls, and FillPage shows the job in them. The job also
 * changes while the dialog is open, through page entry, the font, the sub-dialogs and searches.
 * Print, Preview and Save Settings all pass through TakeFields, which reads the page back into the
 * job and can refuse it, and the dialog then stays open.
 */
#include "printing/ui/PrintOptionsDialog.h"

#include "entries/Now.h"
#include "entries/parse/FieldParser.h"
#include "entries/selection/EntrySelection.h"
#include "printing/PrintJob.h"
#include "printing/device/PrinterCatalogue.h"
#include "printing/options/PrintOptions.h"
#include "printing/settings/LabelForms.h"
#include "printing/settings/MarginRoom.h"
#include "printing/settings/ReportSettings.h"
#include "printing/ui/PaperSizes.h"
#include "printing/ui/PrintOptionsPages.h"
#include "printing/ui/PrintSetup.h"
#include "printing/ui/PrintSubDialogs.h"
#include "printing/ui/QtPrintDevice.h"
#include "resources/Strings.h"
#include "search/ui/SearchButtons.h"
#include "search/ui/SearchDialogs.h"
#include "storage/Error.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"
#include "widgets/QtText.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

/// The style list: its caption and picture for each report kind.
struct StyleRow {
    StringId caption;
    const char* picture;
};
// The constructor indexes this table with the value of a ReportKind, so the rows must stay in the
// order of that enumeration. A missing row would compile and leave a null picture at the end.
constexpr StyleRow kStyleRows[kReportKindCount] = {
    {StringId::StyleDaily, picture::kReportDaily},
    {StringId::StyleWeekly, picture::kReportWeekly},
    {StringId::StyleMonthly, picture::kReportMonthly},
    {StringId::ButtonAddressBook, picture::kReportAddressBook},
    {StringId::StylePhoneBook, picture::kReportPhoneBook},
    {StringId::StyleLabels, picture::kReportLabels},
    {StringId::StyleEnvelopes, picture::kReportEnvelopes},
    {StringId::StyleRotaryCards, picture::kReportRotaryCards},
    {StringId::StyleScheduleList, picture::kReportScheduleList},
    {StringId::ButtonTaskList, picture::kReportTaskList},
    {StringId::StyleNotesList, picture::kReportNotesList},
    {StringId::StyleAddressList, picture::kReportAddressList},
    {StringId::StyleMessagesList, picture::kReportMessagesList},
    {StringId::ButtonGlobalList, picture::kReportGlobalList},
    {StringId::TransferTypeOwn, picture::kReportFormLetter},
    {StringId::StyleWordProcessor, picture::kReportWordProcessor},
};

// The row number is itself the page size that the job holds: FillPage selects by it and TakeFields
// hands it to ApplyPlainPageSize. A job with page size 0 therefore shows Full, and moving a row
// would change what a stored number means.
constexpr StringId kPlainPageSizes[kPageSizeCount] = {
    StringId::Full,      StringId::PageMedium,      StringId::PageMediumPreCut,
    StringId::PageSmall, StringId::PageSmallPreCut, StringId::PagePocket,
};

/// The list of papers of a combo box: at most this many show at once.
constexpr int kMostVisibleItems = 10;

/// Reads a date field without a word to the user: nothing when its text is no date.
std::optional<PackedDateTime> ReadDate(TDateEdit& field)
{
    // Tested before the field is read, so a text that is no date comes back as nothing and
    // SettleDateRange sees an end that was not given.
    if (!IsDateText(field.text()))
        return std::nullopt;
    PackedDateTime date = gNow.DateOnly();
    if (!field.GetDate(date, NoDate::Today, false))
        return std::nullopt;
    return date.DateOnly();
}

// Italic is tested first, so an italic font of weight 700 reads as italic. Otherwise 400 and below
// is normal and anything above it bold, the same limit that CmFont uses.
QString FontStyleText(const PrintFont& font)
{
    if (font.italic)
        return LoadText(StringId::FontItalic);
    return LoadText(font.weight <= 400 ? StringId::FontNormal : StringId::FontBold);
}

}  // namespace

// The controls that the dialog's methods share. The pointers own nothing, since Qt's parent
// widgets delete the controls. Those of the page are replaced whenever EnterPage builds one, so
// none of them may be kept across a change of page.
struct TPrintOptionsDialog::Widgets {
    // The buttons, which stay.
    QPushButton* print = nullptr;
    QPushButton* preview = nullptr;
    QPushButton* saveSettings = nullptr;
    QPushButton* printSetup = nullptr;
    QString okText;  ///< the OK button's own text, which the word-processor merge shows

    // The fixed part of the page on view.
    QRadioButton* allApplicable = nullptr;
    QRadioButton* selected = nullptr;
    QCheckBox* dated = nullptr;
    TDateEdit* from = nullptr;
    TDateEdit* to = nullptr;
    std::array<TBitmapButton*, std::size(kEntrySearchButtons)> search{};
    QLabel* pageSizeCaption = nullptr;
    QComboBox* pageSize = nullptr;
    QPushButton* font = nullptr;
    QLabel* fontFace = nullptr;
    QLabel* fontStyle = nullptr;
    QLabel* fontSize = nullptr;

    // A control that the style on view does not have stays null here, which is why the margins,
    // columns, custom size and word processor are tested before use.
    StyleControls style;

    std::vector<PaperChoice> envelopes;  ///< the printer's papers, on the envelope page
    bool feederAvailable = false;
};

TPrintOptionsDialog::TPrintOptionsDialog(PrintJob& job, QWidget* parent)
    : TPrintOptionsDialog(job, parent, WorkstationPrinters())
{
}

TPrintOptionsDialog::TPrintOptionsDialog(PrintJob& job, QWidget* parent, const TPrinterCatalogue& printers)
    : TPagedDialog(LoadText(StringId::PrintOptionsTitle), parent), w_(std::make_unique<Widgets>()), job_(job),
      printers_(printers)
{
    setObjectName(QStringLiteral("printOptionsDialog"));
    mailMerge_ = IsMergeKind(job_.kind);
    // The day from which FillPage works out a style's preset range, and which TakeFields stores as
    // both dates when no range is chosen. A job without a dated start day gets today.
    currentDate_ = job_.startDay.IsDated() ? job_.startDay.DateOnly() : gNow.DateOnly();
    // A job that comes back with its options already chosen keeps them. A new one gets neutral
    // values here, and the saved settings follow when EnterPage runs for the first page shown.
    if (!job_.optionsChosen) {
        job_.which = StartingWhich(gSelection.Count());
        job_.pageSize = 0;
        job_.font = PrintFont{};
    }

    QDialogButtonBox* box = ButtonBox();
    w_->print = box->button(QDialogButtonBox::Ok);
    // Kept before the next line replaces it, since SetMergeButtons puts it back for the
    // word-processor merge.
    w_->okText = w_->print->text();
    w_->print->setText(LoadText(StringId::ButtonPrint));
    w_->preview =
        Named(box->addButton(LoadText(StringId::PreviewButton), QDialogButtonBox::ActionRole), "preview");
    w_->saveSettings = Named(
        box->addButton(LoadText(StringId::SaveSettingsButton), QDialogButtonBox::ActionRole), "saveSettings");
    w_->printSetup = Named(box->addButton(LoadText(StringId::PrintSetupButton), QDialogButtonBox::ActionRole),
                           "printSetup");
    // Qt makes an auto-default button that has the focus the dialog's default, so that Enter
    // presses it. Switching this off leaves Enter with Print.
    for (QPushButton* button : {w_->preview, w_->saveSettings, w_->printSetup})
        button->setAutoDefault(false);
    connect(w_->preview, &QPushButton::clicked, this, &TPrintOptionsDialog::CmPreview);
    connect(w_->saveSettings, &QPushButton::clicked, this, &TPrintOptionsDialog::CmSaveSettings);
    connect(w_->printSetup, &QPushButton::clicked, this, &TPrintOptionsDialog::CmPrintSetup);

    // Pages are added in the order of OfferedStyles, and KindAt turns a page's index back into a
    // kind through the same list. Both must be given the same mailMerge_.
    for (const ReportKind kind : OfferedStyles(mailMerge_)) {
        const StyleRow& row = kStyleRows[static_cast<std::size_t>(kind)];
        AddPage(LoadText(row.caption), ReportStyleHelp(kind), row.picture);
    }
    // While this is set, EnterPage only builds controls. Without it, a page entered for measuring
    // would read its style's settings into the job and use up optionsChosen before the user sees
    // anything.
    sizing_ = true;
    SizePages();
    sizing_ = false;

    const auto styles = OfferedStyles(mailMerge_);
    const auto at = std::find(styles.begin(), styles.end(), job_.kind);
    // A kind that this mode does not offer opens the first page.
    ShowPage(at != styles.end() ? static_cast<int>(at - styles.begin()) : 0);
    if (auto* list = findChild<QListWidget*>(QStringLiteral("pages")))
        list->setFocus();
}

// Defined here because the unique_ptr needs the complete Widgets type to delete it, and that type
// is complete only in this file.
TPrintOptionsDialog::~TPrintOptionsDialog() = default;

bool TPrintOptionsDialog::MailMergeMode() const
{
    return mailMerge_;
}

// An index outside the offered styles, such as -1 for no page, gives the first style, so callers
// need no check of their own.
ReportKind TPrintOptionsDialog::KindAt(int index) const
{
    const auto styles = OfferedStyles(mailMerge_);
    return index >= 0 && static_cast<std::size_t>(index) < styles.size()
               ? styles[static_cast<std::size_t>(index)]
               : styles.front();
}

// Settles the job first and builds the controls afterwards, because FillPage shows what the job
// holds by then. In a sizing pass the job's kind, settings and first label are left alone.
void TPrintOptionsDialog::EnterPage(int index, QWidget& page)
{
    const ReportKind kind = KindAt(index);
    if (!sizing_) {
        // Another style starts from the selection, and from that style's saved settings.
        if (entered_ && kind != job_.kind)
            job_.which = StartingWhich(gSelection.Count());
        // Set only after the comparison above, which needs the kind of the page before. From here
        // on the page-size, font and closing methods work on the new style.
        job_.kind = kind;
        // Noted before optionsChosen is cleared below. That flag spares the job's own options
        // once, on the first page shown; each later page reads its saved settings.
        const bool settingsRead = !job_.optionsChosen;
        if (job_.optionsChosen)
            job_.optionsChosen = false;
        else
            ReadReportSettings(job_, kind, printers_);
        // Until this is set, the first page counts as no change of style, so the job's choice of
        // entries survives even when its kind is not offered and another page opens.
        entered_ = true;
        if (IsFormKind(kind)) {
            // The first label to print on is taken over only with a job whose options and form
            // were both kept; otherwise printing starts at 1 across and 1 down. A kept firstColumn
            // of 0 also becomes 1, and 3 stays 3.
            const bool kept = !settingsRead && job_.form.has_value();
            firstAcross_ = kept ? std::max<int>(job_.form->data.firstColumn, 1) : 1;
            firstDown_ = kept ? std::max<int>(job_.form->data.firstRow, 1) : 1;
        }
    }

    // Drops the pointers to the last page's controls. Otherwise a style without a margins button
    // would still find the old one, and TakeFields and ConnectStyleButtons would use it.
    w_->style = {};
    auto* layout = new QVBoxLayout(&page);
    auto* fields = new QGridLayout;
    MakeFixedPart(kind, *layout, *fields);
    MakeStyleControls(kind, *layout, *fields, w_->style);
    layout->addStretch();
    ConnectStyleButtons();
    FillPage(kind);
    if (!sizing_)
        SetMergeButtons(kind);
}

bool TPrintOptionsDialog::LeavePage(int)
{
    // Nothing to keep: the next style reads its own settings.
    return true;
}

// Builds the part that is the same for each style: which entries, the searches, the dates, the
// page size and the font. It sets no choice from the job; FillPage does that once the style's
// controls exist too.
void TPrintOptionsDialog::MakeFixedPart(ReportKind kind, QVBoxLayout& layout, QGridLayout& paper)
{
    Widgets& w = *w_;
    auto* which = Named(new QGroupBox(LoadText(StringId::WhichEntries)), "whichEntries");
    auto* grid = new QGridLayout(which);
    auto* exclusive = new QButtonGroup(which);
    w.allApplicable = Named(new QRadioButton(LoadText(StringId::AllApplicable)), "allApplicable");
    w.selected = Named(new QRadioButton(LoadText(StringId::WhichSelected)), "selected");
    exclusive->addButton(w.allApplicable);
    exclusive->addButton(w.selected);
    grid->addWidget(w.allApplicable, 0, 0);
    grid->addWidget(w.selected, 1, 0);
    // The handler uses the search buttons and date fields that are made further down. That works
    // because nothing in this method checks either radio button.
    connect(w.allApplicable, &QRadioButton::toggled, this, [this](bool on) { EnableSearchChoices(on); });

    auto* buttons = new QHBoxLayout;
    MakeSearchButtons(kEntrySearchButtons, w.search, *buttons, *this,
                      [this](std::size_t row) { RunSearch(row); });
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);

    auto* dates = new QHBoxLayout;
    w.dated = Named(new QCheckBox(LoadText(StringId::DatedFrom)), "datedFrom");
    dates->addWidget(w.dated);
    // The picker button is made before its field, because the field takes it in its constructor
    // and EnableSearchChoices later asks the field for it.
    auto makeDate = [&](const char* fieldName, const char* pickerName) {
        auto* picker = Named(MakePickerButton(FieldKind::Date), pickerName);
        auto* field = Named(new TDateEdit(nullptr, picker), fieldName);
        ConnectPicker(*field);
        field->setAccessibleName(LoadText(StringId::DatedFrom));
        dates->addWidget(field);
        dates->addWidget(picker);
        return field;
    };
    w.from = makeDate("fromDate", "fromPicker");
    w.to = makeDate("toDate", "toPicker");
    dates->addStretch();
    grid->addLayout(dates, 1, 1);
    for (TDateEdit* field : {w.from, w.to}) {
        // Each handler needs the opposite field, so that clearing one date leaves the check in
        // place while the other still holds one.
        TDateEdit* other = field == w.from ? w.to : w.from;
        // A date typed checks Dated From; a text that is no date clears it unless the other field holds one.
        connect(field, &QLineEdit::textEdited, this, [this, other](const QString& typed) {
            if (IsDateText(typed))
                w_->dated->setChecked(true);
            else if (!IsDateText(other->text()))
                w_->dated->setChecked(false);
        });
        // Leaving the field shows what it read in the program's date form; a text that is no date stays.
        connect(field, &QLineEdit::editingFinished, field, [field] {
            if (IsDateText(field->text()))
                (void)ReadDate(*field);
        });
    }
    layout.addWidget(which);

    w.pageSizeCaption = new QLabel;
    w.pageSize = Named(new QComboBox, "pageSize");
    w.pageSizeCaption->setBuddy(w.pageSize);
    // Column 2 holds the justification of the style's title, header and footer.
    paper.addWidget(w.pageSizeCaption, 0, 0);
    paper.addWidget(w.pageSize, 0, 1, 1, 2);
    w.font = Named(new QPushButton(LoadText(StringId::FontButton)), "font");
    w.font->setAutoDefault(false);
    connect(w.font, &QPushButton::clicked, this, &TPrintOptionsDialog::CmFont);
    paper.addWidget(w.font, 1, 0);
    auto* description = new QHBoxLayout;
    description->addWidget(w.fontFace = Named(new QLabel, "fontFace"));
    description->addWidget(w.fontStyle = Named(new QLabel, "fontStyle"));
    description->addWidget(w.fontSize = Named(new QLabel, "fontSize"));
    description->addStretch();
    paper.addLayout(description, 1, 1, 1, 2);
    paper.setColumnStretch(1, 1);
    layout.addLayout(&paper);

    // The list must be filled before FillPage selects a row in it.
    FillPageSizes(kind);
    // Qt emits activated only when the user picks a row, not for setCurrentIndex. Selecting a row
    // from code, as FillPage does, therefore never resets the font size through ChoosePageSize.
    connect(w.pageSize, &QComboBox::activated, this, [this](int row) { ChoosePageSize(row); });
}

// Fills the list in one of three ways, and the meaning of a row differs with it: a page-size
// number, a form with the custom one last, or an index into the printer's papers.
void TPrintOptionsDialog::FillPageSizes(ReportKind kind)
{
    Widgets& w = *w_;
    const QSignalBlocker quiet(w.pageSize);
    w.pageSize->clear();
    if (UsesPlainPageSizes(kind)) {
        w.pageSizeCaption->setText(LoadText(StringId::PageSizesCaption));
        for (const StringId size : kPlainPageSizes)
            w.pageSize->addItem(LoadText(size));
        w.pageSize->setMaxVisibleItems(kPageSizeCount);
    } else if (IsFormKind(kind)) {
        w.pageSizeCaption->setText(
            LoadText(kind == ReportKind::Labels ? StringId::LabelSizesCaption : StringId::CardSizesCaption));
        for (const std::string& name : PredefinedFormNames(kind))
            w.pageSize->addItem(FromAnsi(name));
        // This must stay the last row: TakeLabelFields knows the custom form by its place, and the
        // custom size button selects the last row.
        w.pageSize->addItem(LoadText(StringId::CustomForm));
        w.pageSize->setMaxVisibleItems(std::min(w.pageSize->count(), kMostVisibleItems));
    } else {
        w.pageSizeCaption->setText(LoadText(StringId::EnvelopeSizesCaption));
        // Kept in the order of the combo box, so that a row is also the index of its paper.
        // SelectEnvelope and SelectedEnvelopeCode both depend on that.
        w.envelopes = printers_.Papers(job_.printer);
        const std::vector<int> bins = printers_.Bins(job_.printer);
        w.feederAvailable = std::find(bins.begin(), bins.end(), kEnvelopeFeeder) != bins.end();
        for (const PaperChoice& paper : w.envelopes)
            w.pageSize->addItem(FromAnsi(paper.name));
        // With no papers this asks for 1 visible row and with 25 for 10.
        w.pageSize->setMaxVisibleItems(
            std::clamp(static_cast<int>(w.envelopes.size()), 1, kMostVisibleItems));
    }
}

// Shows the job on the new page. The dates are emptied first, then come the entries, the preset
// range, the page size and the style's own controls.
void TPrintOptionsDialog::FillPage(ReportKind kind)
{
    Widgets& w = *w_;
    {
        const QSignalBlocker quietBox(w.dated);
        w.dated->setChecked(false);
        w.from->clear();
        w.to->clear();
    }
    const bool haveSelection = gSelection.Count() > 0;
    // A range counts as all entries with Dated From checked, so both controls are set; TakeFields
    // reads them back in the same way.
    if (job_.which == WhichEntries::DateRange) {
        w.allApplicable->setChecked(true);
        w.dated->setChecked(true);
        w.from->SetDate(job_.from);
        w.to->SetDate(job_.to);
    } else if (job_.which == WhichEntries::Selected && haveSelection) {
        w.selected->setChecked(true);
    } else {
        w.allApplicable->setChecked(true);
    }
    // With nothing selected the choice is greyed, and the branches above have already fallen back
    // to all entries.
    w.selected->setEnabled(haveSelection);
    EnableSearchChoices(w.allApplicable->isChecked());

    // A range of the job's own wins over the style's preset. The preset is filled in even while
    // Selected is checked, where TakeFields ignores it, so it is ready when the user turns to all
    // entries.
    if (job_.which != WhichEntries::DateRange)
        if (const auto range =
                PresetDateRange(kind, currentDate_, gDisplayOptions.Has(DisplayOption::WeekStartsMonday))) {
            w.from->SetDate(range->from);
            w.to->SetDate(range->to);
            w.dated->setChecked(true);
        }

    if (kind == ReportKind::Envelopes) {
        SelectEnvelope(job_.pageSize);
    } else {
        // A size that the list does not hold counts as the first.
        const int count = w.pageSize->count();
        const QSignalBlocker quiet(w.pageSize);
        w.pageSize->setCurrentIndex(job_.pageSize >= 0 && job_.pageSize < count ? job_.pageSize : 0);
    }

    ShowStyleControls(kind, job_, w.style);
    // The first label comes from the dialog's own members, which EnterPage has just settled, so it
    // is set after ShowStyleControls has shown the job.
    if (IsFormKind(kind)) {
        w.style.firstAcross->SetNumber(firstAcross_);
        w.style.firstDown->SetNumber(firstDown_);
    }
    if (kind == ReportKind::Envelopes)
        w.style.envelopeFeeder->setEnabled(w.feederAvailable);
    ShowFont();
    RefreshSearchButtons();
}

// Looks for the paper by its code, not by its row, because the rows differ from printer to
// printer. When the printer has neither that paper nor any envelope, the first row is chosen.
void TPrintOptionsDialog::SelectEnvelope(int code)
{
    const std::vector<PaperChoice>& papers = w_->envelopes;
    auto paper = std::find_if(papers.begin(), papers.end(),
                              [code](const PaperChoice& choice) { return choice.code == code; });
    // Without a saved size of its own the report starts on the printer's first envelope, not on its first
    // paper, which is a sheet.
    if (paper == papers.end())
        paper = std::find_if(papers.begin(), papers.end(),
                             [](const PaperChoice& choice) { return IsEnvelopeCode(choice.code); });
    const QSignalBlocker quiet(w_->pageSize);
    w_->pageSize->setCurrentIndex(paper != papers.end() ? static_cast<int>(paper - papers.begin()) : 0);
}

// Gives 0 when no row is current, as with a printer that lists no papers, where Qt reports row -1.
int TPrintOptionsDialog::SelectedEnvelopeCode() const
{
    const int row = w_->pageSize->currentIndex();
    const std::vector<PaperChoice>& papers = w_->envelopes;
    return row >= 0 && static_cast<std::size_t>(row) < papers.size()
               ? papers[static_cast<std::size_t>(row)].code
               : 0;
}

void TPrintOptionsDialog::ShowFont()
{
    const PrintFont& font = job_.font;
    w_->fontFace->setText(FromAnsi(font.face));
    w_->fontStyle->setText(FontStyleText(font));
    w_->fontSize->setText(FromAnsi(Printf(LoadString(StringId::FontPoints), font.points)));
}

// Sets both states each time, because Print, Preview and Print Setup outlive the page: coming from
// the merge to another style must enable them again and give Print its caption back.
void TPrintOptionsDialog::SetMergeButtons(ReportKind kind)
{
    Widgets& w = *w_;
    const bool dataFile = kind == ReportKind::WordProcessorMerge;
    w.print->setText(dataFile ? w.okText : LoadText(StringId::ButtonPrint));
    for (QWidget* control : std::initializer_list<QWidget*>{w.pageSizeCaption, w.pageSize, w.font, w.fontFace,
                                                            w.fontStyle, w.fontSize, w.preview, w.printSetup})
        control->setEnabled(!dataFile);
}

// The date, search and picker controls only matter for all entries, so they follow that radio
// button. A picker is a widget beside its field, not inside it, and must be switched separately.
void TPrintOptionsDialog::EnableSearchChoices(bool enabled)
{
    Widgets& w = *w_;
    for (TBitmapButton* button : w.search)
        button->setEnabled(enabled);
    for (QWidget* control : std::initializer_list<QWidget*>{w.dated, w.from, w.to})
        control->setEnabled(enabled);
    for (TDateEdit* field : {w.from, w.to})
        if (QAbstractButton* picker = field->PickerButton())
            picker->setEnabled(enabled);
}

void TPrintOptionsDialog::RunSearch(std::size_t button)
{
    const SearchKind kind = kEntrySearchButtons[button].kind;
    TDialogSearchPrompts prompts(this, job_.Session());
    (void)job_.search.Perform(kind, prompts);
    // Only these three kinds of search mark the job's search as stale, and they do so whether or
    // not the prompt was completed.
    if (kind == SearchKind::Word || kind == SearchKind::Category || kind == SearchKind::Assignee)
        job_.searchStale = true;
    // The result of the search is not used here, so an error it left must not be taken for one of
    // a later step.
    ErrorCode = Error::None;
    RefreshSearchButtons();
}

void TPrintOptionsDialog::RefreshSearchButtons()
{
    ShowSearchState(kEntrySearchButtons, w_->search, job_.search.criteria);
}

void TPrintOptionsDialog::ChoosePageSize(int row)
{
    if (closing_ || row < 0)
        return;
    // For forms and envelopes the row is no page size. The job holds 0 until TakeFields reads the
    // row or the envelope's code on closing or saving.
    if (!UsesPlainPageSizes(job_.kind)) {
        job_.pageSize = 0;
        return;
    }
    // Compared before the new row is stored. Picking another size brings that size's default
    // points, while picking row 2 again when it is already set keeps a font size that the user
    // chose.
    if (row != job_.pageSize) {
        job_.font.points = DefaultPoints(job_.kind, row);
        ShowFont();
    }
    job_.pageSize = row;
}

// Runs after MakeStyleControls for each page built, since the buttons are new each time. The
// sub-dialogs work on the job directly, so their results need no copying back here.
void TPrintOptionsDialog::ConnectStyleButtons()
{
    StyleControls& c = w_->style;
    if (c.margins != nullptr)
        connect(c.margins, &QPushButton::clicked, this, [this] {
            TPrintMarginsDialog dialog(job_, this);
            (void)dialog.exec();
        });
    if (c.columns != nullptr)
        connect(c.columns, &QPushButton::clicked, this, [this] {
            TColumnsDialog dialog(job_, this);
            (void)dialog.exec();
        });
    if (c.customSize != nullptr)
        connect(c.customSize, &QPushButton::clicked, this, [this] {
            TCustomFormDialog dialog(job_, this);
            // Selecting the row from code does not run ChoosePageSize; TakeLabelFields reads the
            // row later.
            if (dialog.exec() == QDialog::Accepted)
                w_->pageSize->setCurrentIndex(w_->pageSize->count() - 1);  // "Custom"
        });
    if (c.wordProcessor != nullptr)
        connect(c.wordProcessor, &QComboBox::activated, this, [this](int row) {
            if (row < 0)
                return;
            job_.wordProcessor = ChooseWordProcessor(static_cast<std::size_t>(row));
            ShowStyleControls(ReportKind::WordProcessorMerge, job_, w_->style);
        });
    for (QPushButton* button : {c.margins, c.columns, c.customSize})
        if (button != nullptr)
            button->setAutoDefault(false);
}

// Reads the page into the job, and returns false once a field has been refused. What was taken
// before the refusal stays in the job, and the next attempt writes it again. closing_ is left set
// in both cases, so the caller must clear it when the dialog stays open.
bool TPrintOptionsDialog::TakeFields()
{
    Widgets& w = *w_;
    const ReportKind kind = job_.kind;
    closing_ = true;
    // The envelope branch below is the only one in this method that picks another source, so a
    // source left from an earlier style does not carry over.
    job_.paperSource = kPrinterDefaultSource;

    if (w.selected->isChecked()) {
        job_.which = WhichEntries::Selected;
        TakeSelection(job_, gSelection.Bits());
    } else {
        job_.which = WhichEntries::All;
        if (w.dated->isChecked()) {
            // Either end may be nothing here when its text is no date, and SettleDateRange makes a
            // full range of the two. The job becomes a date range only after that.
            const DateRange range = SettleDateRange(ReadDate(*w.from), ReadDate(*w.to), gNow);
            job_.from = range.from;
            job_.to = range.to;
            job_.which = WhichEntries::DateRange;
        }
    }
    if (job_.which != WhichEntries::DateRange)
        job_.from = job_.to = currentDate_;

    job_.severalPerSheet = true;
    // Comes before the margin check, which reads the job's page size. The merge is left out
    // because its list is disabled, so the row there is not the user's choice.
    if (UsesPlainPageSizes(kind) && kind != ReportKind::WordProcessorMerge)
        ApplyPlainPageSize(job_, w.pageSize->currentIndex());
    // The margins were checked against the page size and font of their day; either may have changed since.
    if (w.style.margins != nullptr && FindCrowdingMargin(job_.pageSize, job_.font.points, job_.margins)) {
        Refuse(w.style.margins, LoadText(StringId::MarginsLeaveNoRoom));
        return false;
    }

    if (IsFormKind(kind) && !TakeLabelFields(kind))
        return false;
    if (kind == ReportKind::Envelopes) {
        // The job takes the paper's code, not its row, unlike the other styles. The feeder is used
        // only when the printer has one and the box is checked; any other case means manual feed.
        job_.pageSize = SelectedEnvelopeCode();
        job_.paperSource =
            w.feederAvailable && w.style.envelopeFeeder->isChecked() ? kEnvelopeFeeder : kManualFeed;
    }
    // Comes after each check that can refuse, so a refused page does not reach the style's own
    // settings.
    TakeStyleControls(kind, job_, w.style);
    if (kind == ReportKind::WordProcessorMerge && !WriteReportSettings(job_, kind))
        ErrorCode = Error::None;  // the user has been told; the merge goes on with what the page shows
    return true;
}

// Reads and checks all six fields before it stores margins or first label, so a refusal leaves
// those as they were. Only the row is stored earlier.
bool TPrintOptionsDialog::TakeLabelFields(ReportKind kind)
{
    StyleControls& c = w_->style;
    const int row = w_->pageSize->currentIndex();
    const bool custom = row == w_->pageSize->count() - 1;  // "Custom" comes last
    job_.pageSize = std::max(row, 0);

    // The fields in the order of LabelField, which is the order in which they are read: the first that does
    // not parse, or that the form refuses, keeps the focus.
    LabelPlacement placement;
    // labelMargins runs top, left, right, bottom, hence the indices 3, 1, 2, 0. This array and the
    // one of targets below must keep the same order, since a value is stored by its position.
    TDecimalEdit* const marginFields[] = {c.labelMargins[3], c.labelMargins[1], c.labelMargins[2],
                                          c.labelMargins[0]};
    int* const margins[] = {&placement.margins.bottom, &placement.margins.left, &placement.margins.right,
                            &placement.margins.top};
    TNumberEdit* const firstFields[] = {c.firstAcross, c.firstDown};
    int* const firsts[] = {&placement.firstAcross, &placement.firstDown};
    for (std::size_t field = 0; field < std::size(marginFields); ++field) {
        // A field that is read without giving a value counts as 0, and CheckLabelPlacement then
        // judges that 0 like a typed one.
        std::optional<std::int32_t> value;
        if (!marginFields[field]->GetThousandths(value)) {
            Refuse(marginFields[field]);
            return false;
        }
        *margins[field] = value.value_or(0);
    }
    for (std::size_t field = 0; field < std::size(firstFields); ++field) {
        std::optional<std::int32_t> value;
        if (!firstFields[field]->GetNumber(value)) {
            Refuse(firstFields[field]);
            return false;
        }
        *firsts[field] = value.value_or(0);
    }

    const std::optional<std::string> definition =
        custom ? CustomFormDefinition(kind) : PredefinedForm(kind, row);
    std::optional<LabelFormDefinition> form;
    if (definition)
        form = ParseLabelForm(*definition);
    ErrorCode = Error::None;  // a form that is not there reads as the one that no form has
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the method. Without a form the checks run on default measures.
    const LabelFormDefinition& measures = form ? *form : LabelFormDefinition{};
    if (const auto problem = CheckLabelPlacement(placement, measures, job_.font.points)) {
        // The problem's number is the field's place in the reading order: 0 to 3 are the margins,
        // 4 is the first label across and 5 the first down. Number 4 thus gives firstFields[4 -
        // 4].
        const auto at = static_cast<std::size_t>(*problem);
        QWidget* const field = at < std::size(marginFields) ? static_cast<QWidget*>(marginFields[at])
                                                            : firstFields[at - std::size(marginFields)];
        // The message names at least one label each way: a form with across 0 and down 0 is
        // reported as 1 by 1, and a continuous form as 1 down whatever its measure.
        const int down = measures.continuous ? 1 : std::max(measures.down, 1);
        Refuse(field,
               FromAnsi(Printf(LoadString(LabelFieldProblem(*problem)), std::max(measures.across, 1), down)));
        return false;
    }

    // Stored before ReadFormIntoLayout is called with the job, and only now that the whole
    // placement has passed.
    job_.margins = placement.margins;
    firstAcross_ = placement.firstAcross;
    firstDown_ = placement.firstDown;
    // A stored layout that could not be read or written leaves the job printing from the chosen form all the
    // same.
    if (!ReadFormIntoLayout(job_, kind, form, firstAcross_, firstDown_))
        ErrorCode = Error::None;
    return true;
}

void TPrintOptionsDialog::accept()
{
    Close(PrintAction::Print);
}

void TPrintOptionsDialog::CmPreview()
{
    Close(PrintAction::Preview);
}

void TPrintOptionsDialog::Close(PrintAction action)
{
    if (!TakeFields()) {
        // The dialog stays open, so choices in the page-size list must count again. After a
        // success the flag stays set, because the dialog is ending.
        closing_ = false;
        return;
    }
    job_.action = action;
    // Calls the base class by name: the accept of this class leads back to Close and would never
    // end.
    TPagedDialog::accept();
}

void TPrintOptionsDialog::CmSaveSettings()
{
    // Drops the form that the job still carries. For a label or card style, TakeFields then calls
    // ReadFormIntoLayout with the form chosen on the page.
    job_.form.reset();
    const bool taken = TakeFields();
    // Cleared whether or not the fields were taken, since saving leaves the dialog open.
    closing_ = false;
    if (!taken)
        return;
    if (!WriteReportSettings(job_, job_.kind))
        ErrorCode = Error::None;  // the user has been told
}

void TPrintOptionsDialog::CmPrintSetup()
{
    // Only the envelope page lists what the printer itself offers, so the other styles need no
    // refresh after the set-up.
    if (!RunPrintSetup(job_.printer, this) || job_.kind != ReportKind::Envelopes)
        return;
    // The set-up may leave another printer, with other papers and perhaps a feeder; the envelope chosen stays
    // when the printer has it too.
    const int code = SelectedEnvelopeCode();
    // Clears and refills the list, so the chosen code had to be read before it; a row number would
    // point to another paper afterwards.
    FillPageSizes(ReportKind::Envelopes);
    SelectEnvelope(code);
    w_->style.envelopeFeeder->setEnabled(w_->feederAvailable);
}

void TPrintOptionsDialog::CmFont()
{
    QFont font(FromAnsi(job_.font.face));
    // The dialog lists the faces that are installed; a face that stands in for the saved one is shown as
    // itself, so that OK without a change keeps the font that prints.
    font.setFamily(QFontInfo(font).family());
    // Qt takes only point sizes above 0, so 0 or less is shown as 1.
    font.setPointSize(std::max(job_.font.points, 1));
    font.setItalic(job_.font.italic);
    font.setBold(job_.font.weight > 400);
    bool chosen = false;
    const QFont picked = QFontDialog::getFont(&chosen, font, this);
    if (!chosen)
        return;
    job_.font.face = ToAnsi(picked.family());
    job_.font.italic = picked.italic();
    // Only two weights come back from the dialog: a saved weight of 600 is shown as bold and
    // becomes 700 on OK, even when nothing else was changed.
    job_.font.weight = picked.bold() ? 700 : 400;
    // Qt reports -1 point for a font sized in pixels, which is stored as 1.
    job_.font.points = std::max(picked.pointSize(), 1);
    ShowFont();
}

}  // namespace qv
