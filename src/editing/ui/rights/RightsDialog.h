#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "editing/rights/RightsForm.h"
#endif

#include <memory>
#include <optional>

class QCheckBox;
class QListWidget;

namespace qv {

class TEntry;

inline constexpr HelpContext kRightsHelp{230};

/// "Rights": who may view the entry (" &View") and who may modify it (" &Modify"): "Private", "Shared..."
/// or "Everyone", and in Multiple Modify also "Unchanged"; and whether the modifiers may delete it. A click
/// or Space on an item chooses it; choosing "Shared..." again picks the members again. The arrow keys only
/// move through a list. A read-only dialog shows the present choices, lets "Shared..." show its members,
/// and cannot be confirmed. The entry changes only at OK (see TRightsForm).
class TRightsDialog : public THelpDialog {
    Q_OBJECT

public:
    TRightsDialog(TEntry& entry, bool readOnly, RightsAnswers answers, QWidget* parent);
    ~TRightsDialog() override;

    /// What Multiple Modify learns, after OK.
    const RightsAnswers& Answers() const;

    void accept() override;

private:
    class TPrompts;

    QListWidget* MakeList(RightsList list, const char* name);
    void Chosen(RightsList list, int row);
    void ShowChoices();

    TEntry& entry_;
    std::unique_ptr<TPrompts> prompts_;
    std::unique_ptr<TRightsForm> form_;
    QListWidget* viewing_ = nullptr;
    QListWidget* modifying_ = nullptr;
    QCheckBox* mayDelete_ = nullptr;
};

/// Runs the dialog over the entry: the answers after OK, nothing after Cancel. Cancel leaves the entry as it
/// was, also the sets of a Multiple Modify template that a choice of members prepared meanwhile.
std::optional<RightsAnswers> RunRightsDialog(QWidget* parent, TEntry& entry, bool readOnly,
                                             RightsAnswers answers);

}  // namespace qv
