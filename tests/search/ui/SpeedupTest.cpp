/*
 * Checks that indexing the waiting entries through the speedup dialog changes no search result,
 * and that a run can be cancelled and finished later, or suspended and resumed. Added entries wait
 * in the queue store; RunSpeedup works them off in the dialog, and SearchFor looks for them
 * through the real word search. The timing rests on the order in which timers are queued, since
 * the run takes place inside a key press handled by the dialog.
 */
#include "SearchFixture.h"
#include "search/ViewSearch.h"
#include "search/ui/SearchDialogs.h"
#include "search/ui/SearchForms.h"
#include "search/ui/SpeedupDialog.h"
#include "search/words/IndexerYield.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

QString TextOf(const QWidget& dialog)
{
    return Find<QLabel>(dialog, "text")->text();
}

class Speedup : public test::TViewSearchTest {
protected:
    RecordId Add(const char* text)
    {
        const RecordId record = AddEntry(EntryType::Note, text);
        EXPECT_NE(record, 0) << text;
        // Kept in order of adding, and removed entries stay in, so SearchFor returns a predictable
        // order and would show a removed entry if the search still found it.
        records_.push_back(record);
        return record;
    }

    /// Searches the view through Search by Word, typing as the user would.
    std::vector<RecordId> SearchFor(const char* words, bool wholeWord)
    {
        const TWhenShown when("wordSearch", [&](QWidget* dialog) {
            Retype(Find<QComboBox>(*dialog, "words")->lineEdit(), words);
            Find<QCheckBox>(*dialog, "wholeWord")->setChecked(wholeWord);
            OkButton(*dialog)->click();
        });
        EXPECT_EQ(search_.Perform(SearchKind::Word, prompts_), SearchOutcome::Done) << words;
        std::vector<RecordId> found;
        for (const RecordId record : records_)
            if (search_.result.Has(static_cast<int>(record)))
                found.push_back(record);
        return found;
    }

    /// Opens Text Search Speedup and presses Start; `meanwhile` runs as the indexer first lets events in.
    /// The dialog stays when the run has ended, with only Cancel, which closes it.
    std::optional<IndexingOutcome> RunSpeedup(std::function<void(TIndexDialog&)> meanwhile = {})
    {
        const auto waiting = TIndexDialog::CountWaiting(session_);
        EXPECT_TRUE(waiting);
        TIndexDialog dialog(session_, waiting.value_or(0), nullptr);
        ShowActive(dialog);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        // Queued before exec, which blocks, so it fires inside the dialog's loop. The inner timer
        // is queued before Start is pressed, because that key press returns after the run has
        // ended; meanwhile therefore runs when the indexer first processes events.
        QTimer::singleShot(0, &dialog, [&] {
            if (meanwhile)
                QTimer::singleShot(0, &dialog, [&] { meanwhile(dialog); });
            QTest::keyClick(Find(dialog, "start"), Qt::Key_Space);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(Find(dialog, "start")->isVisible());
            EXPECT_FALSE(Find(dialog, "help")->isVisible());
            // The run is over here, so this is the text the dialog ends with. The Esc that follows
            // closes the dialog, whereas one sent by meanwhile stops the run.
            lastText_ = TextOf(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        return dialog.Outcome();
    }

    std::vector<RecordId> records_;
    QString lastText_;
};

TEST_F(Speedup, LeavesWhatAWordSearchFindsAsItWas)
{
    const RecordId march = Add("Budget for March");
    const RecordId april = Add("budget for april, memo");
    const RecordId may = Add("the budgets of may");
    Add("nothing here");
    const RecordId gone = Add("budget that goes");
    ASSERT_TRUE(RemoveEntry(gone));
    ASSERT_TRUE(ChangeEntry(march, [](EntryBuffers& entry) { entry.text = "budget for march, changed"; }));

    // "budgets" begins with "budget", so may is found by partial words and not by whole ones;
    // april drops out of the first search because of "memo". The removed entry belongs in no list.
    const struct {
        const char* words;
        bool wholeWord;
        std::vector<RecordId> found;
    } searches[] = {
        {"budget and not memo", false, {march, may}},
        {"budget", true, {march, april}},
        {"april or may", false, {april, may}},
        {"changed", false, {march}},
    };
    // The queue must still hold work here; otherwise the first round would search a complete
    // index, and comparing it with the second would prove nothing.
    ASSERT_FALSE(IsQueueStoreEmpty(session_.engine));
    for (const auto& [words, wholeWord, found] : searches)
        EXPECT_THAT(SearchFor(words, wholeWord), ElementsAreArray(found)) << words << " before";

    EXPECT_EQ(RunSpeedup(), IndexingOutcome::Completed);
    EXPECT_TRUE(IsQueueStoreEmpty(session_.engine));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    for (const auto& [words, wholeWord, found] : searches)
        EXPECT_THAT(SearchFor(words, wholeWord), ElementsAreArray(found)) << words << " after";
}

TEST_F(Speedup, StopsAtEscAndDoesTheRestNextTime)
{
    // Enough entries for work to be left when the indexer first lets events in and the Esc
    // arrives.
    for (int i = 0; i < 30; ++i)
        Add("budget");
    EXPECT_EQ(RunSpeedup([](TIndexDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }),
              IndexingOutcome::Cancelled);
    EXPECT_FALSE(IsQueueStoreEmpty(session_.engine));
    EXPECT_EQ(lastText_, LoadText(StringId::IndexingExplained));

    EXPECT_EQ(RunSpeedup(), IndexingOutcome::Completed);
    EXPECT_TRUE(IsQueueStoreEmpty(session_.engine));
    EXPECT_EQ(SearchFor("budget", true).size(), 30U);
}

TEST_F(Speedup, WaitsWhileAnotherUserSearchesSaysSoAndThenShowsItsTextAgain)
{
    for (int i = 0; i < 5; ++i)
        Add("budget");
    QString whileSuspended;
    EXPECT_EQ(RunSpeedup([&](TIndexDialog& dialog) {
                  gIndexerShouldYield = true;
                  // Sampled while the run is held up, as the message has been replaced again by
                  // the time RunSpeedup returns.
                  QTimer::singleShot(200, &dialog, [&] { whileSuspended = TextOf(dialog); });
              }),
              IndexingOutcome::Completed);
    EXPECT_EQ(
        whileSuspended.toStdString(),
        "Indexing cannot be started or must be suspended because another user is searching or indexing.  "
        "Indexing will resume as soon as possible.");
    EXPECT_EQ(lastText_, LoadText(StringId::IndexingExplained));
}

TEST_F(Speedup, OffersOnlyCancelWhenEverythingIsIndexed)
{
    TIndexDialog dialog(session_, 0, nullptr);
    ShowActive(dialog);
    EXPECT_EQ(TextOf(dialog).toStdString(), "Database is completely indexed.");
    EXPECT_FALSE(Find(dialog, "start")->isVisible());
    EXPECT_FALSE(Find(dialog, "help")->isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // No run was started, so there is no outcome, not even Cancelled.
    EXPECT_FALSE(dialog.Outcome());
}

}  // namespace
}  // namespace qv
