#include "StoredImages.h"
#include "platform/Faults.h"
#include "platform/File.h"
#include "storage/SystemLockTable.h"
#include "storage/userdef/DialSettings.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserParts.h"
#include "support/ChildProcess.h"
#include "support/SystemFile.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::int64_t kNameTableLock = 0x110BD0;
constexpr std::int64_t kUser0Lock = 0x110FD0;

class Sections : public TSystemFileTest {
protected:
    bool IsLocked(std::int64_t start, std::int64_t length = 1) const
    {
        TFile other;
        EXPECT_EQ(other.Open(file_.Path(), OpenMode::ReadWrite), FileError::None);
        return other.Lock({start, length}) == LockResult::Conflict;
    }
    bool IsAnythingLocked() const { return IsLocked(0, 0x400000); }

    /// Moves a pattern in, through a `Section` and out again, which must carry every byte and touch no other.
    template <class Section>
    void CheckPlace(std::size_t offset, std::size_t size, std::int64_t lockRange, auto read, auto write)
    {
        SCOPED_TRACE(offset);
        Bytes pattern(size);
        for (std::size_t i = 0; i < size; ++i)
            pattern[i] = static_cast<std::uint8_t>(1 + (i + offset) % 251);
        PatchFile(file_.Path(), offset, pattern);
        const Bytes expected = ReadFile(file_.Path());

        Section section;
        ASSERT_TRUE(read(section));
        EXPECT_TRUE(IsLocked(lockRange + 1023));
        PatchFile(file_.Path(), offset, Bytes(size));
        ASSERT_TRUE(write(section));
        EXPECT_TRUE(ReadFile(file_.Path()) == expected);
        EXPECT_FALSE(IsAnythingLocked());
    }

    template <class Section>
    void CheckSystemSection(std::size_t offset, std::size_t size, std::int64_t lockRange)
    {
        CheckPlace<Section>(
            offset, size, lockRange, [&](Section& section) { return section.Read(file_, ReadLock::Modify); },
            [&](Section& section) { return section.Write(file_); });
    }

    template <class Part>
    void CheckUserPart(std::size_t offset, std::size_t size, std::int64_t lockOffset)
    {
        CheckPlace<Part>(
            3396 + 2576 * gUserNumber + offset, size, kUser0Lock + 8192 * gUserNumber + lockOffset,
            [](Part& part) { return part.Read(ReadLock::Modify); }, [](Part& part) { return part.Write(); });
    }
};

TEST_F(Sections, LieAndLockWhereOtherWorkstationsExpectThem)
{
    CheckSystemSection<TSharedDialCodes>(4, 248, 0x1103D0);
    CheckSystemSection<TSystemHeader>(252, 62, 0x1107D0);
    gUserNumber = 255;
    CheckUserPart<TPreferencesRecord>(0, 302, 0);
    CheckUserPart<TRecentPathsRecord>(302, 1296, 1024);
    CheckUserPart<TUserInfoRecord>(1598, 186, 1024);
    CheckUserPart<TDialSettingsRecord>(1784, 306, 2048);
    CheckUserPart<TProxyRightsRecord>(2090, 32, 3072);
    CheckUserPart<TFormLayoutRecord<UserPart::LabelLayout>>(2122, 32, 4096);
    CheckUserPart<TFormLayoutRecord<UserPart::CardLayout>>(2154, 32, 5120);
    CheckUserPart<TUserExtraRecord>(2186, 390, 6144);
}

TEST_F(Sections, KeepTheirFieldsAtTheStoredOffsets)
{
    PreferencesData preferences{
        .loginPassword = StoredPassword("AB"), .alarmSetting1 = 7, .alarmSetting3 = 9};
    preferences.databaseName.AssignCut("WORK");
    EXPECT_EQ(TextAt(Encode(preferences), 78, 9), "WORK");
    EXPECT_EQ(Slice(Encode(preferences), 239, 3), (Bytes{0xA0, 0x21, 0}));
    EXPECT_EQ(Slice(Encode(preferences), 264, 12), (Bytes{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}));

    DialSettingsData dial{.lastDialCode = 6};
    dial.personalCodes.codes[1].AssignCut("9,");
    EXPECT_EQ(TextAt(Encode(dial), 88 + 41, 41), "9,");
    EXPECT_EQ(Encode(dial)[273], 6);

    UserInfoData info;
    info.transferName.AssignCut("ANNA");
    EXPECT_EQ(TextAt(Encode(info), 161, 9), "ANNA");
}

TEST_F(Sections, StayClaimedFromAModifyReadUntilReleased)
{
    TUserNameTable table;
    ASSERT_TRUE(table.Read(file_, ReadLock::Modify));
    ASSERT_TRUE(table.Read(file_, ReadLock::Modify));
    ASSERT_TRUE(table.Write(file_, AfterWrite::Keep));
    EXPECT_TRUE(IsLocked(kNameTableLock + 1023));
    EXPECT_EQ(gSystemLockTable.Entries()[0].position, kNameTableLock + 1023);

    TUserDefFile colleague(file_.Path());
    ASSERT_TRUE(colleague.Open());
    gLockMode = LockMode::FailAtOnce;
    EXPECT_TRUE(table.Read(colleague));
    EXPECT_FALSE(table.Read(colleague, ReadLock::Modify));
    EXPECT_EQ(ErrorCode, Error::LockFailed);

    TUserNameTable::Unlock(file_);
    TUserNameTable::Unlock(file_);
    EXPECT_FALSE(IsAnythingLocked());

    ASSERT_TRUE(table.Read(file_, ReadLock::Modify));
    ASSERT_TRUE(gPreferences.Read(ReadLock::Modify, {&file_, 9}));
    EXPECT_FALSE(gPreferences.Read(ReadLock::Modify, {&colleague, 9}));
    file_.ReleaseUserDefLocks();
    EXPECT_FALSE(IsAnythingLocked());
    EXPECT_EQ(gSystemLockTable.Entries()[0].file, FileHandle::Closed);
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(Sections, LoseNoChangeAmongSeveralProcesses)
{
    const auto countUp = [&] {
        TUserDefFile own(file_.Path());
        TPreferencesRecord record;
        for (int i = 0; i < 100; ++i) {
            if (!own.Open() || !record.Read(ReadLock::Modify, {&own, 3}))
                return false;
            ++record.audioRepeatInterval;
            if (!record.Write(AfterWrite::Release, {&own, 3}))
                return false;
        }
        return true;
    };
    TChildProcess a(countUp), b(countUp), c(countUp);
    ASSERT_TRUE(a.Succeeds() && b.Succeeds() && c.Succeeds());
    ASSERT_TRUE(gPreferences.Read(ReadLock::Read, {&file_, 3}));
    EXPECT_EQ(gPreferences.audioRepeatInterval, 300);
}

TEST_F(Sections, OpenAClosedFileForOneTransfer)
{
    PatchFile(file_.Path(), 0, {42, 0, 0, 0});
    PatchFile(file_.Path(), 252 + 13, {0x02});
    file_.Close();

    EXPECT_TRUE(TSystemHeader().Read(file_, ReadLock::Modify));
    EXPECT_TRUE(file_.shareWithDos);
    EXPECT_EQ(file_.SystemId(), 42);
    EXPECT_TRUE(gPreferences.Write(AfterWrite::Keep));
    EXPECT_FALSE(file_.IsOpen());

    EXPECT_FALSE(TUserNameTable().Read(file_, ReadLock::Modify));
    EXPECT_EQ(ErrorCode, Error::InternalCorruption);
    EXPECT_THAT(user_.boxes, IsEmpty());
}

TEST_F(Sections, ReportAFailureKeepItsCodeAndHoldNoLock)
{
    const auto expectFailure = [&](bool result, Error error, auto... texts) {
        EXPECT_FALSE(result);
        EXPECT_EQ(ErrorCode, error);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr(texts)...));
        EXPECT_FALSE(IsAnythingLocked());
    };

    TSharedDialCodes codes;
    ASSERT_TRUE(codes.Read(file_, ReadLock::Modify));
    InjectWriteFault(1, WriteFault::FailOnce);
    expectFailure(codes.Write(file_, AfterWrite::Keep), Error::WriteFailed, "Disk full", "1970-100-102");
    InjectWriteFault(1, WriteFault::FailOnce);
    expectFailure(gPreferences.Write(), Error::WriteFailed, "Disk full", "1321-101-101", "1594-101-102");
    expectFailure(gPreferences.Read(ReadLock::Read, {&file_, 256}), Error::ReadFailed, "1281-101-109",
                  "1594-101-101");

    PatchFile(file_.Path(), 314 + 2048 + 2, {0, 1});
    expectFailure(TUserNameTable().Read(file_, ReadLock::Modify), Error::FileCorrupted, "1642-100-112");

    std::filesystem::resize_file(file_.Path(), 3396 + 301);
    expectFailure(gPreferences.Read(ReadLock::Modify), Error::ReadFailed, "1314-101-101", "1594-101-101");
    std::filesystem::resize_file(file_.Path(), 3);
    expectFailure(TSystemHeader().Read(file_), Error::ReadFailed, "1777-100-101");

    TUserDefFile missing(Path("NONE.DEF"));
    expectFailure(codes.Read(missing), Error::OpenFailed, "1931-100-105");
    expectFailure(TRecentPathsRecord().Read(ReadLock::Read, {&missing, 0}), Error::OpenFailed,
                  "1756-101-105");
}

TEST_F(Sections, BelongToOneSystemByIdOrByFile)
{
    std::filesystem::copy_file(file_.Path(), Path("COPY.DEF"));
    ASSERT_TRUE(CreateUserDefFile(Path("OTHER.DEF")));
    TUserDefFile copy(Path("COPY.DEF"));
    TUserDefFile other(Path("OTHER.DEF"));
    EXPECT_FALSE(IsSameSystem(copy, other));  // neither has read an id yet
    EXPECT_TRUE(IsSameSystem(other, TUserDefFile(Path("./other.def"))));

    ASSERT_TRUE(copy.Open() && other.Open());
    EXPECT_TRUE(IsSameSystem(file_, copy));
    EXPECT_FALSE(IsSameSystem(file_, other));
    copy.SetPath(Path("NONE.DEF"));
    EXPECT_FALSE(IsSameSystem(file_, copy));
}

}  // namespace
}  // namespace qv
