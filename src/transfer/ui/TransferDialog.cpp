/*
 * Runs the part of a transfer dialog that import and export share: one pane per transfer type, the
 * values behind it, and a thermometer while a run goes. EnterPage builds a pane through
 * CreateTypePane, which ends by filling it from path_ and settings_. LeavePage goes the other way,
 * reading the widgets back before their pointers are dropped. Only one pane's widgets are known at
 * a time, so a null pointer means that its control is not on view, and many methods test for that.
 * Target and DefaultPath work from the stored values, not from the widgets, so edits count only
 * once SavePaneData has run.
 */
#include "transfer/ui/TransferDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/kinds/EntryKind.h"
#include "platform/CodePage.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserProfile.h"
#include "transfer/TransferFile.h"
#include "transfer/ui/ILinkDialogs.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"
#include "widgets/controls/Thermometer.h"
#include "widgets/lists/DragListBox.h"
#include "widgets/lists/DualListPicker.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Limit, in characters, of every file field here, the plain one and the four IntelliLink ones
// alike.
constexpr int kPathLength = 255;
// Compared with the directory including its closing slash, so 74 characters and a slash still fit.
// SavePaneData does not keep a longer directory as the next default.
constexpr std::size_t kMaxTransferDirectory = 75;
// Applied after the conversion to the OEM code page, so it cuts OEM bytes: "REPORTS2024" is kept
// as "REPORTS2".
constexpr std::size_t kMaxBaseName = 8;

/// The rows of the ASCII pane's type combo; R-Urezu is never offered, Message only in a network database.
constexpr std::array<EntryType, 5> kAsciiComboTypes{EntryType::Schedule, EntryType::Task, EntryType::Address,
                                                    EntryType::Note, EntryType::Message};

// The four kILink arrays are parallel, and their index is also that of iLinkFiles_, iLinkBrowse_,
// iLinkLabels_, the saved file names and an application's fileNames. Changing the order in one
// means changing it in all. Note comes before Address here, unlike in the ASCII combo.
constexpr std::array<IlxKind, 4> kILinkKindBits{IlxKind::Schedule, IlxKind::Task, IlxKind::Note,
                                                IlxKind::Address};
constexpr std::array<StringId, 4> kILinkFileLabels{StringId::ILinkScheduleFile, StringId::ILinkTaskFile,
                                                   StringId::ILinkNoteFile, StringId::ILinkAddressFile};
constexpr std::array<const char*, 4> kILinkFileNames{"iLinkScheduleFile", "iLinkTaskFile", "iLinkNoteFile",
                                                     "iLinkAddressFile"};
constexpr std::array<const char*, 4> kILinkBrowseNames{"iLinkScheduleBrowse", "iLinkTaskBrowse",
                                                       "iLinkNoteBrowse", "iLinkAddressBrowse"};

// Indexed by page, and EnterPage casts the page index straight to TransferType. Captions and
// pictures must therefore stay in the order Own, Ascii, ILink, Archive, which are the values 0 to
// 3.
constexpr std::array<StringId, 4> kTypeCaptions{StringId::TransferTypeOwn, StringId::TransferTypeAscii,
                                                StringId::TransferTypeIntelliLink,
                                                StringId::TransferTypeArchive};
constexpr std::array<const char*, 4> kTypePictures{picture::kPageTransferOwn, picture::kPageTransferAscii,
                                                   picture::kPageTransferIntelliLink,
                                                   picture::kPageTransferArchive};

// The kind is an index into the parallel arrays, not an IlxKind; this is where the one becomes the
// other.
bool Supports(const ILinkAppNode& application, std::size_t kind)
{
    return application.Supports(kILinkKindBits[kind]);
}

// Exporting leaves the switch and takes the title after it, which also gives a value outside the
// enumeration a title.
StringId ProgressTitle(ProgressPane pane)
{
    switch (pane) {
    case ProgressPane::Deleting:
        return StringId::ProgressDeleting;
    case ProgressPane::Importing:
        return StringId::ProgressImporting;
    case ProgressPane::Exporting:
        break;
    }
    return StringId::ProgressExporting;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole program. IntelliLink and
// None give an empty view, and DefaultPath then appends nothing.
std::string_view TransferExtension(TransferType type)
{
    switch (type) {
    case TransferType::Own:
    case TransferType::Archive:
        return ".EXP";
    case TransferType::Ascii:
        return ".ASC";
    default:
        return {};
    }
}

QStringList FileFiltersOf(const QString& table)
{
    QStringList filters;
    if (table.isEmpty())
        return filters;
    const QStringList parts = table.left(table.size() - 1).split(table.back());
    // Parts go in pairs, description and then patterns. The bound drops a description that has no
    // patterns after it instead of reading past the end.
    for (qsizetype part = 0; part + 1 < parts.size(); part += 2) {
        QString description = parts[part];
        const QString patterns = QString(parts[part + 1]).replace(u';', u' ');
        // Qt reads the patterns from the last parentheses of the description.
        if (!description.contains(u'('))
            description += QStringLiteral(" (%1)").arg(patterns);
        else
            description =
                description.left(description.lastIndexOf(u'(')) + QStringLiteral("(%1)").arg(patterns);
        filters.append(description);
    }
    return filters;
}

FileChoice ILinkFileChoice(const std::string& defaultName)
{
    FileChoice choice;
    choice.title = LoadText(StringId::BrowseForAFile);
    const QString name = FromPath(defaultName);
    for (const QString& pattern : name.split(u';', Qt::SkipEmptyParts))
        choice.filters.append(QStringLiteral("%1 (%1)").arg(pattern));
    // "*.CAL": the three characters after the pattern's "*.".
    choice.defaultExtension = name.mid(2, 3);
    return choice;
}

// recordsLoaded_ becomes true only when both records were read. If the second read fails, the lock
// taken by the first is given back at once, since the destructor touches neither record while the
// flag is false.
TTransferDialog::TTransferDialog(const QString& title, QWidget* parent, TDatabaseSession& session,
                                 const std::vector<HelpContext>& paneHelp)
    : TPagedDialog(title, parent), session_(session)
{
    // The two records share the user's lock: the modify lock of the first holds both until the dialog closes.
    if (recentPaths_.Read(ReadLock::Modify)) {
        if (userInfo_.Read(ReadLock::Read))
            recordsLoaded_ = true;
        else
            TRecentPathsRecord::Unlock();
    }
    // The number of help topics decides how many types are offered: three topics give Own, Ascii
    // and ILink, without Archive. Topics beyond the four captions are ignored.
    for (std::size_t type = 0; type < paneHelp.size() && type < kTypeCaptions.size(); ++type)
        AddPage(LoadText(kTypeCaptions[type]), paneHelp[type], kTypePictures[type]);

    // Built once and kept hidden beside the pages, so it outlives every change of pane.
    // ShowProgress and HideProgress only swap it with the page area.
    progressPane_ = Named(new QWidget, "progressPane");
    auto* progressLayout = new QVBoxLayout(progressPane_);
    progressTitle_ = Named(new QLabel, "progressTitle");
    thermometer_ = Named(new TThermometer, "thermometer");
    progressLayout->addWidget(progressTitle_);
    progressLayout->addWidget(thermometer_);
    progressLayout->addStretch();
    progressPane_->hide();
    Body()->addWidget(progressPane_);
}

// A failed write is dropped by clearing ErrorCode, as a destructor has no caller to report it to.
// The order matters: the paths are written first with the lock kept, then the user information
// with its release. If that second write fails, the lock is released by hand, or it would outlast
// the dialog.
TTransferDialog::~TTransferDialog()
{
    if (recordsLoaded_) {
        // The recent paths keep the lock, which the user information's write releases.
        if (!recentPaths_.Write(AfterWrite::Keep))
            ErrorCode = Error::None;
        if (!userInfo_.Write(AfterWrite::Release)) {
            ErrorCode = Error::None;
            TUserInfoRecord::Unlock();
        }
    }
}

QPushButton* TTransferDialog::OkButton() const
{
    return ButtonBox()->button(QDialogButtonBox::Ok);
}

// Pointers to the former page's widgets are dropped first, and the settings are read before any
// pane needs them. type_ changes only at the end, so code called from CreateTypePane must use the
// type it is given, not CurrentType().
void TTransferDialog::EnterPage(int index, QWidget& page)
{
    const auto type = static_cast<TransferType>(index);
    ForgetPaneWidgets();
    if (!settingsRead_)
        ReadSettings();
    // Measuring must neither start the translator nor touch the OK button. The flag firstILink_ is
    // cleared before the attempt, so a translator that was not found is not looked for again in
    // this dialog. OK stays disabled on the IntelliLink page without one.
    if (!sizing_) {
        if (type == TransferType::ILink && firstILink_) {
            firstILink_ = false;
            StartIntelliLink();
        }
        if (QPushButton* ok = OkButton())
            ok->setEnabled(type != TransferType::ILink || translator_ != nullptr);
    }
    // The layout must exist before CreateTypePane, since each Make method adds its widgets to
    // paneLayout_. The closing stretch keeps the contents at the top of the page.
    paneLayout_ = new QVBoxLayout(&page);
    paneLayout_->setContentsMargins(0, 0, 0, 0);
    CreateTypePane(type, page);
    paneLayout_->addStretch();
    type_ = type;
}

void TTransferDialog::showEvent(QShowEvent* event)
{
    if (!sized_) {
        sized_ = true;
        // The translator is started only when the user asks for it, so the IntelliLink pane is measured with
        // its fields and without applications.
        sizing_ = true;
        // Runs once, on the first show. Afterwards the pointers to the measured widgets are
        // dropped and type_ goes back to None, so no pane counts as entered because of the
        // measuring.
        SizePages();
        sizing_ = false;
        ForgetPaneWidgets();
        type_ = TransferType::None;
    }
    TPagedDialog::showEvent(event);
}

// Never refuses: whatever the fields hold is stored, and checking is left to the moment of a run.
bool TTransferDialog::LeavePage(int index)
{
    DestroyTypePane(static_cast<TransferType>(index));
    return true;
}

// Filling comes last because FillTypePane is virtual and expects the widgets to be there. Own and
// Archive share one pane and differ only in type.
void TTransferDialog::CreateTypePane(TransferType type, QWidget& pane)
{
    switch (type) {
    case TransferType::Own:
    case TransferType::Archive:
        MakeFileField(pane);
        break;
    case TransferType::Ascii:
        MakeFileField(pane);
        MakeAsciiPane(pane);
        break;
    case TransferType::ILink:
        if (translator_ || sizing_)
            MakeILinkPane(pane);
        else
            MakeMissingEnginePane();
        break;
    case TransferType::None:
        break;
    }
    FillTypePane(type);
}

// Saving must come first: SavePaneData reads through the very pointers that ForgetPaneWidgets
// clears, and would otherwise find nothing to store.
void TTransferDialog::DestroyTypePane(TransferType type)
{
    SavePaneData(type);
    ForgetPaneWidgets();
}

// Only picker_ is owned and destroyed here; the other members are plain pointers to widgets that
// belong to the page. A new pane widget needs its line here, or the null tests elsewhere would let
// a stale pointer through.
void TTransferDialog::ForgetPaneWidgets()
{
    paneLayout_ = nullptr;
    fileField_ = nullptr;
    browse_ = nullptr;
    asciiType_ = nullptr;
    omitList_ = nullptr;
    includeList_ = nullptr;
    picker_.reset();
    applicationCombo_ = nullptr;
    iLinkFiles_.fill(nullptr);
    iLinkBrowse_.fill(nullptr);
    iLinkLabels_.fill(nullptr);
    mappings_ = nullptr;
    options_ = nullptr;
}

void TTransferDialog::MakeFileField(QWidget& pane)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(LoadText(StringId::TransferFileLabel), &pane);
    fileField_ = Named(new QLineEdit(&pane), "fileName");
    fileField_->setMaxLength(kPathLength);
    label->setBuddy(fileField_);
    browse_ = Named(new QPushButton(LoadText(StringId::TransferBrowse), &pane), "browse");
    // Without this, Return in the file field could press Browse instead of OK, since push buttons
    // in a dialog are auto-default. The other pane buttons are set the same way.
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &TTransferDialog::Browse);
    row->addWidget(label);
    row->addWidget(fileField_, 1);
    row->addWidget(browse_);
    paneLayout_->addLayout(row);
}

// Lists and buttons are made before the picker, which works on all four, and the picker before
// LoadAsciiRow, which fills the lists through it.
void TTransferDialog::MakeAsciiPane(QWidget& pane)
{
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(LoadText(StringId::AsciiTypeLabel), &pane);
    asciiType_ = Named(new QComboBox(&pane), "asciiType");
    typeLabel->setBuddy(asciiType_);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(asciiType_, 1);
    paneLayout_->addLayout(typeRow);

    auto* lists = new QGridLayout;
    auto* omitLabel = new QLabel(LoadText(StringId::AsciiOmitLabel), &pane);
    auto* includeLabel = new QLabel(LoadText(StringId::AsciiIncludeLabel), &pane);
    omitList_ = Named(new QListWidget(&pane), "omitFields");
    includeList_ = Named(new TDragListBox(&pane), "includeFields");
    omitLabel->setBuddy(omitList_);
    includeLabel->setBuddy(includeList_);
    auto* add = Named(new QPushButton(LoadText(StringId::AsciiAddField), &pane), "addField");
    auto* remove = Named(new QPushButton(LoadText(StringId::AsciiRemoveField), &pane), "removeField");
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    lists->addWidget(omitLabel, 0, 0);
    lists->addWidget(includeLabel, 0, 2);
    lists->addWidget(omitList_, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(includeList_, 1, 2);
    paneLayout_->addLayout(lists, 1);
    // Tab goes from the Omit list through the buttons to the Include list.
    QWidget::setTabOrder(omitList_, add);
    QWidget::setTabOrder(add, remove);
    QWidget::setTabOrder(remove, includeList_);
    picker_ = MakeFieldPicker(*omitList_, *includeList_, *add, *remove);

    // Message is the last row of kAsciiComboTypes, so leaving it out is a matter of stopping at
    // four.
    const std::size_t offered = session_.header.IsNetworkDatabase() ? 5 : 4;
    for (std::size_t row = 0; row < offered; ++row)
        asciiType_->addItem(FromAnsi(TypeName(kAsciiComboTypes[row])));
    asciiRow_ = 0;
    LoadAsciiRow();
    // A pane made only for measuring does not count as shown; WriteSettings passes this flag on to
    // say whether the field orders belong to what is written. Once true, it stays true.
    ordersShown_ = ordersShown_ || !sizing_;
    // Connected after the rows are in, because adding the first item to an empty combo already
    // changes its current index and would call the slot during construction.
    connect(asciiType_, &QComboBox::currentIndexChanged, this, &TTransferDialog::OnAsciiTypeChanged);
}

std::unique_ptr<TFieldPicker> TTransferDialog::MakeFieldPicker(QListWidget& omit, TDragListBox& include,
                                                               QAbstractButton& add, QAbstractButton& remove)
{
    return std::make_unique<TFieldPicker>(omit, include, add, remove);
}

// The orders are indexed by entry type, not by combo row: row 2 is Address and goes to the place
// of EntryType::Address. Without a picker there is nothing on view, and the stored order is left
// alone.
void TTransferDialog::StoreAsciiRow()
{
    if (picker_)
        Orders()[static_cast<std::size_t>(kAsciiComboTypes[static_cast<std::size_t>(asciiRow_)])] =
            picker_->GetSelected();
}

// Both lists come from the same stored order: its fields fill the Include list, and the picker
// works out the available ones from it and the entry type. Needs a picker, which
// OnAsciiTypeChanged checks.
void TTransferDialog::LoadAsciiRow()
{
    const EntryType type = kAsciiComboTypes[static_cast<std::size_t>(asciiRow_)];
    const FieldList& row = Orders()[static_cast<std::size_t>(type)];
    picker_->SetSelected(row);
    picker_->FillAvailable(row, type);
}

// The combo already shows the new row, while asciiRow_ still names the old one. Going from
// Schedule (0) to Note (3) stores the lists under Schedule, moves asciiRow_ to 3 and loads Note;
// moving it first would write Schedule's fields over Note's. A row of -1, an empty selection, is
// ignored.
void TTransferDialog::OnAsciiTypeChanged(int row)
{
    if (row < 0 || !picker_)
        return;
    StoreAsciiRow();
    asciiRow_ = row;
    LoadAsciiRow();
}

void TTransferDialog::MakeILinkPane(QWidget& pane)
{
    auto* form = new QFormLayout;
    applicationCombo_ = Named(new QComboBox(&pane), "iLinkApplication");
    form->addRow(LoadText(StringId::ILinkApplicationLabel), applicationCombo_);
    for (std::size_t kind = 0; kind < iLinkFiles_.size(); ++kind) {
        iLinkFiles_[kind] = Named(new QLineEdit(&pane), kILinkFileNames[kind]);
        iLinkFiles_[kind]->setMaxLength(kPathLength);
        // The accelerator is taken out because four buttons with the same caption would share it.
        iLinkBrowse_[kind] = Named(new QPushButton(LoadText(StringId::TransferBrowse).remove(u'&'), &pane),
                                   kILinkBrowseNames[kind]);
        iLinkBrowse_[kind]->setAutoDefault(false);
        // The index is captured by value, as the loop variable is gone by the time of a click.
        connect(iLinkBrowse_[kind], &QPushButton::clicked, this, [this, kind] { BrowseILink(kind); });
        auto* row = new QHBoxLayout;
        row->addWidget(iLinkFiles_[kind], 1);
        row->addWidget(iLinkBrowse_[kind]);
        iLinkLabels_[kind] = new QLabel(LoadText(kILinkFileLabels[kind]), &pane);
        iLinkLabels_[kind]->setBuddy(iLinkFiles_[kind]);
        form->addRow(iLinkLabels_[kind], row);
    }
    paneLayout_->addLayout(form);
    auto* bottom = new QHBoxLayout;
    mappings_ = Named(new QCheckBox(LoadText(StringId::ILinkChangeMappings), &pane), "changeFieldMappings");
    options_ = Named(new QPushButton(LoadText(StringId::ILinkOptionsButton), &pane), "iLinkOptions");
    options_->setAutoDefault(false);
    connect(options_, &QPushButton::clicked, this, &TTransferDialog::RunOptions);
    bottom->addWidget(mappings_);
    bottom->addStretch();
    bottom->addWidget(options_);
    paneLayout_->addLayout(bottom);
}

// No application combo is made here. FillTypePane and SavePaneData take its absence as a sign to
// return early, so the saved application and file names survive a visit to this pane.
void TTransferDialog::MakeMissingEnginePane()
{
    auto* heading = Named(new QLabel(LoadText(StringId::ILinkEngineRequired)), "engineRequired");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* notice = Named(new QLabel(LoadText(StringId::ILinkEngineNotice)), "engineNotice");
    notice->setWordWrap(true);
    paneLayout_->addWidget(heading);
    paneLayout_->addWidget(notice);
}

void TTransferDialog::FillTypePane(TransferType type)
{
    if (type == TransferType::ILink) {
        if (!applicationCombo_)
            return;
        {
            // Keeps the combo from announcing a current row while the list is still being filled.
            const QSignalBlocker quiet(applicationCombo_);
            for (const ILinkAppNode& application : applications_)
                applicationCombo_->addItem(FromAnsi(application.name));
        }
        // The first application is the fallback when the saved one is no longer offered, and -1
        // stands for an empty list.
        int chosen = applications_.empty() ? -1 : 0;
        bool saved = false;
        for (std::size_t row = 0; row < applications_.size(); ++row) {
            if (applications_[row].name == settings_.iLinkApp) {
                chosen = static_cast<int>(row);
                saved = true;
            }
        }
        applicationCombo_->setCurrentIndex(chosen);
        // Called directly because the slot is not connected yet, and because setting row 0 again
        // would not signal a change. It clears the file fields, so the saved names must be put in
        // after it.
        ChooseApplication(chosen);
        // Saved names belong to the saved application; with the fallback the fields stay empty.
        // They are set for unsupported kinds too, whose fields are disabled, and so are stored
        // again unchanged.
        if (saved) {
            for (std::size_t kind = 0; kind < iLinkFiles_.size(); ++kind)
                iLinkFiles_[kind]->setText(FromPath(settings_.iLinkFiles[kind]));
        }
        mappings_->setChecked(changeFieldMappings_);
        connect(applicationCombo_, &QComboBox::currentIndexChanged, this,
                &TTransferDialog::ChooseApplication);
        return;
    }
    if (!fileField_)
        return;
    // A name that the user has not touched follows the type, so that an ASCII file is offered ".ASC".
    if (path_.empty() || path_ == defaultPath_) {
        // Say the Own pane offered "/DATA/ANN.EXP". Untouched, it becomes "/DATA/ANN.ASC" on the
        // ASCII pane; edited to "/DATA/JAN.EXP", it no longer equals defaultPath_ and is kept as
        // typed, extension included. An emptied field gets a new default.
        defaultPath_ = DefaultPath(type);
        path_ = defaultPath_;
    }
    fileField_->setText(FromPath(path_));
}

// Joins "/DATA", a slash if missing, "ANN" and ".EXP" into "/DATA/ANN.EXP". With no directory in
// either record no slash is added, leaving a bare file name. The stored name is in the OEM code
// page and is converted before use.
std::string TTransferDialog::DefaultPath(TransferType type) const
{
    // A user made before the record held a transfer directory gets the database's, and his own name.
    std::string directory = userInfo_.transferDirectory.Text();
    if (directory.empty())
        directory = session_.header.directory.Text();
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    std::string name = OemToAnsi(userInfo_.transferName.View());
    if (name.empty())
        name = gUserProfile.loginName;
    return directory + ToPath(FromAnsi(name)) + std::string(TransferExtension(type));
}

// Every change of application empties the file fields, since names chosen for one do not carry
// over to another. A row outside the list, such as -1, counts as no application: all fields are
// disabled and the options button is hidden.
void TTransferDialog::ChooseApplication(int row)
{
    application_ = row;
    const ILinkAppNode* application =
        row >= 0 && static_cast<std::size_t>(row) < applications_.size() ? &applications_[row] : nullptr;
    for (std::size_t kind = 0; kind < iLinkFiles_.size(); ++kind) {
        if (!iLinkFiles_[kind])
            continue;
        const bool supported = application != nullptr && Supports(*application, kind);
        iLinkFiles_[kind]->clear();
        iLinkFiles_[kind]->setEnabled(supported);
        iLinkBrowse_[kind]->setEnabled(supported);
        iLinkLabels_[kind]->setEnabled(supported);
    }
    if (options_) {
        const bool hasOptions = application != nullptr && application->hasOptions;
        options_->setVisible(hasOptions);
        options_->setEnabled(hasOptions);
    }
}

// For ASCII both parts apply: the field order first, then the file name like Own and Archive.
// IntelliLink returns before the file name part, so path_ keeps the name from the last pane that
// had a file field.
void TTransferDialog::SavePaneData(TransferType type)
{
    if (type == TransferType::Ascii)
        StoreAsciiRow();
    if (type == TransferType::ILink) {
        if (!applicationCombo_)
            return;
        settings_.iLinkApp = ToAnsi(applicationCombo_->currentText());
        for (std::size_t kind = 0; kind < iLinkFiles_.size(); ++kind)
            settings_.iLinkFiles[kind] = ToPath(iLinkFiles_[kind]->text());
        changeFieldMappings_ = mappings_->isChecked();
        return;
    }
    if (!fileField_)
        return;
    path_ = ToPath(fileField_->text());
    // The directory and the base name become the next transfer's default.
    const auto slash = path_.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string directory = path_.substr(0, slash + 1);
    std::string base = path_.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    if (directory.size() <= kMaxTransferDirectory && !base.empty()) {
        if (!AssignDirectory(userInfo_.transferDirectory, directory))
            ErrorCode = Error::None;
        userInfo_.transferName.AssignCut(AnsiToOem(ToAnsi(FromPath(base))).substr(0, kMaxBaseName));
    }
}

// The settings must be read before Retarget points the same profile object at the database's file
// for the export mark. If that fails, the mark is an empty one. ErrorCode is cleared, so a failed
// read here does not show up as a later error.
void TTransferDialog::ReadSettings()
{
    settingsRead_ = true;
    TUserProfileFile profile;
    ReadTransferSettings(profile, settings_);
    exportMark_ = profile.Retarget(session_.systemFile) ? ReadExportMark(profile) : ExportMark{};
    ErrorCode = Error::None;
}

// The result is the only sign of failure, because ErrorCode is cleared before returning.
bool TTransferDialog::WriteSettings(TransferType /*type*/)
{
    TUserProfileFile profile;
    const SettingsParts parts{ordersShown_, KeyPrefix(), translator_ != nullptr};
    const bool written = WriteTransferSettings(profile, settings_, parts);
    if (!written)
        ErrorCode = Error::None;
    return written;
}

// Merges the translator's list into applications_ by name: a repeated name replaces the earlier
// entry in its place, so the rows keep their order, and the translator's own application is left
// out. If no translator comes up, translator_ stays null and the list is not touched.
void TTransferDialog::StartIntelliLink()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TTranslator::StartUp(translator_);
    if (translator_) {
        std::vector<ILinkAppNode> offered;
        translator_->GetAppList(offered);
        for (ILinkAppNode& application : offered) {
            if (application.name == ilx::kOwnApplication)
                continue;
            auto same =
                std::find_if(applications_.begin(), applications_.end(),
                             [&](const ILinkAppNode& known) { return known.name == application.name; });
            if (same != applications_.end())
                *same = std::move(application);
            else
                applications_.push_back(std::move(application));
        }
    }
    QApplication::restoreOverrideCursor();
}

// Files, port and mapping flag come from the stored values, so the pane must have been saved first
// for newly typed names to count. Without a valid row the application is left default-constructed.
ILinkTarget TTransferDialog::Target() const
{
    ILinkTarget target;
    if (application_ >= 0 && static_cast<std::size_t>(application_) < applications_.size())
        target.application = applications_[static_cast<std::size_t>(application_)];
    target.files = settings_.iLinkFiles;
    target.changeFieldMappings = changeFieldMappings_;
    target.comPort = settings_.comPort;
    target.ramCard = settings_.ramCard;
    return target;
}

// An empty name passes, as does a name for a kind that the application does not support, since its
// field is disabled and the user could not correct it.
bool TTransferDialog::CheckILinkFileNames() const
{
    const ILinkTarget target = Target();
    for (std::size_t kind = 0; kind < target.files.size(); ++kind) {
        if (!target.files[kind].empty() && Supports(target.application, kind) &&
            !IsValidTransferName(target.files[kind]))
            return false;
    }
    return true;
}

void TTransferDialog::Browse()
{
    if (!fileField_)
        return;
    FileChoice choice;
    choice.title = LoadText(StringId::BrowseForAFile);
    choice.path = fileField_->text();
    const bool ascii = type_ == TransferType::Ascii;
    choice.filters = FileFiltersOf(LoadText(ascii ? StringId::AsciiFileFilter : StringId::ExportFileFilter));
    choice.defaultExtension = ascii ? QStringLiteral("ASC") : QStringLiteral("EXP");
    // Cancelling leaves the field as it was. A chosen name goes only into the field; path_ follows
    // when the pane is saved.
    if (const auto chosen = ChooseFile(choice))
        fileField_->setText(*chosen);
}

void TTransferDialog::BrowseILink(std::size_t kind)
{
    if (!iLinkFiles_[kind] || application_ < 0 ||
        static_cast<std::size_t>(application_) >= applications_.size())
        return;
    FileChoice choice =
        ILinkFileChoice(applications_[static_cast<std::size_t>(application_)].fileNames[kind]);
    choice.path = iLinkFiles_[kind]->text();
    if (const auto chosen = ChooseFile(choice))
        iLinkFiles_[kind]->setText(*chosen);
}

void TTransferDialog::RunOptions()
{
    TILinkOptionsDialog options(settings_.comPort, settings_.ramCard, this);
    options.Run();
}

// running_ is set before the first Pump, so a Cancel that arrives there sets the flag instead of
// closing the dialog. cancelled_ starts afresh with each call.
void TTransferDialog::ShowProgress(ProgressPane pane, std::uint32_t total)
{
    running_ = true;
    cancelled_ = false;
    busy_ = std::make_unique<TDatabaseBusy>();
    // Nothing but Cancel may start anything while the run is inside the database.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Disabling a direct child covers everything inside it. Only children that were enabled
        // are recorded, so HideProgress does not enable one that was disabled before. The button
        // box is spared for Cancel, which is why OK and Help are disabled singly below.
        if (child != ButtonBox() && child != progressPane_ && child->isEnabled()) {
            child->setEnabled(false);
            disabledForRun_.emplace_back(child);
        }
    }
    for (const char* name : {"pages", "pageArea"}) {
        if (auto* part = findChild<QWidget*>(QLatin1String(name)))
            part->hide();
    }
    if (QPushButton* ok = OkButton())
        ok->setEnabled(false);
    if (QPushButton* help = ButtonBox()->button(QDialogButtonBox::Help))
        help->setEnabled(false);
    progressTitle_->setText(LoadText(ProgressTitle(pane)));
    thermometer_->Init(0, total, true);
    progressPane_->show();
    // An invalid timer makes the next Pump process events at once, so the thermometer is painted
    // before the work begins.
    sincePump_.invalidate();
    Pump();
}

void TTransferDialog::SetLabel(std::string_view label)
{
    thermometer_->SetLabel(FromAnsi(label));
}

void TTransferDialog::SetProgress(std::uint32_t done, std::uint32_t total)
{
    thermometer_->SetProgress(done, total);
}

// Cheap enough to call often: 10 ms after the last pass it only returns the flag, 60 ms after it
// lets events in. A click on Cancel reaches reject inside processEvents, so the same call already
// returns true. The timer restarts after the events, so their own time is not counted.
bool TTransferDialog::Pump()
{
    if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sincePump_.start();
    }
    return cancelled_;
}

// Undoes ShowProgress but leaves running_ alone: until SetRunning(false), reject still only sets
// the cancel flag.
void TTransferDialog::HideProgress()
{
    progressPane_->hide();
    for (const char* name : {"pages", "pageArea"}) {
        if (auto* part = findChild<QWidget*>(QLatin1String(name)))
            part->show();
    }
    // A widget destroyed during the run has turned its QPointer null and is skipped.
    for (const QPointer<QWidget>& child : disabledForRun_) {
        if (child)
            child->setEnabled(true);
    }
    disabledForRun_.clear();
    if (QPushButton* ok = OkButton())
        ok->setEnabled(true);
    if (QPushButton* help = ButtonBox()->button(QDialogButtonBox::Help))
        help->setEnabled(true);
    busy_.reset();
}

// The run itself sees the flag through the result of Pump and ends in its own time; closing here
// would destroy the progress display under it.
void TTransferDialog::reject()
{
    if (running_) {
        cancelled_ = true;
        return;
    }
    TPagedDialog::reject();
}

}  // namespace qv
