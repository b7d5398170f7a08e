/*
 * Paints the program's splash and places dialogs over it. The constructor takes the window's size
 * from the metrics of its font, centres it on the primary screen and stores the corner that a
 * TSplashDialog reads when it is shown. The splash that is up is held in a file-wide pointer, and
 * a newer splash remembers the one it replaced, so that destroying it hands the place back.
 */
#include "shell/about/SplashWindow.h"

#include "resources/Strings.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Drawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qv {

namespace {

TSplashWindow* gSplashWindow = nullptr;

// In the splash's own coordinates, which follow its first size.
constexpr int kMargin = 15;
constexpr QPoint kLogoCorner{15, 37};
// The logo's room ends one margin before this column: with these values it runs from x 15 to x
// 200, both included.
constexpr int kRuleStart = 215;
constexpr int kRuleY = 64;
constexpr int kWidthInCharacters = 66;
constexpr int kHeightInLines = 17;
constexpr int kNoticeBottomMargin = 13;
constexpr int kLogoGap = 6;

const QColor kProductColour(128, 0, 0);

QFont SerifFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Serif"));
    // Qt goes by this hint to pick another serif face when the named family is not installed.
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TSplashWindow::TSplashWindow(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint |
                         (owner == nullptr ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      logo_(SplashPicture()), earlier_(gSplashWindow)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers the whole rectangle itself.
    setAutoFillBackground(false);
    PlaceOnScreen();
    gSplashWindow = this;
}

TSplashWindow::~TSplashWindow()
{
    // A splash that is no longer the current one leaves the pointer alone. If the older one goes
    // first, the QPointer in the newer one becomes null, so a deleted window is not handed back.
    if (gSplashWindow == this)
        gSplashWindow = earlier_;
}

TSplashWindow* TSplashWindow::Current()
{
    return gSplashWindow;
}

void TSplashWindow::PlaceOnScreen()
{
    const QFontMetrics metrics(font());
    const int average = metrics.averageCharWidth();
    const int line = metrics.height();
    // With an average width of 7 and a line height of 15 the window is 462 by 255 pixels.
    resize(kWidthInCharacters * average, kHeightInLines * line);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    move(area.center() - rect().center());
    // The product is halved last, so an odd line height loses less than a pixel: 15 gives 52, and
    // the corner lies 62 pixels above the middle.
    dialogCorner_ = {area.left() + area.width() / 2, area.top() + area.height() / 2 - (7 * line) / 2 - 10};
}

void TSplashWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kFaceGrey);
    DrawBevel(painter, area, false);
    DrawBevel(painter, area.adjusted(1, 1, -1, -1), false);
    {
        // The logo keeps clear of the rule's column and of the notice line.
        const QRect room(kLogoCorner, QPoint(kRuleStart - kMargin, NoticeTop() - kLogoGap));
        TBitmap logo = logo_;
        // Only a vector logo is fitted to the room, in its own proportions. Any other keeps its
        // size, and the clip below cuts off what sticks out.
        if (logo.IsVector())
            logo.SetSize(logo.Size().scaled(room.size(), Qt::KeepAspectRatio));
        painter.save();
        painter.setClipRect(room);
        logo.DrawAt(painter, kLogoCorner);
        painter.restore();
    }

    const int right = width() - kMargin;
    painter.setFont(SerifFont(50));
    painter.setPen(kProductColour);
    painter.drawText(QRect(0, -5, right, 60), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Quorvane"));

    painter.setFont(SerifFont(18));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 42, right, 24), Qt::AlignRight | Qt::AlignTop,
                     LoadText(StringId::ProductVersion));

    // A dark line with a white one directly under it looks engraved.
    painter.setPen(kShadowGrey);
    painter.drawLine(kRuleStart, kRuleY, right, kRuleY);
    painter.setPen(Qt::white);
    painter.drawLine(kRuleStart, kRuleY + 1, right, kRuleY + 1);

    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, NoticeTop(), width() - 2 * kMargin, fontMetrics().lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, LoadText(StringId::ProductNotice));
}

int TSplashWindow::NoticeTop() const
{
    // The logo's room and the notice both depend on this: a height of 255 and a line spacing of 15
    // give 227.
    return height() - fontMetrics().lineSpacing() - kNoticeBottomMargin;
}

void TSplashDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    // The move follows the base class's handling, so the splash's corner has the last word.
    if (const TSplashWindow* splash = TSplashWindow::Current())
        move(splash->DialogCorner());
    raise();
    activateWindow();
}

}  // namespace qv
