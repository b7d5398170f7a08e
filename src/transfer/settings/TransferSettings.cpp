/*
 * Stores and reloads the transfer dialogs' choices, and keeps the mark that tells when entries
 * were last exported in the program's own format. Both live under the same section name, but
 * callers pass in the profile, so this code does not decide which file is used. Reading lays
 * stored values over what the caller already holds and clears ErrorCode at the end. Writing
 * reports failure through its result. The mark is a small two-state cycle: an export raises the
 * flag and dates it, an import lowers the flag.
 */
#include "transfer/settings/TransferSettings.h"

#include "entries/kinds/EntryKind.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "transfer/ascii/AsciiText.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kApplicationKey = "ILinkApp";
// Runs parallel to TransferSettings::iLinkFiles, so both must keep the order schedule, task, note,
// address.
constexpr std::array<std::string_view, 4> kFileKeys{"ILinkSched", "ILinkTask", "ILinkNote", "ILinkAddress"};
constexpr std::string_view kComPortKey = "CommPort";
constexpr std::string_view kRamCardKey = "RAMCard";
constexpr std::string_view kExportFlagKey = "ExportFlag";
constexpr std::string_view kDateKey = "Date";
constexpr std::size_t kMarkItemLength = 40;  ///< of each item of "Date" that is read

constexpr std::int32_t kFirstComPort = 1;
constexpr std::int32_t kLastComPort = 4;

/// Reads a stored order over the row. Names that are no field take no place; the rest of the row is None.
void ReadFieldOrder(TProfile& profile, const std::string& key, FieldList& row)
{
    // Leaving before the fill is what preserves the default order when no list is stored.
    if (!profile.ReadList(key))
        return;
    row.fill(EntryFieldCode::None);
    std::size_t slot = 0;
    // The slot advances only on a known field: a list of a known name, an unknown one and another
    // known one fills slots 0 and 1 and leaves the rest None. Items beyond the end of the row are
    // not read.
    while (slot < row.size()) {
        const auto item = profile.NextListItem();
        if (!item)
            break;
        const EntryFieldCode field = FieldOfName(*item);
        if (field != EntryFieldCode::None)
            row[slot++] = field;
    }
}

bool WriteFieldOrder(TProfile& profile, const std::string& key, const FieldList& row)
{
    std::vector<std::string> names;
    for (const EntryFieldCode field : row) {
        std::string name = FieldNameOf(field);
        if (name.empty())
            continue;
        // Compares names, not codes, so two codes that share a name are stored once.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    // Deleting first means that an order without any names leaves no key behind, and the next read
    // keeps the default. What the deletion leaves in ErrorCode does not count as a failed write.
    profile.DeleteKey(key);
    ErrorCode = Error::None;
    return names.empty() || profile.WriteList(key, names);
}

/// An empty value cannot be stored: its key goes, so that the next read finds the default.
bool WriteOrDelete(TProfile& profile, std::string_view key, const std::string& value)
{
    if (!value.empty())
        return profile.WriteString(key, value);
    profile.DeleteKey(key);
    ErrorCode = Error::None;
    return true;
}

}  // namespace

std::string FieldOrderKey(OrderPrefix prefix, EntryType type)
{
    // The conversion to std::string is what lets the plus put a single character in front.
    return static_cast<char>(prefix) + std::string(TypeName(type));
}

void ReadTransferSettings(TProfile& profile, TransferSettings& settings)
{
    // Without the section the caller's settings stay exactly as they were passed in.
    if (!profile.OpenSection(kTransferSection)) {
        ErrorCode = Error::None;
        return;
    }
    for (const OrderPrefix prefix : {OrderPrefix::Export, OrderPrefix::Import}) {
        for (std::size_t type = 0; type < kTransferTypes; ++type)
            ReadFieldOrder(profile, FieldOrderKey(prefix, static_cast<EntryType>(type)),
                           settings.Orders(prefix)[type]);
    }
    profile.ReadString(kApplicationKey, settings.iLinkApp, TransferSettings::kMaxApplicationName);
    for (std::size_t kind = 0; kind < kFileKeys.size(); ++kind)
        profile.ReadString(kFileKeys[kind], settings.iLinkFiles[kind], TransferSettings::kMaxFileName);
    // Read wide, so that no value beyond 16 bits passes for a port.
    std::int32_t port = 0;
    // The range is checked before the value is narrowed to 8 bits; 258 would otherwise turn into
    // port 2.
    if (profile.ReadLong(kComPortKey, port) && port >= kFirstComPort && port <= kLastComPort)
        settings.comPort = static_cast<std::uint8_t>(port);
    profile.ReadBool(kRamCardKey, settings.ramCard);
    ErrorCode = Error::None;
}

bool WriteTransferSettings(TProfile& profile, const TransferSettings& settings, const SettingsParts& parts)
{
    profile.SetSection(kTransferSection);
    // The results are gathered with &=, which evaluates its right side even after a failure,
    // unlike &&. That keeps the later keys being tried.
    bool written = true;
    // Touches the orders of one prefix; those of the other stay as stored.
    if (parts.orders) {
        for (std::size_t type = 0; type < kTransferTypes; ++type)
            written &= WriteFieldOrder(profile, FieldOrderKey(parts.prefix, static_cast<EntryType>(type)),
                                       settings.Orders(parts.prefix)[type]);
    }
    if (parts.iLink) {
        written &= WriteOrDelete(profile, kApplicationKey, settings.iLinkApp);
        for (std::size_t kind = 0; kind < kFileKeys.size(); ++kind)
            written &= WriteOrDelete(profile, kFileKeys[kind], settings.iLinkFiles[kind]);
        written &= profile.WriteInt(kComPortKey, settings.comPort);
        written &= profile.WriteBool(kRamCardKey, settings.ramCard);
    }
    return written;
}

ExportMark ReadExportMark(const TProfile& constProfile)
{
    // Reading a list moves the profile's cursor, which is all that changes.
    TProfile profile = constProfile;
    ExportMark mark;
    if (!profile.OpenSection(kTransferSection)) {
        ErrorCode = Error::None;
        return mark;
    }
    profile.ReadBool(kExportFlagKey, mark.exportFlag);
    if (profile.ReadList(kDateKey)) {
        if (const auto date = profile.NextListItem()) {
            // A first item that does not parse leaves the 1753 date standing, and the time from
            // the second item is still put on it.
            if (const auto parsed = ParseAsciiDate(std::string_view(*date).substr(0, kMarkItemLength));
                parsed && parsed.value.IsDated())
                mark.date = parsed.value;
            // A date alone is at midnight, as the date reads.
            if (const auto time = profile.NextListItem()) {
                const auto minute = ParseAsciiTime(std::string_view(*time).substr(0, kMarkItemLength));
                mark.date = mark.date.WithMinute(minute ? minute.value : 0);
            }
        }
    }
    ErrorCode = Error::None;
    return mark;
}

bool MarkOwnFormatExport(TProfile& profile, PackedDateTime now)
{
    // The first export since an import fixes the moment; later ones succeed without writing, so
    // the mark does not move forward.
    if (ReadExportMark(profile).exportFlag)
        return true;
    profile.SetSection(kTransferSection);
    // The date goes first and the flag last. If the date cannot be written, && skips the flag, and
    // the next export tries again instead of finding a raised flag with an old date.
    return profile.WriteList(kDateKey, {FormatAsciiDate(now), FormatAsciiTime(now.Minute())}) &&
           profile.WriteBool(kExportFlagKey, true);
}

bool MarkOwnFormatImport(TProfile& profile)
{
    profile.SetSection(kTransferSection);
    // Lowering the flag is enough: the next export then writes a new date over the old one.
    return profile.WriteBool(kExportFlagKey, false);
}

}  // namespace qv
