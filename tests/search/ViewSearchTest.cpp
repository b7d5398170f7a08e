/*
 * Drives TViewSearch, TStoredResult and DeleteSavedSearch against newly created database files and
 * the user's profile file, with no dialogs involved. Criteria are written with SaveSettings,
 * compared as text, and read back by a second search from the section Search0. The session and the
 * global gLastSearch are shared state: opening another database or changing the database ID in a
 * test alters what its later loads accept. Write faults are placed by counting writes, so the
 * number of writes that an operation makes before the fault is part of the test.
 */
#include "search/ViewSearch.h"

#include "platform/Faults.h"
#include "search/SavedSearch.h"
#include "session/OpenDatabase.h"
#include "storage/settings/UserProfileFile.h"
#include "support/SystemFile.h"

namespace qv {
namespace {

class ViewSearch : public TSystemFileTest {
protected:
    void SetUp() override
    {
        TSystemFileTest::SetUp();
        Open("ONE");
        // With the top bit set, the ID shows that the profile holds it as a signed 32-bit number:
        // 0x80000001 is written as DBID=-2147483647.
        session_.header.databaseId = 0x8000'0001;
        // Shared name 2 and personal group 1 are the items that exist here. Others that a saved
        // search mentions count as gone.
        session_.lists[WhoCatKind::SharedAssigneeNames].Add(2, "Ada");
        session_.lists[WhoCatKind::PersonalCategoryGroups].Add(1, "Home");
    }
    // gLastSearch is global and would otherwise carry over into the next test.
    void TearDown() override { gLastSearch.reset(); }

    void Open(const char* name)
    {
        CloseDatabase(session_);
        ASSERT_TRUE(CreateDatabaseFiles(session_.engine, Path(name)));
        ASSERT_TRUE(OpenDatabaseFiles(session_.engine, Path(name)));
    }

    static SearchCriteria Everything()
    {
        SearchCriteria criteria{MaskOf(EntryType::Task), {10, 255}, WordCriterion{"cat or dog", false}, {}};
        criteria.whoCat.assignees = {true, SetOperator::NoneOf, {}};
        criteria.whoCat.assignees.selection.sharedNames.Add(2);
        criteria.whoCat.categories = {true, SetOperator::AllOf, {}};
        criteria.whoCat.categories.selection.personalGroups.Add(1);
        return criteria;
    }

    // Loads into a new search and returns what gLastSearch held during the callback. An empty
    // result means that nothing was applied, which LoadSettings still reports as success.
    LastSearchBlock Load()
    {
        LastSearchBlock applied;
        EXPECT_TRUE(TViewSearch(session_).LoadSettings("Search0", [&] { applied = gLastSearch; }));
        EXPECT_EQ(ErrorCode, Error::None);
        return applied;
    }

    std::string SettingsText() const { return std::string(AsText(ReadFile(TUserProfileFile().FileName()))); }
    void WriteSection(const std::string& keys)
    {
        WriteFile(TUserProfileFile().FileName(), AsBytes("[Search0]\n" + keys));
    }

    TDatabaseSession session_;
};

TEST_F(ViewSearch, IsRestoredWithoutItemsThatAreGoneAndLeavesNoLastSearch)
{
    TViewSearch search(session_);
    search.criteria = Everything();
    search.criteria.whoCat.assignees.selection.sharedNames.Add(3);
    search.criteria.whoCat.categories.selection.sharedGroups.Add(47);
    ASSERT_TRUE(search.SaveSettings("Search0"));
    EXPECT_THAT(SettingsText(),
                testing::MatchesRegex(".Search0.\r\nDBID=-2147483647\r\nWhoType=2\r\nWho=.*\r\n"
                                      "CatType=1\r\nCategory=.*\r\nKeyword=cat or dog\r\n"
                                      "KeywordIsWholeWordSearch=TRUE\r\nLowPri=255\r\n"
                                      "HighPri=10\r\nType=2\r\n"));
    // Sets a last search first, so that the load has something to take away.
    search.MakeDefault();
    // Name 3 and group 47 were saved but are not in the lists, so the loaded criteria equal those
    // without them.
    EXPECT_EQ(Load(), Everything());
    EXPECT_FALSE(gLastSearch);

    search.MakeDefault();
    // The saved DBID no longer matches. Nothing is applied, and the last search set just before
    // stays.
    ++session_.header.databaseId;
    EXPECT_FALSE(Load());
    EXPECT_TRUE(gLastSearch);
}

TEST_F(ViewSearch, IgnoresEachBadKeyByItself)
{
    ASSERT_TRUE(TViewSearch(session_).SaveSettings("Search0"));
    EXPECT_EQ(SettingsText(), "[Search0]\r\nDBID=-2147483647\r\n");
    EXPECT_FALSE(Load());

    std::string who = "Who=00";
    for (int i = 1; i < 48; ++i)
        who += ",00";
    SearchCriteria typesAlone;
    typesAlone.types = 3;
    // Each of these spoils one criterion: an operator outside 0 to 2, a missing operator, two
    // numbers in place of 48, an unclosed bracket, or a priority pair that is not accepted. Type
    // follows them and must still be read: 259 is 0x103, of which the low byte 3 remains.
    for (const std::string& keys : {"WhoType=3\n" + who, who, std::string("WhoType=0\nWho=01,02"),
                                    std::string("Keyword=(cat"), std::string("LowPri=101\nHighPri=0"),
                                    std::string("LowPri=5\nHighPri=-1"), std::string("LowPri=5")}) {
        WriteSection(keys + "\nType=259\n");
        EXPECT_EQ(Load(), typesAlone) << keys;
    }

    // HighPri becomes the lower bound and LowPri the upper one, even in reverse order, which gives
    // {255, 5}. An empty set of 48 zeros still makes the assignees explicit.
    WriteSection("WhoType=0\n" + who + "\nKeyword=cat\nLowPri=5\nHighPri=255\n");
    SearchCriteria expected{kAllTypes, {255, 5}, WordCriterion{"cat", true}, {}};
    expected.whoCat.assignees.isExplicit = true;
    EXPECT_EQ(Load(), expected);
}

TEST_F(ViewSearch, LeavesNoHalfWrittenSection)
{
    TViewSearch search(session_);
    search.criteria = Everything();
    // The third write fails with the section already begun, and the keys written before it must go
    // too.
    InjectWriteFault(3, WriteFault::FailOnce);
    EXPECT_FALSE(search.SaveSettings("Search0"));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_EQ(SettingsText(), "");
}

TEST_F(ViewSearch, ASavedSearchStaysWhileAViewOwnsIt)
{
    WriteSection("Type=1\nOwner=View0\n");
    EXPECT_FALSE(DeleteSavedSearch("Search0"));
    WriteSection("Type=1\n");
    EXPECT_TRUE(DeleteSavedSearch("Search0"));
    EXPECT_EQ(SettingsText(), "");
    // Deleting a section that does not exist counts as success.
    EXPECT_TRUE(DeleteSavedSearch("Search0"));
}

TEST_F(ViewSearch, ACopyOwnsItsWordResultAndKeepsItsTypes)
{
    const auto found = TEntryBitmap::Of({1, kMaxEntryId});
    TViewSearch copy(session_);
    {
        // The block ends the source's life and frees its record, which is the one free record
        // counted below. The copy can then be read only if it has a record of its own.
        TViewSearch source(session_);
        source.criteria = Everything();
        ASSERT_TRUE(source.wordResult.Store(found));
        ASSERT_TRUE(copy.CopyFrom(source));
    }
    SearchCriteria expected = Everything();
    // CopyFrom leaves the types of the target alone, so the source's Task mask does not arrive.
    expected.types = kAllTypes;
    EXPECT_EQ(copy.criteria, expected);
    EXPECT_TRUE(copy.wordResult.Read() == found);
    EXPECT_EQ(session_.engine.Descriptor(Mapper::Misc).header.freeCount, 1);

    TViewSearch failed(session_);
    // The word result cannot be written, so the word criterion is dropped with it instead of
    // standing without a result.
    InjectWriteFault(1, WriteFault::FailOnce);
    EXPECT_FALSE(failed.CopyFrom(copy));
    EXPECT_FALSE(failed.criteria.words || failed.wordResult.Exists());

    ASSERT_TRUE(copy.CopyFrom(failed));
    EXPECT_FALSE(copy.criteria.words || copy.wordResult.Exists());
}

TEST_F(ViewSearch, DeletesNoRecordOfADatabaseThatWasOpenedLater)
{
    // Both results are the first ones stored in a new database, so their record numbers can
    // coincide. Releasing the earlier one must not free the record in TWO.
    TStoredResult earlier(session_);
    ASSERT_TRUE(earlier.Store(TEntryBitmap::Of({1})));
    Open("TWO");
    TStoredResult later(session_);
    ASSERT_TRUE(later.Store(TEntryBitmap::Of({2})));

    earlier.Release();
    EXPECT_TRUE(later.Read() == TEntryBitmap::Of({2}));
}

}  // namespace
}  // namespace qv
