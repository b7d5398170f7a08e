#include "SetupDialogFixture.h"

#include "storage/userdef/UserSlots.h"
#include "support/Workstation.h"

namespace qv {

// Apart from the windows, since the database's headers do not mix with Qt's keywords.

TSetupDialogTest::TSetupDialogTest() : station_(std::make_unique<TWorkstation>(directory_)) {}

TSetupDialogTest::~TSetupDialogTest() = default;

DatabaseHeader& TSetupDialogTest::SessionHeader()
{
    return gDatabase.header;
}

DatabaseHeader TSetupDialogTest::StoredHeader()
{
    auto header = ReadDatabaseHeader(gDatabase.engine, LockType::Read);
    EXPECT_TRUE(header);
    return header.value_or(DatabaseHeader{});
}

void TSetupDialogTest::SetUp()
{
    ASSERT_TRUE(station_->CreateSingleUser());
}

void TNetworkSetupDialogTest::SetUp()
{
    ASSERT_TRUE(station_->CreateNetwork({"ALICE"}));
    ASSERT_TRUE(station_->OpenAs(kSupervisorName));
}

}  // namespace qv
