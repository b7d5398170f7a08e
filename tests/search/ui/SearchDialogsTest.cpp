/*
 * Drives the search dialogs as a user would, with typed text, clicks and keys, and checks both
 * what they show and what they leave in the view's search. A modal dialog blocks its caller, so an
 * answer is armed with TWhenShown first and runs inside the dialog's own event loop; the call then
 * returns an outcome, range or mask to check. Other tests build a dialog directly and show it
 * without blocking. Steps within a test share the fixture's search, gLastKeyword and the search
 * history, so later expectations build on earlier ones.
 */
#include "search/ui/SearchDialogs.h"

#include "SearchFixture.h"
#include "entries/Now.h"
#include "search/ViewSearch.h"
#include "search/ui/FilterDialogs.h"
#include "search/ui/FindDialogs.h"
#include "search/ui/WordSearchDialog.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/Busy.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/DateFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QString Text(const QWidget& window, const char* name)
{
    return Find<QLabel>(window, name)->text();
}

void Press(const QWidget& window, const char* name)
{
    QTest::mouseClick(Find<QPushButton>(window, name), Qt::LeftButton);
}

void TypeWords(const QWidget& dialog, const char* words)
{
    Retype(Find<QComboBox>(dialog, "words")->lineEdit(), words);
}

// Runs commands through search_, so that a test can check the outcome and the changed criteria
// together. Each answer given to it ends by closing the dialog with OK, Clear or Esc, which lets
// the blocked command return.
class SearchDialogs : public test::TViewSearchTest {
protected:
    /// Runs the command with the real dialog, which `answer` works once it is shown.
    SearchOutcome Perform(SearchKind kind, const char* dialog, std::function<void(QWidget*)> answer)
    {
        // Armed before the command, because Perform doesn't return while the modal dialog is open;
        // armed afterwards, the answer would have no dialog left to work.
        TWhenShown when(dialog, std::move(answer));
        const SearchOutcome outcome = search_.Perform(kind, prompts_);
        // Without this check, a command that gave the expected outcome without opening its dialog
        // would pass, and the expectations inside the answer would be skipped unnoticed.
        EXPECT_TRUE(when.Ran()) << dialog;
        return outcome;
    }
};

TEST_F(SearchDialogs, LookAsTheyShouldAndOpenOnTheirFirstField)
{
    TWordSearchDialog words(std::nullopt, true, nullptr);
    TPrioritySearchDialog priorities({}, nullptr);
    TEntryTypeSearchDialog types(kAllTypes, true, nullptr);
    TFindDateDialog date(gNow, nullptr);
    TFindNameDialog name(FindNameKind::Name, nullptr);
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&words, "words"}, {&priorities, "from"}, {&types, "schedule"}, {&date, "date"}, {&name, "text"},
    };
    for (const auto& [dialog, first] : dialogs) {
        EXPECT_THAT(test::CheckDialog(dialog), IsEmpty()) << first;
        ShowActive(*dialog);
        // An editable combo box or a date field may pass the focus to a child such as its line
        // edit, so a field counts as focused when it holds the focus itself or is an ancestor of
        // the widget that does.
        EXPECT_TRUE(Find(*dialog, first)->hasFocus() ||
                    Find(*dialog, first)->isAncestorOf(dialog->focusWidget()))
            << first;
        dialog->hide();
    }
}

TEST_F(SearchDialogs, WordSearchOffersTheTextLastSearchedForInAnotherView)
{
    // Plays a search made in another view: the fixture has emptied this global, and the nullopt
    // below says that this view has no words of its own. The text is offered all the same, but
    // Clear stays disabled, as there is no criterion to take away.
    gLastKeyword = "budget";
    TWordSearchDialog dialog(std::nullopt, false, nullptr);
    ShowActive(dialog);
    EXPECT_EQ(Find<QComboBox>(dialog, "words")->currentText(), QStringLiteral("budget"));
    EXPECT_FALSE(Find<QCheckBox>(dialog, "wholeWord")->isChecked());
    EXPECT_FALSE(Find(dialog, "clear")->isEnabled());
}

TEST_F(SearchDialogs, WordSearchSuggestsSpeedupOnlyBeyondHalfAMegabyteOfWaitingEntries)
{
    // The two sizes sit on both sides of the limit: exactly kLargeQueueStore bytes bring no hint,
    // one byte more does.
    for (const auto& [size, hinted] :
         {std::pair{kLargeQueueStore, false}, std::pair{kLargeQueueStore + 1, true}}) {
        std::filesystem::resize_file(Path("TEST.UST"), static_cast<std::uintmax_t>(size));
        const TWhenShown when("wordSearch", [&, hinted = hinted](QWidget* dialog) {
            EXPECT_EQ(Find(*dialog, "speedupHint")->isVisible(), hinted);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(prompts_.AskWords(std::nullopt)) << size;
        EXPECT_TRUE(when.Ran());
    }
}

TEST_F(SearchDialogs, WordSearchTakesWholeWordsOnlyWithATextItAccepts)
{
    AddEntry(EntryType::Note, "cats");
    AddEntry(EntryType::Note, "catalogue");
    // With the whole-word box unchecked, "cat" matches the beginnings of words, so both "cats" and
    // "catalogue" are found and the count is 2.
    EXPECT_EQ(Perform(SearchKind::Word, "wordSearch",
                      [](QWidget* dialog) {
                          TypeWords(*dialog, "cat");
                          OkButton(*dialog)->click();
                      }),
              SearchOutcome::Done);
    EXPECT_EQ(search_.CountResult(), 2U);
    const SearchCriteria before = search_.criteria;

    // A refused text, then Cancel: the whole-word box that was checked meanwhile changes nothing.
    EXPECT_EQ(Perform(SearchKind::Word, "wordSearch",
                      [this](QWidget* dialog) {
                          EXPECT_TRUE(Find(*dialog, "clear")->isEnabled());
                          // Checked before the refused OK, so a dialog that wrote its boxes
                          // through too early would show up as changed criteria after the Esc.
                          Find<QCheckBox>(*dialog, "wholeWord")->setChecked(true);
                          TypeWords(*dialog, "cats or (dogs");
                          OkButton(*dialog)->click();
                          EXPECT_TRUE(dialog->isVisible());
                          EXPECT_THAT(user_.TakeTexts(), ElementsAre("Mismatched parentheses."));
                          QTest::keyClick(dialog, Qt::Key_Escape);
                      }),
              SearchOutcome::Cancelled);
    EXPECT_EQ(search_.criteria, before);
    EXPECT_EQ(search_.CountResult(), 2U);

    // A single letter asks first; the answer Cancel keeps the dialog open, whole words need no question.
    EXPECT_EQ(Perform(SearchKind::Word, "wordSearch",
                      [this](QWidget* dialog) {
                          // The dialog opens with the box unchecked, as the criterion kept from
                          // the first search is for partial words; that is why the single letter
                          // brings the question.
                          TypeWords(*dialog, "c");
                          OkButton(*dialog)->click();
                          EXPECT_TRUE(dialog->isVisible());
                          EXPECT_THAT(user_.TakeTexts(),
                                      ElementsAre("Single character words will be searched as whole words."));
                          TypeWords(*dialog, "cats");
                          Find<QCheckBox>(*dialog, "wholeWord")->setChecked(true);
                          OkButton(*dialog)->click();
                      }),
              SearchOutcome::Done);
    // The second member holds partial words, the opposite of the checked box, so whole words are
    // stored as false. "cats" as a whole word leaves out "catalogue", hence the count of 1.
    EXPECT_EQ(search_.criteria.words, (WordCriterion{"cats", false}));
    EXPECT_EQ(search_.CountResult(), 1U);
    EXPECT_EQ(gLastKeyword, "cats");
    EXPECT_EQ(gSearchHistory.Get(0), "cats");
}

TEST_F(SearchDialogs, ClearingTheWordsOrTheirFieldTakesTheWordCriterionAway)
{
    AddEntry(EntryType::Note, "cats");
    AddEntry(EntryType::Note, "dogs");
    for (const bool byButton : {true, false}) {
        // Set again in each round, because the round before took the criterion away. Apply brings
        // the result into line with it, leaving out "dogs", so the count of 2 afterwards shows
        // that the command searched again.
        search_.criteria.words = WordCriterion{"cats"};
        ASSERT_TRUE(search_.Apply(ApplyKind::Recompute));
        EXPECT_EQ(Perform(SearchKind::Word, "wordSearch",
                          [byButton](QWidget* dialog) {
                              if (byButton)
                                  return Press(*dialog, "clear");
                              // An empty text accepted with OK works like Clear: the outcome is
                              // Done and the criterion is gone, not kept with an empty keyword.
                              TypeWords(*dialog, "");
                              OkButton(*dialog)->click();
                          }),
                  SearchOutcome::Done)
            << byButton;
        EXPECT_FALSE(search_.criteria.words) << byButton;
        EXPECT_EQ(search_.CountResult(), 2U) << byButton;
    }
}

TEST_F(SearchDialogs, PrioritySearchSaysWhatMayBeTypedAndTakesALettersDigits)
{
    std::optional<PriorityRange> range;
    const TWhenShown when("prioritySearch", [this](QWidget* dialog) {
        Retype(Find<QComboBox>(*dialog, "from")->lineEdit(), "b");
        // "k" lies past I, the last letter allowed, so OK is refused, the dialog stays open and
        // the focus goes to the field at fault.
        Retype(Find<QComboBox>(*dialog, "to")->lineEdit(), "k");
        OkButton(*dialog)->click();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(user_.boxes.size(), 1U);
        EXPECT_EQ(user_.boxes[0].text, "Allowed priority formats are\r\n\tHigh, Low\r\n\t1 through 9\r\n\tA "
                                       "through I\r\n\tA1 through I9");
        EXPECT_EQ(user_.boxes[0].caption, "Quorvane");
        EXPECT_TRUE(Find(*dialog, "to")->hasFocus());
        Retype(Find<QComboBox>(*dialog, "to")->lineEdit(), "a");
        OkButton(*dialog)->click();
    });
    range = RunPrioritySearch(nullptr, {});
    // The bounds may be typed in either order: "b" to "a" becomes A to B, where A starts at 10 and
    // B ends at 29 with its digits.
    EXPECT_EQ(range, (PriorityRange{10, 29}));

    const TWhenShown clear("prioritySearch", [](QWidget* dialog) { Press(*dialog, "clear"); });
    EXPECT_EQ(RunPrioritySearch(nullptr, {10, 29}), PriorityRange{});
}

TEST_F(SearchDialogs, EntryTypeSearchStaysOpenWithoutATypeAndCancelKeepsTheTypesBefore)
{
    search_.criteria.types = MaskOf(EntryType::Note);
    const TypeMask before = search_.criteria.types;
    EXPECT_EQ(Perform(SearchKind::EntryType, "typeSearch",
                      [this](QWidget* dialog) {
                          EXPECT_TRUE(Find<QCheckBox>(*dialog, "note")->isChecked());
                          Find<QCheckBox>(*dialog, "note")->setChecked(false);
                          OkButton(*dialog)->click();
                          EXPECT_TRUE(dialog->isVisible());
                          EXPECT_THAT(user_.beeps, ElementsAre("Check at least one type of entry."));
                          QTest::keyClick(dialog, Qt::Key_Escape);
                      }),
              SearchOutcome::Cancelled);
    EXPECT_EQ(search_.criteria.types, before);

    // As in the Task List, which offers no messages.
    const auto chosen = [](std::function<void(QWidget*)> answer) {
        const TWhenShown when("typeSearch", [&](QWidget* dialog) {
            EXPECT_FALSE(Find(*dialog, "message")->isEnabled());
            answer(dialog);
        });
        return RunEntryTypeSearch(nullptr, MaskOf(EntryType::Task) | MaskOf(EntryType::Message), false);
    };
    EXPECT_EQ(chosen([](QWidget* dialog) { OkButton(*dialog)->click(); }), MaskOf(EntryType::Task));
    EXPECT_EQ(chosen([](QWidget* dialog) { Press(*dialog, "clear"); }), kAllTypes);
    // Task is already checked, so three more boxes complete the four on offer. That means no
    // restriction, and the result is kAllTypes, messages included, rather than the mask of those
    // four.
    EXPECT_EQ(chosen([](QWidget* dialog) {
                  for (const char* box : {"schedule", "note", "address"})
                      Find<QCheckBox>(*dialog, box)->setChecked(true);
                  OkButton(*dialog)->click();
              }),
              kAllTypes);
}

TEST_F(SearchDialogs, FindDateStaysOpenWithoutADateAndGivesTheDayAlone)
{
    const TWhenShown when("findDate", [](QWidget* dialog) {
        auto* field = Find<TDateEdit>(*dialog, "date");
        // The calendar opens on the field's day, or on today when there is none.
        const auto pick = [field](std::vector<Qt::Key> keys) {
            PackedDateTime opened;
            // Queued before the key that opens the calendar, because that key press doesn't return
            // until the modal picker closes; the timer fires in the picker's own event loop. For
            // the same reason the reference to opened is still valid when it is written.
            QTimer::singleShot(0, [&opened, keys] {
                auto* picker = qobject_cast<TDateSelectionDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(picker, nullptr);
                opened = picker->Date();
                for (const Qt::Key key : keys)
                    QTest::keyClick(&picker->Calendar(), key);
            });
            QTest::keyClick(field, Qt::Key_Down);
            EXPECT_EQ(field->window()->focusWidget(), field);
            return opened;
        };
        Retype(field, "");
        OkButton(*dialog)->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(pick({Qt::Key_Escape}), gNow.DateOnly());

        Retype(field, "Apr 2,2031");
        // pick returns the day the calendar opened on, not the one chosen: April 2 here, although
        // Down and Return then choose April 9.
        EXPECT_EQ(pick({Qt::Key_Down, Qt::Key_Return}), PackedDateTime(2031, 4, 2, 0));  // and a week on
        OkButton(*dialog)->click();
    });
    const auto date = AskFindDate(March(5, 600), nullptr);
    ASSERT_TRUE(date);
    // April 2 plus the week moved in the calendar is April 9. The last part is 0, so nothing of
    // the 600 in the starting date gets through.
    EXPECT_EQ(*date, PackedDateTime(2031, 4, 9, 0));
}

TEST_F(SearchDialogs, FindNameIsTitledByItsKindAndKeepsAHistoryOfEach)
{
    const struct {
        FindNameKind kind;
        const char* title;
        const char* typed;
    } cases[] = {
        {FindNameKind::Name, "Find Name", "Smith"},
        {FindNameKind::Organization, "Find Organization", "Acme"},
        {FindNameKind::ZipCode, "Find Zip Code", "10115"},
    };
    for (const auto& [kind, title, typed] : cases) {
        const TWhenShown when("findName", [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), title);
            Retype(Find<QComboBox>(*dialog, "text")->lineEdit(), typed);
            OkButton(*dialog)->click();
        });
        EXPECT_EQ(AskFindName(kind, nullptr), typed);
    }
    // A new dialog shows what the closed ones left behind: the history outlasts them, and "Smith"
    // and "10115", typed for the other kinds, are not in the organizations' list.
    TFindNameDialog dialog(FindNameKind::Organization, nullptr);
    const auto* list = Find<QComboBox>(dialog, "text");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Acme"));
}

TEST_F(SearchDialogs, ScanTimeMovesTheViewOnlyToADayWithEntriesAndStaysOpen)
{
    // Plays the view: backward finds nothing, forward finds a day, and the calls are recorded so
    // the test can check their direction, number and order.
    struct TTarget : TScanTarget {
        std::optional<PackedDateTime> ScanTime(bool backward) override
        {
            asked.push_back(backward);
            return backward ? std::nullopt : std::optional(March(12));
        }
        void GoToDate(PackedDateTime date) override { moved.push_back(date); }
        std::vector<bool> asked;
        std::vector<PackedDateTime> moved;
    } view;

    TScanTimeDialog dialog(view, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    EXPECT_EQ(Text(dialog, "result"), QStringLiteral("Choose Search Direction"));
    Press(dialog, "back");
    EXPECT_EQ(Text(dialog, "result"), QStringLiteral("No entries found."));
    EXPECT_THAT(view.moved, IsEmpty());
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);  // which clicks a moment later
    // Two, because Back was the first question. Waiting runs the event loop, in which the delayed
    // click arrives; checking at once could still see one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.asked.size() == 2; }));
    EXPECT_EQ(Text(dialog, "result"), QStringLiteral("Entries found."));
    EXPECT_THAT(view.moved, ElementsAre(March(12)));
    EXPECT_THAT(view.asked, ElementsAre(true, false));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SearchDialogs, WordSearchProgressNamesTheWordsAndStopsAtEsc)
{
    EXPECT_TRUE(prompts_.ShowWordProgress(WordCriterion{"budget or memo"}, 1, 4));
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("wordSearchProgress") && top->isVisible())
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Searching for budget or memo");
    EXPECT_TRUE(IsDatabaseBusy());  // no timer or notice comes into the search meanwhile

    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());  // until the search has stopped
    // The Esc is just noted at first; the search learns of it from the false result of its next
    // progress call.
    EXPECT_FALSE(prompts_.ShowWordProgress(WordCriterion{"budget or memo"}, 2, 4));
    // Has to follow the last progress call, also after a stop, because it ends the busy state.
    prompts_.EndWordProgress();
    EXPECT_FALSE(IsDatabaseBusy());
}

}  // namespace
}  // namespace qv
