#include "printing/ui/PrintPreview.h"

#include "printing/ui/PrintFixture.h"
#include "support/windows/Pixels.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv::test {
namespace {

using testing::ElementsAre;

/// Three labels across, 2.000 inches wide with 0.125 between them and 0.250 at the left: 6.750 inches of the
/// sheet's 8.5, which is 1714 tenths of a millimetre.
FormLayout ThreeAcross()
{
    return FormLayout{.data = {.labelHeight = 1000,
                               .labelWidth = 2000,
                               .across = 3,
                               .down = 10,
                               .pageTopMargin = 500,
                               .pageLeftMargin = 250,
                               .columnGap = 125,
                               .firstColumn = 1,
                               .firstRow = 1}};
}

class PrintPreview : public TPrintRunTest {
protected:
    void AddAddresses()
    {
        AddAddress("Ann", "Adams");
        AddAddress("Bob", "Baker");
        AddAddress("Cid", "Cole");
    }

    /// A preview of labels on Letter paper.
    QPointer<TPrintPreviewDialog> OpenLabels(FormLayout form, bool doubleSided = false)
    {
        auto job = std::make_unique<PrintJob>(gDatabase);
        job->kind = ReportKind::Labels;
        job->form = form;
        job->font.points = 10;
        job->doubleSided = doubleSided;
        job->printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        return new TPrintPreviewDialog(std::move(job), nullptr);
    }

    static void Close(QPointer<TPrintPreviewDialog>& preview)
    {
        if (preview)
            preview->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
    }
};

TEST_F(PrintPreview, CachesTheFirstSheetAndPaintsItIntoACentredPageFrame)
{
    AddAddresses();
    QPointer<TPrintPreviewDialog> preview = OpenLabels(ThreeAcross(), true);
    ASSERT_TRUE(preview->HasPrinter());
    EXPECT_FALSE(preview->Job().doubleSided);  // a preview shows the fronts alone
    ASSERT_NE(preview->CachedSheet(), nullptr);
    EXPECT_TRUE(FindText(*preview->CachedSheet(), "Ann Adams"));
    EXPECT_TRUE(FindText(*preview->CachedSheet(), "Cid Cole"));

    // Only the labels' width of the Letter sheet, and its whole height.
    EXPECT_EQ(preview->ShownExtent(), QSize(1714, 2794));

    // Print, with its picture, and Change Settings stand in the bar above the page.
    const auto* print = preview->findChild<QPushButton*>(QStringLiteral("print"));
    const auto* change = preview->findChild<QPushButton*>(QStringLiteral("changeSettings"));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(change, nullptr);
    EXPECT_FALSE(print->icon().isNull());
    EXPECT_EQ(change->text(), QStringLiteral("Change &Settings"));

    preview->showNormal();
    preview->resize(900, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    const QRect frame = preview->PageFrame();
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_NEAR(static_cast<double>(frame.width()) / frame.height(), 1714.0 / 2794.0, 0.02);
    EXPECT_LT(print->mapTo(preview, QPoint()).y() + print->height(),
              preview->PageArea()->mapTo(preview, QPoint()).y());
    const QRect area = preview->PageArea()->rect();
    EXPECT_NEAR(frame.center().x(), area.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 2);

    // The image has the screen's device pixels.
    const QImage image = preview->PageArea()->grab().toImage();
    const auto ratio = static_cast<int>(image.devicePixelRatio());
    const QRect shown(frame.topLeft() * ratio, frame.size() * ratio);
    // The labels' outlines and addresses stand in the upper part of the page; the lower labels are empty
    // outlines, and outside the frame nothing of the sheet is drawn.
    const QRect ink = InkIn(image, shown.adjusted(2, 2, -2, -2));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_EQ(qGray(image.pixel(shown.left() + shown.width() / 2, shown.top() + 2)), 255);
    Close(preview);
}

TEST_F(PrintPreview, ShowsNoMoreThanThePageOfAFormWhoseLabelsAreTooWideForIt)
{
    // Two hundred labels of 50 inches across: more than 200 metres, which no int holds in tenths of a
    // millimetre times 254.
    FormLayout form = ThreeAcross();
    form.data.across = 200;
    form.data.labelWidth = 50000;
    form.data.columnGap = 0;
    QPointer<TPrintPreviewDialog> preview = OpenLabels(form);
    EXPECT_EQ(preview->ShownExtent().width(), 2159);
    Close(preview);
}

TEST_F(PrintPreview, GreysTheFrameMenusUntilTheLastPreviewHasClosed)
{
    std::vector<bool> greyed;
    SetPreviewMenusHook([&](bool grey) { greyed.push_back(grey); });
    QPointer<TPrintPreviewDialog> first = OpenLabels(ThreeAcross());
    EXPECT_EQ(OpenPreview(), first.data());
    EXPECT_THAT(greyed, ElementsAre(true));
    first->show();
    EXPECT_THAT(greyed, ElementsAre(true));

    // A second one, which the button bar can still open, keeps them grey until both have closed.
    QPointer<TPrintPreviewDialog> second = OpenLabels(ThreeAcross());
    second->show();
    EXPECT_EQ(OpenPreview(), second.data());
    Close(second);
    EXPECT_EQ(OpenPreview(), first.data());
    EXPECT_THAT(greyed, ElementsAre(true));

    Close(first);
    EXPECT_THAT(greyed, ElementsAre(true, false));
    EXPECT_EQ(OpenPreview(), nullptr);
    SetPreviewMenusHook({});
}

/// Answers the windows that open modally over the preview: the Printing Options dialog with its button of
/// `optionsButton` (nothing: Esc), and the Print dialog after it with Esc.
class TAnswerModals {
public:
    TAnswerModals(TPrintPreviewDialog& preview, const char* optionsButton)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &preview, optionsButton] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == &preview)
                return;
            if (modal->objectName() == QLatin1String("printOptionsDialog")) {
                ++optionsShown;
                if (auto* button =
                        modal->findChild<QPushButton*>(QLatin1String(optionsButton ? optionsButton : "")))
                    return button->click();
            } else {
                // The Print dialog of the run: the preview serves no paint meanwhile.
                ++othersShown;
                servedPaint = !preview.Printing() ||
                              !InkIn(preview.PageArea()->grab().toImage(), preview.PageFrame()).isEmpty();
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        timer_.start(20);
    }

    int optionsShown = 0;
    int othersShown = 0;
    bool servedPaint = false;

private:
    QTimer timer_;
};

TEST_F(PrintPreview, ChangeSettingsShowsTheNewSheetOrPrintsOrCloses)
{
    const struct {
        const char* name;
        const char* button;
        bool stays;
        int printDialogs;
    } cases[] = {
        {"Cancel closes", nullptr, false, 0},
        {"Preview shows the new first sheet", "preview", true, 0},
        {"Print prints and closes", "ok", false, 1},
    };
    AddAddresses();
    for (const auto& [name, button, stays, printDialogs] : cases) {
        QPointer<TPrintPreviewDialog> preview = OpenLabels(ThreeAcross());
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview)) << name;
        TAnswerModals answers(*preview, button);

        preview->CmChangeSettings();

        EXPECT_EQ(answers.optionsShown, 1) << name;
        EXPECT_EQ(answers.othersShown, printDialogs) << name;
        EXPECT_FALSE(answers.servedPaint) << name;
        if (stays) {
            QTest::qWait(50);
            ASSERT_TRUE(preview) << name;
            EXPECT_TRUE(preview->isVisible()) << name;
            EXPECT_TRUE(preview->HasPrinter()) << name;
            EXPECT_EQ(preview->Job().action, PrintAction::Preview) << name;
            Close(preview);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000)) << name;
        }
    }
}

}  // namespace
}  // namespace qv::test
