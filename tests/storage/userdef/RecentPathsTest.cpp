#include "storage/userdef/RecentPaths.h"

#include "StoredImages.h"
#include "support/SystemFile.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class RecentPaths : public TSystemFileTest {
protected:
    void Add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_TRUE(record_.AddRecentDatabase(directory_, name));
    }

    static std::string Names(const RecentPathsData& data)
    {
        std::string names;
        for (const RecentDatabase& database : data.RecentDatabases())
            names += database.name;
        return names;
    }

    static std::string StoredNames(SystemUser user)
    {
        TRecentPathsRecord stored;
        EXPECT_TRUE(stored.Read(ReadLock::Read, user));
        return Names(stored);
    }

    TRecentPathsRecord record_;
};

TEST_F(RecentPaths, ListTheLastSevenDatabasesOnceEach)
{
    Add({"A", "B", "C", "D", "E", "e"});
    EXPECT_EQ(Names(record_), "EDCBA");
    Add({"b"});
    EXPECT_EQ(Names(record_), "bEDCA");
    Add({"F", "G", "H"});
    EXPECT_EQ(Names(record_), "HGFbEDC");

    ASSERT_TRUE(record_.AddRecentDatabase("/else/Where", "H"));
    EXPECT_EQ(Names(record_), "HHGFbED");
    EXPECT_EQ(TextAt(Encode(record_), 0, 76), "/else/Where/");
    EXPECT_EQ(TextAt(Encode(record_), 608 + 2 * 9, 9), "G");
}

TEST_F(RecentPaths, RefuseADirectoryThatWouldBeCut)
{
    ASSERT_TRUE(record_.AddRecentDatabase('/' + std::string(73, 'd'), "FITS"));
    const Bytes before = Encode(record_);
    EXPECT_FALSE(record_.AddRecentDatabase('/' + std::string(74, 'd'), "LONG"));
    EXPECT_FALSE(record_.SetDriveDirectory('/' + std::string(74, 'd'), 'C'));
    EXPECT_EQ(Encode(record_), before);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("75"), HasSubstr("75")));
}

TEST_F(RecentPaths, ForgetDatabasesThatAreGone)
{
    Add({"A", "B", "C", "\xDC", "E"});
    WriteFile(Path("a.str"), {});
    WriteFile(Path("Ü.STR"), {});
    record_.PruneRecentDatabases();
    EXPECT_EQ(Names(record_), "\xDC"
                              "A");
}

TEST_F(RecentPaths, RememberEightDrives)
{
    for (const char letter : std::string_view("cdefghijk"))
        ASSERT_TRUE(record_.SetDriveDirectory(std::string("/") + letter, letter));
    ASSERT_TRUE(record_.SetDriveDirectory("/again/", 'D'));

    EXPECT_EQ(record_.GetDriveDirectory('C'), "/c/");
    EXPECT_EQ(record_.GetDriveDirectory('d'), "/again/");
    EXPECT_EQ(record_.GetDriveDirectory('k'), "");
    EXPECT_EQ(TextAt(Encode(record_), 680 + 76, 76), "/again/");
    EXPECT_EQ(TextAt(Encode(record_), 1288, 8), "CDEFGHIJ");
}

TEST_F(RecentPaths, AreCopiedHomeFromAnotherSystemUnlessTheyAreSomeoneElses)
{
    TUserDefFile foreign(Path("FOREIGN.DEF"));
    ASSERT_TRUE(CreateUserDefFile(foreign.Path()) && foreign.Open());
    file_.Close();
    gUserProfile.userDefFile = &foreign;
    gUserProfile.workstationUser = 4;
    gUserNumber = 7;

    Add({"A"});
    ASSERT_TRUE(record_.Write());
    EXPECT_FALSE(file_.IsOpen());
    Add({"B"});
    ASSERT_TRUE(record_.Write(AfterWrite::Release, {&foreign, 8}));
    gProxySession = true;
    ASSERT_TRUE(record_.Write());
    EXPECT_EQ(StoredNames({&foreign, 7}), "BA");
    EXPECT_EQ(StoredNames({&file_, 4}), "A");

    gProxySession = false;
    file_.SetPath(Path("NONE.DEF"));
    EXPECT_FALSE(record_.Write());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("1843-101-105")));
}

}  // namespace
}  // namespace qv
