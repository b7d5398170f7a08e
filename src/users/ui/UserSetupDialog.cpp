/*
 * Edits a UserSetupRecord in one of five forms and writes the fields back to it on OK. The request
 * flags and the login name pick the form, the constructor builds only that form's fields, and the
 * others stay null. accept() goes by the form and by these null pointers to decide what to write.
 * It checks the input before it writes, so a refused OK leaves the record as it was.
 * RunUserDialog() wraps all this and marks a cancelled record.
 */
#include "users/ui/UserSetupDialog.h"

#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/UserSlots.h"
#include "users/UserNames.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

namespace qv {

namespace {

// The edit has no parent yet; the form layout that takes it in gives it one.
TAnsiEdit* MakeEdit(std::size_t maxLength, const char* name)
{
    return Named(new TAnsiEdit(static_cast<int>(maxLength), nullptr), name);
}

TAnsiEdit* MakePasswordEdit(const char* name)
{
    TAnsiEdit* edit = MakeEdit(kPasswordLength, name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QString TitleOf(TUserSetupDialog::Form form)
{
    using Form = TUserSetupDialog::Form;
    switch (form) {
    case Form::ModifyUser:
        return QStringLiteral("Modify System User");
    case Form::AddMember:
    case Form::AddNetworkMember:
        return QStringLiteral("Add Database Member");
    case Form::AddNetworkUser:
    case Form::AddUser:
        // Both ways of adding a system user share the title after the switch.
        break;
    }
    return QStringLiteral("Add System User");
}

}  // namespace

// For a system user by hand, the login name tells adding from changing: empty gives AddUser,
// "ANNA" gives ModifyUser. From the network the name is filled in already and does not count.
// Without the SystemUser flag it is a member form.
TUserSetupDialog::Form TUserSetupDialog::FormFor(const UserSetupRecord& record)
{
    const bool systemUser = record.request.Has(UserRequest::SystemUser);
    const bool fromNetwork = record.request.Has(UserRequest::NameFromNetwork);
    if (systemUser && fromNetwork)
        return Form::AddNetworkUser;
    if (systemUser)
        return record.loginName.empty() ? Form::AddUser : Form::ModifyUser;
    return fromNetwork ? Form::AddNetworkMember : Form::AddMember;
}

// FormFor() is called twice because the base class needs the title before form_ exists. The form
// is settled here for good, so the login name that accept() later stores cannot change it.
TUserSetupDialog::TUserSetupDialog(UserSetupRecord& record, QWidget* parent)
    : THelpDialog(TitleOf(FormFor(record)), kUserSetupHelp, parent), record_(record), form_(FormFor(record))
{
    setObjectName(QStringLiteral("userSetup"));
    // Only a form with a password field fills it again; after the others it stays empty.
    record_.password = {};
    if (IsUserForm())
        BuildUserForm();
    else
        BuildMemberForm();
}

// Creates either password_ or clearPassword_, never both, and accept() relies on that. Changing a
// user offers only to clear the password, not to enter a new one.
void TUserSetupDialog::BuildUserForm()
{
    QFormLayout* form = AddForm();
    if (form_ == Form::AddNetworkUser)
        form->addRow(QStringLiteral("Full name:"), Named(new QLabel(FromAnsi(record_.fullName)), "fullName"));
    loginName_ = MakeEdit(kLoginNameLength, "loginName");
    // A user added by hand starts with an empty field; the other two forms offer the record's name
    // for editing.
    if (form_ != Form::AddUser)
        loginName_->SetAnsiText(record_.loginName);
    form->addRow(QStringLiteral("&Login Name:"), loginName_);
    if (form_ == Form::ModifyUser) {
        clearPassword_ = Named(new QCheckBox(QStringLiteral("&Clear")), "clearPassword");
        form->addRow(QStringLiteral("Password:"), clearPassword_);
    } else {
        password_ = MakePasswordEdit("password");
        form->addRow(QStringLiteral("&Password:"), password_);
    }
    externalMailName_ = MakeEdit(UserSetupRecord::kMailNameLength, "externalMailName");
    externalMailName_->SetAnsiText(record_.externalMailName.value_or(""));
    form->addRow(QStringLiteral("&External mail name:"), externalMailName_);
    mayIndexText_ = Named(new QCheckBox(QStringLiteral("&Index Text Permission")), "mayIndexText");
    mayIndexText_->setChecked(record_.mayIndexText.value_or(false));
    form->addRow(QString(), mayIndexText_);
    if (form_ != Form::ModifyUser) {
        // The note says what OK does beyond the fields, so it stands apart from them.
        Body()->addSpacing(fontMetrics().height() / 2);
        Body()->addWidget(
            Named(new QLabel(QStringLiteral("New user will be a member of the current database.")), "note"));
    }
}

// The login name is a label here, so only the display name can be changed.
void TUserSetupDialog::BuildMemberForm()
{
    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Login name:"), Named(new QLabel(FromAnsi(record_.loginName)), "loginName"));
    displayName_ = MakeEdit(UserSetupRecord::kDisplayNameLength, "displayName");
    displayName_->SetAnsiText(record_.displayName);
    form->addRow(QStringLiteral("&Display Name:"), displayName_);
    if (form_ == Form::AddNetworkMember)
        form->addRow(QStringLiteral("Full name:"), Named(new QLabel(FromAnsi(record_.fullName)), "fullName"));
}

void TUserSetupDialog::accept()
{
    if (!IsUserForm()) {
        const std::string display = displayName_->AnsiText();
        // An empty name keeps the dialog open and moves the focus to the field, without a message.
        if (display.empty())
            return displayName_->setFocus();
        record_.displayName = display;
        return THelpDialog::accept();
    }

    std::string name = loginName_->AnsiText();
    // Done before the test for an empty name, so that a name of blanks alone counts as empty.
    StripBlanks(name);
    if (name.empty())
        return loginName_->setFocus();
    if (!IsValidName(name, {.toOem = true}))
        return Refuse(loginName_, LoadText(StringId::IllegalUserName));
    record_.loginName = name;
    // Only the two adding forms have this field, so MakeMember is set for exactly the forms that
    // show the note about membership.
    if (password_ != nullptr) {
        record_.password = StoredPassword(password_->AnsiText());
        record_.result.Set(UserResult::MakeMember);
    }
    if (clearPassword_ != nullptr && clearPassword_->isChecked())
        record_.result.Set(UserResult::ClearPassword);
    const std::string mail = externalMailName_->AnsiText();
    // After OK a value here means a change. An untouched "joe" is reset to no value, "joe" emptied
    // becomes an empty string, and a name that was absent and left empty stays absent.
    if (record_.externalMailName.value_or("") != mail)
        record_.externalMailName = mail;
    else
        record_.externalMailName.reset();
    // Unlike the mail name, this is stored whether or not it changed, so after OK on a user form
    // it has a value.
    record_.mayIndexText = mayIndexText_->isChecked();
    THelpDialog::accept();
}

bool RunUserDialog(UserSetupRecord& record, QWidget* parent)
{
    TUserSetupDialog dialog(record, parent);
    if (dialog.Run())
        return true;
    // The entered fields never reached the record, as only a successful accept() writes them; the
    // password, however, was cleared when the dialog was built.
    record.result.Set(UserResult::Cancelled);
    return false;
}

}  // namespace qv
