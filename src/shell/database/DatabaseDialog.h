#pragma once

#include "session/DatabaseChoice.h"
#include "widgets/HelpDialog.h"

#include <functional>
#include <string>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;

namespace qv {

class TAnsiEdit;
class TPathLabel;

enum class DatabaseDialogMode {
    Open,
    New,
    Rename,

    // These only name a database, for a command that does the rest itself.
    Translate,  ///< lists the databases of version 1.x
    Rebuild,
};

/// What the dialog starts with, and what it is for.
struct DatabaseDialogSetup {
    DatabaseDialogMode mode = DatabaseDialogMode::Open;
    std::string directory;  ///< the host's path, ending in '/'
    std::string name;       ///< in ANSI

    QString caption;
    HelpContext help = HelpContext::Index;

    bool offerDatabaseType = false;  ///< Single User or Network Emulation, of a new database
    bool network = false;            ///< chosen at first; without the choice, what a new database is
    bool offerSystemLocation = false;
    std::string systemLocation;  ///< shown at first
    bool newNameLabel = false;   ///< "New Database Name" for the name field

    /// The places that the Look in list offers besides the directory shown.
    std::vector<std::string> places;
};

/// The Open, New and Rename Database dialog: a database's name, the databases of the directory shown (found
/// by their main stores, or in Translate by their version 1.x index files), its subdirectories, and a list of
/// places to look in, where any directory can also be typed. OK carries the choice out
/// (CarryOutDatabaseChoice) and closes only when that is done; a refused choice keeps the dialog open with
/// the focus on the field at fault.
class TDatabaseDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `carryOut` does the work of OK; it is CarryOutDatabaseChoice on gDatabase unless a test gives another.
    using CarryOut = std::function<ChoiceOutcome(const DatabaseChoice&)>;

    TDatabaseDialog(const DatabaseDialogSetup& setup, QWidget* parent, CarryOut carryOut = {});

    /// What the user chose last; after OK, what was carried out.
    const DatabaseChoice& Choice() const { return choice_; }

    /// The directory shown, ending in '/'.
    const std::string& Directory() const { return directory_; }

    /// Shows the directory, when it exists. False, and nothing changes, when it does not.
    bool ChangeDirectory(const std::string& directory);

public Q_SLOTS:
    void accept() override;

private:
    void BuildFields(const DatabaseDialogSetup& setup);
    void AddDatabaseType(QGridLayout* grid, int row, bool network);
    void FillLists();
    void FillPlaces(const std::vector<std::string>& places);
    void OnDirectoryActivated();
    void OnPlaceChosen();
    void OnDatabaseChosen();
    DatabaseChoice ReadFields() const;

    DatabaseDialogMode mode_;
    bool networkDefault_;
    std::string directory_;
    DatabaseChoice choice_;
    CarryOut carryOut_;

    TAnsiEdit* name_ = nullptr;
    TPathLabel* path_ = nullptr;
    QListWidget* databases_ = nullptr;
    QListWidget* directories_ = nullptr;
    QComboBox* places_ = nullptr;
    QButtonGroup* databaseType_ = nullptr;  ///< Single User or Network Emulation
    QLineEdit* systemLocation_ = nullptr;
};

}  // namespace qv
