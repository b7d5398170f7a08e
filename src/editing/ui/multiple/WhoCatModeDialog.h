#pragma once

#include "editing/multiple/WhoCatMerge.h"
#include "widgets/HelpDialog.h"

#include <optional>

class QRadioButton;
class QWidget;

namespace qv {

inline constexpr HelpContext kWhoCatModeHelp{140};

/// "Do you want to": in Multiple Modify, whether the assignees or categories chosen next are added to those
/// of the selected entries, taken away from them, or put in place of them. The choice opens on Select more
/// until it has been made once, then on the one made before. The members who may view or modify an entry
/// are asked for with the assignees' wording.
class TWhoCatModeDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `assignees`: the assignees' wording, else the categories'.
    TWhoCatModeDialog(bool assignees, WhoCatChoice present, QWidget* parent);
    ~TWhoCatModeDialog() override;

    /// The choice that the buttons show.
    WhoCatChoice Choice() const;

private:
    QRadioButton* selectMore_;
    QRadioButton* deselect_;
    QRadioButton* replaceAll_;
};

/// Runs the dialog: the choice made, or nothing when it was cancelled. `present` is the choice made before,
/// or WhoCatChoice::NotAsked.
std::optional<WhoCatChoice> AskWhoCatChoice(QWidget* parent, bool assignees, WhoCatChoice present);

}  // namespace qv
