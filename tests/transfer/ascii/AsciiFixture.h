#pragma once

#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "transfer/TransferPrompts.h"
#include "transfer/ascii/AsciiTransfer.h"

namespace qv {

/// A network database with the members ANN, BOB and CY and the shared categories Work and Home, at work as
/// ANN on Wednesday, 12 March 2031.
class AsciiTransferTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override;

    WhoCatItem AddItem(WhoCatKind kind, std::string name);

    /// The file that an export of the entries writes.
    std::string Export(const std::vector<RecordId>& records, const FieldOrders& orders = DefaultAsciiOrders(),
                       RunOutcome* outcome = nullptr);

    struct Imported {
        bool ok = false;
        std::vector<RecordId> entries;   ///< the new ones, in the order of their records
        std::optional<std::string> log;  ///< when one was left behind
    };
    /// Imports the text as a file of that name.
    Imported Import(std::string_view content, const AsciiImportOptions& options = {},
                    std::string_view name = "IN.ASC");

    /// Schedule lines of the built-in order, and nothing else.
    static AsciiImportOptions OnlySchedule();

    WhoCatItem work_;
    WhoCatItem home_;
    TTransferProgress progress_;
};

}  // namespace qv
