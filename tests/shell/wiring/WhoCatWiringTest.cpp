#include "WiredFrame.h"
#include "entries/selection/EntrySelection.h"
#include "search/ViewSearch.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "shell/frame/MainFrame.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "views/ViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace qv {
namespace {

using enum CommandId;

/// The program's frame with its commands as the program wires them, its own Task List, and a database file
/// of its own: a single-user one, or a network one open as ANN.
class WhoCatWiring : public TWorkstationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(network_ ? station_.CreateNetwork({"ANN", "BOB"}) : station_.CreateSingleUser());
        wired_ = std::make_unique<test::TWiredFrame>();
        frame_ = &**wired_;
        ASSERT_TRUE(wired_->IsActive());
    }

    void TearDown() override
    {
        gSelection.Clear(true, false);
        wired_.reset();
    }

    TViewWindow& OpenTaskList() { return wired_->Open(TaskList); }

    /// Runs the command as its menu item does, and `answer` in the dialog that it opens.
    void Run(CommandId command, const char* dialog, std::function<void(QWidget*)> answer)
    {
        wired_->Run(command, dialog, std::move(answer));
    }

    /// Presses the button, and `answer` in the dialog that it opens.
    static void Press(QWidget* dialog, const char* button, const char* opens,
                      std::function<void(QWidget*)> answer)
    {
        const TWhenShown when(opens, std::move(answer));
        QPushButton* push = qv::Find<QPushButton>(*dialog, button);
        ASSERT_NE(push, nullptr);
        ASSERT_TRUE(push->isEnabled()) << button;
        push->click();
        EXPECT_TRUE(when.Ran()) << opens;
    }

    /// In the list: types the start of the name, and Space selects it.
    static void PickByTyping(QWidget* dialog, const char* listName, const char* start, const char* name)
    {
        auto* list = qv::Find<TWhoCatListBox>(*dialog, listName);
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClicks(list, QString::fromLatin1(start));
        ASSERT_GE(list->CaretRow(), 0);
        EXPECT_EQ(list->RowNames()[static_cast<std::size_t>(list->CaretRow())], name);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_TRUE(list->IsRowSelected(list->CaretRow())) << name;
    }

    /// Return in the field is OK. A dialog that stays is cancelled, so that the test goes on.
    static void PressReturn(QWidget* dialog, QWidget* field)
    {
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Return in " << field->objectName().toStdString() << " left the dialog open";
            qobject_cast<QDialog*>(dialog)->reject();
        }
    }

    static std::vector<RecordId> Shown(TViewWindow& view, std::initializer_list<RecordId> among)
    {
        std::vector<RecordId> shown;
        for (const RecordId record : among)
            if (view.Search()->result.Has(static_cast<int>(record)))
                shown.push_back(record);
        return shown;
    }

    bool network_ = false;
    std::unique_ptr<test::TWiredFrame> wired_;
    TMainFrame* frame_ = nullptr;
};

/// On a network database the personal and the shared items have a list each.
class CategoryWiring : public WhoCatWiring, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        network_ = GetParam();
        WhoCatWiring::SetUp();
    }
};

TEST_P(CategoryWiring, ACategoryMadeInSetupAndGivenToEntriesFindsExactlyThose)
{
    const RecordId bank = AddEntry(EntryType::Task, "Call the bank");
    const RecordId flights = AddEntry(EntryType::Task, "Book the flights");
    const RecordId hotel = AddEntry(EntryType::Task, "Book the hotel");
    const RecordId taxi = AddEntry(EntryType::Task, "Order a taxi");
    TViewWindow& tasks = OpenTaskList();
    // On a network Home is personal and Travel shared; a single-user database has only personal items.
    const char* const homeList = "personalList";
    const char* const travelList = network_ ? "sharedList" : "personalList";

    // Options, Category Setup..., Add: two categories. The one that is searched for is found by typing its
    // name; and a search for the only category there is would be the member's default search, which takes
    // entries without categories as well.
    Run(CategorySetup, "categorySetup", [&](QWidget* setup) {
        for (const char* name : {"Home", "Travel"})
            Press(setup, "add", "whoCatEdit", [&, name](QWidget* add) {
                Retype(qv::Find(*add, "name"), name);
                if (network_)
                    qv::Find<QRadioButton>(*add, name == std::string_view("Home") ? "personal" : "shared")
                        ->click();
                PressReturn(add, qv::Find(*add, "name"));
            });
        using Names = std::vector<std::string>;
        const auto names = [setup](const char* list) {
            return qv::Find<TWhoCatListBox>(*setup, list)->RowNames();
        };
        if (network_) {
            EXPECT_EQ(names(homeList), Names{"Home"});
            EXPECT_EQ(names(travelList), Names{"Travel"});
        } else {
            EXPECT_EQ(names(homeList), (Names{"Home", "Travel"}));
        }
        QTest::keyClick(setup, Qt::Key_Escape);
    });

    // Modify, Categories..., and Travel chosen in Category Assignment; OK there and in the entry dialog.
    gSelection.SelectOnly({flights, EntryType::Task}, Anchor::Move);
    Run(ModifyEntry, "entryDialog", [&](QWidget* entry) {
        Press(entry, "categories", "whoCatAssignDialog", [&](QWidget* assign) {
            EXPECT_EQ(assign->windowTitle(), QStringLiteral("Category Assignment"));
            PickByTyping(assign, travelList, "tr", "Travel");
            PressReturn(assign, qv::Find(*assign, travelList));
        });
        EXPECT_EQ(qv::Find<QLabel>(*entry, "categoriesSummary")->text(), QStringLiteral("Travel"));
        OkButton(*entry)->click();
    });

    // Two at once: Modify asks first, then the Multiple Modify form adds Travel to both.
    gSelection.SelectOnly({hotel, EntryType::Task}, Anchor::Move);
    gSelection.Toggle({taxi, EntryType::Task}, Anchor::Move);
    user_.answers.push_back(Answer::Yes);
    Run(ModifyEntry, "entryDialog", [&](QWidget* entry) {
        // The form asks how the names combine with the entries' own; it offers Select more.
        const TWhenShown selectMore("whoCatMode", [](QWidget* mode) { OkButton(*mode)->click(); });
        Press(entry, "categories", "whoCatAssignDialog", [&](QWidget* assign) {
            PickByTyping(assign, travelList, "tr", "Travel");
            PressReturn(assign, qv::Find(*assign, travelList));
        });
        EXPECT_TRUE(selectMore.Ran());
        EXPECT_EQ(qv::Find<QLabel>(*entry, "categoriesSummary")->text(), QStringLiteral("Changed"));
        OkButton(*entry)->click();
    });
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>{"Are you sure you want to Modify 2 entries?"});

    // Cancel in Category Assignment leaves the entry's categories as they were, though the dialog's OK saves.
    gSelection.SelectOnly({bank, EntryType::Task}, Anchor::Move);
    Run(ModifyEntry, "entryDialog", [&](QWidget* entry) {
        Press(entry, "categories", "whoCatAssignDialog", [&](QWidget* assign) {
            PickByTyping(assign, homeList, "h", "Home");
            QTest::keyClick(assign, Qt::Key_Escape);
        });
        EXPECT_EQ(qv::Find<QLabel>(*entry, "categoriesSummary")->text(), QStringLiteral("None"));
        OkButton(*entry)->click();
    });
    gSelection.Clear(true, false);

    Run(SearchByCategory, "whoCatSearch", [&](QWidget* search) {
        PickByTyping(search, travelList, "t", "Travel");
        PressReturn(search, qv::Find(*search, travelList));
    });
    EXPECT_TRUE(frame_->IsCommandChecked(SearchByCategory));
    EXPECT_EQ(Shown(tasks, {bank, flights, hotel, taxi}), (std::vector<RecordId>{flights, hotel, taxi}));
}

INSTANTIATE_TEST_SUITE_P(, CategoryWiring, testing::Bool(), [](const testing::TestParamInfo<bool>& kind) {
    return kind.param ? "Network" : "SingleUser";
});

TEST_F(WhoCatWiring, AWordSearchFindsTheSameBeforeAndAfterTextSearchSpeedup)
{
    const RecordId meeting = AddEntry(EntryType::Task, "Budget meeting");
    const RecordId shouting = AddEntry(EntryType::Task, "Read the BUDGET aloud");
    const RecordId review = AddEntry(EntryType::Task, "budgetary review");
    const RecordId roof = AddEntry(EntryType::Task, "Mend the roof");
    const RecordId note = AddEntry(EntryType::Note, "Notes on the budget.");
    TViewWindow& tasks = OpenTaskList();
    const auto among = {meeting, shouting, review, roof, note};

    // Search, by Word..., as the menu opens it; the view then shows what it found.
    const auto search = [&](bool wholeWord) {
        Run(SearchByWord, "wordSearch", [wholeWord](QWidget* dialog) {
            Retype(qv::Find<QComboBox>(*dialog, "words")->lineEdit(), "budget");
            qv::Find<QCheckBox>(*dialog, "wholeWord")->setChecked(wholeWord);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(tasks.Search()->criteria.words, (WordCriterion{"budget", !wholeWord}));
        std::vector<RecordId> found = Shown(tasks, among);
        EXPECT_TRUE(frame_->RunCommand(ClearSearch));
        return found;
    };
    const struct {
        bool wholeWord;
        std::vector<RecordId> found;
    } cases[] = {
        {true, {meeting, shouting, note}},
        {false, {meeting, shouting, review, note}},
    };

    ASSERT_FALSE(IsQueueStoreEmpty(gDatabase.engine)) << "nothing is indexed yet";
    for (const auto& [wholeWord, found] : cases)
        EXPECT_EQ(search(wholeWord), found) << "before, whole word " << wholeWord;

    // Tools, Text Search Speedup..., Start speedup.
    Run(SpeedupTextSearch, "speedup", [](QWidget* dialog) {
        QTest::keyClick(qv::Find<QPushButton>(*dialog, "start"), Qt::Key_Space);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(IsQueueStoreEmpty(gDatabase.engine)) << "everything is indexed";
    for (const auto& [wholeWord, found] : cases)
        EXPECT_EQ(search(wholeWord), found) << "after, whole word " << wholeWord;

    // An entry changed after the speedup is found by what it says now, not by what was indexed.
    ASSERT_TRUE(ChangeEntry(roof, WithText("Budget for the roof")));
    ASSERT_TRUE(ChangeEntry(meeting, WithText("Staff meeting")));
    EXPECT_EQ(search(true), (std::vector<RecordId>{shouting, roof, note}));
}

}  // namespace
}  // namespace qv
