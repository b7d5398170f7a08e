/*
 * Checks that a paged dialog keeps its size while its pages differ widely, and that its list shows
 * pictures and captions whole. The dialog under test builds each page once in SizePages() to
 * measure it, and builds pages again as they are shown. Counting the calls of EnterPage() tells
 * these two uses apart. The tests then walk the list by keyboard and compare the geometry after
 * each step with that of the first page.
 */
#include "widgets/PagedDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "widgets/pictures/Pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <array>

namespace qv {
namespace {

using testing::IsEmpty;

/// Three pages of very different sizes: a short line, a tall column of fields, and one wide field.
class TUnevenPagesDialog : public TPagedDialog {
public:
    // The second page sets the height that the dialog needs and the third the width, so no single
    // page gives both.
    static constexpr int kWideField = 520;
    static constexpr int kTallRows = 14;

    TUnevenPagesDialog() : TPagedDialog(QStringLiteral("Uneven"), nullptr)
    {
        AddPage(QStringLiteral("Short"), HelpContext{90001}, picture::kPageAlarms);
        AddPage(QStringLiteral("A much longer caption here"), HelpContext{90002});
        AddPage(QStringLiteral("Wide"), HelpContext{90003}, picture::kPageDateTime);
        // Comes after the AddPage() calls, since it measures the pages added so far. It reaches
        // EnterPage() of this class because the base constructor has finished by now.
        SizePages();
        // Kept apart, because entered_ goes on counting as pages are shown.
        measured_ = entered_;
    }

    void EnterPage(int index, QWidget& page) override
    {
        ++entered_;
        auto* column = new QVBoxLayout(&page);
        switch (index) {
        case 0:
            column->addWidget(new QLabel(QStringLiteral("Nothing much.")));
            break;
        case 1:
            for (int row = 0; row < kTallRows; ++row) {
                auto* field = new QLineEdit;
                // Named because the dialog check at the end of the size test reports fields
                // without an objectName.
                field->setObjectName(QStringLiteral("tall%1").arg(row));
                column->addWidget(field);
            }
            break;
        default: {
            auto* wide = Named(new QLineEdit, "wide");
            wide->setMinimumWidth(kWideField);
            column->addWidget(wide);
        }
        }
        // Takes up the spare height, so the short page does not spread its one line over the room
        // made for the tall one.
        column->addStretch();
    }

    bool LeavePage(int) override { return true; }

    int entered_ = 0;
    int measured_ = 0;
};

class PagedDialog : public TSandbox {};

TEST_F(PagedDialog, KeepsOneSizeAcrossPagesOfDifferentSizes)
{
    TUnevenPagesDialog dialog;
    EXPECT_EQ(dialog.measured_, 3);  // every page made once to be measured
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("pages"));
    auto* area = dialog.findChild<QWidget*>(QStringLiteral("pageArea"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(area, nullptr);

    // Taken with the short first page on view. If the dialog had been fitted to that page alone,
    // the steps below would change these values.
    const QSize dialogSize = dialog.size();
    const QRect areaPlace = area->geometry();
    const QRect listPlace = list->geometry();
    list->setFocus();
    // Goes down and back up again, so pages are left in both directions. From page 0 the keys are
    // Down, Down, Up, Up.
    for (const int expected : {1, 2, 1, 0}) {
        QTest::keyClick(list, expected > dialog.CurrentPage() ? Qt::Key_Down : Qt::Key_Up);
        // Lets pending layout work finish before the geometry is read.
        QApplication::processEvents();
        // Stops at a wrong page, since the next step's key is chosen from the current one.
        ASSERT_EQ(dialog.CurrentPage(), expected);
        EXPECT_EQ(dialog.size(), dialogSize) << "page " << expected;
        EXPECT_EQ(area->geometry(), areaPlace) << "page " << expected;
        EXPECT_EQ(list->geometry(), listPlace) << "page " << expected;

        // The page gets all the room it asks for: nothing is clipped.
        auto* page = area->findChild<QWidget*>(QStringLiteral("page%1").arg(expected));
        ASSERT_NE(page, nullptr);
        EXPECT_GE(page->width(), page->sizeHint().width()) << "page " << expected;
        EXPECT_GE(page->height(), page->sizeHint().height()) << "page " << expected;
    }
    EXPECT_EQ(dialog.entered_, 3 + 1 + 4);  // the three measured, the first shown, then each one chosen
    EXPECT_GE(area->width(), TUnevenPagesDialog::kWideField);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
}

TEST_F(PagedDialog, ShowsPicturesAboveWholeCaptions)
{
    TUnevenPagesDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("pages"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);

    // Follows the AddPage() calls of the dialog: the second page has no picture.
    constexpr std::array kHasPicture{true, false, true};
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        EXPECT_EQ(!item->icon().isNull(), kHasPicture[static_cast<std::size_t>(row)]) << "row " << row;
        if (kHasPicture[static_cast<std::size_t>(row)]) {
            // An icon can be set and still have nothing to draw, so a pixmap is asked for at the
            // size the list uses.
            EXPECT_FALSE(item->icon().pixmap(list->iconSize()).isNull()) << "row " << row;
        }

        // Each caption fits its cell whole, and every cell lies inside the list, one under another.
        const QRect cell = list->visualItemRect(item);
        EXPECT_GE(cell.width(), metrics.horizontalAdvance(item->text())) << "row " << row;
        // Lying wholly inside the viewport means that no row needs scrolling to be seen.
        EXPECT_TRUE(list->viewport()->rect().contains(cell)) << "row " << row;
        if (row > 0) {
            // QRect::bottom() is the last row of pixels inside the cell: one at top 0 with height
            // 50 ends at 49, and the next may start at 50.
            EXPECT_GE(cell.top(), list->visualItemRect(list->item(row - 1)).bottom()) << "row " << row;
        }
    }
    EXPECT_EQ(list->iconSize().height(), 24);
    // The column is as wide as the widest caption, not wider than it needs.
    EXPECT_LT(list->width(), metrics.horizontalAdvance(list->item(1)->text()) + 64);
}

}  // namespace
}  // namespace qv
