/*
 * Drives the entry dialog in its Multiple Modify form and checks that OK applies to the selected
 * entries what was chosen, and leaves the rest of them alone. The records come from the global
 * gSelection, while entry_ is the template that gathers the changes, so each opening after the
 * first needs a fresh entry_ and, where other records are meant, a new selection. Expected results
 * are built from the entries as they were read back before the dialog opened. The helpers above
 * the fixture answer the dialogs nested inside it, which have to be prepared before the button
 * that opens them is pressed.
 */
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/multiple/MultipleModifyRun.h"
#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/people/WhoCatLists.h"
#include "entries/selection/EntrySelection.h"
#include "search/whocat/FindOrAdd.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/Picks.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

#include <functional>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// If the button opens a dialog, whatever is to answer it must exist before this call, because the
// click does not return until that dialog has closed.
void Press(QWidget& dialog, const char* button)
{
    QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
}

/// Changes the names behind the button: the answer to "Do you want to", then the name picked.
void ChangeNames(QWidget& dialog, const char* button, const char* mode, const char* name)
{
    // Both helpers are in place before the press, as the question and the picker come up one after
    // the other within the same click. With "deselect" and "TRAVEL", for example, the name TRAVEL
    // is taken away from the entries.
    TWhenShown question("whoCatMode", [mode](QWidget* q) { ChooseAndOk(q, mode); });
    TWhenShown picker("whoCatAssignDialog", [name](QWidget* p) { PickShared(p, name); });
    Press(dialog, button);
    EXPECT_TRUE(picker.Ran()) << button;
}

/// The same for the members who may read or change the entries, through Shared... in that list of the
/// Rights dialog.
void ChangeShared(QWidget& dialog, const char* list, const char* mode, const char* name)
{
    TWhenShown question("whoCatMode", [mode](QWidget* q) { ChooseAndOk(q, mode); });
    TWhenShown picker("whoCatAssignDialog", [name](QWidget* p) { PickShared(p, name); });
    // Three dialogs are at work here: clicking Shared... in the Rights dialog brings up the
    // question and the picker on top of it. The click returns when they are done, so the picker
    // can be checked before OK closes the Rights dialog. It refers to picker, which is declared
    // earlier and therefore outlives it.
    TWhenShown rights("rightsDialog", [&](QWidget* box) {
        ClickItem(Find<QListWidget>(*box, list), "Shared...");
        EXPECT_TRUE(picker.Ran()) << list;
        QTest::mouseClick(OkButton(*box), Qt::LeftButton);
    });
    Press(dialog, "rights");
    EXPECT_TRUE(rights.Ran()) << list;
}

/// The entry dialog's Multiple Modify form over a selection of tasks, opened as the Modify command does.
class MultipleModifyDialogTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        SetNow(kTestNow);
        // Toggle below adds a record only if it is not selected yet, so the selection has to start
        // out empty.
        gSelection.Clear(true, false);
        InstallMultipleModify();
        // The due dates differ and the priority is the same, so a relative step and a fixed value
        // can be told apart in the results.
        for (const PackedDateTime due : {PackedDateTime{2031, 3, 20}, PackedDateTime{2031, 3, 25}}) {
            const RecordId record = AddEntry(EntryType::Task, "task", [due](EntryBuffers& e) {
                e.header.mainDate = due;
                e.header.task.priority = 2;
            });
            ASSERT_NE(record, 0);
            gSelection.Toggle({.record = record, .type = EntryType::Task}, Anchor::Keep);
            tasks_.push_back(record);
        }
        // Read back from the database, so that later comparisons start from what was stored and
        // not from what was asked for.
        for (const RecordId record : tasks_)
            before_.push_back(ReadEntry(record).buffers);
    }

    void TearDown() override
    {
        // The dialog is destroyed before the globals that it works with are cleared, and they are
        // cleared so that no later test finds this selection.
        dialog_.reset();
        gMultipleModify = nullptr;
        gSelection.Clear(true, false);
    }

    std::unique_ptr<TEntryDialog> Open()
    {
        // The request names no record: the dialog shows the template in entry_, and gSelection
        // tells which entries OK changes.
        return OpenEntryDialog(entry_, opened_, {.type = EntryType::Multiple, .multipleModify = true});
    }

    // Declared before dialog_ and so destroyed after it. Tests that keep their dialog in a local
    // variable lose it even earlier, at the end of its scope.
    TEntry entry_{session_};
    OpenedEntry opened_;
    std::unique_ptr<TEntryDialog> dialog_;
    std::vector<RecordId> tasks_;
    std::vector<EntryBuffers> before_;
};

TEST_F(MultipleModifyDialogTest, OkWithNothingTypedLeavesEveryEntryAsItWas)
{
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modify Tasks")) << "every selected entry is a task";
    // A date for which the template holds no step reads Unchanged, since the selected tasks have
    // no common day to show.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "date")->text(), QStringLiteral("Unchanged"));
    ASSERT_TRUE(OkButton(*dialog)->isEnabled());
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);

    EXPECT_TRUE(dialog->Saved());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    // The whole buffers are compared, without the allowance that TakeBookkeeping makes in the
    // table test below: an OK that changes nothing must leave even the bookkeeping as it was.
    for (std::size_t n = 0; n < tasks_.size(); ++n)
        EXPECT_EQ(ReadEntry(tasks_[n]).buffers, before_[n]) << n;
}

TEST_F(MultipleModifyDialogTest, OkAppliesWhatWasTypedToEverySelectedEntry)
{
    const auto dialog = Open();
    // The date is a step counted from each task's own day, the priority a value that is the same
    // for both.
    Retype(Find(*dialog, "date"), "+2 d");
    Retype(Find(*dialog, "priority"), "1");
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);

    ASSERT_TRUE(dialog->Saved());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    // 20 + 2 and 25 + 2: each task keeps its distance from the other.
    const PackedDateTime moved[] = {{2031, 3, 22}, {2031, 3, 27}};
    for (std::size_t n = 0; n < tasks_.size(); ++n) {
        const TEntry stored = ReadEntry(tasks_[n]);
        EXPECT_EQ(stored.Header().mainDate, moved[n]) << n;
        EXPECT_EQ(stored.Header().task.priority, 1) << n;
        // Neither the alarm nor the notice was typed, so they must be as before although the day
        // has moved.
        EXPECT_EQ(stored.Header().alarm, before_[n].header.alarm) << n;
        EXPECT_EQ(stored.Header().advanceNotice, before_[n].header.advanceNotice) << n;
        EXPECT_EQ(stored.buffers.text, "task") << n;
    }
}

TEST_F(MultipleModifyDialogTest, UrgentIsChangedOnlyWhenItIsTicked)
{
    // Drops the tasks that SetUp selected, so that the dialog deals with messages alone.
    gSelection.Clear(true, false);
    std::vector<RecordId> messages;
    // One message is urgent and the other is not; only a mixed pair shows whether a mark is kept
    // or overwritten.
    for (const bool urgent : {true, false}) {
        messages.push_back(AddEntry(EntryType::Message, "note", [urgent](EntryBuffers& e) {
            e.whoCat.recipients.members.Add(kBob);
            e.header.flagByte.Set(EntryFlag::Urgent, urgent);
        }));
        gSelection.Toggle({.record = messages.back(), .type = EntryType::Message}, Anchor::Keep);
    }
    // Reads the marks from the database at each call, in the order in which the messages were
    // added.
    const auto urgentOf = [&messages] {
        std::vector<bool> urgent;
        for (const RecordId record : messages)
            urgent.push_back(ReadEntry(record).Header().flagByte.Has(EntryFlag::Urgent));
        return urgent;
    };

    // Left as it opens, the box is neither ticked nor clear, and each message keeps its own mark.
    {
        // The block ends the life of this dialog before entry_ is replaced below.
        const auto dialog = Open();
        EXPECT_EQ(Find<QCheckBox>(*dialog, "urgent")->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
        ASSERT_TRUE(dialog->Saved());
    }
    EXPECT_THAT(urgentOf(), ElementsAre(true, false));

    entry_ = TEntry(session_);
    const auto dialog = Open();
    auto* urgent = Find<QCheckBox>(*dialog, "urgent");
    // The key goes to the box itself, and one press of Space leads from partially checked to
    // checked. That makes it a change, which then applies to both messages: true and false become
    // true and true.
    urgent->setFocus();
    QTest::keyClick(urgent, Qt::Key_Space);
    EXPECT_EQ(urgent->checkState(), Qt::Checked);
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    ASSERT_TRUE(dialog->Saved());
    EXPECT_THAT(urgentOf(), ElementsAre(true, true));
}

// The choice of how names combine, the Who/Cat picker and the Rights dialog leave their answers in the
// template; OK must apply exactly those to the selected entries.
TEST_F(MultipleModifyDialogTest, WhatTheSubDialogsChooseReachesEverySelectedEntry)
{
    // Makes a shared category and returns its number, which is also its place in the bit set of an
    // entry's categories.
    const auto category = [this](const char* name) {
        const WhoCatResult made =
            WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedCategoryNames, .name = name});
        EXPECT_TRUE(made.HasItem()) << name;
        return made.item.number;
    };
    const int travel = category("TRAVEL");
    const int office = category("OFFICE");
    const int home = category("HOME");
    // Loaded after the three names were made, so that the lists hold them.
    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));

    // One row for each way of changing names or rights: choose works the open dialog, and expect
    // makes the same change by hand to a copy of the entry as it was before.
    const struct {
        const char* name;
        std::function<void(QWidget&)> choose;
        std::function<void(EntryBuffers&)> expect;
    } rows[] = {
        {"categories taken away",
         [](QWidget& dialog) { ChangeNames(dialog, "categories", "deselect", "TRAVEL"); },
         [travel](EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Remove(travel); }},
        {"categories replaced",
         [](QWidget& dialog) { ChangeNames(dialog, "categories", "replaceAll", "OFFICE"); },
         [office](EntryBuffers& e) {
             // The tasks start with TRAVEL and OFFICE. Replacing by OFFICE drops TRAVEL and keeps
             // a single name, whereas adding would have left both.
             e.whoCat.items.categories = {.sharedNames = BitSet<90>::Of({office})};
         }},
        {"categories added, then a replace cancelled",
         [](QWidget& dialog) {
             ChangeNames(dialog, "categories", "selectMore", "HOME");
             // The second round is given up in the picker, after replaceAll was already chosen in
             // the question. That answer must not stick to the names picked earlier: HOME is still
             // added to TRAVEL and OFFICE and does not replace them.
             TWhenShown question("whoCatMode", [](QWidget* q) { ChooseAndOk(q, "replaceAll"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); });
             Press(dialog, "categories");
             EXPECT_TRUE(picker.Ran());
         },
         [home](EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Add(home); }},
        {"assignees added", [](QWidget& dialog) { ChangeNames(dialog, "assignees", "selectMore", "CY"); },
         [](EntryBuffers& e) {
             // A new assignee may read an entry that others may read.
             e.whoCat.items.assignees.sharedNames.Add(kCy);
             e.whoCat.viewers.members.Add(kCy);
         }},
        {"addressees added",
         [this](QWidget& dialog) {
             user_.answers = {Answer::Ok};  // names are only ever added to the addressees
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { PickShared(p, "BOB"); });
             Press(dialog, "notify");
             EXPECT_TRUE(picker.Ran());
             // Taking the text here also empties the list of messages, which the check after OK
             // expects to be empty.
             EXPECT_THAT(user_.TakeTexts(),
                         ElementsAre("Selected names will be added to existing addressees."));
         },
         [](EntryBuffers& e) {
             // He has it in his messages until he lets it go.
             e.whoCat.recipients.members.Add(kBob);
             e.whoCat.kept.Add(kBob);
         }},
        {"viewers added", [](QWidget& dialog) { ChangeShared(dialog, "viewing", "selectMore", "CY"); },
         [](EntryBuffers& e) { e.whoCat.viewers.members.Add(kCy); }},
        {"viewers replaced", [](QWidget& dialog) { ChangeShared(dialog, "viewing", "replaceAll", "CY"); },
         [](EntryBuffers& e) {
             // Cy was the only name picked, but Ann stays: the owner remains among the viewers
             // even when the others are replaced, and Bob goes.
             e.whoCat.viewers = {MemberSet::Of({kAnn, kCy}), {}};
         }},
        {"viewers taken away", [](QWidget& dialog) { ChangeShared(dialog, "viewing", "deselect", "BOB"); },
         [](EntryBuffers& e) {
             // Nobody but the owner is left to read them.
             e.header.rights.Clear(Right::ViewShared);
             e.whoCat.viewers = {MemberSet::Of({kAnn}), {}};
         }},
        {"modifiers added", [](QWidget& dialog) { ChangeShared(dialog, "modifying", "selectMore", "CY"); },
         [](EntryBuffers& e) {
             // Whoever may change an entry may read it.
             e.header.rights.Set(Right::ModifyShared);
             e.whoCat.modifiers.members.Add(kCy);
             e.whoCat.viewers.members.Add(kCy);
         }},
        {"rights left unchanged",
         [](QWidget& dialog) {
             // The Rights dialog is opened and closed with OK, with nothing chosen. Merely having
             // been there must not count as a change of rights.
             TWhenShown rights("rightsDialog",
                               [](QWidget* box) { QTest::mouseClick(OkButton(*box), Qt::LeftButton); });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers&) {}},
        {"modifying by everyone",
         [](QWidget& dialog) {
             TWhenShown rights("rightsDialog", [](QWidget* box) {
                 ClickItem(Find<QListWidget>(*box, "modifying"), "Everyone");
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) {
             // Whoever may change an entry may read it, so choosing Everyone for modifying opens
             // viewing to everyone too. The lists of single members then have no use and are
             // emptied, and the mark for shared viewing goes with them.
             e.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
             e.header.rights.Clear(Right::ViewShared);
             e.whoCat.viewers = e.whoCat.modifiers = {};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row works on two new tasks; those of the row before must not be changed along with
        // them.
        gSelection.Clear(true, false);
        std::vector<RecordId> tasks;
        for (int n = 0; n < 2; ++n) {
            tasks.push_back(AddEntry(EntryType::Task, "task", [&](EntryBuffers& e) {
                // Bob may read them.
                e.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
                // With the rights of everyone cleared, the viewers' list decides who may read the
                // task. It holds Ann and Bob, so adding, replacing and taking away each give a
                // different list.
                e.header.rights.Set(Right::ViewShared);
                e.whoCat.viewers = {MemberSet::Of({kAnn, kBob}), {}};
                e.whoCat.items.assignees = {.sharedNames = MemberSet::Of({kAnn})};
                e.whoCat.items.categories = {.sharedNames = BitSet<90>::Of({travel, office})};
            }));
            ASSERT_NE(tasks.back(), 0);
            gSelection.Toggle({.record = tasks.back(), .type = EntryType::Task}, Anchor::Keep);
        }
        std::vector<EntryBuffers> before;
        for (const RecordId record : tasks)
            before.push_back(ReadEntry(record).buffers);

        // A fresh template, or the choices of the row before would be applied again.
        entry_ = TEntry(session_);
        dialog_ = Open();
        row.choose(*dialog_);
        QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
        ASSERT_TRUE(dialog_->Saved());
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
        // Must happen before the next row assigns entry_, on which this dialog was opened.
        dialog_.reset();

        for (std::size_t n = 0; n < tasks.size(); ++n) {
            const EntryBuffers stored = ReadEntry(tasks[n]).buffers;
            EntryBuffers expected = before[n];
            row.expect(expected);
            // Brings in from the stored entry what saving updates by itself. What is then left to
            // compare is the row's own change and all that should have stayed the same.
            TakeBookkeeping(expected, stored);
            EXPECT_EQ(stored.header, expected.header) << n;
            EXPECT_EQ(stored.whoCat, expected.whoCat) << n;
            EXPECT_EQ(stored.text, expected.text) << n;
        }
    }
}

}  // namespace
}  // namespace qv
