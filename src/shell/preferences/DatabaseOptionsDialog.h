#pragma once

#include "session/setup/DatabaseOptions.h"
#include "shell/preferences/PasswordPage.h"
#include "widgets/PagedDialog.h"

#include <memory>

class QLabel;

namespace qv {

/// The open database's password, the start of its first quarter, and in a network database its manager,
/// members and the rights of those who are no members: the form over the header that
/// TDatabaseOptionsSetup holds open.
class TDatabaseOptionsDialog : public TPagedDialog {
    Q_OBJECT

public:
    enum Page { Password, QuarterStart, Membership, RightsAccess };

    /// `setup` must have been opened.
    TDatabaseOptionsDialog(TDatabaseOptionsSetup& setup, QWidget* parent);
    ~TDatabaseOptionsDialog() override;

    const DatabaseHeader& Form() const { return form_; }

    void accept() override;
    void reject() override;

protected:
    void EnterPage(int index, QWidget& page) override;
    bool LeavePage(int index) override;

private:
    struct PageWidgets;

    void ChooseManager(QLabel& managerName);

    TDatabaseOptionsSetup& setup_;
    DatabaseHeader form_;
    TPasswordChange passwordChange_;
    std::unique_ptr<PageWidgets> widgets_;
};

/// The Database Setup command. Nothing opens while another manager has the options open.
void RunDatabaseOptions(QWidget* parent);

}  // namespace qv
