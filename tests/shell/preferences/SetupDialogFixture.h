#pragma once

#include "storage/DatabaseHeader.h"
#include "support/Sandbox.h"

#include <memory>

namespace qv {

class TWorkstation;

/// An open single-user database, as Public. The database's headers stay out of the files that include Qt's,
/// whose keywords they do not survive.
class TSetupDialogTest : public TSandbox {
protected:
    TSetupDialogTest();
    ~TSetupDialogTest() override;

    void SetUp() override;

    /// The open database's header, as the session has it and as the file holds it.
    static DatabaseHeader& SessionHeader();
    static DatabaseHeader StoredHeader();

    std::unique_ptr<TWorkstation> station_;
};

/// An open network database with a member ALICE, as the Supervisor, who manages it.
class TNetworkSetupDialogTest : public TSetupDialogTest {
protected:
    void SetUp() override;
};

}  // namespace qv
