// clang-format off
// Before Qt, whose keyword macros would rewrite the entries' names.
#include "entries/DatabaseSession.h"
// clang-format on

#include "shell/database/DatabaseDialog.h"

#include "platform/CodePage.h"
#include "session/DatabaseListing.h"
#include "storage/Text.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace qv {

namespace {

constexpr int kNameLength = 8;

// The directory list shows the parent and each subdirectory in brackets; the text past them is the name.
const QString kParentEntry = QStringLiteral("[..]");

QString DirectoryEntry(const std::string& name)
{
    return QLatin1Char('[') + FromPath(name) + QLatin1Char(']');
}

/// Without its final '/', except for the root.
QString ShownPath(const std::string& directory)
{
    std::string path = directory;
    if (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return FromPath(path);
}

std::string WithSlash(std::string path)
{
    if (!path.ends_with('/'))
        path += '/';
    return path;
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return !path.empty() && path.starts_with('/') && std::filesystem::is_directory(path, error);
}

}  // namespace

TDatabaseDialog::TDatabaseDialog(const DatabaseDialogSetup& setup, QWidget* parent, CarryOut carryOut)
    : THelpDialog(setup.caption, setup.help, parent), mode_(setup.mode), networkDefault_(setup.network),
      carryOut_(std::move(carryOut))
{
    setObjectName(QStringLiteral("databaseDialog"));
    if (!carryOut_)
        carryOut_ = [](const DatabaseChoice& choice) { return CarryOutDatabaseChoice(gDatabase, choice); };

    BuildFields(setup);
    name_->SetAnsiText(setup.name);
    if (!ChangeDirectory(setup.directory))
        ChangeDirectory(WithSlash(ToPath(QDir::homePath())));
    FillPlaces(setup.places);
    name_->selectAll();
    name_->setFocus(Qt::OtherFocusReason);
}

void TDatabaseDialog::BuildFields(const DatabaseDialogSetup& setup)
{
    QFormLayout* form = AddForm();
    name_ = Named(new TAnsiEdit(kNameLength, this), "name");
    form->addRow(setup.newNameLabel ? QStringLiteral("&New Database Name:")
                                    : QStringLiteral("Database &Name:"),
                 name_);
    path_ = Named(new QLabel(this), "path");
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Directory:"), path_);

    auto* lists = new QGridLayout;
    databases_ = Named(new QListWidget(this), "databases");
    directories_ = Named(new QListWidget(this), "directories");
    auto* databasesLabel = new QLabel(QStringLiteral("Data&bases:"), this);
    auto* directoriesLabel = new QLabel(QStringLiteral("Di&rectories:"), this);
    databasesLabel->setBuddy(databases_);
    directoriesLabel->setBuddy(directories_);
    lists->addWidget(databasesLabel, 0, 0);
    lists->addWidget(directoriesLabel, 0, 1);
    lists->addWidget(databases_, 1, 0);
    lists->addWidget(directories_, 1, 1);
    Body()->addLayout(lists, 1);

    auto* placesForm = new QFormLayout;
    places_ = Named(new QComboBox(this), "places");
    places_->setEditable(true);
    places_->setInsertPolicy(QComboBox::NoInsert);
    places_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    placesForm->addRow(QStringLiteral("&Look in:"), places_);
    Body()->addLayout(placesForm);

    if (setup.offerDatabaseType) {
        auto* typeForm = new QFormLayout;
        databaseType_ = Named(new QComboBox(this), "databaseType");
        databaseType_->addItems({QStringLiteral("Single User"), QStringLiteral("Network Emulation")});
        databaseType_->setCurrentIndex(setup.network ? 1 : 0);
        typeForm->addRow(QStringLiteral("Database &Type:"), databaseType_);
        Body()->addLayout(typeForm);
    }
    if (setup.offerSystemLocation) {
        auto* locationForm = new QFormLayout;
        systemLocation_ = Named(new QLineEdit(FromPath(setup.systemLocation), this), "systemLocation");
        locationForm->addRow(QStringLiteral("&System Location:"), systemLocation_);
        Body()->addLayout(locationForm);
    }

    // Only a database that the user selects is named: the list's first one becomes current when the Tab
    // key merely passes through it.
    connect(databases_, &QListWidget::itemSelectionChanged, this, &TDatabaseDialog::OnDatabaseChosen);
    connect(databases_, &QListWidget::itemDoubleClicked, this, [this] {
        OnDatabaseChosen();
        accept();
    });
    connect(directories_, &QListWidget::activated, this, &TDatabaseDialog::OnDirectoryActivated);
    connect(places_, &QComboBox::activated, this, &TDatabaseDialog::OnPlaceChosen);
    connect(places_->lineEdit(), &QLineEdit::returnPressed, this, &TDatabaseDialog::OnPlaceChosen);

    setTabOrder(name_, databases_);
    setTabOrder(databases_, directories_);
    setTabOrder(directories_, places_);
}

bool TDatabaseDialog::ChangeDirectory(const std::string& directory)
{
    if (!IsDirectory(directory))
        return false;
    directory_ = WithSlash(std::filesystem::path(directory).lexically_normal().string());
    FillLists();
    return true;
}

void TDatabaseDialog::FillLists()
{
    databases_->clear();
    for (const std::string& name : ListDatabases(directory_))
        databases_->addItem(FromPath(name));
    databases_->setCurrentRow(-1);

    directories_->clear();
    if (directory_ != "/")
        directories_->addItem(kParentEntry);
    for (const std::string& name : ListSubdirectories(directory_))
        directories_->addItem(DirectoryEntry(name));

    path_->setText(ShownPath(directory_));
    if (places_ != nullptr)
        places_->setEditText(ShownPath(directory_));
}

void TDatabaseDialog::FillPlaces(const std::vector<std::string>& places)
{
    QStringList shown;
    for (const std::string& place : places)
        if (IsDirectory(place) && !shown.contains(ShownPath(WithSlash(place))))
            shown.append(ShownPath(WithSlash(place)));
    places_->addItems(shown);
    places_->setEditText(ShownPath(directory_));
}

void TDatabaseDialog::OnDatabaseChosen()
{
    if (const QList<QListWidgetItem*> items = databases_->selectedItems(); !items.isEmpty()) {
        const QListWidgetItem* item = items.front();
        name_->SetAnsiText(ToAnsi(item->text()));
        name_->selectAll();
    }
}

void TDatabaseDialog::OnDirectoryActivated()
{
    const QListWidgetItem* item = directories_->currentItem();
    if (item == nullptr)
        return;
    const QString entry = item->text();
    if (entry == kParentEntry) {
        ChangeDirectory(ParentDirectory(directory_));
    } else {
        ChangeDirectory(directory_ + ToPath(entry.mid(1, entry.size() - 2)));
    }
    directories_->setCurrentRow(0);
}

void TDatabaseDialog::OnPlaceChosen()
{
    const std::string typed = ToPath(places_->currentText().trimmed());
    const std::string place = typed.starts_with('/') ? typed : directory_ + typed;
    if (!ChangeDirectory(place)) {
        const std::string text = Printf(LoadString(StringId::NoDirectory), Utf8ToAnsi(place).c_str());
        Refuse(places_, FromAnsi(text));
        places_->lineEdit()->selectAll();
    }
}

DatabaseChoice TDatabaseDialog::ReadFields() const
{
    DatabaseChoice choice;
    switch (mode_) {
    case DatabaseDialogMode::Open:
        choice.action = DatabaseAction::Open;
        break;
    case DatabaseDialogMode::New:
        choice.action = DatabaseAction::Create;
        break;
    case DatabaseDialogMode::Rename:
        choice.action = DatabaseAction::Rename;
        break;
    case DatabaseDialogMode::Choose:
        choice.action = DatabaseAction::Choose;
        break;
    }
    choice.directory = directory_;
    choice.name = name_->AnsiText();
    choice.network = databaseType_ != nullptr ? databaseType_->currentIndex() == 1 : networkDefault_;
    if (systemLocation_ != nullptr)
        choice.systemLocation = ToPath(systemLocation_->text().trimmed());
    return choice;
}

void TDatabaseDialog::accept()
{
    // Enter in the directory list has opened the directory; Enter in the places has gone there.
    if (directories_->hasFocus() || places_->hasFocus() || places_->lineEdit()->hasFocus())
        return;
    choice_ = ReadFields();
    if (choice_.name.empty())
        return;
    const ChoiceOutcome outcome = carryOut_(choice_);
    switch (outcome.next) {
    case ChoiceOutcome::Next::Close:
        THelpDialog::accept();
        return;
    case ChoiceOutcome::Next::Cancel:
        reject();
        return;
    case ChoiceOutcome::Next::Stay:
        Refuse(outcome.focus == ChoiceField::SystemLocation && systemLocation_ != nullptr
                   ? static_cast<QWidget*>(systemLocation_)
                   : name_);
        return;
    }
}

}  // namespace qv
