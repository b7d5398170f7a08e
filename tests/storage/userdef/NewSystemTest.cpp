#include "storage/userdef/NewSystem.h"

#include "StoredImages.h"
#include "platform/Faults.h"
#include "storage/Layout.h"
#include "support/ChildProcess.h"

#include <filesystem>

namespace qv {
namespace {

class NewSystem : public TSandbox {
protected:
    const std::string path_ = Path("QV21USR.DEF");
};

TEST_F(NewSystem, HasTheReservedUsersAndFactorySettingsForAll)
{
    ASSERT_TRUE(CreateUserDefFile(path_));
    ASSERT_TRUE(CreateUserDefFile(Path("OTHER.DEF")));
    const Bytes file = ReadFile(path_);

    ASSERT_EQ(file.size(), 662852U);
    EXPECT_GT(Decode<std::int32_t>(file), 0);
    EXPECT_NE(Decode<std::int32_t>(file), Decode<std::int32_t>(ReadFile(Path("OTHER.DEF"))));
    EXPECT_EQ(TextAt(file, 314, 24), "SupervisPublic");
    EXPECT_EQ(Slice(file, 314 + 2048, 4), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Slice(file, 314 + 2560, 6), (Bytes{1, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Slice(file, 314 + 3072, 2), (Bytes{3, 0}));
    for (const std::size_t slot : {0, 1, 255}) {
        const Bytes record = Slice(file, 3396 + 2576 * slot, 2576);
        EXPECT_EQ(record[0], slot);
        EXPECT_EQ(Slice(record, 250, 14), (Bytes{0xE0, 1, 0xFC, 3, 1, 5, 5, 0, 0, 0, 0, 0, 0x10, 0}));
        EXPECT_EQ(TextAt(record, 1784 + 252, 20), "Q0E0V0X4");
        EXPECT_EQ(Slice(record, 1784 + 295, 11), (Bytes{0, 96, 0, 0, 'T', 70, 0, 2, 3, 0, 0}));
    }
}

TEST_F(NewSystem, NeverTouchesAnExistingFileInAnySpelling)
{
    WriteFile(Path("qv21usr.def"), AsBytes("precious"));
    EXPECT_FALSE(CreateUserDefFile(path_));
    EXPECT_EQ(ErrorCode, Error::FileExists);
    EXPECT_EQ(AsText(ReadFile(Path("qv21usr.def"))), "precious");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(NewSystem, AppearsWholeOrNotAtAll)
{
    InjectWriteFault(1, WriteFault::TearOnce);
    EXPECT_FALSE(CreateUserDefFile(path_));
    EXPECT_EQ(ErrorCode, Error::CreateFailed);
    SetFlushing(Flushing::Failing);
    EXPECT_FALSE(CreateUserDefFile(path_));
    SetFlushing(Flushing::Skipped);
    EXPECT_TRUE(std::filesystem::is_empty(directory_));

    TChildProcess crashing([&] {
        InjectWriteFault(1, WriteFault::EndProcess);
        return CreateUserDefFile(path_);
    });
    EXPECT_EQ(crashing.Wait(), TChildProcess::Outcome::Killed);
    EXPECT_TRUE(CreateUserDefFile(path_));
}

}  // namespace
}  // namespace qv
