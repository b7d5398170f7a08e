#pragma once

#include "support/Sandbox.h"
#include "support/Workstation.h"

namespace qv {

/// A sandbox with a workstation that has no files yet. Another workstation on the same database is
///
///     TChildProcess bob([&] { return station_.OpenAs("BOB") && ...; });
class TWorkstationTest : public TSandbox {
protected:
    TWorkstation station_{directory_};
    TDatabaseSession& session_ = gDatabase;
};

/// An empty single-user database, open as Public.
class TOpenDatabaseTest : public TWorkstationTest {
protected:
    void SetUp() override { ASSERT_TRUE(station_.CreateSingleUser()); }
};

/// An empty network database with the members ANN, BOB and CY, open as ANN.
class TNetworkDatabaseTest : public TWorkstationTest {
protected:
    static constexpr MemberNumber kAnn = 2;
    static constexpr MemberNumber kBob = 3;
    static constexpr MemberNumber kCy = 4;

    void SetUp() override { ASSERT_TRUE(station_.CreateNetwork({"ANN", "BOB", "CY"})); }
};

}  // namespace qv
