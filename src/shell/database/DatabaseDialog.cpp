/*
 * Lets the user name a database and its directory, and has the choice carried out before it
 * closes. ChangeDirectory is the one place that sets directory_, and it refills both lists, the
 * path label and the places field, so these agree with one another. accept() reads the fields into
 * choice_, hands it to carryOut_, and closes, cancels or stays open according to the outcome. The
 * fields for database type and system location exist only when the setup offers them, and code
 * that uses them tests for null first.
 */
#include "shell/database/DatabaseDialog.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "session/DatabaseListing.h"
#include "storage/Text.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

namespace qv {

/// A path as long as the directories go deep would widen the dialog past the screen: what does not fit is
/// left out in the middle, and the whole path is the tool tip.
class TPathLabel : public QLabel {
public:
    explicit TPathLabel(QWidget* parent) : QLabel(parent)
    {
        setTextInteractionFlags(Qt::NoTextInteraction);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override
    {
        const QSize whole = QLabel::sizeHint();
        // At 7 pixels for an average character the label asks for at most 60 * 7 = 420, however
        // long the path is.
        return {std::min(whole.width(), kWidestInCharacters * fontMetrics().averageCharWidth()),
                whole.height()};
    }

    // Without a minimum width of 0 the layout could not make the label narrower than its whole
    // text, and a long path would hold the dialog wide.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    void SetPath(const QString& path)
    {
        setText(path);
        setToolTip(path);
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is shortened anew at each painting to the width the label has then, so a wider
        // dialog shows more of the path. text() itself stays whole.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }

private:
    static constexpr int kWidestInCharacters = 60;
};

namespace {

constexpr int kNameLength = 8;
constexpr int kListWidthInCharacters = 28;
constexpr int kListHeightInLines = 10;

// The buttons of the database type.
constexpr int kSingleUser = 0;
constexpr int kNetworkEmulation = 1;

// The directory list shows the parent and each subdirectory in brackets; the text past them is the name.
const QString kParentEntry = QStringLiteral("[..]");

// OnDirectoryActivated takes exactly one character off each end to get the name back, so a change
// of the brackets must be made in both places.
QString DirectoryEntry(const std::string& name)
{
    return QLatin1Char('[') + FromPath(name) + QLatin1Char(']');
}

/// Without its final '/', except for the root.
QString ShownPath(const std::string& directory)
{
    // "/data/office/" is shown as "/data/office", while "/" stays, since without its slash nothing
    // would be left.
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

// Only absolute paths pass, so the program's working directory has no influence. With the
// error_code overload a missing or unreadable path gives false instead of throwing an exception.
bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return !path.empty() && path.starts_with('/') && std::filesystem::is_directory(path, error);
}

}  // namespace

// The widgets must exist before anything is filled in, and directory_ must be set before
// FillPlaces, which writes it into the places field. A starting directory that is gone is replaced
// by the home directory. Without a carryOut of the caller's, the choice is carried out on
// gDatabase with no callback for closing views.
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
    // One grid, so that the labels of the fields above the lists and below them line up.
    auto* grid = new QGridLayout;
    Body()->addLayout(grid, 1);
    int row = 0;
    const auto addRow = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };

    name_ = Named(new TAnsiEdit(kNameLength, this), "name");
    addRow(setup.newNameLabel ? QStringLiteral("&New Database Name:") : QStringLiteral("Database &Name:"),
           name_);
    path_ = Named(new TPathLabel(this), "path");
    grid->addWidget(new QLabel(QStringLiteral("Directory:"), this), row, 0);
    grid->addWidget(path_, row++, 1);

    auto* lists = new QGridLayout;
    databases_ = Named(new QListWidget(this), "databases");
    directories_ = Named(new QListWidget(this), "directories");
    auto* databasesLabel = new QLabel(QStringLiteral("Data&bases:"), this);
    auto* directoriesLabel = new QLabel(QStringLiteral("Di&rectories:"), this);
    databasesLabel->setBuddy(databases_);
    directoriesLabel->setBuddy(directories_);
    lists->addWidget(databasesLabel, 0, 0);
    lists->addWidget(directoriesLabel, 0, 1);
    for (QListWidget* list : {databases_, directories_})
        list->setMinimumSize(kListWidthInCharacters * fontMetrics().averageCharWidth(),
                             kListHeightInLines * fontMetrics().lineSpacing());
    lists->addWidget(databases_, 1, 0);
    lists->addWidget(directories_, 1, 1);
    lists->setRowStretch(1, 1);
    grid->addLayout(lists, row, 0, 1, 2);
    // The row with the lists takes all extra height, so a taller dialog shows more entries and the
    // single-line fields keep their size.
    grid->setRowStretch(row++, 1);

    places_ = Named(new QComboBox(this), "places");
    // Marked before the combo box can polish it: a path is the host's own, and no text to be stored.
    auto* typedPlace = new QLineEdit(places_);
    KeepHostText(typedPlace);
    places_->setLineEdit(typedPlace);
    // A typed path is not added to the list of places; pressing Enter only goes there.
    places_->setInsertPolicy(QComboBox::NoInsert);
    places_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addRow(QStringLiteral("&Look in:"), places_);

    // The row is counted on even though AddDatabaseType adds its box itself, so that the system
    // location lands below it.
    if (setup.offerDatabaseType)
        AddDatabaseType(grid, row++, setup.network);
    if (setup.offerSystemLocation) {
        systemLocation_ = Named(new QLineEdit(FromPath(setup.systemLocation), this), "systemLocation");
        KeepHostText(systemLocation_);
        addRow(QStringLiteral("&System Location:"), systemLocation_);
    }
    grid->setColumnStretch(1, 1);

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

    // The optional fields are created after the others and only for some setups, so the Tab order
    // is collected first and then set pair by pair.
    std::vector<QWidget*> order{name_, databases_, directories_, places_};
    if (databaseType_ != nullptr)
        for (QAbstractButton* button : databaseType_->buttons())
            order.push_back(button);
    if (systemLocation_ != nullptr)
        order.push_back(systemLocation_);
    for (std::size_t next = 1; next < order.size(); ++next)
        setTabOrder(order[next - 1], order[next]);
}

void TDatabaseDialog::AddDatabaseType(QGridLayout* grid, int row, bool network)
{
    auto* box = Named(new QGroupBox(QStringLiteral("Database Type"), this), "databaseTypeBox");
    auto* buttons = new QHBoxLayout(box);
    auto* single = Named(new QRadioButton(QStringLiteral("&Single User"), box), "singleUser");
    auto* emulation = Named(new QRadioButton(QStringLiteral("Network &Emulation"), box), "networkEmulation");
    buttons->addWidget(single);
    buttons->addWidget(emulation);
    buttons->addStretch();
    // The group's ids are what ReadFields compares with checkedId(), and one button is checked
    // from the start, so there is a type to read even if the user touches neither.
    databaseType_ = new QButtonGroup(this);
    databaseType_->addButton(single, kSingleUser);
    databaseType_->addButton(emulation, kNetworkEmulation);
    (network ? emulation : single)->setChecked(true);
    grid->addWidget(box, row, 0, 1, 2);
}

// On false nothing has changed, so callers can try another directory or report the failure.
// Otherwise directory_ is absolute and ends in '/', which lets the other methods append a name
// directly.
bool TDatabaseDialog::ChangeDirectory(const std::string& directory)
{
    if (!IsDirectory(directory))
        return false;
    // Works on the text of the path alone: "/data/x/../office" becomes "/data/office/". Symbolic
    // links are not resolved.
    directory_ = WithSlash(std::filesystem::path(directory).lexically_normal().string());
    FillLists();
    return true;
}

void TDatabaseDialog::FillLists()
{
    databases_->clear();
    const bool previousVersion = mode_ == DatabaseDialogMode::Translate;
    for (const std::string& name :
         previousVersion ? ListPreviousVersionDatabases(directory_) : ListDatabases(directory_))
        databases_->addItem(FromPath(name));
    // With no current row, Enter in this list does not take a database that the user has not moved
    // to.
    databases_->setCurrentRow(-1);

    directories_->clear();
    // The root has no parent, so "[..]" is left out there.
    if (directory_ != "/")
        directories_->addItem(kParentEntry);
    for (const std::string& name : ListSubdirectories(directory_))
        directories_->addItem(DirectoryEntry(name));

    path_->SetPath(ShownPath(directory_));
    if (places_ != nullptr)
        places_->setEditText(ShownPath(directory_));
}

void TDatabaseDialog::FillPlaces(const std::vector<std::string>& places)
{
    QStringList shown;
    // Places are compared in their shown form, so "/data/office" and "/data/office/" count as one.
    // What is empty, relative or no longer there is left out.
    for (const std::string& place : places)
        if (IsDirectory(place) && !shown.contains(ShownPath(WithSlash(place))))
            shown.append(ShownPath(WithSlash(place)));
    places_->addItems(shown);
    // Adding items to an empty combo box makes the first one current and puts it into the field,
    // so the directory has to be written back afterwards.
    places_->setEditText(ShownPath(directory_));
}

void TDatabaseDialog::OnDatabaseChosen()
{
    // Refilling the list can clear the selection as well; the name in the field is then left as it
    // was.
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
    // The text is copied because ChangeDirectory clears the list, and `item` is gone after that.
    const QString entry = item->text();
    if (entry == kParentEntry) {
        ChangeDirectory(ParentDirectory(directory_));
    } else {
        // "[office]" has 8 characters, so mid(1, 6) gives "office", and from "/data/" the new path
        // is "/data/office".
        ChangeDirectory(directory_ + ToPath(entry.mid(1, entry.size() - 2)));
    }
    directories_->setCurrentRow(0);
}

void TDatabaseDialog::OnPlaceChosen()
{
    const std::string typed = ToPath(places_->currentText().trimmed());
    // A path without a leading '/' is taken from the directory shown: "office" typed in "/data/"
    // means "/data/office". An empty field yields the present directory, which is just listed
    // again.
    const std::string place = typed.starts_with('/') ? typed : directory_ + typed;
    if (!ChangeDirectory(place)) {
        const std::string text = Printf(LoadString(StringId::NoDirectory), Utf8ToAnsi(place).c_str());
        Refuse(places_, FromAnsi(text));
        // The rejected text stays in the field, selected, so that it can be corrected or typed
        // over.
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
    case DatabaseDialogMode::Translate:
    case DatabaseDialogMode::Rebuild:
        // Translate and Rebuild share one action, as the dialog does no more than name the
        // database for them.
        choice.action = DatabaseAction::Choose;
        break;
    }
    choice.directory = directory_;
    choice.name = name_->AnsiText();
    // Without the buttons the type is the one the setup gave, so the caller decides it.
    choice.network =
        databaseType_ != nullptr ? databaseType_->checkedId() == kNetworkEmulation : networkDefault_;
    if (systemLocation_ != nullptr)
        choice.systemLocation = ToPath(systemLocation_->text().trimmed());
    return choice;
}

// Reached by the OK button, by Enter and by a double click on a database, so it first sorts out
// the cases where Enter was meant for a list or field. An empty name leaves the dialog open
// without a message.
void TDatabaseDialog::accept()
{
    // Enter in the directory list has opened the directory; Enter in the places has gone there.
    if (directories_->hasFocus() || places_->hasFocus() || places_->lineEdit()->hasFocus())
        return;
    // Enter in the list of databases is meant for the one that it shows as current.
    if (const QListWidgetItem* current = databases_->currentItem(); databases_->hasFocus() && current)
        name_->SetAnsiText(ToAnsi(current->text()));
    choice_ = ReadFields();
    if (choice_.name.empty())
        return;
    // The work is done while the dialog is still open, so a choice that fails can be corrected
    // without typing everything again.
    const ChoiceOutcome outcome = carryOut_(choice_);
    switch (outcome.next) {
    case ChoiceOutcome::Next::Close:
        THelpDialog::accept();
        return;
    case ChoiceOutcome::Next::Cancel:
        reject();
        return;
    case ChoiceOutcome::Next::Stay:
        // The system location is pointed out only when the outcome names it and the field exists;
        // any other failure leads back to the name.
        Refuse(outcome.focus == ChoiceField::SystemLocation && systemLocation_ != nullptr
                   ? static_cast<QWidget*>(systemLocation_)
                   : name_);
        return;
    }
}

}  // namespace qv
