#pragma once

#include "storage/PackedDate.h"
#include "transfer/FieldOrders.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the Import and Export dialogs remember between runs, in the [Export] section of the user's own
// profile, and the mark of the last own-format export, in the same section of the profile that lies beside
// the open database's user-definition file.
namespace qv {

class TProfile;

inline constexpr std::string_view kTransferSection = "Export";

/// The letter in front of a field order's key: 'X' XSchedule, 'I' ISchedule.
enum class OrderPrefix : char { Export = 'X', Import = 'I' };

struct TransferSettings {
    static constexpr std::size_t kMaxApplicationName = 25;
    static constexpr std::size_t kMaxFileName = 255;
    static constexpr std::uint8_t kDefaultComPort = 2;

    FieldOrders exportOrders = DefaultAsciiOrders();
    FieldOrders importOrders = DefaultAsciiOrders();
    std::string iLinkApp;                    ///< the chosen target application, ANSI
    std::array<std::string, 4> iLinkFiles;   ///< Schedule, Task, Note, Address
    std::uint8_t comPort = kDefaultComPort;  ///< of the hand-held device, 1-4
    bool ramCard = false;

    FieldOrders& Orders(OrderPrefix prefix)
    {
        return prefix == OrderPrefix::Export ? exportOrders : importOrders;
    }
    const FieldOrders& Orders(OrderPrefix prefix) const
    {
        return prefix == OrderPrefix::Export ? exportOrders : importOrders;
    }
};

/// The key of a type's field order: "XSchedule", "IR-Urezu".
std::string FieldOrderKey(OrderPrefix prefix, EntryType type);

/// What a write covers: the field orders only once the user has seen them, the IntelliLink keys only while
/// there is a translator.
struct SettingsParts {
    bool orders = false;
    OrderPrefix prefix = OrderPrefix::Export;
    bool iLink = false;
};

/// Lays what is sound in the section over the defaults in `settings`: a missing or unreadable key keeps its
/// default, a field order drops the names that are no field, a port outside 1-4 is ignored. Reads both
/// prefixes' orders. Nothing is shown to the user.
void ReadTransferSettings(TProfile& profile, TransferSettings& settings);

/// Writes the parts asked for. A field order is written as the names of its fields, each once. An empty
/// application or file name deletes its key instead, and the rest is written all the same. False when a write
/// failed; the keys after it are still tried.
[[nodiscard]] bool WriteTransferSettings(TProfile& profile, const TransferSettings& settings,
                                         const SettingsParts& parts);

/// The moment before which an entry counts as unchanged since the last export, while none is marked.
inline constexpr PackedDateTime kNoExportYet{1753, 1, 1, 0};

/// The mark that reconciliation judges imported entries by. "Date" is written in the forms of the delimited
/// text files (transfer/ascii/AsciiText.h): MM/DD/YY in the user's order of day and month, and hh:mm.
struct ExportMark {
    bool exportFlag = false;  ///< an own-format export has been made since the last own-format import
    /// The moment of the first such export, to the minute. Its date stays the earliest when the first item is
    /// no date; its time is that of the second item, no time for "No", and midnight for one that is no time
    /// or missing.
    PackedDateTime date = kNoExportYet;
};

/// Reads "ExportFlag" and "Date" from the profile, which should be the one beside the database's
/// user-definition file (TUserProfileFile::Retarget). Clears what reading left in ErrorCode.
ExportMark ReadExportMark(const TProfile& profile);

/// After an own-format export: while ExportFlag is FALSE, "Date" becomes `now` and ExportFlag TRUE; once it
/// is TRUE, both stay as they are.
[[nodiscard]] bool MarkOwnFormatExport(TProfile& profile, PackedDateTime now);

/// After an own-format import: ExportFlag becomes FALSE, "Date" stays.
[[nodiscard]] bool MarkOwnFormatImport(TProfile& profile);

}  // namespace qv
