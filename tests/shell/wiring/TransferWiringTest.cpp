/*
 * Checks that Import and Export open their dialogs while a database is open, and that both
 * commands turn grey once it is closed.
 */
#include "WiredFrame.h"
#include "session/OpenDatabase.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"

#include <QDialog>

namespace qv {
namespace {

class TransferWiring : public TOpenDatabaseTest {};

TEST_F(TransferWiring, ImportAndExportOpenTheirDialogsAndAreGreyWhileNoDatabaseIsOpen)
{
    const test::TWiredFrame wired;
    ASSERT_TRUE(wired.IsActive());
    for (const auto& [command, dialog] :
         {std::pair{CommandId::Import, "importDialog"}, std::pair{CommandId::Export, "exportDialog"}})
        wired.Run(command, dialog, [](QWidget* opened) { QTest::keyClick(opened, Qt::Key_Escape); });

    // The frame stays open here, so the greying must follow the closing itself.
    ASSERT_TRUE(CloseDatabase(session_));
    EXPECT_FALSE(wired->IsCommandEnabled(CommandId::Import));
    EXPECT_FALSE(wired->IsCommandEnabled(CommandId::Export));
}

}  // namespace
}  // namespace qv
