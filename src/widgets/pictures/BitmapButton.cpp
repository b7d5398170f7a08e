/*
 * Paints a picture button from its enabled, held, latched and focus states, and runs its own click
 * timer when it is set to repeat. In that mode the left button bypasses QAbstractButton: the press
 * sets the button down and calls Repeat, which clicks and starts the timer for its next call.
 * Release or disabling stops the timer and lifts the button.
 */
#include "widgets/pictures/BitmapButton.h"

#include "widgets/Icons.h"
#include "widgets/pictures/Drawing.h"
#include "widgets/pictures/Pictures.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace qv {
namespace {

constexpr int kFirstRepeat = 300;  // ms
constexpr int kRepeatStep = 50;
constexpr int kFastestRepeat = 50;

/// Around a 20-pixel picture this makes the 33 x 27 of a bar button.
constexpr QSize kPictureMargins(13, 7);

}  // namespace

TBitmapButton::TBitmapButton(const char* picture, QWidget* parent, FocusFrame focus)
    : QAbstractButton(parent), bitmap_(TBitmap::FromPicture(picture)), focusFrame_(focus)
{
    bitmap_.SetSize({20, 20});
    // Tab reaches a dialog's button, a click does not take the focus from the field that has it.
    setFocusPolicy(focus == FocusFrame::Shown ? Qt::TabFocus : Qt::NoFocus);
    // Single shot, because the delay changes from click to click and Repeat ends the series simply
    // by not starting it again.
    repeatTimer_.setSingleShot(true);
    repeatTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repeatTimer_, &QTimer::timeout, this, &TBitmapButton::Repeat);
}

void TBitmapButton::SetPicture(const char* picture)
{
    TBitmap bitmap = TBitmap::FromPicture(picture);
    // FromPicture gives 24 x 24; keeping the present size leaves the button's layout alone.
    bitmap.SetSize(bitmap_.Size());
    SetBitmap(std::move(bitmap));
}

void TBitmapButton::SetBitmap(TBitmap bitmap)
{
    bitmap_ = std::move(bitmap);
    // sizeHint follows the bitmap's size, so the layout has to ask again.
    updateGeometry();
    update();
}

bool TBitmapButton::SetState(bool latched)
{
    const bool before = latched_;
    latched_ = latched;
    if (before != latched)
        update();
    return before;
}

QSize TBitmapButton::sizeHint() const
{
    return bitmap_.Size() + kPictureMargins;
}

void TBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect box = rect();
    // A latched button that is disabled loses the highlight but still looks sunken, as the offset
    // and bevels go by this flag.
    const bool down = isDown() || latched_;
    const int offset = down ? 1 : 0;

    if (!isEnabled()) {
        painter.fillRect(box, kFaceGrey);
        bitmap_.DrawGrayedCentered(painter, box, offset);
    } else {
        painter.fillRect(box, latched_ ? palette().color(QPalette::Highlight) : kFaceGrey);
        // Leaving out the face grey lets the highlight show through the background of a bitmap
        // file's picture.
        bitmap_.DrawTransparentCentered(painter, box, kFaceGrey, offset);
    }

    const bool focused = focusFrame_ == FocusFrame::Shown && hasFocus();
    DrawFrame(painter, box, Qt::black);
    // In a button 33 wide, columns 0 to 32, the bevels span 1 to 30 and then 1 to 29, or 2 to 30
    // when down. With focus, a second black frame spans 1 to 31 and a single bevel 2 to 29, or 3
    // to 30 when down.
    box.adjust(1, 1, focused ? -1 : -2, focused ? -1 : -2);
    if (focused) {
        DrawFrame(painter, box, Qt::black);
        box.adjust(1, 1, -1, -1);
    } else {
        DrawBevel(painter, box, down);
    }
    if (down)
        box.adjust(1, 1, 0, 0);
    else
        box.adjust(0, 0, -1, -1);
    DrawBevel(painter, box, down);
}

void TBitmapButton::mousePressEvent(QMouseEvent* event)
{
    // The base class clicks on release, which would add one click to those of Repeat; the release
    // handler makes the same choice.
    if (!repeats_ || event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    setDown(true);
    repeatDelay_ = kFirstRepeat;
    Repeat();
}

void TBitmapButton::Repeat()
{
    // A slot of clicked may disable the button. changeEvent then lifts it, but the timer is
    // started after the signal returns, and this test ends the series at the next call.
    if (!isDown() || !isEnabled())
        return;
    Q_EMIT clicked(false);
    repeatTimer_.start(repeatDelay_);
    // Slots aside, clicks come at 0, 300, 550, 750, 900, 1000 and 1050 ms, then every 50 ms.
    repeatDelay_ = std::max(kFastestRepeat, repeatDelay_ - kRepeatStep);
}

void TBitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!repeats_ || event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    repeatTimer_.stop();
    setDown(false);
}

void TBitmapButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    if (!helpText_.isEmpty())
        Q_EMIT statusHelp(helpText_);
}

void TBitmapButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    // A button without help text sends nothing, so it does not clear a line that it did not set.
    if (!helpText_.isEmpty())
        Q_EMIT statusHelp(QString());
}

void TBitmapButton::changeEvent(QEvent* event)
{
    // A disabled widget gets no mouse release, so the hold has to end here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        repeatTimer_.stop();
        setDown(false);
    }
    QAbstractButton::changeEvent(event);
}

void ShowButtonPictures(QDialogButtonBox& buttons)
{
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* picture;
    } pictures[] = {
        {QDialogButtonBox::Ok, picture::kOk},     {QDialogButtonBox::Cancel, picture::kCancel},
        {QDialogButtonBox::Help, picture::kHelp}, {QDialogButtonBox::Yes, picture::kYes},
        {QDialogButtonBox::No, picture::kNo},     {QDialogButtonBox::Close, picture::kCancel},
    };
    for (const auto& [which, name] : pictures)
        if (QPushButton* button = buttons.button(which))
            button->setIcon(LoadIcon(name));
}

}  // namespace qv
