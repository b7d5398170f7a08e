/*
 * Checks word searches against a live database while its entries are queued, partly indexed or
 * fully indexed. The fixture keeps each entry's plain text in texts_ beside the database, and Find
 * reports only entries noted there. Other tests bring in a second process, high record numbers,
 * damaged files, or a stored result that must follow a changed entry. Messages collect in user_
 * until TakeTexts fetches them, so an empty list shows that nothing was reported.
 */
#include "WordsFixture.h"
#include "search/ViewSearch.h"
#include "support/ChildProcess.h"
#include "support/FileSetCheck.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using WordSearch = TWordsTest;

TEST_F(WordSearch, AnswersAlikeBeforeDuringAndAfterIndexing)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ChangeAtRandom(60);
        ASSERT_TRUE(AnswersLikeThePlainTexts(40));
        // Steps count from 1, so with 10 in round 0 nine steps proceed and the tenth cancels.
        // Adding the round moves each stop on by one, to meet other moments of the work. The
        // indexer must need more than 50 steps, or the last stop would come too late to cancel.
        for (const int steps : {10, 25, 45}) {
            EXPECT_EQ(Index([&](int step, int) { return step < steps + round; }), IndexingOutcome::Cancelled);
            ASSERT_TRUE(AnswersLikeThePlainTexts(20));
            ASSERT_TRUE(IsFileSetSound(Path("TEST")));
            ChangeAtRandom(10);
        }
        EXPECT_EQ(Index(), IndexingOutcome::Completed);
        ASSERT_TRUE(IsCompletelyIndexed());
        ASSERT_TRUE(AnswersLikeThePlainTexts(40));
    }
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_EQ(ErrorCode, Error::None);
}

TEST_F(WordSearch, TheScanAndTheIndexSeeTheSameWords)
{
    // The address has 40 + 8 = 48 characters, and 48 is the code of the digit 0. A scan that took
    // the length byte for text would find the word "0", which a case below rules out.
    const RecordId address = AddEntry(EntryType::Address, "likes tea", [](EntryBuffers& entry) {
        // Its length byte is the digit 0.
        entry.address.email = std::string(40, 'e') + "@far.org";
        entry.address.first = "\xC9mile";
        entry.address.phones[1] = {2, "555-0199"};
    });
    // An empty text is enough to enter the record, as Find drops records that texts_ lacks.
    texts_[address];
    const RecordId punctuated = Add("a) & b " + std::string(80, 'x'));
    // This has to come before the next Add, whose text is then stored in the DOS character set: ö
    // becomes 0x94 and ß 0xE1.
    ASSERT_TRUE(station_.ShareWithDos());
    const RecordId oem = Add("Gr\xF6\xDF"
                             "E \xC4RA");

    // A single letter matches only as a whole word even in a partial search, so "l" does not find
    // "likes". In the last case Ä is stored as 0x8E, which Windows rules would lower to 0x9E; no
    // such folding may happen.
    const struct {
        std::string keyword;
        bool partialWords;
        std::vector<int> found;
    } cases[] = {
        {"\xE9mile far 0199 likes tea", false, {address}},
        {"\xC9MI", true, {address}},
        {"0", false, {}},
        {"a)", true, {}},
        {"b & ", true, {}},
        {"l", true, {}},
        {std::string(60, 'x'), true, {punctuated}},
        {std::string(60, 'x'), false, {}},
        // OEM text is searched as it is stored, and only its A-Z have a case.
        {"gr\x94\xE1"
         "e",
         false,
         {oem}},
        {"\x9Era", false, {}},
    };
    // The first pass searches the queue and then indexes, so the second pass puts the same
    // questions to the index.
    for (const char* state : {"queued", "indexed"}) {
        for (const auto& [keyword, partialWords, found] : cases)
            EXPECT_EQ(Find(keyword, partialWords), found) << keyword << ", " << state;
        EXPECT_EQ(Index(), IndexingOutcome::Completed);
    }
}

TEST_F(WordSearch, MissesNothingWhileOthersSaveAndIndex)
{
    for (int i = 0; i < 12; ++i)
        Add("always");
    // Texts of changing length, up to 2999 dots and some words, make the entries move in the
    // store. "always" stays in each of them, so a search may at no moment find fewer than 12.
    const auto moveEntriesAbout = [&](const TProcessLink& parent) {
        for (int i = 0; i < 150; ++i) {
            Edit(1 + i % 12, std::string(random_() % 3000, '.') + RandomText() + " always");
            if (i % 50 == 49 && Index() != IndexingOutcome::Completed)
                return false;
        }
        parent.Signal();
        return true;
    };
    TChildProcess other(
        [&](const TProcessLink& parent) { return station_.OpenAs("ANN") && moveEntriesAbout(parent); });
    // The body runs before the signal is awaited, so at least one search is made. The answer is
    // set afresh each time, for a search that has to ask.
    do {
        user_.answers = {Answer::Retry};
        ASSERT_THAT(Find("always"), testing::SizeIs(12));
    } while (!other.AwaitSignal(std::chrono::milliseconds(2)) && !HasFailure());
    EXPECT_TRUE(other.Succeeds());
}

TEST_F(WordSearch, ReachesHighNumbersAndCanBeCancelled)
{
    Add("cat");
    // Uses up record numbers so that the next two entries get 4096 and 4097.
    while (AllocateRecord(session_.engine, RecordTypeCode::Entry) < 4095) {
    }
    Add("cat");
    Add("cat");
    Edit(1, "a cat that has outgrown its block, and now lies behind the others");
    EXPECT_THAT(Find("cat"), ElementsAre(1, 4096, 4097));

    const auto search = TWordSearch::Parse({"cat"}, ParseMessages::Show).value();
    // The monitor agrees only once done equals total, so the search stops while work is left. It
    // then gives no result and shows no message, unlike a search that fails.
    EXPECT_FALSE(RunWordSearch(session_, search, [](int done, int total) { return done == total; }));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(WordSearch, PassesOverADamagedEntryButFailsOnAReadError)
{
    for (int i = 0; i < 2; ++i)
        Add("cat");
    // Nothing has been indexed yet, and both entries must be found with this file removed.
    std::filesystem::remove(Path("TEST.BKT"));
    EXPECT_THAT(Find("cat"), ElementsAre(1, 2));

    // The first block's record number, and its entry's text size.
    const Bytes queue = ReadFile(Path("TEST.UST"));
    // Each patch spoils entry 1 alone, and writing the saved image back keeps the two cases apart.
    for (const std::size_t offset : {656 + 4, 656 + 8 + 4}) {
        PatchFile(Path("TEST.UST"), offset, {0xD0, 0xFF});
        EXPECT_THAT(Find("cat"), ElementsAre(2));
        PatchFile(Path("TEST.UST"), 0, queue);
    }
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    // With its last 16 bytes gone the file can't be read to its end. That fails the whole search,
    // which Find shows as -1.
    std::filesystem::resize_file(Path("TEST.UST"), queue.size() - 16);
    EXPECT_THAT(Find("cat"), ElementsAre(-1));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("-112-101")));
}

TEST_F(WordSearch, ExplainsABadStringUnlessItIsToBeQuiet)
{
    // The quiet refusal must leave no text, so the list checked below holds only the second call's
    // message.
    EXPECT_FALSE(TWordSearch::Parse({"(a"}, ParseMessages::Quiet));
    EXPECT_FALSE(TWordSearch::Parse({"()"}, ParseMessages::Show));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Illegal search string."));
    EXPECT_TRUE(TWordSearch::Parse({"plan b"}, ParseMessages::Show)->HasSingleCharacterWord());
    EXPECT_FALSE(TWordSearch::Parse({"plan & be"}, ParseMessages::Show)->HasSingleCharacterWord());
}

TEST_F(WordSearch, AChangedEntryIsNotedInTheStoredResult)
{
    TViewSearch view(session_);
    const EntryBuffers cat = ReadEntry(Add("Cats")).buffers;
    const EntryBuffers both = ReadEntry(Add("cats and dogs")).buffers;
    view.criteria.words = {"cat but not dog"};
    // Record 2 is put in although its text has "dogs", and 9 has no entry here. The calls below
    // must correct the record they are given and leave the others alone.
    ASSERT_TRUE(view.wordResult.Store(TEntryBitmap::Of({2, 9})));

    // Without a record number only the verdict is given; 2 is still in the set read after the next
    // call.
    EXPECT_EQ(MatchEntry(view, both, std::nullopt), WordVerdict::DoesNotMatch);
    EXPECT_EQ(MatchEntry(view, cat, 1), WordVerdict::Matches);
    EXPECT_THAT(view.wordResult.Read()->Elements(), ElementsAre(1, 2, 9));
    EXPECT_EQ(MatchEntry(view, both, 2), WordVerdict::DoesNotMatch);
    EXPECT_THAT(view.wordResult.Read()->Elements(), ElementsAre(1, 9));

    // With the stored result gone the verdict can't be noted, so the match fails and the word
    // criterion is dropped from the view.
    view.wordResult.Release();
    EXPECT_EQ(MatchEntry(view, cat, 1), WordVerdict::Failed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("1196-112")));
    EXPECT_FALSE(view.criteria.words);
}

}  // namespace
}  // namespace qv
