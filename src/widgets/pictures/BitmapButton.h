#pragma once

#include "widgets/pictures/Bitmap.h"

#include <QAbstractButton>
#include <QTimer>

class QDialogButtonBox;

namespace qv {

/// A push button that shows a picture and no text, on the grey face of the button bar and the picker
/// buttons: a black outline, a double bevel that is raised, or sunken while the button is held down or
/// latched, and a double black frame while it has the focus. Disabled, it shows its picture in two greys.
///
/// A click with the mouse leaves the focus where it was. A button of the button bar never takes the focus
/// (FocusFrame::Never); a dialog's may be reached with Tab and shows that it has it.
class TBitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class FocusFrame { Never, Shown };

    explicit TBitmapButton(const char* picture, QWidget* parent = nullptr,
                           FocusFrame focus = FocusFrame::Shown);

    void SetPicture(const char* picture);
    void SetBitmap(TBitmap bitmap);
    const TBitmap& Bitmap() const { return bitmap_; }

    /// Latched down, on the highlight colour: how the button bar shows a menu item's check mark. Returns the
    /// state before.
    bool SetState(bool latched);
    bool State() const { return latched_; }

    /// While the mouse button is held the button clicks at once, then after 300 ms, and 50 ms sooner each
    /// time down to every 50 ms. The calendar's month and year buttons do this.
    void SetAutoRepeat(bool on) { repeats_ = on; }

    /// The status-line text of the button's command, shown while the button has the focus (see statusHelp).
    void SetHelpText(QString text) { helpText_ = std::move(text); }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The text to show in the status line, and an empty one when it should go.
    void statusHelp(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Repeat();

    TBitmap bitmap_;
    FocusFrame focusFrame_;
    bool latched_ = false;
    bool repeats_ = false;
    QString helpText_;
    QTimer repeatTimer_;
    int repeatDelay_ = 0;
};

/// The pictures of OK, Cancel and Help (and of Yes and No) on the standard buttons of a dialog.
void ShowButtonPictures(QDialogButtonBox& buttons);

}  // namespace qv
