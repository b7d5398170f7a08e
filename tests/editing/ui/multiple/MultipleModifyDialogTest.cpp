#include "editing/entry/EntryOpening.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/multiple/MultipleModifyRun.h"
#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/people/WhoCatLists.h"
#include "entries/selection/EntrySelection.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/whocat/FindOrAdd.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TNoQuestions : public TOpenPrompts {
public:
    void NoViewingRights() override {}
    bool OfferReadOnly() override { return false; }
    std::optional<OccurrenceChoice> AskOccurrence(const TEntry&, PackedDateTime) override { return {}; }
};

/// Space on the row of that name in the picker's shared list, then OK.
void Pick(QWidget* picker, const char* name)
{
    auto* shared = Find<TWhoCatListBox>(*picker, "sharedList");
    const std::vector<std::string>& names = shared->RowNames();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    shared->setFocus();
    shared->SetCaretRow(static_cast<int>(at - names.begin()));
    QTest::keyClick(shared, Qt::Key_Space);
    QTest::mouseClick(OkButton(*picker), Qt::LeftButton);
}

/// The button of that name in the question "Do you want to", then OK.
void Combine(QWidget* question, const char* button)
{
    auto* choice = Find<QRadioButton>(*question, button);
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Space);
    ASSERT_TRUE(choice->isChecked()) << button;
    QTest::mouseClick(OkButton(*question), Qt::LeftButton);
}

void Press(QWidget& dialog, const char* button)
{
    QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
}

/// A click on the item of a list of the Rights dialog.
void Click(QListWidget* list, const char* text)
{
    const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

/// The entry dialog's Multiple Modify form over a selection of tasks, opened as the Modify command does.
class MultipleModifyDialogTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        SetNow(kTestNow);
        gSelection.Clear(true, false);
        InstallMultipleModify();
        for (const PackedDateTime due : {PackedDateTime{2031, 3, 20}, PackedDateTime{2031, 3, 25}}) {
            const RecordId record = AddEntry(EntryType::Task, "task", [due](EntryBuffers& e) {
                e.header.mainDate = due;
                e.header.task.priority = 2;
            });
            ASSERT_NE(record, 0);
            gSelection.Toggle({.record = record, .type = EntryType::Task}, Anchor::Keep);
            tasks_.push_back(record);
        }
        for (const RecordId record : tasks_)
            before_.push_back(ReadEntry(record).buffers);
    }

    void TearDown() override
    {
        dialog_.reset();
        gMultipleModify = nullptr;
        gSelection.Clear(true, false);
    }

    std::unique_ptr<TEntryDialog> Open()
    {
        auto opening = OpenForEdit(entry_, {.type = EntryType::Multiple, .multipleModify = true}, questions_);
        EXPECT_TRUE(std::holds_alternative<OpenedEntry>(opening));
        opened_ = std::get<OpenedEntry>(opening);
        auto dialog = std::make_unique<TEntryDialog>(entry_, opened_, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    TNoQuestions questions_;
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
    EXPECT_EQ(Find<QLineEdit>(*dialog, "date")->text(), QStringLiteral("Unchanged"));
    ASSERT_TRUE(OkButton(*dialog)->isEnabled());
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);

    EXPECT_TRUE(dialog->Saved());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    for (std::size_t n = 0; n < tasks_.size(); ++n)
        EXPECT_EQ(ReadEntry(tasks_[n]).buffers, before_[n]) << n;
}

TEST_F(MultipleModifyDialogTest, OkAppliesWhatWasTypedToEverySelectedEntry)
{
    const auto dialog = Open();
    Retype(Find(*dialog, "date"), "+2 d");
    Retype(Find(*dialog, "priority"), "1");
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);

    ASSERT_TRUE(dialog->Saved());
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    const PackedDateTime moved[] = {{2031, 3, 22}, {2031, 3, 27}};
    for (std::size_t n = 0; n < tasks_.size(); ++n) {
        const TEntry stored = ReadEntry(tasks_[n]);
        EXPECT_EQ(stored.Header().mainDate, moved[n]) << n;
        EXPECT_EQ(stored.Header().task.priority, 1) << n;
        EXPECT_EQ(stored.Header().alarm, before_[n].header.alarm) << n;
        EXPECT_EQ(stored.Header().advanceNotice, before_[n].header.advanceNotice) << n;
        EXPECT_EQ(stored.buffers.text, "task") << n;
    }
}

TEST_F(MultipleModifyDialogTest, UrgentIsChangedOnlyWhenItIsTicked)
{
    gSelection.Clear(true, false);
    std::vector<RecordId> messages;
    for (const bool urgent : {true, false}) {
        messages.push_back(AddEntry(EntryType::Message, "note", [urgent](EntryBuffers& e) {
            e.whoCat.recipients.members.Add(kBob);
            e.header.flagByte.Set(EntryFlag::Urgent, urgent);
        }));
        gSelection.Toggle({.record = messages.back(), .type = EntryType::Message}, Anchor::Keep);
    }
    const auto urgentOf = [&messages] {
        std::vector<bool> urgent;
        for (const RecordId record : messages)
            urgent.push_back(ReadEntry(record).Header().flagByte.Has(EntryFlag::Urgent));
        return urgent;
    };

    // Left as it opens, the box is neither ticked nor clear, and each message keeps its own mark.
    {
        const auto dialog = Open();
        EXPECT_EQ(Find<QCheckBox>(*dialog, "urgent")->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
        ASSERT_TRUE(dialog->Saved());
    }
    EXPECT_THAT(urgentOf(), ElementsAre(true, false));

    entry_ = TEntry(session_);
    const auto dialog = Open();
    auto* urgent = Find<QCheckBox>(*dialog, "urgent");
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
    const auto category = [this](const char* name) {
        const WhoCatResult made =
            WhoCatFindOrAdd(session_, {.kind = WhoCatKind::SharedCategoryNames, .name = name});
        EXPECT_TRUE(made.HasItem()) << name;
        return made.item.number;
    };
    const int travel = category("TRAVEL");
    const int office = category("OFFICE");
    const int home = category("HOME");
    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::Read));

    const struct {
        const char* name;
        std::function<void(QWidget&)> choose;
        std::function<void(EntryBuffers&)> expect;
    } rows[] = {
        {"categories taken away",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "deselect"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "TRAVEL"); });
             Press(dialog, "categories");
             EXPECT_TRUE(picker.Ran());
         },
         [travel](EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Remove(travel); }},
        {"categories replaced",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "replaceAll"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "OFFICE"); });
             Press(dialog, "categories");
             EXPECT_TRUE(picker.Ran());
         },
         [office](EntryBuffers& e) {
             e.whoCat.items.categories = {.sharedNames = BitSet<90>::Of({office})};
         }},
        {"categories added, then a replace cancelled",
         [](QWidget& dialog) {
             {
                 TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "selectMore"); });
                 TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "HOME"); });
                 Press(dialog, "categories");
                 EXPECT_TRUE(picker.Ran());
             }
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "replaceAll"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); });
             Press(dialog, "categories");
             EXPECT_TRUE(picker.Ran());
         },
         [home](EntryBuffers& e) { e.whoCat.items.categories.sharedNames.Add(home); }},
        {"assignees added",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "selectMore"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "CY"); });
             Press(dialog, "assignees");
             EXPECT_TRUE(picker.Ran());
         },
         [](EntryBuffers& e) {
             // A new assignee may read an entry that others may read.
             e.whoCat.items.assignees.sharedNames.Add(kCy);
             e.whoCat.viewers.members.Add(kCy);
         }},
        {"addressees added",
         [this](QWidget& dialog) {
             user_.answers = {Answer::Ok};  // names are only ever added to the addressees
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "BOB"); });
             Press(dialog, "notify");
             EXPECT_TRUE(picker.Ran());
             EXPECT_THAT(user_.TakeTexts(),
                         ElementsAre("Selected names will be added to existing addressees."));
         },
         [](EntryBuffers& e) {
             // He has it in his messages until he lets it go.
             e.whoCat.recipients.members.Add(kBob);
             e.whoCat.kept.Add(kBob);
         }},
        {"viewers added",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "selectMore"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "CY"); });
             TWhenShown rights("rightsDialog", [&](QWidget* box) {
                 Click(Find<QListWidget>(*box, "viewing"), "Shared...");
                 EXPECT_TRUE(picker.Ran());
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) { e.whoCat.viewers.members.Add(kCy); }},
        {"viewers replaced",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "replaceAll"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "CY"); });
             TWhenShown rights("rightsDialog", [&](QWidget* box) {
                 Click(Find<QListWidget>(*box, "viewing"), "Shared...");
                 EXPECT_TRUE(picker.Ran());
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) {
             e.whoCat.viewers = {MemberSet::Of({kAnn, kCy}), {}};
         }},
        {"viewers taken away",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "deselect"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "BOB"); });
             TWhenShown rights("rightsDialog", [&](QWidget* box) {
                 Click(Find<QListWidget>(*box, "viewing"), "Shared...");
                 EXPECT_TRUE(picker.Ran());
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) {
             // Nobody but the owner is left to read them.
             e.header.rights.Clear(Right::ViewShared);
             e.whoCat.viewers = {MemberSet::Of({kAnn}), {}};
         }},
        {"modifiers added",
         [](QWidget& dialog) {
             TWhenShown question("whoCatMode", [](QWidget* q) { Combine(q, "selectMore"); });
             TWhenShown picker("whoCatAssignDialog", [](QWidget* p) { Pick(p, "CY"); });
             TWhenShown rights("rightsDialog", [&](QWidget* box) {
                 Click(Find<QListWidget>(*box, "modifying"), "Shared...");
                 EXPECT_TRUE(picker.Ran());
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) {
             // Whoever may change an entry may read it.
             e.header.rights.Set(Right::ModifyShared);
             e.whoCat.modifiers.members.Add(kCy);
             e.whoCat.viewers.members.Add(kCy);
         }},
        {"rights left unchanged",
         [](QWidget& dialog) {
             TWhenShown rights("rightsDialog",
                               [](QWidget* box) { QTest::mouseClick(OkButton(*box), Qt::LeftButton); });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers&) {}},
        {"modifying by everyone",
         [](QWidget& dialog) {
             TWhenShown rights("rightsDialog", [](QWidget* box) {
                 Click(Find<QListWidget>(*box, "modifying"), "Everyone");
                 QTest::mouseClick(OkButton(*box), Qt::LeftButton);
             });
             Press(dialog, "rights");
             EXPECT_TRUE(rights.Ran());
         },
         [](EntryBuffers& e) {
             e.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
             e.header.rights.Clear(Right::ViewShared);
             e.whoCat.viewers = e.whoCat.modifiers = {};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gSelection.Clear(true, false);
        std::vector<RecordId> tasks;
        for (int n = 0; n < 2; ++n) {
            tasks.push_back(AddEntry(EntryType::Task, "task", [&](EntryBuffers& e) {
                // Bob may read them.
                e.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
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

        entry_ = TEntry(session_);
        dialog_ = Open();
        row.choose(*dialog_);
        QTest::mouseClick(OkButton(*dialog_), Qt::LeftButton);
        ASSERT_TRUE(dialog_->Saved());
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
        dialog_.reset();

        for (std::size_t n = 0; n < tasks.size(); ++n) {
            const EntryBuffers stored = ReadEntry(tasks[n]).buffers;
            EntryBuffers expected = before[n];
            row.expect(expected);
            // What every save changes.
            expected.header.modified = stored.header.modified;
            expected.header.queueNext = stored.header.queueNext;
            expected.header.queuePrev = stored.header.queuePrev;
            expected.header.oldWordList = stored.header.oldWordList;
            expected.header.newWordList = stored.header.newWordList;
            expected.header.whoCatSize = stored.header.whoCatSize;
            EXPECT_EQ(stored.header, expected.header) << n;
            EXPECT_EQ(stored.whoCat, expected.whoCat) << n;
            EXPECT_EQ(stored.text, expected.text) << n;
        }
    }
}

}  // namespace
}  // namespace qv
