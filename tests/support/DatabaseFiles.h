#pragma once

#include "storage/storfmgr/Records.h"
#include "support/Sandbox.h"

namespace qv {

/// A sandbox with the open, empty files of a database named TEST.
class TDatabaseFilesTest : public TSandbox {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabaseFiles(database_, path_));
        ASSERT_TRUE(OpenDatabaseFiles(database_, path_));
    }

    const std::string path_ = Path("TEST");
    TDatabase database_;
};

}  // namespace qv
