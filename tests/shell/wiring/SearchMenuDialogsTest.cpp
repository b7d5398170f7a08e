/*
 * Drives the search commands and Speedup Text Search through their real dialogs, then checks the
 * criteria, the results and the state of the menu commands. The fixture fixes the clock before it
 * builds the frame, so the planners open on a known day. Each test adds its entries, opens a view,
 * answers the dialog in a callback and then reads the view's search or date.
 */
#include "WiredFrame.h"
#include "search/ViewSearch.h"
#include "shell/frame/MainFrame.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/Workstation.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "views/ViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv {
namespace {

using enum CommandId;

// Makes an edit for AddEntry that sets the priority of a task. It writes the task part of the
// header, so it suits task entries only.
EntryEdit WithPriority(std::uint8_t priority)
{
    return [priority](EntryBuffers& entry) { entry.header.task.priority = priority; };
}

/// The program's frame with its commands as the program wires them, and its own views.
class SearchMenuDialogs : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        SetNow(kTestNow);
        wired_ = std::make_unique<test::TWiredFrame>();
        frame_ = &**wired_;
        ASSERT_TRUE(wired_->IsActive());
    }

    void TearDown() override { wired_.reset(); }

    TViewWindow& Open(CommandId view) { return wired_->Open(view); }

    /// Runs the command from the menu, and `answer` in the dialog that it opens.
    void Run(CommandId command, const char* dialog, std::function<void(QWidget*)> answer)
    {
        wired_->Run(command, dialog, std::move(answer));
    }

    // Returns those of the given records that the view's search result holds, in the order given.
    // An expected list must keep that order, and a record that is not asked about goes unnoticed
    // even if it is in the result.
    static std::vector<RecordId> Shown(TViewWindow& view, std::initializer_list<RecordId> among)
    {
        std::vector<RecordId> shown;
        for (const RecordId record : among)
            if (view.Search()->result.Has(static_cast<int>(record)))
                shown.push_back(record);
        return shown;
    }

    std::unique_ptr<test::TWiredFrame> wired_;
    // Points into the frame that wired_ owns, so it is valid only until TearDown resets wired_.
    TMainFrame* frame_ = nullptr;
};

TEST_F(SearchMenuDialogs, SearchTheTaskListByWordAndPriority)
{
    const RecordId bank = AddEntry(EntryType::Task, "Call the bank", WithPriority(2));
    const RecordId roof = AddEntry(EntryType::Task, "Mend the roof", WithPriority(40));
    const RecordId note = AddEntry(EntryType::Note, "The bank's number");
    TViewWindow& tasks = Open(TaskList);

    // Ctrl+K is the second key of Search by Word.
    const TWhenShown words("wordSearch", [](QWidget* dialog) {
        Retype(dialog->findChild<QComboBox*>(QStringLiteral("words"))->lineEdit(), "bank");
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    tasks.setFocus();
    QTest::keyClick(&tasks, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(words.Ran());
    EXPECT_EQ(tasks.Search()->criteria.words, (WordCriterion{"bank", true}));
    EXPECT_TRUE(frame_->IsCommandChecked(SearchByWord));
    // The note is in the result although the view is a task list: the word search covers entries
    // of other types too.
    EXPECT_EQ(Shown(tasks, {bank, roof, note}), (std::vector<RecordId>{bank, note}));

    // Without this the word search would still be set when the priority is searched.
    ASSERT_TRUE(frame_->RunCommand(ClearSearch));
    Run(SearchByPriority, "prioritySearch", [](QWidget* dialog) {
        Retype(dialog->findChild<QComboBox*>(QStringLiteral("from"))->lineEdit(), "c");
        OkButton(*dialog)->click();
    });
    // Typing c as the lower end gives 30, and the upper end stays open at 255. The roof with
    // priority 40 falls inside, the bank with 2 does not.
    EXPECT_EQ(tasks.Search()->criteria.priorities, (PriorityRange{30, 255}));
    EXPECT_EQ(Shown(tasks, {bank, roof}), std::vector<RecordId>{roof});
    EXPECT_TRUE(frame_->IsCommandChecked(SearchByPriority));
    EXPECT_FALSE(frame_->IsCommandEnabled(SearchByType));
}

TEST_F(SearchMenuDialogs, FindDateScanTimeAndEntryTypeActOnTheDailyPlanner)
{
    // Both entries lie on March 20, so the scan has a single day to find and the type search below
    // can tell them apart by type alone.
    const RecordId dentist = AddEntry(EntryType::Schedule, "Dentist", On(March(20, 600)));
    const RecordId call = AddEntry(EntryType::Task, "Call the dentist", On(March(20)));
    TViewWindow& daily = Open(DailyPlanner);
    ASSERT_EQ(daily.CurrentDate().DateOnly(), kTestNow.DateOnly());
    // The view follows its calendar a moment after the calendar has moved.
    const auto reaches = [&daily](PackedDateTime day) {
        return QTest::qWaitFor([&] { return daily.CurrentDate().DateOnly() == day; });
    };

    Run(Find, "findDate", [](QWidget* dialog) {
        Retype(dialog->findChild<QLineEdit*>(QStringLiteral("date")), "Mar 5,2031");
        OkButton(*dialog)->click();
    });
    EXPECT_TRUE(reaches(March(5)));

    // Scan Time moves the view as often as asked, and stays until Cancel.
    Run(ScanTime, "scanTime", [&](QWidget* dialog) {
        const auto scan = [dialog](const char* direction) {
            dialog->findChild<QPushButton*>(QLatin1String(direction))->click();
            return dialog->findChild<QLabel*>(QStringLiteral("result"))->text().toStdString();
        };
        EXPECT_EQ(scan("forward"), "Entries found.");
        EXPECT_TRUE(reaches(March(20)));
        // From March 20 nothing lies ahead, so the second scan must report that and leave the day
        // alone.
        EXPECT_EQ(scan("forward"), "No entries found.");
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(daily.CurrentDate().DateOnly(), March(20));

    // Messages are not offered here either.
    Run(SearchByType, "typeSearch", [](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("message"))->isEnabled());
        // With these boxes cleared and messages not offered, tasks are the only type left.
        for (const char* box : {"schedule", "note", "address"})
            dialog->findChild<QCheckBox*>(QLatin1String(box))->setChecked(false);
        OkButton(*dialog)->click();
    });
    EXPECT_EQ(daily.Search()->criteria.types, MaskOf(EntryType::Task));
    EXPECT_TRUE(frame_->IsCommandChecked(SearchByType));
    EXPECT_EQ(Shown(daily, {dentist, call}), std::vector<RecordId>{call});
}

TEST_F(SearchMenuDialogs, SpeedupTextSearchIndexesWhatWaitsFromTheToolsMenu)
{
    AddEntry(EntryType::Note, "budget");
    // The new note must still be waiting in the queue, or the empty queue at the end would prove
    // nothing.
    ASSERT_FALSE(IsQueueStoreEmpty(gDatabase.engine));
    Run(SpeedupTextSearch, "speedup", [](QWidget* dialog) {
        QTest::keyClick(dialog->findChild<QPushButton*>(QStringLiteral("start")), Qt::Key_Space);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(IsQueueStoreEmpty(gDatabase.engine));
}

}  // namespace
}  // namespace qv
