/*
 * Holds two small dialogs about what is remembered of the views. The startup dialog turns its
 * buttons into a StartupChoice, which ApplyStartupChoice puts into the global profile, acts on in
 * the frame and writes out. The settings dialog replaces, on Yes, the profile section that holds
 * the defaults for the active view's kind. Both are started by a Run function that looks for the
 * main frame in the parent widget and copes with a parent that is none.
 */
#include "shell/preferences/StartupDialogs.h"

#include "shell/frame/MainFrame.h"
#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"
#include "views/ViewWindow.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kIconSize = 32;

}  // namespace

// The profile's fields are set before the frame is called, so the frame already finds the new
// choice there, and the file is written last. "Save Views at Exit" changes nothing in the frame
// now. Returns what WriteProfile returns.
bool ApplyStartupChoice(const StartupChoice& choice, TMainFrame* frame)
{
    gUserProfile.saveSearchWithViews = choice.saveSearchWithViews;
    gUserProfile.startupMode = choice.mode;
    if (frame != nullptr) {
        if (choice.mode == StartupMode::SaveCurrentViews)
            frame->SaveStartupViews();
        else if (choice.mode == StartupMode::UseStartupScreen)
            frame->ClearStartupViews();
    }
    return gUserProfile.WriteProfile();
}

TStartupScreenDialog::TStartupScreenDialog(const StartupChoice& choice, QWidget* parent)
    : THelpDialog(QStringLiteral("Startup Screen"), kStartupScreenHelp, parent),
      saveCurrent_(Named(new QRadioButton(QStringLiteral("Save &Current Views")), "saveCurrentViews")),
      saveAtExit_(Named(new QRadioButton(QStringLiteral("Save Views at &Exit")), "saveViewsAtExit")),
      startupScreen_(Named(new QRadioButton(QStringLiteral("Use &Startup Screen")), "useStartupScreen")),
      includeSearch_(Named(new QCheckBox(QStringLiteral("&Include Search When Saving")), "includeSearch"))
{
    setObjectName(QStringLiteral("startupScreen"));
    // Makes the three buttons exclude one another. The dialog owns the group.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {saveCurrent_, saveAtExit_, startupScreen_}) {
        group->addButton(button);
        Body()->addWidget(button);
    }
    Body()->addWidget(includeSearch_);
    // A mode outside the three checks no button, and Choice() then reads the dialog as "Use
    // Startup Screen".
    switch (choice.mode) {
    case StartupMode::SaveCurrentViews:
        saveCurrent_->setChecked(true);
        break;
    case StartupMode::SaveViewsAtExit:
        saveAtExit_->setChecked(true);
        break;
    case StartupMode::UseStartupScreen:
        startupScreen_->setChecked(true);
        break;
    }
    includeSearch_->setChecked(choice.saveSearchWithViews);
}

// Asks the first two buttons and takes the startup screen for whatever is left.
StartupChoice TStartupScreenDialog::Choice() const
{
    StartupChoice choice;
    choice.mode = saveCurrent_->isChecked()  ? StartupMode::SaveCurrentViews
                  : saveAtExit_->isChecked() ? StartupMode::SaveViewsAtExit
                                             : StartupMode::UseStartupScreen;
    choice.saveSearchWithViews = includeSearch_->isChecked();
    return choice;
}

// The dialog starts from the profile's present values, which stay unchanged unless Run() returns
// true. A parent that is no main frame becomes null, which ApplyStartupChoice accepts.
void RunStartupScreen(QWidget* parent)
{
    TStartupScreenDialog dialog({gUserProfile.startupMode, gUserProfile.saveSearchWithViews}, parent);
    if (dialog.Run())
        std::ignore = ApplyStartupChoice(dialog.Choice(), qobject_cast<TMainFrame*>(parent));
}

// The switch has no default, so a compiler can warn when a new view type lacks its case. A value
// without a picture ends at the null below, which callers must test for.
const char* ViewPicture(ViewType type)
{
    switch (type) {
    case ViewType::TaskList:
        return picture::kTaskList;
    case ViewType::Notebook:
        return picture::kNotebook;
    case ViewType::AddressBook:
        return picture::kAddressBook;
    case ViewType::Messages:
        return picture::kMessages;
    case ViewType::GlobalList:
        return picture::kGlobalList;
    case ViewType::DailyPlanner:
        return picture::kDailyPlanner;
    case ViewType::WeeklyPlanner:
        return picture::kWeeklyPlanner;
    case ViewType::MonthlyPlanner:
        return picture::kMonthlyPlanner;
    case ViewType::Scheduler:
        return picture::kScheduler;
    case ViewType::None:
        break;
    }
    return nullptr;
}

// Keeps a reference to the view, which must outlive the dialog because accept() saves from it.
TSaveSettingsDialog::TSaveSettingsDialog(TViewWindow& view, QWidget* parent)
    : THelpDialog(QStringLiteral("Save Settings"), kSaveSettingsHelp, parent,
                  QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Help),
      view_(view), includeSearch_(Named(new QCheckBox(QStringLiteral("&Include Search")), "includeSearch"))
{
    setObjectName(QStringLiteral("saveSettings"));
    auto* row = new QHBoxLayout;
    auto* icon = Named(new QLabel, "viewIcon");
    // A kind without a picture leaves the label empty but in its place in the row.
    if (const char* picture = ViewPicture(view.Type()))
        icon->setPixmap(LoadIcon(picture).pixmap(kIconSize, kIconSize));
    row->addWidget(icon);
    row->addWidget(
        Named(new QLabel(
                  QStringLiteral("Save current settings as default for %1?").arg(ViewTitle(view.Type()))),
              "question"),
        1);
    Body()->addLayout(row);
    Body()->addWidget(includeSearch_);

    QDialogButtonBox* buttons = ButtonBox();
    buttons->button(QDialogButtonBox::Yes)->setText(QStringLiteral("&Yes"));
    buttons->button(QDialogButtonBox::No)->setText(QStringLiteral("&No"));
    // The row's own signals carry Yes to accept() and No to reject().
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
}

void TSaveSettingsDialog::accept()
{
    // The default settings of a kind are the section named after it.
    const std::string section = ToAnsi(ViewTitle(view_.Type()));
    TUserProfileFile profile;
    // The old section goes first, so that no setting the view does not write this time lingers in
    // it.
    view_.DeleteSettings(profile, section);
    std::ignore = view_.SaveSettings(profile, section, includeSearch_->isChecked());
    // The result of the save is dropped, so the global error is cleared too; otherwise later code
    // could take it for its own.
    ErrorCode = Error::None;
    THelpDialog::accept();
}

// The view is looked up before the dialog is made, as both its question and its icon depend on the
// view's type.
void RunSaveSettings(QWidget* parent)
{
    auto* frame = qobject_cast<TMainFrame*>(parent);
    TViewWindow* view = frame != nullptr ? frame->ActiveView() : nullptr;
    if (view == nullptr)
        return;
    TSaveSettingsDialog dialog(*view, parent);
    dialog.Run();
}

}  // namespace qv
