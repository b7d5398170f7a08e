#include "shell/bars/BarsFixture.h"
#include "shell/bars/ButtonBarSetup.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr ButtonKind kDefault[] = {0,  13, 14, 15, 16, 17, 18, 19, 20, 21, 0, 23, 24,
                                   22, 29, 27, 0,  5,  6,  7,  8,  9,  0,  3, 32};

/// What a drop of a button onto the bar carries: its kind and the slot it left, -1 from the list.
void DropOnBar(TButtonBar& bar, ButtonKind kind, int fromSlot, int x)
{
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-quorvane-button"),
                 QByteArray::number(kind) + ',' + QByteArray::number(fromSlot));
    QDragEnterEvent enter(QPoint(x, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(x, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &drop);
    ASSERT_TRUE(drop.isAccepted());
}

QMenu* OpenPopup()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

std::vector<std::pair<QString, bool>> ItemsOf(const QMenu& menu)
{
    std::vector<std::pair<QString, bool>> items;
    for (const QAction* action : menu.actions())
        items.emplace_back(action->text(), action->isEnabled());
    return items;
}

class ButtonBarTest : public TBarsTest {
protected:
    ButtonBarTest() { parent_.resize(760, 300); }

    std::unique_ptr<TButtonBar> MakeBar()
    {
        auto bar = std::make_unique<TButtonBar>(&parent_);
        bar->resize(760, bar->sizeHint().height());
        return bar;
    }

    QWidget parent_;
};

TEST_F(ButtonBarTest, StartsWithTheDefaultLayoutInGroupsSeparatedByGaps)
{
    const auto bar = MakeBar();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAreArray(kDefault));
    EXPECT_EQ(StoredLayout(), "(none)");

    // A gap before the planners, one after the Global List. Buttons are 25 or 33 wide, by the screen.
    const int kButtonWidth = bar->Button(13)->width();
    EXPECT_THAT(kButtonWidth, testing::AnyOf(25, 33));
    EXPECT_EQ(bar->Button(13)->x(), 16);
    EXPECT_EQ(bar->Button(14)->x(), 16 + kButtonWidth);
    EXPECT_EQ(bar->Button(23)->x(), 16 + 9 * kButtonWidth + 16);
    EXPECT_EQ(bar->Button(32)->geometry().right() + 1, 4 * 16 + 21 * kButtonWidth);
    EXPECT_EQ(bar->sizeHint().width(), 4 * 16 + 21 * kButtonWidth);
    EXPECT_EQ(bar->Button(2), nullptr);
    EXPECT_EQ(bar->findChildren<QAbstractButton*>().size(), 21);

    // Each button is found by the name of its picture, and says what it is.
    const auto* daily = bar->findChild<QAbstractButton*>(QStringLiteral("daily-planner"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->toolTip(), QStringLiteral("Daily Planner"));
}

TEST_F(ButtonBarTest, ReadsTheStoredLayoutAndLeavesBadItemsEmpty)
{
    const struct {
        const char* stored;
        std::vector<ButtonKind> expected;  // the first slots
    } cases[] = {
        {"0,0,0,13", {0, 0, 0, 13, kEmptySlot}},
        {"13,40,14", {13, kEmptySlot, 14, kEmptySlot}},
        {"13,abc,-1,14", {13, kEmptySlot, kEmptySlot, 14}},
        {" 4 , 3", {4, 3, kEmptySlot}},
    };
    for (const auto& [stored, expected] : cases) {
        StoreLayout("ANN", stored);
        const auto bar = MakeBar();
        const ButtonBarLayout layout = bar->Layout();
        EXPECT_THAT(std::vector<ButtonKind>(layout.begin(), layout.begin() + expected.size()),
                    ElementsAreArray(expected))
            << stored;
    }

    // Three gaps make 48 pixels of space; an empty slot makes none.
    StoreLayout("ANN", "0,0,0,13,40,14");
    const auto bar = MakeBar();
    const int kButtonWidth = bar->Button(13)->width();
    EXPECT_EQ(bar->Button(13)->x(), 48);
    EXPECT_EQ(bar->Button(14)->x(), 48 + kButtonWidth);
}

TEST_F(ButtonBarTest, DraggingAlongTheBarMovesAButtonAndKeepsTheLayout)
{
    StoreLayout("ANN", "13,14,0,15");
    auto bar = MakeBar();
    const int kButtonWidth = bar->Button(13)->width();

    // The Daily Planner, from slot 0, dropped behind the Monthly Planner.
    DropOnBar(*bar, 13, 0, bar->Button(15)->geometry().right() + 3);
    DeleteOldButtons();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAre(14, 0, 15, 13));
    EXPECT_EQ(StoredLayout(), "14,0,15,13");
    EXPECT_EQ(bar->Button(13)->x(), 2 * kButtonWidth + 16);

    // From the customise list a button comes in where it is dropped; a second gap is a gap more.
    DropOnBar(*bar, 33, -1, 1);
    DropOnBar(*bar, 0, -1, 1);
    DeleteOldButtons();
    EXPECT_EQ(StoredLayout(), "0,33,14,0,15,13");

    // A button that the bar has moves instead of coming twice.
    DropOnBar(*bar, 14, -1, 1);
    DeleteOldButtons();
    EXPECT_EQ(StoredLayout(), "14,0,33,0,15,13");

    // The next bar, as after a restart, shows what was stored.
    bar.reset();
    const auto again = MakeBar();
    EXPECT_THAT(KindsOf(again->Layout()), ElementsAre(14, 0, 33, 0, 15, 13));
    EXPECT_NE(again->Button(33), nullptr);
}

TEST_F(ButtonBarTest, HandingTheBarItsOwnLayoutKeepsIt)
{
    StoreLayout("ANN", "13,0,14,0,0,3");
    const auto bar = MakeBar();
    bar->SetLayout(bar->Layout());
    DeleteOldButtons();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAre(13, 0, 14, 0, 0, 3));
    EXPECT_EQ(StoredLayout(), "13,0,14,0,0,3");
    ASSERT_NE(bar->Button(3), nullptr);
    EXPECT_EQ(bar->Button(3)->x(), 3 * 16 + 2 * bar->Button(13)->width());
}

TEST_F(ButtonBarTest, TheCustomiseListsAddRemoveAndOrderButtons)
{
    TButtonBarSetup setup;
    setup.resize(520, 360);
    setup.show();
    setup.Fill(MakeLayout({13, 0, 14}));
    TButtonListBox* available = setup.AvailableList();
    TButtonListBox* included = setup.IncludedList();
    ASSERT_EQ(included->count(), 3);
    EXPECT_EQ(included->item(0)->text(), QStringLiteral("Daily Planner"));
    EXPECT_EQ(included->GetKind(1), kGapButton);
    EXPECT_EQ(included->GetKind(3), -1);
    // The gap is always available; the included buttons are not.
    EXPECT_EQ(available->count(), 35 - 2);
    EXPECT_EQ(available->item(0)->text(), QStringLiteral("[Space]"));

    const auto press = [&setup](const char* name) {
        auto* button = setup.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };

    available->setCurrentRow(0);  // a gap: it stays available, and stays chosen
    press("add");
    EXPECT_EQ(available->currentRow(), 0);
    available->setCurrentRow(1);  // Import Entries
    press("add");
    EXPECT_THAT(KindsOf(setup.Layout()), ElementsAre(13, 0, 14, 0, 1));
    EXPECT_EQ(available->item(0)->text(), QStringLiteral("[Space]"));
    EXPECT_EQ(available->GetKind(1), 2) << "the next button takes the place of the one added";

    included->setCurrentRow(4);
    press("moveUp");
    press("moveUp");
    EXPECT_THAT(KindsOf(setup.Layout()), ElementsAre(13, 0, 1, 14, 0));

    // Dragged with the mouse, the Daily Planner goes down the list row by row as it is carried.
    const auto centreOf = [included](int row) {
        return included->visualItemRect(included->item(row)).center();
    };
    included->setCurrentRow(0);
    QTest::mousePress(included->viewport(), Qt::LeftButton, {}, centreOf(0));
    QTest::mouseMove(included->viewport(), centreOf(1));
    QTest::mouseMove(included->viewport(), centreOf(2));
    QTest::mouseRelease(included->viewport(), Qt::LeftButton, {}, centreOf(2));
    EXPECT_THAT(KindsOf(setup.Layout()), ElementsAre(0, 1, 13, 14, 0));
    // And back up from the keyboard.
    QTest::keyClick(included, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_THAT(KindsOf(setup.Layout()), ElementsAre(0, 13, 1, 14, 0));

    included->setCurrentRow(1);
    press("remove");
    EXPECT_THAT(KindsOf(setup.Layout()), ElementsAre(0, 1, 14, 0));
    EXPECT_EQ(available->item(available->count() - 1)->text(), QStringLiteral("Daily Planner"));
    EXPECT_EQ(included->currentRow(), 1) << "the next one is chosen";

    // Removing the last item leaves nothing chosen, and Remove grey.
    included->setCurrentRow(3);
    press("remove");
    EXPECT_EQ(available->count(), 35 - 2) << "a gap gives nothing back";
    EXPECT_FALSE(setup.findChild<QPushButton*>(QStringLiteral("remove"))->isEnabled());

    // The dialog hands its lists' layout to the bar, which keeps it.
    auto bar = MakeBar();
    TButtonBarDialog dialog(setup.Layout(), bar.get());
    EXPECT_THAT(test::CheckDialog(&dialog), testing::IsEmpty());
    bar->SetLayout(dialog.Layout());
    EXPECT_EQ(StoredLayout(), "0,1,14");
}

TEST_F(ButtonBarTest, TheListsIncludeNoMoreThanTheBarHoldsAndEnterAdds)
{
    TButtonBarSetup setup;
    setup.Fill(MakeLayout({}));
    TButtonListBox* available = setup.AvailableList();
    TButtonListBox* included = setup.IncludedList();
    available->setFocus();
    // Every button, then gaps until the bar is full: Enter in the list adds as the button does.
    while (available->count() > 1) {
        available->setCurrentRow(1);
        QTest::keyClick(available, Qt::Key_Return);
    }
    EXPECT_EQ(included->count(), 34);
    available->setCurrentRow(0);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(available, Qt::Key_Return);
    EXPECT_EQ(included->count(), 35);
    EXPECT_EQ(included->GetKind(34), kGapButton);
}

TEST_F(ButtonBarTest, ALoginWithoutAStoredLayoutStartsFromTheDefault)
{
    StoreLayout("ANN", "4,0,3");
    const auto bar = MakeBar();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAre(4, 0, 3));

    LogInAs("BOB");
    bar->Reload();
    DeleteOldButtons();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAreArray(kDefault));
    EXPECT_EQ(bar->Button(4), nullptr);
    EXPECT_EQ(StoredLayout("BOB"), "(none)");

    LogInAs("ANN");
    bar->Reload();
    EXPECT_THAT(KindsOf(bar->Layout()), ElementsAre(4, 0, 3));

    // A user with the same layout gets the same buttons, not new ones.
    StoreLayout("CAT", "4,0,3");
    const QAbstractButton* shown = bar->Button(4);
    LogInAs("CAT");
    bar->Reload();
    EXPECT_EQ(bar->Button(4), shown);
}

TEST_F(ButtonBarTest, ButtonsKeepTheirCommandsStateThroughARebuild)
{
    auto bar = MakeBar();
    bar->EnableButton(CommandId::DuplicateEntry, false);
    bar->EnableButton(CommandId::FinishEntry, false);
    bar->SetCommandState(CommandId::SearchByWord, {.enabled = true, .checked = true});
    bar->EnableButton(CommandId::ClearSearch, true);

    // A command's button that comes in later starts in the command's state.
    bar->SetLayout(MakeLayout({10, 8, 22, 27, 24, 13}));
    DeleteOldButtons();
    const struct {
        ButtonKind kind;
        bool enabled;
        bool checked;
    } cases[] = {
        {10, false, false},  // Duplicate
        {8, false, false},   // Finish
        {22, true, true},    // Search by Word
        {27, true, false},   // Clear Search
        {24, false, false},  // Search by Category: never mentioned, so greyed until the menu says
        {13, true, false},   // Daily Planner
    };
    for (const auto& [kind, enabled, checked] : cases) {
        const QAbstractButton* button = bar->Button(kind);
        ASSERT_NE(button, nullptr) << kind;
        EXPECT_EQ(button->isEnabled(), enabled) << kind;
        EXPECT_EQ(button->isChecked(), checked) << kind;
    }

    // A greyed button runs nothing; a click shows the menu's check mark, not its own.
    QSignalSpy chosen(bar.get(), &TButtonBar::CommandChosen);
    QTest::mouseClick(bar->Button(10), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseClick(bar->Button(13), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<CommandId>(), CommandId::DailyPlanner);
    EXPECT_FALSE(bar->Button(13)->isChecked());
    QTest::mouseClick(bar->Button(22), Qt::LeftButton);
    EXPECT_TRUE(bar->Button(22)->isChecked());
}

TEST_F(ButtonBarTest, TheNewEntryMenuPopsUnderItsButtonOrInTheFrame)
{
    auto bar = MakeBar();
    parent_.show();
    QSignalSpy chosen(bar.get(), &TButtonBar::CommandChosen);

    // Outside a network database there is no Message to add.
    QTest::mouseClick(bar->Button(kNewEntryButton), Qt::LeftButton);
    QMenu* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("newEntryMenu"));
    EXPECT_THAT(ItemsOf(*menu), ElementsAre(std::pair(QStringLiteral("&Note"), true),
                                            std::pair(QStringLiteral("&Address"), true),
                                            std::pair(QStringLiteral("&Schedule"), true),
                                            std::pair(QStringLiteral("&Task"), true)));
    EXPECT_EQ(menu->pos(),
              bar->Button(kNewEntryButton)->mapToGlobal(QPoint(0, bar->Button(kNewEntryButton)->height())));
    QTest::keyClick(menu, Qt::Key_T);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<CommandId>(), CommandId::NewTask);

    // Ctrl+N with the button out of the layout: centred in the upper part of the frame. An item whose command
    // has no work yet is greyed.
    bar->SetLayout(MakeLayout({13}));
    bar->EnableButton(CommandId::NewAddress, false);
    bar->PopupNewEntryMenu(true);
    menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(menu->geometry().center().x(), parent_.mapToGlobal(QPoint(parent_.width() / 2, 0)).x(), 1);
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    menu->close();
}

TEST_F(ButtonBarTest, TheChangeTypeMenuIsGreyUnlessOneEntryIsSelected)
{
    StoreLayout("ANN", "13");
    auto bar = MakeBar();
    parent_.show();
    bar->PopupChangeTypeMenu();
    EXPECT_EQ(OpenPopup(), nullptr) << "no button, no menu";

    bar->SetLayout(MakeLayout({kChangeTypeButton}));
    for (const int selected : {1, 2}) {
        gSelection.Clear(true, false);
        for (int record = 1; record <= selected; ++record)
            gSelection.Toggle({.record = static_cast<RecordId>(record * 7)}, Anchor::Keep);
        QTest::mouseClick(bar->Button(kChangeTypeButton), Qt::LeftButton);
        QMenu* menu = OpenPopup();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 4);
        for (const QAction* action : menu->actions())
            EXPECT_EQ(action->isEnabled(), selected == 1) << action->text().toStdString();
        menu->close();
    }
}

class NetworkButtonBarTest : public TNetworkDatabaseTest {
protected:
    ~NetworkButtonBarTest() override { gSelection.Clear(true, false); }

    std::vector<std::pair<QString, bool>> NewEntryItems()
    {
        QWidget parent;
        parent.resize(700, 300);
        TButtonBar bar(&parent);
        bar.SetLayout(MakeLayout({kNewEntryButton}));
        parent.show();
        bar.PopupNewEntryMenu(true);
        QMenu* menu = OpenPopup();
        if (menu == nullptr)
            return {};
        const auto items = ItemsOf(*menu);
        menu->close();
        return items;
    }
};

TEST_F(NetworkButtonBarTest, TheAddMenuOffersMessagesToMembersAndNothingToAPublicUserWithoutTheRight)
{
    const auto items = NewEntryItems();
    ASSERT_EQ(items.size(), 5U);
    EXPECT_EQ(items.back(), std::pair(QStringLiteral("&Message"), true));

    ASSERT_TRUE(station_.AdmitNonMembers(false));
    ASSERT_TRUE(station_.OpenAs("Public"));
    const auto publicItems = NewEntryItems();
    ASSERT_EQ(publicItems.size(), 5U);
    for (const auto& [text, enabled] : publicItems)
        EXPECT_FALSE(enabled) << text.toStdString();
}

}  // namespace
}  // namespace qv
