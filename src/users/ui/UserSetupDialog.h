#pragma once

#include "storage/userdef/UserSetupRecord.h"
#include "widgets/HelpDialog.h"

class QCheckBox;

namespace qv {

class TAnsiEdit;

inline constexpr HelpContext kUserSetupHelp{355};

/// The five forms over a UserSetupRecord: adding a system user (by hand or from the network), changing
/// one, and adding a database member (by hand or from the network). The record's request picks the form.
class TUserSetupDialog : public THelpDialog {
    Q_OBJECT

public:
    enum class Form { AddNetworkUser, ModifyUser, AddMember, AddNetworkMember, AddUser };

    static Form FormFor(const UserSetupRecord& record);

    /// The record's password is cleared first: a form never shows one.
    TUserSetupDialog(UserSetupRecord& record, QWidget* parent);

    void accept() override;

private:
    bool IsUserForm() const
    {
        return form_ == Form::AddNetworkUser || form_ == Form::ModifyUser || form_ == Form::AddUser;
    }
    void BuildUserForm();
    void BuildMemberForm();

    UserSetupRecord& record_;
    Form form_;
    TAnsiEdit* loginName_ = nullptr;
    TAnsiEdit* password_ = nullptr;
    QCheckBox* clearPassword_ = nullptr;
    TAnsiEdit* externalMailName_ = nullptr;
    QCheckBox* mayIndexText_ = nullptr;
    TAnsiEdit* displayName_ = nullptr;
};

/// Runs the form. False, with UserResult::Cancelled, when the user cancelled it.
bool RunUserDialog(UserSetupRecord& record, QWidget* parent);

}  // namespace qv
