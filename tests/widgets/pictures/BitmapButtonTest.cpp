/*
 * Checks picture buttons by looking at their rendered pixels and by counting the signals they
 * send. A helper window puts a text field before two such buttons and gives the field the focus,
 * so each test starts with an unfocused button that one Tab can reach. Appearance tests grab the
 * button again after every change of state, because a grabbed image does not follow the widget.
 * The repeat test instead runs the event loop and measures the time between commands.
 */
#include "widgets/pictures/BitmapButton.h"

#include "widgets/HelpDialog.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kDarkGrey = qRgb(128, 128, 128);

/// A window with a field and two picture buttons, as a dialog has them.
class ButtonWindow {
public:
    ButtonWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        // The order of these three widgets is also the Tab order: from the field to "ok", then to
        // "picker". The focus and help text tests count on it.
        layout->addWidget(Named(new QLineEdit, "field"));
        layout->addWidget(Named(new TBitmapButton(picture::kOk, nullptr), "ok"));
        layout->addWidget(Named(new TBitmapButton(picture::kDatePicker, nullptr), "picker"));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field()->setFocus();
    }

    QLineEdit* field() const { return window.findChild<QLineEdit*>("field"); }
    TBitmapButton* ok() const { return window.findChild<TBitmapButton*>("ok"); }
    TBitmapButton* picker() const { return window.findChild<TBitmapButton*>("picker"); }

    QWidget window;
};

// Renders the button as it is now. The conversion to RGB32 makes each pixel opaque, so it compares
// directly with a qRgb value.
QImage Face(TBitmapButton& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The colours of the part of the face that the picture covers, within the bevels.
QSet<QRgb> PictureColours(const QImage& face)
{
    // Four pixels are left off on each side, which keeps the frame and bevel colours out of the
    // set.
    QSet<QRgb> colours;
    for (int y = 4; y < face.height() - 4; ++y)
        for (int x = 4; x < face.width() - 4; ++x)
            colours.insert(face.pixel(x, y));
    return colours;
}

TEST(TBitmapButton, DisabledShowsItsPictureInTwoGreysOnly)
{
    ButtonWindow window;
    TBitmapButton& ok = *window.ok();
    const QSet<QRgb> enabled = PictureColours(Face(ok));
    EXPECT_GT(enabled.size(), 2) << "the enabled picture has its colours";

    ok.setEnabled(false);
    const QSet<QRgb> disabled = PictureColours(Face(ok));
    // Equal sets demand that both greys occur and that no third colour does, so a blended edge
    // pixel would fail here too.
    EXPECT_EQ(disabled, (QSet<QRgb>{kLightGrey, kDarkGrey}));
}

TEST(TBitmapButton, AClickLeavesTheFocusWhereItWasAndTabShowsTheDoubleFrame)
{
    ButtonWindow window;
    TBitmapButton& ok = *window.ok();
    QSignalSpy clicks(&ok, &QAbstractButton::clicked);

    QTest::mouseClick(&ok, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(window.field()->hasFocus());
    EXPECT_EQ(Face(ok).pixel(1, 1), qRgb(255, 255, 255)) << "not focused: the raised bevel";

    // The key goes to the field, which has the focus; Tab then passes it on to the button.
    QTest::keyClick(window.field(), Qt::Key_Tab);
    ASSERT_TRUE(ok.hasFocus());
    const QImage focused = Face(ok);
    EXPECT_EQ(focused.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(focused.pixel(1, 1), qRgb(0, 0, 0)) << "the second black frame";
    EXPECT_EQ(focused.pixel(focused.width() - 2, focused.height() - 2), qRgb(0, 0, 0));

    // The count includes the mouse click above, so the space bar adds exactly one.
    QTest::keyClick(&ok, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TBitmapButton, LatchedItIsDownOnTheHighlightColour)
{
    ButtonWindow window;
    TBitmapButton& ok = *window.ok();
    // Taken from the button's own palette, since the highlight colour depends on the style and
    // system the test runs under.
    const QRgb highlight = ok.palette().color(QPalette::Highlight).rgb();
    const QPoint corner(5, 4);  // inside the bevels, outside the picture
    EXPECT_EQ(Face(ok).pixel(corner), kLightGrey);
    // The result is the state before the call: false when latching a button that was up, true when
    // releasing it again.
    EXPECT_FALSE(ok.SetState(true));
    const QImage latched = Face(ok);
    EXPECT_EQ(latched.pixel(corner), highlight);
    EXPECT_EQ(latched.pixel(1, 1), kDarkGrey) << "sunken";
    EXPECT_TRUE(ok.SetState(false));
    EXPECT_EQ(Face(ok).pixel(1, 1), qRgb(255, 255, 255));
}

TEST(TBitmapButton, HeldItRepeatsAtOnceThenSoonerEachTimeDownToFiftyMilliseconds)
{
    ButtonWindow window;
    TBitmapButton& picker = *window.picker();
    picker.SetAutoRepeat(true);
    QElapsedTimer clock;
    std::vector<qint64> times;
    QObject::connect(&picker, &QAbstractButton::clicked, [&] { times.push_back(clock.elapsed()); });

    clock.start();
    QTest::mousePress(&picker, Qt::LeftButton);
    EXPECT_EQ(times.size(), 1U) << "the first command comes at once";
    // Nine commands give the eight gaps checked below, which add up to 1150 ms. The 5000 ms are
    // only a limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return times.size() >= 9; }, 5000));
    QTest::mouseRelease(&picker, Qt::LeftButton);
    // Counted after the release, because more than nine commands may have come by then.
    const std::size_t held = times.size();

    const qint64 expected[] = {300, 250, 200, 150, 100, 50, 50, 50};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const qint64 gap = times[i + 1] - times[i];
        // A gap may be 2 ms short, as the clock gives whole milliseconds, and up to 150 ms late on
        // a busy machine: the first passes from 298 to 449.
        EXPECT_GE(gap, expected[i] - 2) << i;
        EXPECT_LT(gap, expected[i] + 150) << i;
    }
    // Longer than two of the shortest 50 ms gaps, so a timer still running would show itself.
    QTest::qWait(120);
    EXPECT_EQ(times.size(), held) << "nothing after the release";
    EXPECT_FALSE(picker.isDown());
}

TEST(TBitmapButton, TellsItsHelpTextWhileItHasTheFocus)
{
    ButtonWindow window;
    TBitmapButton& ok = *window.ok();
    ok.SetHelpText(QStringLiteral("Print the entries"));
    QSignalSpy help(&ok, &TBitmapButton::statusHelp);
    // The first Tab brings the focus in and sends the text; the second takes it away and sends an
    // empty one.
    QTest::keyClick(window.field(), Qt::Key_Tab);
    QTest::keyClick(&ok, Qt::Key_Tab);
    ASSERT_EQ(help.count(), 2);
    EXPECT_EQ(help[0][0].toString(), QStringLiteral("Print the entries"));
    EXPECT_TRUE(help[1][0].toString().isEmpty());
}

TEST(ShowButtonPictures, PutsAPictureOnEachStandardButton)
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    ShowButtonPictures(buttons);
    for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Help})
        EXPECT_FALSE(buttons.button(which)->icon().isNull()) << which;
}

}  // namespace
}  // namespace qv
