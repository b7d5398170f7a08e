#pragma once

#include "storage/storfmgr/RecordTypes.h"
#include "widgets/HelpDialog.h"

class QRadioButton;

namespace qv {

class TDatabaseSession;

inline constexpr HelpContext kPositionNoteHelp{300};

/// "Position Note": moves one note to the top or the bottom of the notebook. OK moves it (PositionNote, which
/// reports a failure itself) and closes the dialog whatever came of that.
class TPositionNoteDialog : public THelpDialog {
public:
    TPositionNoteDialog(TDatabaseSession& session, RecordId note, QWidget* parent);

    void accept() override;

private:
    TDatabaseSession& session_;
    RecordId note_;
    QRadioButton* top_;
    QRadioButton* bottom_;
};

/// Position Note for the one selected note; the frame refreshes the views afterwards. True when the dialog
/// was closed with OK.
bool RunPositionNote(TDatabaseSession& session, RecordId note, QWidget* parent);

}  // namespace qv
