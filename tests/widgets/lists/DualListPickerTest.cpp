/*
 * Drives a pair of lists, one of fields on offer and one of chosen fields, through simulated mouse
 * and key input, and checks the conversion between field codes and names. A helper window builds
 * the lists and buttons under object names, hands them to a picker by reference and waits until it
 * is active, because the keyboard steps need real focus. A test first fills the lists through the
 * picker, then acts on the widgets, and last compares the texts shown with names derived from
 * field codes. Row numbers in the tests therefore depend on which fields an entry type offers and
 * in what order.
 */
#include "widgets/lists/DualListPicker.h"

#include "widgets/HelpDialog.h"
#include "widgets/QtText.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Stands in the global namespace because QString does: GoogleTest finds a printer by the namespace
// of its argument. Inside qv it would not be found for the elements of a std::vector<QString>, and
// failures would not show the texts this way.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qv {
namespace {

using F = EntryFieldCode;

/// A window with the two lists and their buttons, as the dialogs lay them out, and a field picker on them.
class PickerWindow {
public:
    PickerWindow()
    {
        // The layout is set on the window, so each widget added becomes a child of the window.
        // That gives it an owner and lets the accessors below find it by name.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(Named(new QListWidget, "available"));
        layout->addWidget(Named(new QPushButton(QStringLiteral("&Add >")), "add"));
        layout->addWidget(Named(new QPushButton(QStringLiteral("< &Remove")), "remove"));
        layout->addWidget(Named(new TDragListBox, "selected"));
        // Needs the four widgets already in the layout: the accessors search the window's
        // children, and a null result would be dereferenced here.
        picker = std::make_unique<TFieldPicker>(*available(), *selected(), *add(), *remove());
        // The mouse helpers click at the centre of a row, so the rows must lie inside the visible
        // part of their list. The height leaves room for that.
        window.resize(240, 600);
        window.show();
        window.activateWindow();
        // An ASSERT cannot stand in a constructor, since it returns from the function; a window
        // that never becomes active is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QListWidget* available() const { return window.findChild<QListWidget*>("available"); }
    TDragListBox* selected() const { return window.findChild<TDragListBox*>("selected"); }
    QPushButton* add() const { return window.findChild<QPushButton*>("add"); }
    QPushButton* remove() const { return window.findChild<QPushButton*>("remove"); }

    static std::vector<QString> Texts(const QListWidget& list)
    {
        std::vector<QString> texts;
        for (int i = 0; i < list.count(); ++i)
            texts.push_back(list.item(i)->text());
        return texts;
    }

    // Expected texts come from the same name table that the code under test uses, so these tests
    // check choice and order. The spelling itself is checked once, against literals, in the first
    // EntryFields test.
    static std::vector<QString> Names(std::initializer_list<F> fields)
    {
        std::vector<QString> names;
        for (const F field : fields)
            names.push_back(FromAnsi(FieldNameOf(field)));
        return names;
    }

    /// As the window system sends it: a click, then the second press as a double click, and its release.
    static void DoubleClick(QListWidget& list, int row)
    {
        // visualItemRect gives viewport coordinates, so the events go to the viewport and not to
        // the list widget around it.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    }

    void Choose(QListWidget& list, int row) const
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    // Declared before the picker and so destroyed after it: the picker goes while the widgets it
    // was given still exist.
    QWidget window;
    std::unique_ptr<TFieldPicker> picker;
};

// Entries behind the given fields keep the value from EmptyFieldList. The copy checks no bounds,
// so there must not be more fields than a FieldList holds.
FieldList ListOf(std::initializer_list<F> fields)
{
    FieldList list = EmptyFieldList();
    std::copy(fields.begin(), fields.end(), list.begin());
    return list;
}

TEST(EntryFields, NamesEveryFieldAsTheUserReadsIt)
{
    // The position in this table is the field code: "Type" is 0 and "Phone" is 37. A field
    // inserted into the enumeration must be inserted here at the same place, or every later pair
    // fails.
    const char* const names[] = {
        "Type",          "Date",       "Alarm Time",   "Advance Notice", "Begin Time",     "End Time",
        "Date Finished", "Priority",   "Elapsed Time", "Start Date",     "Start Time",     "Last Name",
        "First Name",    "Mr/Mrs",     "Title",        "Organization",   "Address1",       "Address2",
        "City",          "State",      "Zip",          "Country",        "E-Mail Address", "Work Phone",
        "FAX",           "Home Phone", "Car Phone",    "Other Phone 1",  "Other Phone 2",  "From/To",
        "From",          "Addressee",  "Assignee",     "Category",       "Text",           "Name",
        "Address",       "Phone",
    };
    for (std::size_t code = 0; code < std::size(names); ++code) {
        const auto field = static_cast<EntryFieldCode>(code);
        EXPECT_EQ(FieldNameOf(field), names[code]) << code;
        EXPECT_EQ(FieldOfName(names[code]), field) << names[code];
    }
    EXPECT_EQ(FieldNameOf(F::None), "");
}

TEST(EntryFields, FindsPlainNamesInAnyCaseAndComposedOnesOnlyAsWritten)
{
    // Each rule is shown from both sides: "address" is found but "address1" is not, and "work
    // phone" fails where "Work Phone" succeeds. "Types" and "Type " show that the whole text must
    // match, with no trimming.
    const struct {
        const char* name;
        EntryFieldCode expected;
    } cases[] = {
        {"type", F::Type},
        {"TYPE", F::Type},
        {"e-mail address", F::EmailAddress},
        {"work phone", F::None},
        {"Work Phone", F::WorkPhone},
        {"fax", F::None},
        {"address1", F::None},
        {"address", F::Address},
        {"other phone 2", F::None},
        {"", F::None},
        {"Types", F::None},
        {"Type ", F::None},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(FieldOfName(name), expected) << name;
}

TEST(TFieldPicker, OffersTheFieldsOfTheEntryTypeThatAreNotChosen)
{
    PickerWindow window;
    // The offered names follow the order of the field codes, whatever the order of the chosen
    // ones: the Task case chooses Text before Type, and both simply drop out. The last two types
    // offer nothing, which also shows that filling clears what the case before left in the shared
    // window.
    const struct {
        EntryType type;
        FieldList chosen;
        std::vector<QString> offered;
    } cases[] = {
        {EntryType::Address, ListOf({F::LastName, F::WorkPhone}),
         PickerWindow::Names({F::Type,       F::Date,      F::AlarmTime,    F::AdvanceNotice, F::FirstName,
                              F::Salutation, F::Title,     F::Organization, F::Address1,      F::Address2,
                              F::City,       F::State,     F::Zip,          F::Country,       F::EmailAddress,
                              F::Fax,        F::HomePhone, F::CarPhone,     F::OtherPhone1,   F::OtherPhone2,
                              F::Assignee,   F::Category,  F::Text})},
        {EntryType::Schedule, EmptyFieldList(),
         PickerWindow::Names({F::Type, F::Date, F::AlarmTime, F::AdvanceNotice, F::BeginTime, F::EndTime,
                              F::Assignee, F::Category, F::Text})},
        {EntryType::Task, ListOf({F::Text, F::Type}),
         PickerWindow::Names({F::Date, F::AlarmTime, F::AdvanceNotice, F::DateFinished, F::Priority,
                              F::ElapsedTime, F::StartDate, F::StartTime, F::Assignee, F::Category})},
        {EntryType::Note, EmptyFieldList(),
         PickerWindow::Names(
             {F::Type, F::Date, F::AlarmTime, F::AdvanceNotice, F::Assignee, F::Category, F::Text})},
        {EntryType::Message, ListOf({F::From}),
         PickerWindow::Names({F::Type, F::Date, F::Addressee, F::Category, F::Text})},
        {EntryType::RUrezu, EmptyFieldList(), {}},
        {EntryType::Multiple, EmptyFieldList(), {}},
    };
    for (const auto& [type, chosen, offered] : cases) {
        // Switched on first, so that finding it off below is the work of FillAvailable and not a
        // leftover of the previous case.
        window.add()->setEnabled(true);
        window.picker->FillAvailable(chosen, type);
        EXPECT_EQ(PickerWindow::Texts(*window.available()), offered) << static_cast<int>(type);
        EXPECT_FALSE(window.add()->isEnabled());
    }
}

TEST(TFieldPicker, GivesBackTheChosenFieldsInTheirOrder)
{
    PickerWindow window;
    EXPECT_EQ(window.picker->GetSelected(), EmptyFieldList()) << "nothing chosen";

    window.picker->SetSelected(ListOf({F::City, F::Type, F::WorkPhone}));
    EXPECT_EQ(PickerWindow::Texts(*window.selected()), PickerWindow::Names({F::City, F::Type, F::WorkPhone}));
    EXPECT_FALSE(window.remove()->isEnabled());

    window.selected()->addItem(QStringLiteral("Shoe Size"));  // no field: left out
    // The list reads City, Type, Work Phone, Shoe Size. Moving row 2 to row 0 gives Work Phone,
    // City, Type, Shoe Size, and the result is read from the list in that order without the
    // unknown name.
    window.selected()->setCurrentRow(2);
    window.selected()->MoveItem(0);  // as a drag does
    EXPECT_EQ(window.picker->GetSelected(), ListOf({F::WorkPhone, F::City, F::Type}));

    // Entry 1 stays None between Zip and Text. The fields come back closed up, in entries 0 and 1,
    // and nothing of the earlier selection remains.
    FieldList gappy = EmptyFieldList();
    gappy[0] = F::Zip;
    gappy[2] = F::Text;  // a None in between ends nothing
    window.picker->SetSelected(gappy);
    EXPECT_EQ(window.picker->GetSelected(), ListOf({F::Zip, F::Text}));
}

TEST(TDualListPicker, AddMovesTheChoiceAndGreysWhenTheLastItemWent)
{
    PickerWindow window;
    window.picker->FillAvailable(EmptyFieldList(), EntryType::Message);  // 6 fields
    QListWidget& available = *window.available();

    // Row 5 is Text, the last of Type, Date, From, Addressee, Category, Text. No row follows to
    // take its place, so Add goes off.
    window.Choose(available, 5);
    EXPECT_TRUE(window.add()->isEnabled()) << "choosing enables Add";
    QTest::mouseClick(window.add(), Qt::LeftButton);
    EXPECT_EQ(PickerWindow::Texts(*window.selected()), PickerWindow::Names({F::Text}));
    EXPECT_EQ(available.count(), 5);
    EXPECT_FALSE(window.add()->isEnabled()) << "the last one went, though others remain above";

    // Row 1 is Date. Once it has gone, From moves up into row 1 and becomes current, which keeps
    // Add on for another press.
    window.Choose(available, 1);
    EXPECT_TRUE(window.add()->isEnabled());
    QTest::mouseClick(window.add(), Qt::LeftButton);
    EXPECT_EQ(PickerWindow::Texts(*window.selected()), PickerWindow::Names({F::Text, F::Date}));
    EXPECT_EQ(available.currentItem()->text(), QStringLiteral("From")) << "the next one stands in its place";
    EXPECT_TRUE(window.add()->isEnabled());
}

TEST(TDualListPicker, EnterAndDoubleClicksMoveItemsAcross)
{
    PickerWindow window;
    window.picker->FillAvailable(EmptyFieldList(), EntryType::Note);
    QListWidget& available = *window.available();
    TDragListBox& selected = *window.selected();

    available.setFocus();
    // Puts the current row at the top, a known start for the search by typed letters. Both letters
    // are sent in one call so that they count as one search text.
    QTest::keyClick(&available, Qt::Key_Home);
    QTest::keyClicks(&available, QStringLiteral("ca"));  // finds Category
    ASSERT_EQ(available.currentItem()->text(), QStringLiteral("Category"));
    // Category leaves row 5 and Text moves into it as the current row, so the second Return needs
    // no new choice.
    QTest::keyClick(&available, Qt::Key_Return);
    QTest::keyClick(&available, Qt::Key_Return);  // the next one, Text
    EXPECT_EQ(PickerWindow::Texts(selected), PickerWindow::Names({F::Category, F::Text}));

    // After the move, Text stands in row 0, where the release still arrives. It must stay: one
    // double click moves one item.
    PickerWindow::DoubleClick(selected, 0);
    EXPECT_EQ(PickerWindow::Texts(selected), PickerWindow::Names({F::Text}));
    EXPECT_EQ(PickerWindow::Texts(available).back(), QStringLiteral("Category"));

    selected.setFocus();
    selected.setCurrentRow(0);
    // Key_Enter is the key of the number pad, a different code from the Key_Return used above;
    // both must move the item.
    QTest::keyClick(&selected, Qt::Key_Enter);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(window.remove()->isEnabled());
    EXPECT_EQ(available.count(), 7);

    PickerWindow::DoubleClick(available, 0);
    EXPECT_EQ(PickerWindow::Texts(selected), PickerWindow::Names({F::Type}));
}

}  // namespace
}  // namespace qv
