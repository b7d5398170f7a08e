/*
 * Drives the margins, columns and custom form dialogs with simulated keys and clicks, then checks
 * what OK stored and what Cancel left alone. A test sets up job_ first, because a dialog is
 * constructed from it, then opens the dialog, finds widgets by object name, types and presses OK.
 * Margins and columns come back in job_, while the custom form goes to the CUSTOM entry of the
 * user profile file. Refused input is recognised by a dialog that stays visible, the focus on the
 * faulty field, and a beep or a message box recorded in user_.
 */
#include "printing/ui/PrintSubDialogs.h"

#include "entries/kinds/EntryFields.h"
#include "printing/PrintJob.h"
#include "printing/settings/LabelForms.h"
#include "storage/settings/UserProfileFile.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>

namespace qv {
namespace {

using enum EntryFieldCode;
using testing::ElementsAre;
using testing::IsEmpty;

// Returns the texts from top to bottom, so comparing them with a QStringList checks the order as
// well as the content.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class PrintSubDialogs : public TOpenDatabaseTest {
protected:
    /// Shows the dialog active, as it opens over the Printing Options.
    static void Open(QDialog& dialog) { ShowActive(dialog); }

    static void PressOk(QDialog& dialog) { QTest::mouseClick(OkButton(dialog), Qt::LeftButton); }

    /// Tabs away from the field and lets the dialog answer.
    static void TabAway(QWidget* field)
    {
        // The key click moves the focus at once. The short wait then runs the event loop, so that
        // an answer the dialog has queued, such as taking the focus back, has happened before the
        // test looks.
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::qWait(20);
    }

    /// The job prints a list of the kind with these columns.
    void Prints(ReportKind kind, std::initializer_list<EntryFieldCode> columns)
    {
        job_.kind = kind;
        // Every place is emptied first, so those beyond the given columns hold no column. The
        // columns are then written from the first place on without a bounds check, so a caller
        // must not pass more than job_.columns can hold.
        job_.columns = NoColumns();
        std::ranges::transform(columns, job_.columns.begin(),
                               [](EntryFieldCode field) { return static_cast<std::uint8_t>(field); });
    }

    /// As a user double-clicks: the press that chooses the item, its release, the double click, and its
    /// release. A list answers a double click only on the item that the press before it chose.
    static void DoubleClick(QListWidget* list, int row)
    {
        // visualItemRect() answers in viewport coordinates, which is why the mouse events go to
        // the viewport and not to the list itself. The row has to be scrolled into view for the
        // point to hit it.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Reads the CUSTOM entry of a section through a profile object of its own. The "<missing>"
    // text keeps an absent entry apart from one that is there but empty.
    static std::string OwnForm(std::string_view section)
    {
        TUserProfileFile profile;
        profile.SetSection(section);
        std::string value;
        return profile.ReadString("CUSTOM", value) ? value : "<missing>";
    }

    // Replaces the whole profile file with the text, so it must run before the dialog that is to
    // show the form is constructed.
    void OwnFormIs(const std::string& text)
    {
        const std::string path = TUserProfileFile().FileName();
        WriteFile(path, AsBytes(text));
        // The file is dated five seconds back, so that a write following at once still gives it a
        // different time.
        std::filesystem::last_write_time(path,
                                         std::filesystem::last_write_time(path) - std::chrono::seconds(5));
    }

    // GoogleTest builds a new fixture for each test, so changes to the job do not carry over. It
    // is initialised after the base class, and therefore sees gDatabase as the base constructor
    // left it.
    PrintJob job_{gDatabase};
};

TEST_F(PrintSubDialogs, MarginsAreShownAndTakenInInches)
{
    job_.kind = ReportKind::ScheduleList;
    // Margins are held in thousandths of an inch and shown with three decimals: 500 appears as
    // "0.500" and 50 as "0.050".
    job_.margins = {.top = 500, .left = 250, .right = 1000, .bottom = 50};
    TPrintMarginsDialog dialog(job_, nullptr);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    Open(dialog);
    EXPECT_EQ(Find<QLineEdit>(dialog, "top")->text(), "0.500");
    EXPECT_EQ(Find<QLineEdit>(dialog, "bottom")->text(), "0.050");
    EXPECT_EQ(Find<QLineEdit>(dialog, "right")->text(), "1.000");

    // "1.25" becomes 1250, and ".75" is taken as 750 without its leading zero. Top and right are
    // not touched and must come back unchanged as 500 and 1000.
    Retype(Find(dialog, "left"), "1.25");
    Retype(Find(dialog, "bottom"), ".75");
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job_.margins, (PrintMargins{.top = 500, .left = 1250, .right = 1000, .bottom = 750}));
}

TEST_F(PrintSubDialogs, AMarginThatIsNoNumberKeepsTheFocus)
{
    job_.kind = ReportKind::TaskList;
    TPrintMarginsDialog dialog(job_, nullptr);
    Open(dialog);
    QWidget* top = Find(dialog, "top");
    Retype(top, "wide");
    TabAway(top);
    EXPECT_EQ(QApplication::focusWidget(), top);
    EXPECT_FALSE(user_.beeps.empty());

    // OK reads every field again, bottom first.
    QWidget* bottom = Find(dialog, "bottom");
    // The top field still holds "wide", so two fields are wrong now. The focus landing on bottom
    // shows which of them is read first.
    Retype(bottom, "1..5");
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bottom);
    // One bad field keeps the whole set from being stored, so the job still has its default
    // margins.
    EXPECT_EQ(job_.margins, PrintMargins{});
    dialog.reject();
}

TEST_F(PrintSubDialogs, MarginsThatLeaveNoRoomAreRefused)
{
    job_.kind = ReportKind::NotesList;
    job_.pageSize = static_cast<int>(PageSize::Pocket);  // 71.9 mm (2.83 inches) wide
    TPrintMarginsDialog dialog(job_, nullptr);
    Open(dialog);
    Retype(Find(dialog, "left"), "1.5");
    // Either margin would fit alone, but 1.5 + 1.35 = 2.85 inches is more than the 2.83 of the
    // page. The check has to be on the sum.
    Retype(Find(dialog, "right"), "1.35");
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find(dialog, "left"));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(testing::HasSubstr("no room")));

    // The same dialog is used again after the refusal: 1.5 + 0.5 = 2 inches leaves 0.83 to print
    // on, so OK is accepted.
    Retype(Find(dialog, "right"), "0.5");
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job_.margins.left, 1500);
}

TEST_F(PrintSubDialogs, ColumnsOfferWhatTheListMayShowAndDoesNot)
{
    Prints(ReportKind::TaskList, {Priority, None, Assignee});  // an empty place before it is skipped
    TColumnsDialog dialog(job_, nullptr);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    Open(dialog);
    auto* omit = Find<QListWidget>(dialog, "omit");
    auto* include = Find<QListWidget>(dialog, "include");
    auto* add = Find<QPushButton>(dialog, "add");
    auto* remove = Find<QPushButton>(dialog, "remove");
    // The Include list keeps the order of the job's columns, and the Omit list holds the remaining
    // columns that this kind of list can show.
    EXPECT_EQ(Items(include), (QStringList{"Priority", "Assignee"}));
    EXPECT_EQ(Items(omit), (QStringList{"Date", "Alarm Time", "Advance Notice", "Date Finished",
                                        "Elapsed Time", "Start Date", "Start Time", "Category"}));
    // No item is chosen when the dialog opens, so neither button has anything to move.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // Category goes to the end of the Include list; the last item's place is empty, so >> goes grey.
    omit->setFocus();
    // Row 7 is the last of the eight items listed above, Category.
    omit->setCurrentRow(7);
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(Items(include), (QStringList{"Priority", "Assignee", "Category"}));
    EXPECT_FALSE(add->isEnabled());

    // Date, by Enter; the item now in its place is chosen.
    omit->setCurrentRow(0);
    QTest::keyClick(omit, Qt::Key_Return);
    EXPECT_EQ(Items(include).last(), "Date");
    EXPECT_EQ(omit->currentItem()->text(), "Alarm Time");

    // Priority back out.
    include->setCurrentRow(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    // A column that is taken out goes to the end of the Omit list, not back to a fixed position.
    EXPECT_EQ(Items(omit).last(), "Priority");
    EXPECT_FALSE(Items(omit).contains("Assignee"));

    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Include now reads Assignee, Category, Date. Taking Priority out of the front leaves no gap:
    // the columns are stored from place 0 and the rest stay empty.
    ColumnList expected = NoColumns();
    expected[0] = static_cast<std::uint8_t>(Assignee);
    expected[1] = static_cast<std::uint8_t>(Category);
    expected[2] = static_cast<std::uint8_t>(Date);
    EXPECT_EQ(job_.columns, expected);
}

TEST_F(PrintSubDialogs, EveryColumnLeftOutPrintsNone)
{
    Prints(ReportKind::MessagesList, {FromTo, Date});
    TColumnsDialog dialog(job_, nullptr);
    Open(dialog);
    auto* include = Find<QListWidget>(dialog, "include");
    EXPECT_EQ(Items(Find<QListWidget>(dialog, "omit")), (QStringList{"Assignee", "Category"}));
    include->setFocus();
    include->setCurrentRow(0);
    // Enter moves it, as a double click does.
    QTest::keyClick(include, Qt::Key_Return);
    // No row is chosen again in between: after the first Enter the next item has become the
    // current one, so the second Enter moves Date.
    QTest::keyClick(include, Qt::Key_Return);
    EXPECT_THAT(Items(include), IsEmpty());
    // Enter in a list must move an item only, and not also press the dialog's default button.
    EXPECT_TRUE(dialog.isVisible());
    PressOk(dialog);
    EXPECT_EQ(job_.columns, NoColumns());

    // Cancel keeps them.
    job_.columns[0] = static_cast<std::uint8_t>(Date);
    // This dialog starts from a job that prints Date alone. The click on the add button changes
    // only the dialog's lists, and as reject() follows, place 1 of the job stays empty.
    TColumnsDialog again(job_, nullptr);
    Open(again);
    auto* omit = Find<QListWidget>(again, "omit");
    omit->setCurrentRow(0);
    QTest::mouseClick(Find<QPushButton>(again, "add"), Qt::LeftButton);
    again.reject();
    EXPECT_EQ(job_.columns[0], static_cast<std::uint8_t>(Date));
    EXPECT_EQ(job_.columns[1], kNoColumn);
}

TEST_F(PrintSubDialogs, ADoubleClickMovesAColumnToTheOtherList)
{
    Prints(ReportKind::TaskList, {Priority, Assignee});
    TColumnsDialog dialog(job_, nullptr);
    Open(dialog);
    auto* omit = Find<QListWidget>(dialog, "omit");
    auto* include = Find<QListWidget>(dialog, "include");
    auto* add = Find<QPushButton>(dialog, "add");
    auto* remove = Find<QPushButton>(dialog, "remove");

    DoubleClick(omit, 1);  // Alarm Time
    EXPECT_EQ(Items(include), (QStringList{"Priority", "Assignee", "Alarm Time"}));
    // Advance Notice slid up into row 1 and was chosen in turn, which is why the button stays
    // enabled.
    EXPECT_EQ(omit->currentItem()->text(), "Advance Notice");
    EXPECT_TRUE(add->isEnabled());

    // The Include list carries an item that is pressed; a double click moves it across all the same.
    DoubleClick(include, 0);
    EXPECT_EQ(Items(include), (QStringList{"Assignee", "Alarm Time"}));
    EXPECT_EQ(Items(omit).last(), "Priority");
    EXPECT_EQ(include->currentItem()->text(), "Assignee");
    EXPECT_TRUE(remove->isEnabled());

    // The last one: nothing takes its place, so << goes grey.
    DoubleClick(include, 1);
    EXPECT_EQ(Items(include), (QStringList{"Assignee"}));
    EXPECT_FALSE(remove->isEnabled());

    PressOk(dialog);
    EXPECT_EQ(job_.columns[0], static_cast<std::uint8_t>(Assignee));
    EXPECT_EQ(job_.columns[1], kNoColumn);
}

/// At the smallest size that its layout allows (as on a small screen, or at a large scale), every field still
/// shows its longest value and every list its longest name.
TEST_F(PrintSubDialogs, NothingIsCutOffAtTheSmallestSize)
{
    // With no column included, all the columns this kind offers stand in the Omit list, so their
    // names are measured there.
    Prints(ReportKind::AddressList, {});
    TPrintMarginsDialog margins(job_, nullptr);
    TColumnsDialog columns(job_, nullptr);
    // The kind is switched only after the other two dialogs are built, because the custom form is
    // made for labels and rotary cards and not for an address list.
    job_.kind = ReportKind::Labels;
    TCustomFormDialog form(job_, nullptr);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&margins, &columns, &form}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        Open(*dialog);
        // Qt does not shrink a window below the minimum its layout sets, so asking for one pixel
        // gives the smallest size allowed. The events are processed next so that the children are
        // laid out before they are measured.
        dialog->resize(1, 1);
        QApplication::processEvents();
        for (const QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            // What is left for text once the frame and the text margins are taken off. The
            // comparison is strict, so at least one pixel stays over beside the longest value.
            const int room =
                field->contentsRect().width() - field->textMargins().left() - field->textMargins().right();
            EXPECT_GT(room, field->fontMetrics().horizontalAdvance(QStringLiteral("32.767")))
                << field->objectName().toStdString();
        }
        for (const QListWidget* list : dialog->findChildren<QListWidget*>()) {
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(list->visualItemRect(list->item(i)).right(), list->viewport()->width())
                    << list->item(i)->text().toStdString();
            // A hidden scroll bar confirms that the list itself does not consider a name too wide
            // either.
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        }
        dialog->reject();
    }
}

TEST_F(PrintSubDialogs, TheCustomFormShowsAStoredFormInInches)
{
    // After the name, the L and the unit come height, width, across, down, top, left and the two
    // distances from one card to the next. Divided by 25.4, 55 mm shows as 2.165 inches and 29.6
    // mm as 1.165. The column gap is not stored but derived: 101.6 - 101.6 = 0.
    OwnFormIs("[ROTARY CARDS]\nCUSTOM=Custom,L,mm,55,101.6,2,4,29.6,6.35,101.6,55\n");
    job_.kind = ReportKind::RotaryCards;
    TCustomFormDialog dialog(job_, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Custom Rotary Card Settings");
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    Open(dialog);
    EXPECT_EQ(Find<QLineEdit>(dialog, "height")->text(), "2.165");
    EXPECT_EQ(Find<QLineEdit>(dialog, "width")->text(), "4.000");
    EXPECT_EQ(Find<QLineEdit>(dialog, "top")->text(), "1.165");
    EXPECT_EQ(Find<QLineEdit>(dialog, "left")->text(), "0.250");
    EXPECT_EQ(Find<QLineEdit>(dialog, "columnGap")->text(), "0.000");
    EXPECT_EQ(Find<QLineEdit>(dialog, "across")->text(), "2");
    EXPECT_EQ(Find<QLineEdit>(dialog, "down")->text(), "4");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "laser")->isChecked());
    dialog.reject();
    // The entry is still in millimetres, so the conversion for display did not find its way into
    // the file.
    EXPECT_EQ(OwnForm("ROTARY CARDS"), "Custom,L,mm,55,101.6,2,4,29.6,6.35,101.6,55")
        << "Cancel wrote nothing";
}

TEST_F(PrintSubDialogs, TheCustomFormIsWrittenOnOk)
{
    job_.kind = ReportKind::Labels;
    TCustomFormDialog dialog(job_, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Custom Label Settings");
    Open(dialog);
    // The defaults of a user who has no form.
    EXPECT_EQ(Find<QLineEdit>(dialog, "rowGap")->text(), "0.008");
    Retype(Find(dialog, "height"), "1");
    Retype(Find(dialog, "width"), "2.625");
    Retype(Find(dialog, "across"), "3");
    Retype(Find(dialog, "columnGap"), ".125");
    Retype(Find(dialog, "rowGap"), "0");
    Find(dialog, "laser")->setFocus();
    // Space toggles the focused check box. It is cleared here, which gives the D in the entry
    // written below.
    QTest::keyClick(Find(dialog, "laser"), Qt::Key_Space);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The last three numbers are derived: the full width 3 x 2.625 + 2 x 0.125 = 8.125, the step
    // across 2.625 + 0.125 = 2.750, and the step down 1 + 0 = 1.000. A D entry has no down, top or
    // left, unlike an L entry.
    EXPECT_EQ(OwnForm("LABELS"), "Custom,D,in,1.000,2.625,3,8.125,2.750,1.000");
}

TEST_F(PrintSubDialogs, TheCustomFormRefusesALabelOfNoSize)
{
    job_.kind = ReportKind::Labels;
    // Each case spoils one field of a new dialog whose other fields keep their defaults, so the
    // focus can only go to that field. An empty count is answered by a box, as a zero is, and so
    // is a width of 40, which is a number but is refused.
    const struct {
        const char* field;
        const char* text;
        bool beeps;  ///< text that is no number is answered by a beep; a number that cannot be, by a box
    } cases[] = {
        {"height", "0", false}, {"width", "0.000", false}, {"across", "0", false},
        {"down", "", false},    {"width", "40", false},    {"top", "half", true},
    };
    for (const auto& [name, text, beeps] : cases) {
        SCOPED_TRACE(name);
        TCustomFormDialog dialog(job_, nullptr);
        Open(dialog);
        QWidget* field = Find(dialog, name);
        Retype(field, text);
        // Clears what typing may have caused, so that only beeps made by OK are counted.
        user_.beeps.clear();
        PressOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
        // Together with the next check this demands exactly one kind of answer: a box without a
        // beep, or a beep without a box.
        EXPECT_EQ(user_.TakeTexts().empty(), beeps);
        EXPECT_EQ(!user_.beeps.empty(), beeps);
        dialog.reject();
    }
    // None of the refused forms may have reached the profile file.
    EXPECT_EQ(OwnForm("LABELS"), "<missing>");
}

}  // namespace
}  // namespace qv
