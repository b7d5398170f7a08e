#pragma once

#include "widgets/HelpDialog.h"

namespace qv {

/// "No Databases Found": when no database could be opened, the user creates one, opens one, or leaves.
class TSelectDatabaseDialog : public THelpDialog {
    Q_OBJECT

public:
    enum class Choice { New, Open, Exit };

    /// With `selectCaption` it is "Select or Create New Database", for a database that was deleted or could
    /// not be replaced.
    TSelectDatabaseDialog(bool selectCaption, QWidget* parent);

    Choice Chosen() const { return chosen_; }

private:
    void Choose(Choice choice);

    Choice chosen_ = Choice::Exit;
};

/// Runs the dialog and then the database dialog that the user chose. False when he chose Exit; whether a
/// database is open afterwards is for the caller to see.
bool SelectOrCreateDatabase(QWidget* parent, bool selectCaption = false);

}  // namespace qv
