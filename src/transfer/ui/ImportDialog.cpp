/*
 * Lets the user choose a type of transfer and a file, and runs the matching import into the
 * session's database. Behind the ASCII pane stand mixed_ and asciiType_: the type buttons change
 * them, the field picker reads mixed_ through a reference, and RunImport hands both to the import.
 * A change of line type follows a fixed order: store the field order on view, change the state,
 * show the new order. On OK the pane is saved first, and the dialog closes unless the import could
 * not be started.
 */
#include "transfer/ui/ImportDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/kinds/EntryKind.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/settings/UserProfileFile.h"
#include "transfer/TransferFile.h"
#include "transfer/ascii/AsciiTransfer.h"
#include "transfer/import/ImportFieldOrders.h"
#include "transfer/import/OwnImport.h"
#include "transfer/settings/TransferSettings.h"
#include "transfer/ui/TransferPromptsUi.h"
#include "widgets/QtText.h"
#include "widgets/lists/DualListPicker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace qv {
namespace {

constexpr HelpContext kOwnFormatHelp{555};
constexpr HelpContext kAsciiHelp{560};
constexpr HelpContext kILinkHelp{565};
constexpr HelpContext kArchiveHelp{568};

// The type buttons, in the order in which they stand, and the last of them, Mixed.
struct TypeButton {
    StringId text;
    const char* name;
    EntryType type;
};
constexpr TypeButton kTypeButtons[] = {
    {StringId::ImportSchedule, "scheduleType", EntryType::Schedule},
    {StringId::ImportTask, "taskType", EntryType::Task},
    {StringId::ImportNote, "noteType", EntryType::Note},
    {StringId::ImportAddress, "addressType", EntryType::Address},
    {StringId::ImportMessage, "messageType", EntryType::Message},
};
// Mixed has no row in the table; its index is the one just past the end, 5, which is also the last
// index of typeButtons_.
constexpr std::size_t kMixedButton = std::size(kTypeButtons);
// Must stay the index of the Message row above, since CreateTypePane hides the button at this
// place.
constexpr std::size_t kMessageButton = 4;

/// The type combo offers every type but R-Urezu, in type order.
int ComboRowOf(EntryType type)
{
    const int number = static_cast<int>(type);
    // Types after R-Urezu move up one row. With R-Urezu at number n, type n - 1 keeps row n - 1
    // and type n + 1 gets row n. R-Urezu itself would also give n, the row of its successor.
    return number - (number > static_cast<int>(EntryType::RUrezu) ? 1 : 0);
}

EntryType TypeOfComboRow(int row)
{
    // The inverse of ComboRowOf: row n - 1 gives type n - 1 and row n gives n + 1, so no row
    // yields R-Urezu.
    return static_cast<EntryType>(row + (row >= static_cast<int>(EntryType::RUrezu) ? 1 : 0));
}

void AddFieldItem(QListWidget& list, EntryFieldCode field)
{
    auto* item = new QListWidgetItem(FromAnsi(FieldNameOf(field)));
    item->setData(Qt::UserRole, static_cast<int>(field));
    list.addItem(item);
}

/// What a line may and must give: Type only while the lines name their types, and the fields that a type
/// needs stay in its order.
class TImportFieldPicker : public TFieldPicker {
public:
    // `mixed` is kept as a reference and the type as a callback, so the picker follows the
    // dialog's later changes without being told. The variable behind `mixed` must outlive the
    // picker.
    TImportFieldPicker(QListWidget& omit, TDragListBox& include, QAbstractButton& add,
                       QAbstractButton& remove, const bool& mixed, std::function<EntryType()> typeOnView)
        : TFieldPicker(omit, include, add, remove), mixed_(mixed), typeOnView_(std::move(typeOnView))
    {
    }

    void SetSelected(const FieldList& fields) override
    {
        // Clearing the list leaves no current row, so there is nothing for the Remove button to
        // act on. Codes from None upwards are dropped from the order, and so is Type unless the
        // lines are mixed.
        Selected().clear();
        RemoveButton().setEnabled(false);
        for (const EntryFieldCode field : fields)
            if (field < EntryFieldCode::None && (field != EntryFieldCode::Type || mixed_))
                AddFieldItem(Selected(), field);
    }

    void FillAvailable(const FieldList& chosen, EntryType type) override
    {
        Available().clear();
        AddButton().setEnabled(false);
        // A field is offered only while it is not in the chosen order: if a type has five
        // importable fields and two of them are chosen, three appear here.
        for (const EntryFieldCode field : ImportableFields(type, mixed_))
            if (!RowHolds(chosen, field))
                AddFieldItem(Available(), field);
    }

    void Remove() override
    {
        const QListWidgetItem* item = Selected().currentItem();
        if (item == nullptr)
            return;
        // The item's text is the name that AddFieldItem took from FieldNameOf, and it is turned
        // back into the code here. The check uses the type on view, because the same field may be
        // required for one type and optional for another.
        const auto field = FieldOfName(ToAnsi(item->text()));
        if (IsRequiredImportField(typeOnView_(), field))
            return gMessenger->Beep(LoadString(StringId::ImportFieldRequired));
        TFieldPicker::Remove();
    }

private:
    const bool& mixed_;
    std::function<EntryType()> typeOnView_;
};

/// Closes the file of a run however the run ends.
class TOpenTransferFile {
public:
    explicit TOpenTransferFile(FileHandle file) : file_(file) {}
    TOpenTransferFile(const TOpenTransferFile&) = delete;
    TOpenTransferFile& operator=(const TOpenTransferFile&) = delete;
    ~TOpenTransferFile()
    {
        // A failed close is not reported, and its code is cleared so that it is not taken for an
        // error of a later operation.
        if (!gFileTable.Close(file_))
            ErrorCode = Error::None;
    }
    FileHandle Handle() const { return file_; }

private:
    FileHandle file_;
};

}  // namespace

TImportDialog::TImportDialog(TDatabaseSession& session, QWidget* parent)
    : TTransferDialog(LoadText(StringId::ImportDialogTitle), parent, session,
                      {kOwnFormatHelp, kAsciiHelp, kILinkHelp, kArchiveHelp}),
      lastExportDate_(kNoExportYet)
{
    setObjectName(QStringLiteral("importDialog"));
    // Within a constructor this call reaches the override of this class, which replaces the
    // initial kNoExportYet with the stored date.
    ReadSettings();
}

TImportDialog::~TImportDialog() = default;

void TImportDialog::ReadSettings()
{
    TTransferDialog::ReadSettings();
    lastExportDate_ = LastExportMark().date;
}

bool TImportDialog::WriteSettings(TransferType type)
{
    const bool written = TTransferDialog::WriteSettings(type);
    // An archive is no export: what was exported since stays to be reconciled against.
    if (type == TransferType::Own) {
        TUserProfileFile profile;
        if (!profile.Retarget(Session().systemFile) || !MarkOwnFormatImport(profile))
            ErrorCode = Error::None;
    }
    // Errors of the settings and of the import mark end here. The caller sees only the base
    // class's result, which a failed mark does not change.
    ErrorCode = Error::None;
    return written;
}

std::unique_ptr<TFieldPicker> TImportDialog::MakeFieldPicker(QListWidget& omit, TDragListBox& include,
                                                             QAbstractButton& add, QAbstractButton& remove)
{
    // Without a combo there is no row to ask, so the type falls back to asciiType_. In mixed mode
    // the combo can stand on another type than asciiType_, which is why it is asked first.
    return std::make_unique<TImportFieldPicker>(omit, include, add, remove, mixed_, [this] {
        const QComboBox* combo = AsciiTypeCombo();
        return combo != nullptr ? TypeOfComboRow(combo->currentIndex()) : asciiType_;
    });
}

void TImportDialog::CreateTypePane(TransferType type, QWidget& pane)
{
    if (type != TransferType::Ascii) {
        TTransferDialog::CreateTypePane(type, pane);
        return;
    }
    // The buttons are made before the base class fills the pane, so their group enters the pane's
    // layout ahead of what it adds.
    MakeTypeButtons(pane);
    TTransferDialog::CreateTypePane(type, pane);

    // Message lines are offered only for a network database. Elsewhere a remembered Message type
    // becomes Schedule, so that the button checked below is not a hidden one.
    const bool network = Session().header.IsNetworkDatabase();
    QRadioButton* message = typeButtons_[kMessageButton];
    message->setVisible(network);
    message->setEnabled(network);
    if (!network && asciiType_ == EntryType::Message)
        asciiType_ = EntryType::Schedule;

    if (QComboBox* combo = AsciiTypeCombo())
        combo->setCurrentIndex(ComboRowOf(asciiType_));
    if (mixed_) {
        // setChecked does not emit clicked, so ChooseMixed has to be called here for the pane to
        // match the button.
        typeButtons_[kMixedButton]->setChecked(true);
        ChooseMixed();
    } else {
        for (std::size_t button = 0; button < kMixedButton; ++button)
            if (kTypeButtons[button].type == asciiType_)
                typeButtons_[button]->setChecked(true);
        ShowAsciiOrder();
        if (QComboBox* combo = AsciiTypeCombo())
            combo->setEnabled(false);
    }
}

void TImportDialog::MakeTypeButtons(QWidget& pane)
{
    auto* box = Named(new QGroupBox(LoadText(StringId::ImportTypeGroup), &pane), "lineTypes");
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t button = 0; button <= kMixedButton; ++button) {
        const bool mixed = button == kMixedButton;
        auto* radio =
            new QRadioButton(LoadText(mixed ? StringId::ImportMixed : kTypeButtons[button].text), box);
        radio->setObjectName(QLatin1String(mixed ? "mixedTypes" : kTypeButtons[button].name));
        group->addButton(radio);
        // Three buttons to a row: Message, button 4, goes to row 1, column 1, and Mixed, button 5,
        // to row 1, column 2.
        grid->addWidget(radio, static_cast<int>(button / 3), static_cast<int>(button % 3));
        typeButtons_[button] = radio;
        if (mixed)
            connect(radio, &QRadioButton::clicked, this, &TImportDialog::ChooseMixed);
        else
            connect(radio, &QRadioButton::clicked, this,
                    [this, type = kTypeButtons[button].type] { ChooseAsciiType(type); });
    }
    PaneLayout().addWidget(box);
}

void TImportDialog::DestroyTypePane(TransferType type)
{
    TTransferDialog::DestroyTypePane(type);
    // The buttons are children of the pane, so the pointers are dropped with it.
    typeButtons_.fill(nullptr);
}

void TImportDialog::ChooseAsciiType(EntryType type)
{
    QComboBox* combo = AsciiTypeCombo();
    if (combo == nullptr)
        return;
    // Stored first, while mixed_ and the combo still describe the order on view; later it could be
    // filed under another type.
    StoreAsciiOrder();
    mixed_ = false;
    asciiType_ = type;
    combo->setCurrentIndex(ComboRowOf(type));  // shows that type's row, when it is another
    ShowAsciiOrder();                          // without Type, now that the lines do not name it
    combo->setEnabled(false);
}

void TImportDialog::ChooseMixed()
{
    QComboBox* combo = AsciiTypeCombo();
    if (combo == nullptr)
        return;
    StoreAsciiOrder();
    mixed_ = true;
    // Works on the stored orders, so it comes after the store, which could otherwise overwrite it,
    // and before the show, which displays its result.
    PutTypeFirst(Orders());
    ShowAsciiOrder();
    // Each type's row can now be edited in turn.
    combo->setEnabled(true);
}

std::optional<QString> TImportDialog::ChooseFile(const FileChoice& choice)
{
    QFileDialog dialog(this, choice.title, choice.path);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(choice.filters);
    dialog.setDefaultSuffix(choice.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void TImportDialog::accept()
{
    const TransferType type = CurrentType();
    // Saved before the checks, so that they and the import work with what the pane now holds.
    SavePaneData(type);
    if (type == TransferType::ILink && !CheckILinkFileNames()) {
        ShowMessageRes(StringId::IllegalFileName, Severity::Warning);
        return;
    }
    if (!RunImport(type))
        return;
    THelpDialog::accept();
}

bool TImportDialog::RunImport(TransferType type)
{
    TTransferPromptsUi prompts(this);
    // The frame around each import. Settings are stored before the import starts, so they are kept
    // even if it fails. For our own format this also sets the import mark beforehand.
    const auto run = [&](auto&& import) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetRunning(true);
        WriteSettings(type);
        import();
        SetRunning(false);
        QApplication::restoreOverrideCursor();
    };

    if (type == TransferType::ILink) {
        // Returning before `run` stores no settings and keeps the dialog open. Once an import has
        // run, the result is true even if it failed.
        if (Translator() == nullptr)
            return false;
        run([&] {
            if (!RunILinkImport(Session(), *this, prompts, *Translator(), Target()))
                ErrorCode = Error::None;
        });
        return true;
    }

    // An import only reads its file.
    const auto file = OpenTransferFile(Path(), TransferOpen::Read);
    if (!file)
        return false;
    // Declared outside `run`, so the file stays open for the whole import and is closed when this
    // method returns.
    const TOpenTransferFile open(*file);
    if (type == TransferType::Ascii) {
        AsciiImportOptions options;
        options.orders = Orders();
        options.mixed = mixed_;
        options.type = asciiType_;
        run([&] {
            if (!ImportAscii(Session(), *this, open.Handle(), Path(), options))
                ErrorCode = Error::None;
        });
    } else {
        // Both our own export file and an archive come this way; only WriteSettings treats them
        // differently. The date is the one read when the settings were loaded.
        TOwnImport import(Session(), prompts, *this);
        import.lastExportDate = lastExportDate_;
        run([&] {
            if (!import.ImportExportFile(open.Handle()))
                ErrorCode = Error::None;
        });
    }
    return true;
}

}  // namespace qv
