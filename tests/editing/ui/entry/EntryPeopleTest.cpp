/*
 * Tests the buttons of the entry dialog that choose people and rights, on a network database where
 * locks decide what may be changed. A test opens the dialog, arms a TWhenShown for each window
 * that a button will bring up, presses the button and then looks at the summary label, the entry's
 * buffers and the locks. The lock on Assignee Setup matters most: it is held while names are being
 * picked, and until the dialog is gone for a name that was newly made. For Multiple Modify,
 * entry_.buffers holds what to add and entry_.oldBuffers what to take away, so both are compared
 * after a cancel.
 */
#include "editing/ui/entry/EntryDialog.h"
#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "storage/LockTable.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/Picks.h"
#include "support/windows/WhenShown.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

// The entry dialog's buttons for whom an entry concerns: its assignees, categories, addressees and rights.

namespace qv {
namespace {

using testing::IsEmpty;

/// Space on the row of that name in the picker's shared list, then OK; or Esc when there is no name.
void Pick(QWidget* picker, const char* name)
{
    if (name == nullptr)
        return QTest::keyClick(picker, Qt::Key_Escape);
    PickShared(picker, name);
}

class EntryPeopleTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        gNow = PackedDateTime{2031, 3, 12, 9 * 60};
        ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));
    }

    void TearDown() override
    {
        // The order matters: destroying the dialog gives up the lock it may hold for new names,
        // and ReleaseEdit then lets go of the entry. Only after both must the lock table be empty,
        // which makes every test here a check for leaked locks.
        dialog_.reset();
        ReleaseEdit(entry_, opened_);
        EXPECT_THAT(gLockTable.Records(), IsEmpty());
    }

    // The dialog is kept in the fixture so that Press and Summary can find its widgets and
    // TearDown can destroy it at the right moment.
    TEntryDialog& Open(const EditRequest& request)
    {
        dialog_ = OpenEntryDialog(entry_, opened_, request);
        return *dialog_;
    }

    // The windows that a button opens are handled while the click is still running, so their
    // handlers have to be armed before this call.
    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(*dialog_, button), Qt::LeftButton); }
    QString Summary(const char* name) const { return Find<QLabel>(*dialog_, name)->text(); }

    TEntry entry_{session_};
    OpenedEntry opened_;
    // Declared last, so that it is destroyed before the entry and the opening it works on.
    std::unique_ptr<TEntryDialog> dialog_;
};

TEST_F(EntryPeopleTest, AssigneesArePickedHeldAgainstDeletionMeanwhileAndSaved)
{
    Open({.type = EntryType::Schedule});
    EXPECT_EQ(Summary("assigneesSummary"), QStringLiteral("ANN")) << "the default assignment";
    bool lockedMeanwhile = false;
    TWhenShown pick("whoCatAssignDialog", [&](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Assign To"));
        // The state is read from inside the handler because the lock is held only while the picker
        // is open; after the click it would be too late.
        lockedMeanwhile =
            GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock) == LockType::Read;
        Pick(picker, "BOB");
    });
    Press("assignees");
    ASSERT_TRUE(pick.Ran());
    EXPECT_TRUE(lockedMeanwhile);
    // BOB was in the lists already, so Assignee Setup may delete him as ever: nothing is held now.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock), LockType::None);
    // The label names the first assignee and shows with the dots that there are more. BOB was
    // added to ANN and did not replace her.
    EXPECT_EQ(Summary("assigneesSummary"), QStringLiteral("ANN..."));
    EXPECT_TRUE(entry_.buffers.whoCat.items.assignees.sharedNames.Has(kBob));

    TWhenShown category("whoCatAssignDialog", [](QWidget* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Category Assignment"));
        Pick(picker, nullptr);
    });
    // Taken before the picker opens, to show that Esc leaves the whole block of names as it was
    // and not just the categories.
    const EntryWhoCatBlock before = entry_.buffers.whoCat;
    Press("categories");
    ASSERT_TRUE(category.Ran());
    EXPECT_EQ(entry_.buffers.whoCat, before);

    // A name that is new to the lists, made with the picker's add button, is held until the dialog closes: no
    // stored entry has it yet, so nothing else keeps it from being deleted.
    TWhenShown name("whoCatEdit", [](QWidget* edit) {
        QTest::keyClicks(Find<QWidget>(*edit, "name"), QStringLiteral("Dana"));
        QTest::mouseClick(OkButton(*edit), Qt::LeftButton);
    });
    // Two windows are nested here: the picker's add button opens the edit window, which the
    // handler armed above fills in and accepts before this one goes on.
    TWhenShown add("whoCatAssignDialog", [&](QWidget* picker) {
        QTest::mouseClick(Find<QPushButton>(*picker, "addItem"), Qt::LeftButton);
        ASSERT_TRUE(name.Ran());
        auto* personal = Find<TWhoCatListBox>(*picker, "personalList");
        EXPECT_EQ(personal->SelectedItems().size(), 1U) << "the new name, selected";
        QTest::mouseClick(OkButton(*picker), Qt::LeftButton);
    });
    Press("assignees");
    ASSERT_TRUE(add.Ran());
    // The picker is closed, yet the lock remains, unlike after BOB was picked. It now protects the
    // new name Dana.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock), LockType::Read);

    QTest::keyClicks(Find<QWidget>(*dialog_, "start"), QStringLiteral("10am"));
    QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Saved());
    EXPECT_TRUE(ReadEntry(entry_.recordId).buffers.whoCat.items.assignees.sharedNames.Has(kBob));
    // Saving does not give up the lock. Only destroying the dialog does, as the next two lines
    // show.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock), LockType::Read);
    dialog_.reset();
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock), LockType::None);
}

TEST_F(EntryPeopleTest, WhatAnotherMembersEntryHadAlreadyHoldsNothing)
{
    // BOB's entry, open to everyone, with one of BOB's own assignees, which ANN's lists do not hold.
    const RecordId record = AddEntry(EntryType::Task, "", [](EntryBuffers& buffers) {
        buffers.header.SetOwner(kBob);
        buffers.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
        buffers.whoCat.items.assignees.personalNames.Add(1);
    });
    Open({.record = record});
    TWhenShown pick("whoCatAssignDialog", [](QWidget* picker) { Pick(picker, "CY"); });
    Press("assignees");
    ASSERT_TRUE(pick.Ran());
    EXPECT_TRUE(entry_.buffers.whoCat.items.assignees.personalNames.Has(1)) << "BOB's own, kept";
    EXPECT_TRUE(entry_.buffers.whoCat.items.assignees.sharedNames.Has(kCy));
    // CY came from the lists and BOB's name was there from the start, so nothing needs protection
    // once the picker has closed.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Misc, misc::kAssigneeSetupLock), LockType::None);
}

TEST_F(EntryPeopleTest, MultipleModifyPutsTheTemplateBackWhenAChoiceIsCancelled)
{
    Open({.type = EntryType::Task, .multipleModify = true});
    EXPECT_EQ(Summary("assigneesSummary"), QStringLiteral("Unchanged"));
    // Makes a handler that chooses the given button in the mode window and accepts it. The name is
    // captured by value because the handler runs after this call has returned.
    const auto choose = [](const char* button) {
        return [button](QWidget* mode) { ChooseAndOk(mode, button); };
    };
    {
        // The block ends the life of these two handlers before others are armed for the same
        // windows.
        TWhenShown more("whoCatMode", choose("selectMore"));
        TWhenShown pick("whoCatAssignDialog", [](QWidget* picker) { Pick(picker, "BOB"); });
        Press("assignees");
        ASSERT_TRUE(pick.Ran());
    }
    EXPECT_EQ(Summary("assigneesSummary"), QStringLiteral("Changed"));
    // Copied after BOB was added, so a cancel has to return to this state. Merely resetting to an
    // empty template would fail the comparisons.
    const EntryBuffers working = entry_.buffers;
    const EntryBuffers saved = *entry_.oldBuffers;

    // Replace all fills the names to take away, and Deselect clears the names to add, before the picker
    // opens; a Cancel there used to leave them so, and OK then took every assignee away.
    for (const char* choice : {"replaceAll", "deselect"}) {
        TWhenShown replace("whoCatMode", choose(choice));
        TWhenShown cancel("whoCatAssignDialog", [](QWidget* picker) { Pick(picker, nullptr); });
        Press("assignees");
        ASSERT_TRUE(cancel.Ran()) << choice;
        EXPECT_EQ(entry_.buffers, working) << choice;
        EXPECT_EQ(*entry_.oldBuffers, saved) << choice;
    }

    // The names to take away go where Multiple Modify takes them from: the template's saved copy.
    {
        TWhenShown deselect("whoCatMode", choose("deselect"));
        // After Deselect the picker has another title, and the names picked in it are the ones to
        // remove.
        TWhenShown pick("whoCatAssignDialog", [](QWidget* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Remove Assignees"));
            Pick(picker, "CY");
        });
        Press("assignees");
        ASSERT_TRUE(pick.Ran());
        // Exactly CY is to be taken away, and CY must not turn up among the names to add.
        EXPECT_EQ(entry_.oldBuffers->whoCat.items.assignees.sharedNames, MemberSet::Of({kCy}));
        EXPECT_FALSE(entry_.buffers.whoCat.items.assignees.sharedNames.Has(kCy));
        // Undoes the accepted change by hand, so that the part about addressees can compare with
        // the same two copies.
        entry_.buffers.whoCat = working.whoCat;
        entry_.oldBuffers->whoCat = saved.whoCat;
    }

    // A Cancel of the question about addressees changes nothing; a cancelled Mail To puts them back.
    Press("notify");
    EXPECT_THAT(user_.TakeTexts(),
                testing::ElementsAre("Selected names will be added to existing addressees."));
    // The first press ended at the question. With this answer the second one gets past it and
    // reaches the picker, which is then cancelled.
    user_.answers = {Answer::Ok};
    TWhenShown cancel("whoCatAssignDialog", [](QWidget* picker) { Pick(picker, nullptr); });
    Press("notify");
    ASSERT_TRUE(cancel.Ran());
    EXPECT_EQ(entry_.buffers, working);
    EXPECT_EQ(*entry_.oldBuffers, saved);
    EXPECT_EQ(Summary("notifySummary"), QStringLiteral("Unchanged"));
}

TEST_F(EntryPeopleTest, AListThatIsBeingSetUpElsewhereLeavesTheTemplateAsItWas)
{
    // A second process opens the database as BOB and takes the write lock on Assignee Setup. It
    // signals once it has tried, then waits, so the lock lasts until the test signals back and the
    // lambda returns.
    TChildProcess bob([&](const TProcessLink& parent) {
        const bool opened = station_.OpenAs("BOB");
        const TRecordLock setup(gDatabase.engine, Mapper::Misc, misc::kAssigneeSetupLock, LockType::Write);
        parent.Signal();
        return opened && setup && parent.AwaitSignal();
    });
    // Without this wait the test could press the button before BOB has the lock.
    ASSERT_TRUE(bob.AwaitSignal());

    Open({.type = EntryType::Task, .multipleModify = true});
    const EntryBuffers working = entry_.buffers;
    const EntryBuffers saved = *entry_.oldBuffers;
    TWhenShown replace("whoCatMode", [](QWidget* mode) { ChooseAndOk(mode, "replaceAll"); });
    TWhenShown picker("whoCatAssignDialog", [](QWidget* dialog) { Pick(dialog, nullptr); });
    Press("assignees");
    // The mode window comes before the attempt to lock, so Replace all has already been chosen
    // when the lock is refused. Both buffers must still be as they were.
    EXPECT_TRUE(replace.Ran());
    EXPECT_FALSE(picker.Ran()) << "no picker without the lock";
    EXPECT_THAT(user_.TakeTexts(),
                testing::ElementsAre("Another user's activity is preventing you from performing "
                                     "this action.  Please try again later."));
    EXPECT_EQ(entry_.buffers, working);
    EXPECT_EQ(*entry_.oldBuffers, saved);
    EXPECT_EQ(Summary("assigneesSummary"), QStringLiteral("Unchanged"));
    // Lets the other process finish. Its return value then tells whether it had opened the
    // database and held the lock.
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());
}

TEST_F(EntryPeopleTest, RightsAreChangedOnlyByOk)
{
    Open({.type = EntryType::Schedule});
    EXPECT_EQ(Summary("rightsSummary"), QStringLiteral("Private"));
    // Makes a handler that clicks the row "Everyone" and then ends with OK or Esc. Both runs make
    // the same change, so only the way of closing can explain a different result.
    const auto everyone = [](bool accept) {
        return [accept](QWidget* rights) {
            auto* modifying = Find<QListWidget>(*rights, "modifying");
            const QListWidgetItem* item =
                modifying->findItems(QStringLiteral("Everyone"), Qt::MatchExactly).front();
            // The rows are drawn in the list's viewport, and visualItemRect gives its positions
            // there, so the click goes to the viewport.
            QTest::mouseClick(modifying->viewport(), Qt::LeftButton, {},
                              modifying->visualItemRect(item).center());
            if (accept)
                QTest::mouseClick(OkButton(*rights), Qt::LeftButton);
            else
                QTest::keyClick(rights, Qt::Key_Escape);
        };
    };
    {
        // This handler is gone at the end of the block, before the accepting one is armed for the
        // same window.
        TWhenShown cancel("rightsDialog", everyone(false));
        Press("rights");
        ASSERT_TRUE(cancel.Ran());
        EXPECT_EQ(Summary("rightsSummary"), QStringLiteral("Private"));
    }
    TWhenShown accept("rightsDialog", everyone(true));
    Press("rights");
    ASSERT_TRUE(accept.Ran());
    EXPECT_EQ(Summary("rightsSummary"), QStringLiteral("Shared"));
    // The label could change by itself, so the right is also looked up in the entry.
    EXPECT_TRUE(entry_.Header().rights.Has(Right::EveryoneModifies));
}

}  // namespace
}  // namespace qv
