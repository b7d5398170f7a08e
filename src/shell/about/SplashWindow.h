#pragma once

#include "widgets/HelpDialog.h"
#include "widgets/pictures/Bitmap.h"

#include <QPointer>
#include <QWidget>

namespace qv {

/// The window with the program's logo, name, version and notice that stands from the program's start until
/// its first view is on the screen, and while About is open. Showing it never waits for anything: it paints
/// when the event loop next runs, and the start goes on meanwhile. The start-up dialogs and About are placed
/// over it (TSplashDialog).
class TSplashWindow : public QWidget {
    Q_OBJECT

public:
    /// Without an owner it stays on top of every window; with one (the frame), on top of that. The first
    /// size is 66 average character widths by 17 lines of the dialog font, centred on the screen.
    explicit TSplashWindow(QWidget* owner = nullptr);
    ~TSplashWindow() override;

    /// The splash that is up, or null.
    static TSplashWindow* Current();

    /// Where the top-left corner of a dialog over the splash goes, in screen coordinates: the middle of the
    /// screen's width, three and a half lines and ten pixels above the middle of its height.
    QPoint DialogCorner() const { return dialogCorner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceOnScreen();
    int NoticeTop() const;

    TBitmap logo_;
    QPoint dialogCorner_;
    QPointer<TSplashWindow> earlier_;
};

/// The base of the dialogs shown over the splash: each puts its corner at the splash's dialog corner and
/// comes to the top. Without a splash it stays where Qt puts it.
class TSplashDialog : public THelpDialog {
    Q_OBJECT

public:
    using THelpDialog::THelpDialog;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace qv
