/*
 * Checks how the rights dialog turns choices in its viewing and modifying lists into the rights,
 * member sets and flags of an entry. The fixture makes a new entry with Ann as its sole listed
 * viewer and modifier, and loads the lists of the network database. Tests either hold a
 * TRightsDialog and work it directly or call RunRightsDialog, which returns only when the dialog
 * has closed, so the clicks for it are left in TWhenShown callbacks beforehand. Choices reach the
 * entry on OK, and a cancel leaves its buffers as they were.
 */
#include "editing/ui/rights/RightsDialog.h"

#include "editing/multiple/MultipleModify.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/Picks.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RightsDialogTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        entry_.InitNew(EntryType::Schedule);
        entry_.Header().rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
        // The two sets start out alike, naming Ann alone; with the Everyone rights cleared, the
        // viewing list still opens on Private.
        entry_.buffers.whoCat.viewers = entry_.buffers.whoCat.modifiers = {MemberSet::Of({kAnn}), {}};
        ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));
    }

    static QStringList Items(QListWidget* list)
    {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }

    static QString Chosen(QListWidget* list)
    {
        const auto selected = list->selectedItems();
        // Anything but one selected item gives the count in brackets, such as "(2)", which matches
        // no item and shows in the failure message.
        return selected.size() == 1 ? selected.front()->text() : QStringLiteral("(%1)").arg(selected.size());
    }

    TEntry entry_{session_};
};

TEST_F(RightsDialogTest, TheListsChooseTogetherAndOkStoresTheRights)
{
    TRightsDialog dialog(entry_, false, {}, nullptr);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    ShowActive(dialog);
    auto* viewing = Find<QListWidget>(dialog, "viewing");
    auto* modifying = Find<QListWidget>(dialog, "modifying");
    EXPECT_EQ(Items(viewing), (QStringList{"Private", "Shared...", "Everyone"}));
    EXPECT_EQ(Chosen(viewing), QStringLiteral("Private"));

    // Whoever may modify must be able to view, so raising modifying raises viewing, and lowering
    // viewing lowers modifying.
    ClickItem(modifying, "Everyone");
    EXPECT_EQ(Chosen(viewing), QStringLiteral("Everyone"));
    EXPECT_EQ(Chosen(modifying), QStringLiteral("Everyone"));
    ClickItem(viewing, "Private");
    EXPECT_EQ(Chosen(modifying), QStringLiteral("Private"));

    // The arrows only move; Space chooses.
    viewing->setFocus();
    QTest::keyClick(viewing, Qt::Key_Down);
    QTest::keyClick(viewing, Qt::Key_Down);
    EXPECT_EQ(Chosen(viewing), QStringLiteral("Private"));
    QTest::keyClick(viewing, Qt::Key_Space);
    EXPECT_EQ(Chosen(viewing), QStringLiteral("Everyone"));

    auto* mayDelete = Find<QCheckBox>(dialog, "mayDelete");
    EXPECT_TRUE(mayDelete->isEnabled()) << "the owner's";
    QTest::keyClick(viewing, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([mayDelete] { return mayDelete->isChecked(); }));  // a press, then a release
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(entry_.Header().rights.Has(Right::EveryoneViews));
    // Raising viewing does not raise modifying, which stays on Private, so of these rights only
    // EveryoneViews is stored.
    EXPECT_FALSE(
        entry_.Header().rights.HasAny({Right::EveryoneModifies, Right::ModifyShared, Right::ViewShared}));
    EXPECT_TRUE(entry_.Header().flagByte.Has(EntryFlag::ModifiersMayDelete));
}

TEST_F(RightsDialogTest, SharedPicksTheMembersAndCancelLeavesTheEntry)
{
    const EntryBuffers before = entry_.buffers;
    // The picker opens while the callback below is still running, so its own callback has to be in
    // place before the rights dialog is run.
    TWhenShown pick("whoCatAssignDialog", [](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Viewing Rights"));
        PickShared(picker, "BOB");
    });
    TWhenShown cancel("rightsDialog", [&](QWidget* dialog) {
        ClickItem(Find<QListWidget>(*dialog, "viewing"), "Shared...");
        EXPECT_TRUE(pick.Ran());
        EXPECT_EQ(Chosen(Find<QListWidget>(*dialog, "viewing")), QStringLiteral("Shared..."));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunRightsDialog(nullptr, entry_, false, {}), std::nullopt);
    // Bob was already accepted in the picker, yet cancelling the outer dialog drops that too.
    EXPECT_EQ(entry_.buffers, before);

    TWhenShown pickAgain("whoCatAssignDialog", [](QWidget* picker) { PickShared(picker, "BOB"); });
    TWhenShown accept("rightsDialog", [&](QWidget* dialog) {
        ClickItem(Find<QListWidget>(*dialog, "viewing"), "Shared...");
        QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    });
    ASSERT_NE(RunRightsDialog(nullptr, entry_, false, {}), std::nullopt);
    EXPECT_TRUE(entry_.Header().rights.Has(Right::ViewShared));
    // Ann comes from SetUp and Bob from the picker: the pick adds to the set instead of replacing
    // it.
    EXPECT_EQ(entry_.buffers.whoCat.viewers.members, MemberSet::Of({kAnn, kBob}));
}

TEST_F(RightsDialogTest, AReadOnlyDialogShowsThePresentChoicesOnly)
{
    entry_.Header().SetOwner(kBob);
    entry_.Header().rights.Set(Right::ViewShared);
    TRightsDialog dialog(entry_, true, {}, nullptr);
    ShowActive(dialog);
    // Read-only, each list holds just its present choice: the shared right was set for viewing,
    // and nothing for modifying.
    EXPECT_EQ(Items(Find<QListWidget>(dialog, "viewing")), QStringList{"Shared..."});
    EXPECT_EQ(Items(Find<QListWidget>(dialog, "modifying")), QStringList{"Private"});
    EXPECT_FALSE(OkButton(dialog)->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "mayDelete")->isEnabled());
}

TEST_F(RightsDialogTest, MultipleModifyOffersUnchangedAndLeavesTheDeleteRightOpen)
{
    entry_.buffers.whoCat = {};
    // Taken after whoCat is emptied, so the saved copy starts from the same empty sets; the test
    // reads that copy through oldBuffers.
    entry_.SaveOriginal();
    TRightsDialog dialog(entry_, false, RightsAnswers::ForMultipleModify(), nullptr);
    ShowActive(dialog);
    auto* modifying = Find<QListWidget>(dialog, "modifying");
    EXPECT_EQ(Items(modifying), (QStringList{"Private", "Shared...", "Everyone", "Unchanged"}));
    EXPECT_EQ(Chosen(modifying), QStringLiteral("Unchanged"));
    EXPECT_EQ(Find<QCheckBox>(dialog, "mayDelete")->checkState(), Qt::PartiallyChecked);

    // Replace all of the modifiers, then a cancelled picker: the template is as it was.
    const EntryBuffers working = entry_.buffers;
    const EntryBuffers saved = *entry_.oldBuffers;
    TWhenShown replace("whoCatMode", [](QWidget* mode) { ChooseAndOk(mode, "replaceAll"); });
    TWhenShown cancel("whoCatAssignDialog", [](QWidget* picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    ClickItem(modifying, "Shared...");
    // Shows that the picker was reached after "replaceAll", so the equal buffers below do not come
    // from a click that did nothing.
    EXPECT_TRUE(cancel.Ran());
    EXPECT_EQ(Chosen(modifying), QStringLiteral("Unchanged"));
    EXPECT_EQ(entry_.buffers, working);
    EXPECT_EQ(*entry_.oldBuffers, saved);
}

}  // namespace
}  // namespace qv
