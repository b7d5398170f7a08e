/*
 * Checks how conflicting schedules are found, listed and put to the user before a save. SetUp
 * stores a meeting and a weekly series, both of them Bob's, and prepares entry_, an unsaved
 * schedule that overlaps the two. The tests pass it to FindConflicts and TConflictDialog, or to
 * ConfirmConflicts, which does both and tells whether the save goes on.
 */
#include "editing/ui/recurrence/ConflictDialog.h"

#include "editing/conflicts/ConflictCheck.h"
#include "entries/Now.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::IsEmpty;

constexpr int kNine = 9 * kMinutesPerHour;

// The assignees are emptied before Bob is added, so that he is the only one. The values are
// captured by copy, since the edit runs after this function has returned.
EntryEdit ForBobAt(PackedDateTime day, int start, int minutes)
{
    return [=](EntryBuffers& entry) {
        entry.header.mainDate = day.WithMinute(start);
        entry.header.schedule.end = ScheduleFields::EndAfter(minutes);
        entry.whoCat.items.assignees = {};
        entry.whoCat.items.assignees.sharedNames.Add(3);  // Bob
    };
}

class ConflictDialogTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        gNow = kTestNow;
        gDisplayOptions.Set(DisplayOption::FindConflicts, true);
        // The tab and the second line are there for the list, which gives each entry one line of
        // text.
        meeting_ = AddEntry(EntryType::Schedule, "budget\twith Bob\nroom 4", ForBobAt(March(20), kNine, 60));
        thursdays_ = AddEntry(
            EntryType::Schedule, "standup", ForBobAt(March(6), kNine + 30, 15) + [](auto& e) {
                e.recurrence = {{RecurrenceKind::Weekly, 0, 0x10}, March(6), March(27)};
            });
        entry_.InitNew(EntryType::Schedule);
        // Same day, hour and assignee as the meeting; this entry is never stored.
        ForBobAt(March(20), kNine, 60)(entry_.buffers);
    }

    // Puts the options back when the fixture goes. It is made before SetUp runs, so what it keeps
    // is the state before FindConflicts was turned on.
    TScopedValue<Flags<DisplayOption>> options_{gDisplayOptions, gDisplayOptions};
    RecordId meeting_ = 0, thursdays_ = 0;
    TEntry entry_{session_};
};

TEST_F(ConflictDialogTest, ListsEachConflictingEntryOnce)
{
    const auto conflicts = FindConflicts(entry_);
    ASSERT_TRUE(conflicts);
    ASSERT_EQ(conflicts->size(), 2U);

    TConflictDialog dialog(entry_, *conflicts, nullptr);
    dialog.show();
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("count"))->text().toStdString(),
              "2 potential conflict(s) found.");

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("conflicts"));
    ASSERT_EQ(list->count(), 2) << "a series is one row, however often it occurs";
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(list->item(i)->text().toStdString());
    // By date, the series at its next occurrence; the shared assignee; the first line of the text.
    EXPECT_THAT(rows, testing::ElementsAre("Wkly Thu - 9:30am-9:45am - BOB\n    standup",
                                           "Thu-Mar 20,2031 - 9:00am-10:00am - BOB\n    budget with Bob"));
}

TEST_F(ConflictDialogTest, HidesTheTextOfWhatTheUserMayNotView)
{
    const RecordId untitled = AddEntry(EntryType::Schedule, "", ForBobAt(March(20), kNine + 15, 15));
    ASSERT_NE(untitled, 0);
    // Ann's entries for Bob are not Cy's to see; a record that is gone keeps an empty row at the end.
    ASSERT_TRUE(station_.OpenAs("CY"));
    // No entry has this number. It is passed second but must be listed last.
    constexpr RecordId kGone = 999;
    TConflictDialog dialog(entry_, {meeting_, kGone, untitled}, nullptr);

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("conflicts"));
    ASSERT_EQ(list->count(), 3);
    std::vector<std::string> what;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        // Keeps what follows the first line. Without a line break indexOf gives -1, and mid(0)
        // then takes the whole text, which is empty for the missing record.
        what.push_back(text.mid(text.indexOf(QLatin1Char('\n')) + 1).trimmed().toStdString());
    }
    // An entry without text shows an empty line, not the refusal.
    EXPECT_THAT(what, testing::ElementsAre("No Viewing Rights.", "", ""));
    // The row carries its record number, which tells it apart from the other empty one.
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), kGone);
}

TEST_F(ConflictDialogTest, TheSaveGoesOnUnlessTheUserGoesBack)
{
    TEntry free(session_);
    free.InitNew(EntryType::Schedule);
    // One day later than the meeting and between two days of the series, so nothing overlaps.
    ForBobAt(March(21), kNine, 60)(free.buffers);
    EXPECT_TRUE(ConfirmConflicts(free, nullptr)) << "no conflict, no dialog";

    for (const auto& [button, goesOn] :
         {std::pair{QDialogButtonBox::Cancel, false}, std::pair{QDialogButtonBox::Ok, true}}) {
        // Queued beforehand, because ConfirmConflicts blocks until its dialog is closed; the timer
        // fires once that dialog is waiting for input.
        QTimer::singleShot(0, [button = button] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QDialogButtonBox*>()->button(button)->click();
        });
        EXPECT_EQ(ConfirmConflicts(entry_, nullptr), goesOn);
    }

    // entry_ still conflicts, but with the option off the save goes on without a question.
    gDisplayOptions.Set(DisplayOption::FindConflicts, false);
    EXPECT_TRUE(ConfirmConflicts(entry_, nullptr)) << "not wanted";
}

}  // namespace
}  // namespace qv
