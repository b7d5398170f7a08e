/*
 * Runs the Export dialog, from choosing the entries to writing, handing over or deleting them. The
 * controls feed run_, which carries the choice of entries, the search, the date limits and the
 * names option into the export functions. The base class supplies the type panes, the path and the
 * settings, and this class adds its own buttons through CreateTypePane, FillTypePane and
 * SavePaneData. accept() is the gate: it reads the dates, saves the pane, checks names and opens
 * the file, and only then calls RunExport, which builds the entry set and branches on the transfer
 * type.
 */
#include "transfer/ui/ExportDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "search/ui/SearchButtons.h"
#include "search/ui/SearchDialogs.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/settings/UserProfileFile.h"
#include "transfer/TransferFile.h"
#include "transfer/ascii/AsciiTransfer.h"
#include "transfer/export/Archive.h"
#include "transfer/exportfile/ExportWriter.h"
#include "transfer/ui/ILinkDialogs.h"
#include "widgets/QtText.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {

// The index of a row is cast to ExportChoice, so the rows must follow the order of that enum.
constexpr std::array<StringId, 3> kWhichTexts{StringId::WhichSelected, StringId::WhichAllInSearch,
                                              StringId::WhichAll};
// Object names, parallel to the texts above.
constexpr std::array<const char*, 3> kWhichNames{"whichSelected", "whichAllInSearch", "whichAll"};

// Indexed by ArchiveAction, with the same need for matching order.
constexpr std::array<StringId, 3> kArchiveTexts{StringId::ArchiveExportOnly, StringId::ArchiveExportDelete,
                                                StringId::ArchiveDeleteOnly};
constexpr std::array<const char*, 3> kArchiveNames{"archiveExportOnly", "archiveExportDelete",
                                                   "archiveDeleteOnly"};

/// The export asks only which section a kind goes to.
class TExportPrompts : public TTransferPrompts {
public:
    // The parent is kept so that the section question opens over the dialog; it must outlive this
    // object, which RunExport holds on its stack.
    explicit TExportPrompts(QWidget* parent) : parent_(parent) {}
    std::optional<int> ChooseSection(EntryType type, const std::vector<std::string>& sections) override
    {
        return AskSection(parent_, type, sections);
    }

private:
    QWidget* parent_;
};

}  // namespace

TExportDialog::TExportDialog(QWidget* parent, TDatabaseSession& session, const TViewSearch* active,
                             TEntrySelection& selection)
    : TTransferDialog(LoadText(StringId::ExportDialogTitle), parent, session,
                      {kExportOwnHelp, kExportAsciiHelp, kExportILinkHelp, kExportArchiveHelp}),
      run_(session, *this), selection_(selection)
{
    setObjectName(QStringLiteral("exportDialog"));
    run_.TakeSearch(active);
    published_.emplace(run_);

    auto* group = Named(new QGroupBox(LoadText(StringId::WhichEntries)), "whichEntries");
    auto* grid = new QGridLayout(group);
    auto* exclusive = new QButtonGroup(this);
    for (std::size_t which = 0; which < which_.size(); ++which) {
        which_[which] = Named(new QRadioButton(LoadText(kWhichTexts[which])), kWhichNames[which]);
        exclusive->addButton(which_[which]);
        grid->addWidget(which_[which], static_cast<int>(which), 0);
        // A change of choice toggles two buttons, one off and one on. Only the one going on may
        // report, or the old choice could overwrite the new.
        connect(which_[which], &QRadioButton::toggled, this, [this, which](bool on) {
            if (on)
                ChooseWhich(static_cast<ExportChoice>(which));
        });
    }
    auto* buttons = new QHBoxLayout;
    // RunSearch looks up the table by the index of the button pressed, so the two must be equally
    // long.
    static_assert(std::size(kTypedSearchButtons) == std::tuple_size_v<decltype(searchButtons_)>);
    MakeSearchButtons(kTypedSearchButtons, searchButtons_, *buttons, *this,
                      [this](std::size_t row) { RunSearch(static_cast<int>(row)); });
    buttons->addStretch();
    // Row 1 is that of the "all in search" button, which these buttons belong to; the dates go
    // underneath.
    grid->addLayout(buttons, 1, 1);

    // The two dates in columns of their own, so that their fields line up.
    auto* dates = new QGridLayout;
    dates->setColumnStretch(1, 1);
    // Box and field are references to the members, so one call both creates the widgets and stores
    // them.
    auto makeDate = [&](StringId text, const char* boxName, const char* fieldName, const char* pickerName,
                        QCheckBox*& box, TDateEdit*& field, int row) {
        box = Named(new QCheckBox(LoadText(text)), boxName);
        auto* picker = Named(MakePickerButton(FieldKind::Date), pickerName);
        field = Named(new TDateEdit(nullptr, picker), fieldName);
        // Set before textChanged is connected, so that today's date does not check the box by
        // itself.
        field->SetDate(gNow);
        ConnectPicker(*field);
        // A date typed or picked checks its box; a text that is no date clears it.
        connect(field, &QLineEdit::textChanged, box,
                [box](const QString& typed) { box->setChecked(IsDateText(typed)); });
        // Leaving the field shows what it read in the program's date form.
        connect(field, &QLineEdit::editingFinished, field, [field, box] {
            PackedDateTime date = gNow;
            if (!IsDateText(field->text()))
                return;
            // The date that was read leaves the box as the user set it.
            const QSignalBlocker keepBox(box);
            // The blocker silences signals sent by the box, not calls made to it. When GetDate
            // rewrites the text, textChanged still reaches the box and checks it, so its state is
            // saved here and put back afterwards.
            const bool checked = box->isChecked();
            field->GetDate(date, NoDate::Today, false);
            box->setChecked(checked);
        });
        dates->addWidget(box, row, 0);
        dates->addWidget(field, row, 1);
        dates->addWidget(picker, row, 2);
    };
    makeDate(StringId::ModifiedSince, "modifiedSinceBox", "modifiedSince", "modifiedSincePicker",
             modifiedSinceBox_, modifiedSince_, 0);
    makeDate(StringId::DatedBefore, "datedBeforeBox", "datedBefore", "datedBeforePicker", datedBeforeBox_,
             datedBefore_, 1);
    grid->addLayout(dates, 2, 1, 2, 1);
    // Both limits start switched off although the fields already show a date; ReadDates goes by
    // the boxes.
    modifiedSinceBox_->setChecked(false);
    datedBeforeBox_->setChecked(false);
    // The group was made without a parent and gets one by being inserted here.
    Body()->insertWidget(0, group);

    ReadSettings();
}

TExportDialog::~TExportDialog() = default;

// The first choice is made here and not in the constructor, so it follows the selection as it is
// when the dialog first appears.
void TExportDialog::showEvent(QShowEvent* event)
{
    // A dialog can receive several show events. The flag keeps later ones from undoing what the
    // user has chosen since.
    if (!whichChosen_) {
        whichChosen_ = true;
        // Without a selection there is nothing to take but a search.
        if (selection_.Count() == 0) {
            which_[0]->setEnabled(false);
            run_.which = ExportChoice::AllInSearch;
        }
        which_[static_cast<std::size_t>(run_.which)]->setChecked(true);
        // Called outright because setChecked emits toggled only when the state changes. Where the
        // signal did arrive, the second call merely repeats the same settings.
        ChooseWhich(run_.which);
        RefreshSearchButtons();
    }
    TTransferDialog::showEvent(event);
}

// The search buttons and the dates apply to a search alone. Disabling leaves the boxes and texts
// as they are, so they come back unchanged, and ReadDates ignores them in the meantime.
void TExportDialog::ChooseWhich(ExportChoice which)
{
    run_.which = which;
    const bool searching = which == ExportChoice::AllInSearch;
    for (TBitmapButton* button : searchButtons_)
        button->setEnabled(searching);
    for (QWidget* control :
         std::initializer_list<QWidget*>{modifiedSinceBox_, datedBeforeBox_, modifiedSince_, datedBefore_})
        control->setEnabled(searching);
    modifiedSince_->PickerButton()->setEnabled(searching);
    datedBefore_->PickerButton()->setEnabled(searching);
}

void TExportDialog::RunSearch(int button)
{
    TDialogSearchPrompts prompts(this, Session());
    run_.RunSearch(kTypedSearchButtons[static_cast<std::size_t>(button)].kind, prompts);
    // The search may end in an error or be given up; nothing of that is carried into the export,
    // and the buttons are redrawn from the criteria either way.
    ErrorCode = Error::None;
    RefreshSearchButtons();
}

void TExportDialog::RefreshSearchButtons()
{
    ShowSearchState(kTypedSearchButtons, searchButtons_, run_.search.criteria);
}

void TExportDialog::CreateTypePane(TransferType type, QWidget& pane)
{
    // The buttons are children of their pane and go when it goes. Clearing the pointers first
    // keeps none to an earlier pane, and the tests in FillTypePane and SavePaneData rely on null
    // meaning "not in this pane".
    theirNames_ = allNames_ = nullptr;
    archiveActions_.fill(nullptr);
    if (type == TransferType::Own) {
        // As a child of the pane, the button group lives exactly as long as the buttons it links.
        auto* exclusive = new QButtonGroup(&pane);
        theirNames_ = Named(new QRadioButton(LoadText(StringId::TheirNames), &pane), "theirNames");
        allNames_ = Named(new QRadioButton(LoadText(StringId::AllNames), &pane), "allNames");
        exclusive->addButton(theirNames_);
        exclusive->addButton(allNames_);
        PaneLayout().addWidget(theirNames_);
        PaneLayout().addWidget(allNames_);
    } else if (type == TransferType::Archive) {
        auto* exclusive = new QButtonGroup(&pane);
        for (std::size_t action = 0; action < archiveActions_.size(); ++action) {
            archiveActions_[action] =
                Named(new QRadioButton(LoadText(kArchiveTexts[action]), &pane), kArchiveNames[action]);
            exclusive->addButton(archiveActions_[action]);
            PaneLayout().addWidget(archiveActions_[action]);
            connect(archiveActions_[action], &QRadioButton::toggled, this, [this, action](bool on) {
                if (on)
                    ChooseArchiveAction(static_cast<ArchiveAction>(action));
            });
        }
    }
    TTransferDialog::CreateTypePane(type, pane);
}

void TExportDialog::FillTypePane(TransferType type)
{
    // The base class fills its controls first, so that the enabling done below has the last word.
    TTransferDialog::FillTypePane(type);
    if (type == TransferType::Own && theirNames_) {
        (run_.allNames ? allNames_ : theirNames_)->setChecked(true);
    } else if (type == TransferType::Archive && archiveActions_[0]) {
        archiveActions_[static_cast<std::size_t>(archiveAction_)]->setChecked(true);
        // Needed when the button was checked already and toggled stays silent; the file field
        // would otherwise keep the wrong state.
        ChooseArchiveAction(archiveAction_);
    }
}

// Deleting alone writes no file, so the path and its button are disabled. accept() reads the
// stored action to decide whether to open a file at all.
void TExportDialog::ChooseArchiveAction(ArchiveAction action)
{
    archiveAction_ = action;
    const bool exports = action != ArchiveAction::DeleteOnly;
    // A pane need not have a file field.
    if (FileField())
        FileField()->setEnabled(exports);
    if (BrowseButton())
        BrowseButton()->setEnabled(exports);
}

// The archive action needs no saving here, since each toggle stores it at once.
void TExportDialog::SavePaneData(TransferType type)
{
    if (type == TransferType::Own && allNames_)
        run_.allNames = allNames_->isChecked();
    TTransferDialog::SavePaneData(type);
}

std::optional<QString> TExportDialog::ChooseFile(const FileChoice& choice)
{
    QFileDialog dialog(this, choice.title, choice.path);
    dialog.setObjectName(QStringLiteral("browseDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet. In save mode Qt itself asks before an existing file
    // is chosen.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(choice.filters);
    // Added by Qt when the typed name has no extension.
    dialog.setDefaultSuffix(choice.defaultExtension);
    if (!choice.path.isEmpty())
        dialog.selectFile(choice.path);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

// False means that a checked date could not be read; the field has then been refused and accept()
// leaves the dialog open.
bool TExportDialog::ReadDates()
{
    // Cleared on each attempt, so that a limit from a refused one does not linger after its box is
    // unchecked.
    run_.modifiedSince.reset();
    run_.datedBefore.reset();
    if (run_.which != ExportChoice::AllInSearch)
        return true;
    const std::array<std::pair<QCheckBox*, TDateEdit*>, 2> dates{
        {{modifiedSinceBox_, modifiedSince_}, {datedBeforeBox_, datedBefore_}}};
    // Parallel to the pairs above: the first box and field feed modifiedSince, the second
    // datedBefore.
    std::array<std::optional<PackedDateTime>*, 2> targets{&run_.modifiedSince, &run_.datedBefore};
    for (std::size_t date = 0; date < dates.size(); ++date) {
        // An unchecked box leaves its limit empty, whatever its field shows.
        if (!dates[date].first->isChecked())
            continue;
        PackedDateTime value = gNow;
        if (!dates[date].second->GetDate(value, NoDate::Today)) {
            Refuse(dates[date].second);
            return false;
        }
        *targets[date] = value;
    }
    return true;
}

void TExportDialog::accept()
{
    // A second accept during a run is ignored. It would otherwise open the file anew and start
    // another export inside the first.
    if (Running() || !ReadDates())
        return;
    const TransferType type = CurrentType();
    // Comes before the checks below, so that they see what was last typed in the pane.
    SavePaneData(type);
    if (type == TransferType::ILink && !CheckILinkFileNames()) {
        ShowMessageRes(StringId::IllegalFileName, Severity::Warning);
        return;
    }
    // Must agree with RunExport, which dereferences the handle for the own format, for text and
    // for an archive that exports. A type that needs a file but is left out here would reach it
    // with an empty optional.
    const bool writesFile = type != TransferType::ILink &&
                            !(type == TransferType::Archive && archiveAction_ == ArchiveAction::DeleteOnly);
    std::optional<FileHandle> file;
    if (writesFile) {
        file = OpenTransferFile(Path(), TransferOpen::Create);
        // Without a file the dialog stays open, so another path can be tried.
        if (!file)
            return;
    }
    RunExport(file);
    // An archive run closes the file itself and empties the optional, which is why it is tested
    // again here: the handle must not be closed twice.
    if (file && !gFileTable.Close(*file))
        ErrorCode = Error::None;
    // Reached however the run ended; a failed export does not keep the dialog open.
    TTransferDialog::accept();
}

// Takes the handle by reference so that the archive branch can take it over and leave the caller
// with none.
void TExportDialog::RunExport(std::optional<FileHandle>& file)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool built = BuildExportSet(run_, selection_);
    // Override cursors stack, so each one set needs its restore; doing it before the test covers
    // failure too.
    QApplication::restoreOverrideCursor();
    if (!built) {
        ReportError(kInternalError, 1, Module::ViewSearch);
        return;
    }
    SetRunning(true);
    // Ends the running state on every way out of the function, early returns included.
    const TScopeGuard stopped([this] { SetRunning(false); });
    const TransferType type = CurrentType();
    // Saved before the export starts, so the choices are remembered even if it fails.
    WriteSettings(type);
    switch (type) {
    case TransferType::Own: {
        const RunOutcome outcome = WriteExportFile(run_, *file);
        // The moment that reconciliation judges by is that of an export that is on the disk.
        if (outcome != RunOutcome::Failed) {
            TUserProfileFile profile;
            // The mark goes to the profile beside the open database, not to the user's own.
            // Failing to write it does not undo the export: the error is dropped and the old mark
            // stays.
            if (!profile.Retarget(Session().systemFile) || !MarkOwnFormatExport(profile, gNow))
                ErrorCode = Error::None;
        }
        break;
    }
    case TransferType::Ascii:
        run_.asciiOrders = Settings().exportOrders;
        ExportAscii(run_, *file);
        break;
    case TransferType::ILink:
        // Without a translator nothing is exported and the run simply ends.
        if (TTranslator* translator = Translator()) {
            TExportPrompts prompts(this);
            RunILinkExport(run_, *translator, prompts, Target());
        }
        break;
    case TransferType::Archive: {
        // The archive pane offers no choice of names, so this overrides whatever the own-format
        // pane left in run_.
        run_.allNames = true;
        const bool exports = archiveAction_ != ArchiveAction::DeleteOnly;
        if (exports) {
            WriteExportFile(run_, *file);
            // The archive is closed before anything is deleted; an archive that cannot be closed is not
            // one to rely on.
            if (!gFileTable.Close(*std::exchange(file, std::nullopt)))
                run_.exportOutcome = RunOutcome::Failed;
        }
        if (archiveAction_ != ArchiveAction::ExportOnly) {
            // The last argument tells whether an archive was written first: true for export and
            // delete, false for delete only. A failed close has by now been noted in run_, which
            // goes along.
            DeleteExportedEntries(run_, selection_, exports);
            // Records that the deletion step ran, not that any entry was removed.
            entriesDeleted_ = true;
        }
        break;
    }
    case TransferType::None:
        break;
    }
    ErrorCode = Error::None;
}

}  // namespace qv
