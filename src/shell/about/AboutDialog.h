#pragma once

#include "shell/about/SplashWindow.h"

namespace qv {

/// What System Information shows.
struct SystemInformation {
    QString system;   ///< the operating system and its version
    QString network;  ///< the network library's name for the network, or "None"
};

/// Of this workstation now.
SystemInformation GatherSystemInformation();

/// The program's version with its build number, as About shows it.
QString VersionText();

/// The name, version and notice of the program over the splash, with Credits and System Information.
class TAboutDialog : public TSplashDialog {
    Q_OBJECT

public:
    explicit TAboutDialog(QWidget* parent);
};

class TCreditsDialog : public TSplashDialog {
    Q_OBJECT

public:
    explicit TCreditsDialog(QWidget* parent);
};

class TSystemInfoDialog : public TSplashDialog {
    Q_OBJECT

public:
    TSystemInfoDialog(const SystemInformation& information, QWidget* parent);
};

/// The Help menu's About command (CommandId::About). It shows the splash, a new one if none is up, and About
/// over it; a splash that was up already stays up afterwards.
void ShowAboutBox(QWidget* parent);

}  // namespace qv
