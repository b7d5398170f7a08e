#pragma once

#include "entries/ViewType.h"
#include "storage/userdef/UserProfile.h"
#include "widgets/HelpDialog.h"

class QCheckBox;
class QRadioButton;

namespace qv {

class TMainFrame;
class TViewWindow;

inline constexpr HelpContext kStartupScreenHelp{360};
inline constexpr HelpContext kSaveSettingsHelp{370};

/// How the frame comes up: with the views that are open now, with those open at the end of the last session,
/// or with the view chooser.
struct StartupChoice {
    StartupMode mode = StartupMode::UseStartupScreen;
    bool saveSearchWithViews = false;
};

/// Makes the choice the user's and writes his settings file. "Save Current Views" saves the open views at
/// once, "Use Startup Screen" removes those saved; without a frame neither happens.
bool ApplyStartupChoice(const StartupChoice& choice, TMainFrame* frame);

class TStartupScreenDialog : public THelpDialog {
    Q_OBJECT

public:
    TStartupScreenDialog(const StartupChoice& choice, QWidget* parent);

    StartupChoice Choice() const;

private:
    QRadioButton* saveCurrent_;
    QRadioButton* saveAtExit_;
    QRadioButton* startupScreen_;
    QCheckBox* includeSearch_;
};

void RunStartupScreen(QWidget* parent);

/// Asks whether the view's settings become the default for views of its kind. Yes saves them, with the
/// view's search when "Include Search" is ticked; No saves nothing.
class TSaveSettingsDialog : public THelpDialog {
    Q_OBJECT

public:
    TSaveSettingsDialog(TViewWindow& view, QWidget* parent);

    void accept() override;

private:
    TViewWindow& view_;
    QCheckBox* includeSearch_;
};

/// The picture of a kind of view; null for None.
const char* ViewPicture(ViewType type);

/// For the active view of the frame; nothing without one.
void RunSaveSettings(QWidget* parent);

}  // namespace qv
