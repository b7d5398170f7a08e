/*
 * Checks an INI-style settings file from outside: a test seeds the file with Given, acts through
 * profile_, and compares the raw bytes from Stored, which pins down both parsing and layout.
 * Failing calls return false and leave a reason in ErrorCode, which FailsWith compares and clears.
 * The order of calls matters, because a profile object keeps a current section and a current list
 * from one call to the next. Some tests add a second profile object or child processes on the same
 * path.
 */
#include "storage/settings/Profile.h"

#include "platform/Faults.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserDefFile.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using testing::ElementsAre;

class Profile : public TSandbox {
protected:
    // Selecting a section needs neither the file nor the section to exist, so a test may write a
    // key without calling Given first.
    Profile() { profile_.SetSection("S"); }

    void Given(const std::string& text)
    {
        WriteFile(path_, AsBytes(text));
        // So that the change shows however coarse the file system's clock is.
        std::filesystem::last_write_time(path_, std::filesystem::last_write_time(path_) - ++age_);
    }
    std::string Stored() const { return std::string(AsText(ReadFile(path_))); }

    // Walks the list with the profile's own cursor, so the key becomes the current list for later
    // edits. A missing key and an empty list both give an empty vector.
    std::vector<std::string> List(std::string_view key)
    {
        std::vector<std::string> items;
        if (profile_.ReadList(key))
            while (const auto item = profile_.NextListItem())
                items.push_back(*item);
        return items;
    }

    // The call under test runs while the arguments are evaluated, before ErrorCode is read here.
    // Resetting the code to None keeps a stale error from satisfying the next check.
    static testing::AssertionResult FailsWith(bool result, Error error)
    {
        const Error found = std::exchange(ErrorCode, Error::None);
        return testing::AssertionResult(!result && found == error) << static_cast<int>(found);
    }

    // Must stay declared before profile_, whose initializer uses it.
    const std::string path_ = Path("TEST.INI");
    TProfile profile_{path_};
    // Hours by which the latest Given set the file's time back. It grows with every call, so a
    // second text of the same length still gets a different time.
    std::chrono::hours age_{};
};

TEST_F(Profile, ReadsTypedValuesOverTheCallersDefault)
{
    // Both numbers start at 7, so 7 means untouched. The narrow column is the low 16 bits of the
    // wide one: -2 gives 65534 and 65537 gives 1. A word such as "on" reads as the number 0, while
    // "yes" is no flag at all.
    const struct {
        const char* text;
        std::int32_t wide;
        std::uint16_t narrow;
        std::optional<bool> flag;
    } cases[] = {
        {"", 7, 7, {}},         {" -2 x", -2, 65534, {}}, {"+65537", 65537, 1, {}},
        {"\"12\"", 12, 12, {}}, {"on", 0, 0, true},       {"T", 0, 0, true},
        {"False", 0, 0, false}, {"yes", 0, 0, {}},        {"-2147483648", INT32_MIN, 0, {}},
    };
    for (const auto& [text, wide, narrow, flag] : cases) {
        // The key is hidden among near misses: a commented line before it and a duplicate after
        // it, of which the first must win. Section and key also differ from the requested names in
        // case and blanks.
        Given(std::string("[ s ]\n;Key=1\n KEY =") + text + "\nKey=99\n");
        std::int32_t readWide = 7;
        std::uint16_t readNarrow = 7;
        // Starts as the opposite of the expected flag, so a read that stores nothing is noticed.
        // Where no flag is expected it starts as true and must stay true.
        bool readFlag = !flag.value_or(false);
        EXPECT_EQ(profile_.ReadLong("Key", readWide), *text != '\0') << text;
        profile_.ReadInt("Key", readNarrow);
        EXPECT_EQ(profile_.ReadBool("Key", readFlag), flag.has_value()) << text;
        EXPECT_EQ(std::tuple(readWide, readNarrow, readFlag), std::tuple(wide, narrow, flag.value_or(true)))
            << text;
    }
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
}

TEST_F(Profile, LeavesOtherLinesAsTheyWere)
{
    // Mixes both kinds of line ending and closes with the byte 0x1A. The rewritten file has CRLF
    // throughout and lacks that byte, but keeps the comment, the nonsense line and the blanks in
    // "x = ".
    Given("; top\r\n[s]\r\nOld = 1\r\nnonsense\r\nGone=1\r\n\r\n[Drop]\r\nx=1\r\n[Other]\nx = \xE9\x1A");
    // WriteInt stores a signed 16-bit number, so 40000 becomes 40000 - 65536 = -25536. The key is
    // found despite its case and keeps the spelling "Old". The new key goes above the blank line
    // that ends the section.
    ASSERT_TRUE(profile_.WriteInt("OLD", 40000) && profile_.WriteBool("New", true) &&
                profile_.DeleteKey("gone"));
    ASSERT_TRUE(profile_.OpenSection("drop") && profile_.DeleteSection());
    // Deleting the section leaves none selected, so a write has no destination until SetSection
    // names one.
    EXPECT_TRUE(FailsWith(profile_.WriteLong("n", 1), Error::Internal));
    profile_.SetSection("Last");
    ASSERT_TRUE(profile_.WriteLong("n", -70000));
    EXPECT_EQ(Stored(),
              "; top\r\n[s]\r\nOld=-25536\r\nnonsense\r\nNew=TRUE\r\n\r\n[Other]\r\nx = \xE9\r\n\r\n"
              "[Last]\r\nn=-70000\r\n");
}

TEST_F(Profile, ReadsBackEveryStringThatItAccepts)
{
    for (const std::string value : {" padded ", "\"quoted\"", "'", "a=b;[c]"}) {
        std::string read;
        EXPECT_TRUE(profile_.WriteString("Key", value) && profile_.ReadString("Key", read));
        EXPECT_EQ(read, value);
    }

    const std::string before = Stored();
    // Rows of section, key and value. A line break, a bracket or an equals sign in the wrong place
    // would be read back as a different line, section or key. The key "owner" is refused in any
    // case and with blanks around it.
    const char* const refused[][3] = {
        {"S", "Key", "a\r\n[Evil]"}, {"S", "Key", "a\nb=1"}, {"S", "owner", "x"}, {"S", " Owner ", "x"},
        {"S", "Owner=", "x"},        {"S", "[Key", "x"},     {"S", ";Key", "x"},  {"S", "", "x"},
        {"S]", "Key", "x"},          {"S\nT", "Key", "x"},
    };
    for (const auto& [section, key, value] : refused) {
        profile_.SetSection(section);
        EXPECT_TRUE(FailsWith(profile_.WriteString(key, value), Error::InternalCorruption)) << section << key;
    }
    EXPECT_EQ(Stored(), before);
}

TEST_F(Profile, EditsLists)
{
    Given("[S]\nCut=a, \tb,,d\nL=View1, View10,LongerOne\n");
    // The empty item ends the list, so "d" is not reached.
    EXPECT_THAT(List("Cut"), ElementsAre("a", "b"));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);

    // Removal has to match a whole item: "View10" must go without touching "View1", which is its
    // prefix. The next line shows that case counts too.
    ASSERT_TRUE(profile_.ReadList("L") && profile_.RemoveListItem("View10"));
    EXPECT_FALSE(profile_.RemoveListItem("view1"));
    // Skip reports success but adds nothing, because View1 is already there. The second call has
    // no Skip and appends a duplicate.
    ASSERT_TRUE(profile_.AddListItem("View1", Duplicates::Skip) && profile_.AddListItem("View1"));
    ASSERT_TRUE(profile_.InsertListItem("First", Duplicates::Skip));
    EXPECT_THAT(List("L"), ElementsAre("First", "View1", "LongerOne", "View1"));

    ASSERT_TRUE(profile_.DeleteCurrentKey());
    // No list is current once its key is deleted. NewList then makes "Cut" current and drops its
    // old items.
    EXPECT_TRUE(FailsWith(profile_.AddListItem("x"), Error::Internal));
    ASSERT_TRUE(profile_.NewList("Cut") && profile_.AddListItem("x") && profile_.AddListItem("y"));
    ASSERT_TRUE(profile_.RemoveListItem("y"));
    EXPECT_EQ(Stored(), "[S]\r\nCut=x\r\n");
}

TEST_F(Profile, StoresBytesAsOneHexadecimalList)
{
    Given("[S]\nB=01,02,03\n");
    const long writes = CountFileActivity().writes;
    ASSERT_TRUE(profile_.WriteBytes("B", Bytes{0x0A, 0xFF}));
    // The whole list goes out in a single write, not one per byte.
    EXPECT_EQ(CountFileActivity().writes, writes + 1);
    EXPECT_EQ(Stored(), "[S]\r\nB=0A,FF\r\n");
    ASSERT_TRUE(profile_.WriteBytes("B", {}));
    EXPECT_EQ(Stored(), "[S]\r\nB=\r\n");

    // The buffer's size sets how many items are wanted, so a third one is ignored. With too few,
    // the rest becomes 0 and the read fails. In "G1,2" the bad digit counts as 0, giving 0x01, and
    // the lone 2 is taken as the high digit, giving 0x20. An empty value leaves the buffer alone.
    const struct {
        const char* text;
        bool sound;
        Bytes bytes;
    } cases[] = {
        {"0a, ff,77", true, {0x0A, 0xFF}},
        {"12", false, {0x12, 0}},
        {"G1,2", false, {0x01, 0x20}},
        {"", false, {9, 9}},
    };
    for (const auto& [text, sound, bytes] : cases) {
        Given(std::string("[S]\nB=") + text);
        Bytes read{9, 9};
        EXPECT_EQ(profile_.ReadBytes("B", read), sound) << text;
        EXPECT_EQ(read, bytes) << text;
    }
}

TEST_F(Profile, KeepsASectionUntilAllOwnersHaveReleasedIt)
{
    Given("[View0]\nx=1\n[view1]\nx=1\n[View2]\n[Search0]\nWord=a\n");
    // View2 exists but holds no key, so its name still counts as free, and attaching to it fails
    // as if it were missing. "view1" is taken despite its case.
    EXPECT_EQ(profile_.NewViewSectionName(), "View2");
    EXPECT_EQ(profile_.NewSearchSectionName(), "Search1");
    EXPECT_TRUE(FailsWith(profile_.AttachSection("View2"), Error::RecordNotFound));

    TProfile search(path_);
    ASSERT_TRUE(search.OpenSection("Search0"));
    // View0 attaches twice but counts as one owner: below, its first release succeeds and its
    // second is refused. View1 still blocks the deletion after View0 has let go.
    for (const char* view : {"View0", "View1", "View0"})
        ASSERT_TRUE(profile_.OpenSection(view) && profile_.AttachSection("Search0"));
    for (const char* view : {"View0", "View1"}) {
        EXPECT_TRUE(FailsWith(search.DeleteSection(), Error::AccessFailure));
        ASSERT_TRUE(profile_.OpenSection(view) && profile_.ReleaseSection("Search0"));
        EXPECT_FALSE(profile_.ReleaseSection("Search0"));
    }
    EXPECT_TRUE(Stored().ends_with("Word=a\r\n"));
    EXPECT_TRUE(search.DeleteSection());
    EXPECT_FALSE(search.OpenSection("Search0"));
}

TEST_F(Profile, ReadsTheFileAgainOnlyWhenItHasChanged)
{
    std::int32_t value = 0;
    for (int i = 1; i < 10; ++i) {
        // Two replacements of one length within a tick of the clock: the hardest change to notice.
        ASSERT_TRUE(profile_.WriteLong("n", 0) && profile_.WriteLong("n", i) &&
                    profile_.ReadLong("n", value));
        EXPECT_EQ(value, i);
    }
    const FileActivity before = CountFileActivity();
    // A new object and the old one are both served without a read, so the contents are shared
    // between objects on the same path.
    EXPECT_TRUE(TProfile(path_).OpenSection("S") && profile_.ReadLong("n", value));
    EXPECT_EQ(CountFileActivity().reads, before.reads);

    ASSERT_TRUE(profile_.DeleteFile());
    EXPECT_FALSE(TProfile(path_).OpenSection("S"));
    EXPECT_TRUE(FailsWith(profile_.OpenFile(path_), Error::RecordNotFound));
}

TEST_F(Profile, LosesNoKeyAmongSeveralWriters)
{
    // The inner lambda copies the prefix, since the parameter is gone by the time it runs. Reading
    // key 0 back in every round notices a rival that overwrote the file from an outdated copy.
    // Four writers with 40 keys leave 160 equals signs.
    const auto writer = [&](std::string prefix) {
        return [this, prefix] {
            bool sound = true;
            std::int32_t read = -1;
            for (int i = 0; i < 40 && sound; ++i)
                sound = profile_.WriteLong(prefix + std::to_string(i), i) &&
                        profile_.ReadLong(prefix + "0", read);
            return sound;
        };
    };
    TChildProcess a(writer("a")), b(writer("b")), c(writer("c")), d(writer("d"));
    ASSERT_TRUE(a.Succeeds() && b.Succeeds() && c.Succeeds() && d.Succeeds());
    EXPECT_EQ(std::ranges::count(Stored(), '='), 160);
}

TEST_F(Profile, IsSharedByColleaguesWithOtherAccounts)
{
    constexpr gid_t kTeam = 61000;
    if (chown(directory_.c_str(), 0, kTeam) != 0)
        GTEST_SKIP() << "only root can act as several accounts";
    ASSERT_EQ(chmod(directory_.c_str(), 0770), 0);
    // The first account returns last, to a file that another account has written in between.
    for (const uid_t account : {61001, 61002, 61001}) {
        TChildProcess colleague([&] {
            // This mask would make a new file private to its creator, so sharing must not depend
            // on the default mode. The group is set before the user, because setuid gives up the
            // right to change it.
            umask(077);
            return setgid(kTeam) == 0 && setuid(account) == 0 &&
                   (profile_.ReadList("L") || profile_.NewList("L")) && profile_.AddListItem("x");
        });
        ASSERT_TRUE(colleague.Succeeds()) << account;
    }
    EXPECT_EQ(Stored(), "[S]\r\nL=x,x,x\r\n");
}

TEST_F(Profile, SurvivesAFailedWrite)
{
    Given("[S]\r\nL=a\r\n");
    ASSERT_TRUE(profile_.ReadList("L"));
    InjectWriteFault(1, WriteFault::TearOnce);
    EXPECT_TRUE(FailsWith(profile_.AddListItem("lost"), Error::WriteFailed));
    EXPECT_EQ(Stored(), "[S]\r\nL=a\r\n");
    // Only the settings file is left in the directory, so the failed write leaves no temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), {}), 1);

    // The lost item must not linger in memory either, or the file would now read "a,lost,b".
    ASSERT_TRUE(profile_.AddListItem("b"));
    EXPECT_EQ(Stored(), "[S]\r\nL=a,b\r\n");
}

TEST_F(Profile, KeepsAFilesSpellingLinkAndPermissions)
{
    namespace fs = std::filesystem;
    constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    // The directory is open to everyone while the file is private, so a rewrite that took its mode
    // from the directory would fail the last check.
    fs::permissions(directory_, fs::perms::all);
    Given("");
    fs::permissions(path_, kPrivate);
    fs::create_symlink(path_, Path("link.ini"));

    // The name differs in case from the link on disk. The write must find the link and go through
    // it to the target, which Stored reads.
    profile_.SetFileName(Path("LINK.INI"));
    ASSERT_TRUE(profile_.WriteLong("n", 1));
    EXPECT_EQ(Stored(), "[S]\r\nn=1\r\n");
    EXPECT_EQ(fs::status(path_).permissions(), kPrivate);
}

TEST_F(Profile, FindsEachKindOfFile)
{
    TUserDefFile own("/own/QV21USR.DEF");
    TUserDefFile shared("/shared/QV21USR.DEF");
    gUserProfile.workstationFile = &own;
    EXPECT_EQ(TProfile::OpenProgramProfile().FileName(), "/own/QVDESK.INI");
    // Once a database system file is set, its folder takes precedence over the workstation's.
    gUserProfile.databaseSystemFile = &shared;
    EXPECT_EQ(TProfile::OpenProgramProfile().FileName(), "/shared/QVDESK.INI");

    // The single byte 0xDC turns into the letter Ü in the file name, and the name is cut to eight
    // characters, which drops the final N.
    gUserProfile.loginName = "M\xDCLLERSON";
    TUserProfileFile personal;
    EXPECT_EQ(personal.FileName(), "/own/MÜLLERSO.INI");
    ASSERT_TRUE(personal.Retarget(shared));
    EXPECT_EQ(personal.FileName(), "/shared/MÜLLERSO.INI");
    // A name that could lead out of the folder, or that is empty, yields no file name.
    for (const char* name : {"../x", "a\\b", ""})
        EXPECT_TRUE(
            FailsWith(TUserProfileFile::BuildFileName(own, name).has_value(), Error::InternalCorruption));

    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("MAIL");
    ASSERT_TRUE(workstation.WriteInt("SMI", 1));
    EXPECT_TRUE(std::filesystem::exists(Path(".config/quorvane/WIN.INI")));
}

}  // namespace
}  // namespace qv
