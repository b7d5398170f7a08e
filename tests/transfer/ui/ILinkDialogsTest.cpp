/*
 * Tests two small IntelliLink dialogs: one that edits the port and RAM card settings and one that
 * asks for a section of a file. The options dialog works on variables of the caller, which are
 * compared after it has closed; the section question is asked through a function that blocks, so
 * handlers registered beforehand press the keys.
 */
#include "transfer/ui/ILinkDialogs.h"

#include "storage/EntryType.h"
#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace qv {
namespace {

using testing::IsEmpty;

class ILinkDialogs : public TSandbox {};

TEST_F(ILinkDialogs, OptionsShowTheSavedPortAndChangeOnlyOnOk)
{
    // The dialog gets these variables themselves, so what it does to them can be seen after it is
    // gone.
    std::uint8_t port = 3;
    bool ramCard = false;
    {
        TILinkOptionsDialog dialog(port, ramCard, nullptr);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        ShowActive(dialog);
        EXPECT_TRUE(Find<QRadioButton>(dialog, "com3")->isChecked());
        QTest::mouseClick(Find<QRadioButton>(dialog, "com1"), Qt::LeftButton);
        QTest::mouseClick(Find<QCheckBox>(dialog, "ramCard"), Qt::LeftButton);
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ramCard")->isChecked());
        // The clicks above changed the widgets. Leaving with Esc must keep those changes from
        // reaching the variables.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    EXPECT_EQ(port, 3);
    EXPECT_FALSE(ramCard);
    {
        TILinkOptionsDialog dialog(port, ramCard, nullptr);
        ShowActive(dialog);
        QTest::mouseClick(Find<QRadioButton>(dialog, "com1"), Qt::LeftButton);
        Find<QCheckBox>(dialog, "ramCard")->setChecked(true);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    }
    EXPECT_EQ(port, 1);
    EXPECT_TRUE(ramCard);
}

TEST_F(ILinkDialogs, APortOutsideTheFourIsLeftUnlessOneIsChosen)
{
    std::uint8_t port = 9;
    bool ramCard = true;
    TILinkOptionsDialog dialog(port, ramCard, nullptr);
    ShowActive(dialog);
    for (const char* name : {"com1", "com2", "com3", "com4"})
        EXPECT_FALSE(Find<QRadioButton>(dialog, name)->isChecked()) << name;
    // With no button checked there is no port to take over, so OK must leave 9 as it was and not
    // replace it with a default.
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(port, 9);
}

TEST_F(ILinkDialogs, SelectASectionNamesTheKindAndGivesTheRowChosen)
{
    const std::vector<std::string> sections{"Calendar", "Holidays", "Travel"};
    {
        TSelectSectionDialog dialog(EntryType::Schedule, sections, nullptr);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        EXPECT_TRUE(
            Find<QLabel>(dialog, "sectionPrompt")
                ->text()
                .startsWith(QStringLiteral("Schedule entries can be placed in one of several sections.\n")));
    }
    // The list opens on row 0; Down moves to row 1 and Return accepts it, so the question below
    // answers 1, the index of \"Holidays\".
    TWhenShown second("selectSectionDialog", [](QWidget* dialog) {
        auto* list = Find<QListWidget>(*dialog, "sections");
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(AskSection(nullptr, EntryType::Schedule, sections), 1);
    EXPECT_TRUE(second.Ran());

    // A cancelled choice leaves the kind out.
    TWhenShown cancel("selectSectionDialog",
                      [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // No value is different from 0, which would stand for the first section.
    EXPECT_EQ(AskSection(nullptr, EntryType::Task, sections), std::nullopt);
    EXPECT_TRUE(cancel.Ran());
}

}  // namespace
}  // namespace qv
