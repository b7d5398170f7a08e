#pragma once

#include "shell/bars/ButtonBar.h"
#include "shell/preferences/PasswordPage.h"
#include "users/setup/PreferencesSetup.h"
#include "widgets/PagedDialog.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace qv {

class TButtonBarSetup;
class TNumberEdit;
class TTimeEdit;

/// What an OK of the Preferences changes outside the user's records. RunPreferences ties them to the frame
/// and the button bar; a test may leave them empty.
struct PreferencesHooks {
    /// The bar's layout now, and the one to show and store. Every OK hands the layout back, and the bar
    /// rebuilds with each button in its command's state.
    std::function<ButtonBarLayout()> buttonLayout;
    std::function<void(const ButtonBarLayout&)> setButtonLayout;

    /// The date and time display, the week, the category or own name shown, or a font changed.
    std::function<void()> resetViewFonts;
};

/// The user's preferences in eight pages (Messages only in a network database): the form over the
/// PreferencesForm that TPreferencesSetup holds open. OK stores the page on view and commits; Cancel puts
/// everything back.
class TPreferencesDialog : public TPagedDialog {
    Q_OBJECT

public:
    enum Page {
        DateTime,
        AlarmSettings,
        BusinessHours,
        Miscellaneous,
        Password,
        ScreenFonts,
        ButtonBar,
        Messages
    };

    /// `setup` must have been opened.
    TPreferencesDialog(TPreferencesSetup& setup, PreferencesHooks hooks, QWidget* parent);
    ~TPreferencesDialog() override;

    /// The working copy, as the pages left it.
    const PreferencesForm& Form() const { return form_; }

    void accept() override;
    void reject() override;

protected:
    void EnterPage(int index, QWidget& page) override;
    bool LeavePage(int index) override;

private:
    struct PageWidgets;

    int PageKind(int index) const;
    void ChooseScreenFont(int which);
    void ShowFontNames();

    TPreferencesSetup& setup_;
    PreferencesHooks hooks_;
    PreferencesForm form_;
    ButtonBarLayout buttonLayout_{};
    TPasswordChange passwordChange_;
    std::unique_ptr<PageWidgets> widgets_;
    std::vector<int> pageKinds_;
};

/// The Preferences command: nothing opens while the user's record is being edited elsewhere.
void RunPreferences(QWidget* parent);

/// "Times New Roman, 10 Point".
QString FontDescription(const ScreenFont& font, int dotsPerInch);

}  // namespace qv
