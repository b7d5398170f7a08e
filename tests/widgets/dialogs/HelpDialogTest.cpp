/*
 * Tests THelpDialog and TPagedDialog through two small dialogs derived from them, driven by keys
 * and clicks as a user would drive them. While a dialog exists, gHelpContext holds its topic, or
 * that of the page on view, and the earlier topic returns when the dialog is destroyed. OK runs
 * accept(), which reads the fields and may refuse; Cancel, Esc and the close box all run reject().
 * In a paged dialog, leaving a page first calls LeavePage() to store it and then EnterPage() to
 * build the next one. The sandbox records beeps and message boxes in user_, where the tests count
 * them.
 */
#include "widgets/HelpDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "widgets/Help.h"
#include "widgets/PagedDialog.h"
#include "widgets/fields/Fields.h"
#include "widgets/help/HelpViewer.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv {
namespace {

using testing::IsEmpty;

// The topic that the due date dialog opens, and also that of the second page of the paged dialog.
constexpr HelpContext kDatesHelp{8050};

/// A small form over a struct, as the program's dialogs are: one date, checked in accept().
class TDueDateDialog : public THelpDialog {
public:
    using THelpDialog::Body;

    // Member initializers have run by the time the body starts, so date_ already exists when it is
    // added to the form.
    explicit TDueDateDialog(PackedDateTime due, QWidget* parent = nullptr)
        : THelpDialog(QStringLiteral("Due Date"), kDatesHelp, parent), due_(due)
    {
        AddForm()->addRow(QStringLiteral("&Due:"), date_);
        date_->SetDate(due);
    }

    void accept() override
    {
        // Works on a copy, so that due_ keeps its old value whatever GetDate() leaves behind on a
        // refusal.
        PackedDateTime due = due_;
        // Text that is not a date ends here, with a beep and no box.
        if (!date_->GetDate(due))
            return Refuse(date_);
        // An empty field reads without error and gives year 0, so it needs a check of its own, and
        // this refusal shows a box with the reason.
        if (due.Year() == 0)
            return Refuse(date_, QStringLiteral("A task needs a due date."));
        // Stored before the base class closes the dialog, so a caller that sees Accepted finds the
        // new date in place.
        due_ = due;
        THelpDialog::accept();
    }

    /// Asks first, as a dialog with unsaved changes would; no means stay.
    void reject() override
    {
        // Counted before the decision, so refused attempts count too.
        ++cancelAsked_;
        if (mayCancel_)
            THelpDialog::reject();
    }

    TDateEdit* date_ = Named(new TDateEdit, "due");
    PackedDateTime due_;
    int cancelAsked_ = 0;
    bool mayCancel_ = false;
};

class HelpDialog : public TSandbox {
protected:
    // The help window is not part of the dialog that opened it, so it is closed here rather than
    // left for the next test.
    ~HelpDialog() override { CloseHelp(); }

    // The topic on view, or a blank one when there is no viewer or it is hidden. A blank topic
    // differs from the expected one, so help that failed to open fails the comparison.
    static HelpTopic Shown()
    {
        const THelpViewer* viewer = THelpViewer::Existing();
        return viewer && viewer->isVisible() ? viewer->Current() : HelpTopic{};
    }
};

TEST_F(HelpDialog, KeepsItsTopicCurrentWhileItExistsAndNestsWithOthers)
{
    // The base value must be right first, since the last line of the test compares with it again.
    ASSERT_EQ(gHelpContext, HelpContext::Index);
    {
        THelpDialog outer(QStringLiteral("Outer"), HelpContext{100}, nullptr);
        EXPECT_EQ(gHelpContext, HelpContext{100});
        {
            THelpDialog inner(QStringLiteral("Inner"), HelpContext{200}, &outer);
            EXPECT_EQ(gHelpContext, HelpContext{200});
        }
        EXPECT_EQ(gHelpContext, HelpContext{100});
    }
    EXPECT_EQ(gHelpContext, HelpContext::Index);
}

TEST_F(HelpDialog, OpensTheManualAtItsTopicByHelpButtonAndByF1)
{
    const HelpTopic expected{QStringLiteral("index.md"), QStringLiteral("quorvane")};
    TDueDateDialog dialog({2031, 3, 12});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(QDialogButtonBox::Help),
        Qt::LeftButton);
    EXPECT_EQ(Shown(), expected);

    // Closed between the two ways in, or the second comparison could pass on what the Help button
    // had opened.
    CloseHelp();
    dialog.date_->setFocus();
    QTest::keyClick(dialog.date_, Qt::Key_F1);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(HelpDialog, CloseBoxAndEscDoWhatCancelDoes)
{
    TDueDateDialog dialog({2031, 3, 12});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // With mayCancel_ still false, the dialog stays open after each of the three attempts, so one
    // dialog serves for all of them. Each must reach reject() exactly once, which makes 3.
    dialog.close();
    QTest::keyClick(dialog.date_, Qt::Key_Escape);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.cancelAsked_, 3);
    EXPECT_TRUE(dialog.isVisible());

    dialog.mayCancel_ = true;
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(HelpDialog, RefusesOkAndPutsTheFocusOnTheField)
{
    // Unreadable text beeps without a box, while an empty field brings up a box without a beep.
    const struct {
        const char* typed;
        std::size_t beeps;
        std::size_t boxes;
    } cases[] = {{"someday", 1, 0}, {"", 0, 1}};
    for (const auto& [typed, beeps, boxes] : cases) {
        // The counts below are per case, so what the previous round recorded is dropped.
        TSandbox::user_ = {};
        TDueDateDialog dialog({2031, 3, 12});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // Takes the focus off the date field, so that finding it there afterwards shows that the
        // refusal moved it.
        ok->setFocus();
        dialog.date_->clear();
        QTest::keyClicks(dialog.date_, QLatin1String(typed));
        QTest::keyClick(ok, Qt::Key_Return);

        EXPECT_TRUE(dialog.isVisible()) << typed;
        EXPECT_EQ(QApplication::focusWidget(), dialog.date_) << typed;
        EXPECT_EQ(user_.beeps.size(), beeps) << typed;
        EXPECT_EQ(user_.boxes.size(), boxes) << typed;
    }
}

TEST_F(HelpDialog, TakesTheFieldsOnOk)
{
    TDueDateDialog dialog({2031, 3, 12});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The field already shows the initial date; with that selected, the typed text replaces it
    // instead of adding to it.
    dialog.date_->selectAll();
    QTest::keyClicks(dialog.date_, QStringLiteral("3/20/2031"));
    // Return in the field acts on the default button, which is OK.
    QTest::keyClick(dialog.date_, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.due_, PackedDateTime(2031, 3, 20));
}

/// The widgets that Tab visits from the focus the dialog opened with, once round.
std::vector<std::string> TabOrder(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    std::vector<std::string> order;
    QWidget* first = QApplication::focusWidget();
    // Ends when the focus comes back to the first widget, when nothing has the focus, or after ten
    // stops, in case Tab goes round without passing the first widget again.
    for (QWidget* focus = first; focus && order.size() < 10;) {
        const auto* button = qobject_cast<QPushButton*>(focus);
        // Buttons go by their caption and other widgets by their objectName.
        order.push_back((button ? button->text() : focus->objectName()).toStdString());
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (focus == first)
            break;
    }
    return order;
}

TEST_F(HelpDialog, OpensOnItsFirstFieldWithItsPicturedButtonsLastInTheTabOrder)
{
    TDueDateDialog dialog({2031, 3, 12});
    auto* title = Named(new TAnsiEdit(20, nullptr), "title");
    // Added after the constructor has run, yet Tab must still visit it before the buttons.
    dialog.Body()->addWidget(title);
    EXPECT_THAT(TabOrder(dialog), testing::ElementsAre("due", "title", "OK", "Cancel", "Help"));
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
}

TEST_F(HelpDialog, PassesTheDialogCheck)
{
    TDueDateDialog dialog({2031, 3, 12});
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
}

/// Three pages, each with a field of its own, over a working copy of three numbers.
class TThreePagesDialog : public TPagedDialog {
public:
    TThreePagesDialog() : TPagedDialog(QStringLiteral("Options"), nullptr)
    {
        // The middle page uses the number of kDatesHelp, whose topic the Help button test below
        // expects.
        for (const int help : {90001, 8050, 90002})
            AddPage(QStringLiteral("Page %1").arg(help), HelpContext(help));
    }

    // Builds the page anew at each visit and fills it from values_, which therefore has to be up
    // to date before a page is entered.
    void EnterPage(int index, QWidget& page) override
    {
        ++entered_;
        auto* form = new QFormLayout(&page);
        field_ = Named(new TNumberEdit, "count");
        form->addRow(QStringLiteral("C&ount:"), field_);
        field_->SetNumber(values_[static_cast<std::size_t>(index)]);
    }

    // Returning false keeps the page on view, and values_ is then unchanged. An empty field reads
    // as no number and is stored as 0.
    bool LeavePage(int index) override
    {
        std::optional<std::int32_t> number;
        if (!field_->GetNumber(number))
            return false;
        values_[static_cast<std::size_t>(index)] = number.value_or(0);
        return true;
    }

    std::array<int, 3> values_{1, 2, 3};
    // Belongs to the page on view and is set anew by each EnterPage(), so a pointer kept from an
    // earlier page must not be used.
    TNumberEdit* field_ = nullptr;
    int entered_ = 0;
};

TEST_F(HelpDialog, PagedDialogMakesOnlyThePageOnViewAndStoresItWhenLeft)
{
    TThreePagesDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.CurrentPage(), 0);
    EXPECT_EQ(gHelpContext, HelpContext{90001});
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("pages"));

    dialog.field_->selectAll();
    QTest::keyClicks(dialog.field_, QStringLiteral("40"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.CurrentPage(), 1);
    // Page 0 was stored on leaving, and page 1 shows its own 2. Only one number field exists, so
    // the widgets of page 0 are gone.
    EXPECT_EQ(dialog.values_[0], 40);
    EXPECT_EQ(dialog.findChildren<TNumberEdit*>().size(), 1);
    EXPECT_EQ(dialog.field_->text(), QStringLiteral("2"));
    EXPECT_EQ(gHelpContext, HelpContext{8050});

    // Help opens the topic of the page on view.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help), Qt::LeftButton);
    EXPECT_EQ(Shown(), (HelpTopic{QStringLiteral("index.md"), QStringLiteral("quorvane")}));

    // A page whose field cannot be read stays on view.
    dialog.field_->selectAll();
    QTest::keyClicks(dialog.field_, QStringLiteral("many"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.CurrentPage(), 1);
    // The Down key asked for row 2; the list must return to row 1 to agree with the page that
    // stayed.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(user_.beeps.size(), 1U);
    // Two entries: page 0 at the start and page 1 after the first Down. The refused move entered
    // nothing.
    EXPECT_EQ(dialog.entered_, 2);
}

TEST_F(HelpDialog, PagedDialogKeepsThePageBetweenItsListAndItsButtonsInTheTabOrder)
{
    TThreePagesDialog dialog;
    EXPECT_THAT(TabOrder(dialog), testing::ElementsAre("pages", "count", "OK", "Cancel", "Help"));
    // Replaces the page's widgets, so the new field has to be put between the list and the buttons
    // again.
    ASSERT_TRUE(dialog.ShowPage(2));
    QApplication::processEvents();  // the page's widgets show once its layout has done its work
    // TabOrder() starts from wherever the focus is, so it is put back on the list to compare the
    // same round.
    dialog.findChild<QListWidget*>(QStringLiteral("pages"))->setFocus();
    EXPECT_THAT(TabOrder(dialog), testing::ElementsAre("pages", "count", "OK", "Cancel", "Help"));
}

TEST_F(HelpDialog, PagedDialogPassesTheDialogCheck)
{
    TThreePagesDialog dialog;
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
}

TEST_F(HelpDialog, PagedDialogGivesBackTheTopicFromBeforeIt)
{
    {
        TThreePagesDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.ShowPage(2));
        EXPECT_EQ(gHelpContext, HelpContext{90002});
        // Three pages have the indexes 0 to 2, so 3 is refused.
        EXPECT_FALSE(dialog.ShowPage(3));
    }
    EXPECT_EQ(gHelpContext, HelpContext::Index);
}

}  // namespace
}  // namespace qv
