#pragma once

#include "storage/userdef/NewSystem.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"

namespace qv {

/// A sandbox with the open user-definition file of a new system, to which the Supervisor is logged in.
class TSystemFileTest : public TSandbox {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateUserDefFile(file_.Path()));
        ASSERT_TRUE(file_.Open());
        gUserProfile.userDefFile = gUserProfile.workstationFile = &file_;
        gUserProfile.workstationUser = gUserNumber = kSupervisorSlot;
        gUserProfile.loginName = kSupervisorName;
    }

    TUserDefFile file_{Path(kUserDefFileName)};
};

}  // namespace qv
