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
    FormLayout form;
    form.data.labelHeight = 1000;
    form.data.labelWidth = 2000;
    form.data.across = 3;
    form.data.down = 10;
    form.data.pageTopMargin = 500;
    form.data.pageLeftMargin = 250;
    form.data.columnGap = 125;
    form.data.firstColumn = 1;
    form.data.firstRow = 1;
    return form;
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
    QPointer<TPrintPreviewWindow> OpenLabels(FormLayout form, bool doubleSided = false)
    {
        auto job = std::make_unique<PrintJob>(gDatabase);
        job->kind = ReportKind::Labels;
        job->form = form;
        job->font.points = 10;
        job->doubleSided = doubleSided;
        job->printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        return new TPrintPreviewWindow(std::move(job), nullptr);
    }

    static void Close(QPointer<TPrintPreviewWindow>& preview)
    {
        if (preview)
            preview->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
    }
};

TEST_F(PrintPreview, CachesTheFirstSheetAndPaintsItIntoACentredPageFrame)
{
    AddAddresses();
    QPointer<TPrintPreviewWindow> preview = OpenLabels(ThreeAcross(), true);
    ASSERT_TRUE(preview->HasPrinter());
    EXPECT_FALSE(preview->Job().doubleSided);  // a preview shows the fronts alone
    ASSERT_NE(preview->CachedSheet(), nullptr);
    EXPECT_TRUE(FindText(*preview->CachedSheet(), "Ann Adams"));
    EXPECT_TRUE(FindText(*preview->CachedSheet(), "Cid Cole"));

    // Only the labels' width of the Letter sheet, and its whole height.
    EXPECT_EQ(preview->ShownExtent(), QSize(1714, 2794));

    preview->showNormal();
    preview->resize(900, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    const QRect frame = preview->PageFrame();
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_NEAR(static_cast<double>(frame.width()) / frame.height(), 1714.0 / 2794.0, 0.02);
    const QRect area = preview->PageArea()->rect();
    EXPECT_NEAR(frame.center().x(), area.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 2);

    const QImage image = preview->PageArea()->grab().toImage();
    // The labels' outlines and addresses stand in the upper part of the page; the lower labels are empty
    // outlines, and outside the frame nothing of the sheet is drawn.
    const QRect ink = InkIn(image, frame.adjusted(2, 2, -2, -2));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_EQ(qGray(image.pixel(frame.left() + frame.width() / 2, frame.top() + 2)), 255);
    Close(preview);
}

TEST_F(PrintPreview, GreysTheFrameMenusWhileItIsOpen)
{
    std::vector<bool> greyed;
    SetPreviewMenusHook([&](bool grey) { greyed.push_back(grey); });
    QPointer<TPrintPreviewWindow> preview = OpenLabels(ThreeAcross());
    EXPECT_EQ(OpenPreview(), preview.data());
    EXPECT_THAT(greyed, ElementsAre(true));
    Close(preview);
    EXPECT_THAT(greyed, ElementsAre(true, false));
    EXPECT_EQ(OpenPreview(), nullptr);
    SetPreviewMenusHook({});
}

/// Answers the windows that open modally over the preview: the Printing Options dialog with its button of
/// `optionsButton` (nothing: Esc), and the Print dialog after it with Esc.
class TAnswerModals {
public:
    TAnswerModals(TPrintPreviewWindow& preview, const char* optionsButton)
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
        QPointer<TPrintPreviewWindow> preview = OpenLabels(ThreeAcross());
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
