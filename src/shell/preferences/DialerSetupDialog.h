#pragma once

#include "users/setup/DialerSetup.h"
#include "widgets/PagedDialog.h"

#include <memory>

namespace qv {

/// The local area code, the modem and the dial codes: the form over the DialerForm that TDialerSetup holds
/// open. "Factory Settings" is a button of the Modem Settings page.
class TDialerSetupDialog : public TPagedDialog {
    Q_OBJECT

public:
    enum Page { LocalAreaCode, ModemSettings, DialCodes };

    /// `setup` must have been opened.
    TDialerSetupDialog(TDialerSetup& setup, QWidget* parent);
    ~TDialerSetupDialog() override;

    const DialerForm& Form() const { return form_; }

    void accept() override;
    void reject() override;

protected:
    void EnterPage(int index, QWidget& page) override;
    bool LeavePage(int index) override;

private:
    struct PageWidgets;

    void ShowModemSettings();
    void ShowDialCode(int row);
    void StoreDialCode();
    void UseAsDefault();
    void SetFactorySettings();

    TDialerSetup& setup_;
    DialerForm form_;
    std::unique_ptr<PageWidgets> widgets_;
};

/// The Setup Dialer command. Nothing opens while the same user, or another user of the shared dial codes,
/// has them open.
void RunSetupDialer(QWidget* parent);

}  // namespace qv
