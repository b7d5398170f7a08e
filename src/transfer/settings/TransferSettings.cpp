#include "transfer/settings/TransferSettings.h"

#include "entries/kinds/EntryKind.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/Preferences.h"

#include <charconv>
#include <cstdio>

namespace qv {

namespace {

constexpr std::string_view kApplicationKey = "ILinkApp";
constexpr std::array<std::string_view, 4> kFileKeys{"ILinkSched", "ILinkTask", "ILinkNote", "ILinkAddress"};
constexpr std::string_view kComPortKey = "CommPort";
constexpr std::string_view kRamCardKey = "RAMCard";
constexpr std::string_view kExportFlagKey = "ExportFlag";
constexpr std::string_view kDateKey = "Date";

constexpr std::uint16_t kFirstComPort = 1;
constexpr std::uint16_t kLastComPort = 4;

/// Reads a stored order over the row. Names that are no field take no place; the rest of the row is None.
void ReadFieldOrder(TProfile& profile, const std::string& key, FieldList& row)
{
    if (!profile.ReadList(key))
        return;
    row.fill(EntryFieldCode::None);
    std::size_t slot = 0;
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
        std::string name = FieldName(field);
        if (name.empty())
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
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

bool ReadNumber(std::string_view text, int& value)
{
    const auto* end = text.data() + text.size();
    const auto [last, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc{} && last == end;
}

}  // namespace

std::string FieldOrderKey(OrderPrefix prefix, EntryType type)
{
    return static_cast<char>(prefix) + std::string(TypeName(type));
}

void ReadTransferSettings(TProfile& profile, TransferSettings& settings)
{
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
    std::uint16_t port = 0;
    if (profile.ReadInt(kComPortKey, port) && port >= kFirstComPort && port <= kLastComPort)
        settings.comPort = static_cast<std::uint8_t>(port);
    profile.ReadBool(kRamCardKey, settings.ramCard);
    ErrorCode = Error::None;
}

bool WriteTransferSettings(TProfile& profile, const TransferSettings& settings, const SettingsParts& parts)
{
    profile.SetSection(kTransferSection);
    bool written = true;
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
        const auto date = profile.NextListItem();
        const auto time = profile.NextListItem();
        if (date && time)
            mark.date = ParseMark(*date, *time);
    }
    ErrorCode = Error::None;
    return mark;
}

bool MarkOwnFormatExport(TProfile& profile, PackedDateTime now)
{
    if (ReadExportMark(profile).exportFlag)
        return true;
    profile.SetSection(kTransferSection);
    return profile.WriteList(kDateKey, {FormatMarkDate(now), FormatMarkTime(now)}) &&
           profile.WriteBool(kExportFlagKey, true);
}

bool MarkOwnFormatImport(TProfile& profile)
{
    profile.SetSection(kTransferSection);
    return profile.WriteBool(kExportFlagKey, false);
}

std::string FormatMarkDate(PackedDateTime date)
{
    if (!date.IsDated())
        return {};
    const bool dayFirst = gDisplayOptions.Has(DisplayOption::DayBeforeMonth);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", dayFirst ? date.Day() : date.Month(),
                  dayFirst ? date.Month() : date.Day(), date.Year() % 100);
    return text;
}

std::string FormatMarkTime(PackedDateTime date)
{
    char text[8];
    const int minute = date.Minute() % (24 * 60 + 1);
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

std::optional<PackedDateTime> ParseMark(std::string_view date, std::string_view time)
{
    const auto first = date.find('/');
    const auto second = date.find('/', first == std::string_view::npos ? first : first + 1);
    const auto colon = time.find(':');
    if (first == std::string_view::npos || second == std::string_view::npos ||
        colon == std::string_view::npos)
        return std::nullopt;
    int one = 0, two = 0, year = 0, hour = 0, minute = 0;
    if (!ReadNumber(date.substr(0, first), one) ||
        !ReadNumber(date.substr(first + 1, second - first - 1), two) ||
        !ReadNumber(date.substr(second + 1), year) || !ReadNumber(time.substr(0, colon), hour) ||
        !ReadNumber(time.substr(colon + 1), minute))
        return std::nullopt;
    const bool dayFirst = gDisplayOptions.Has(DisplayOption::DayBeforeMonth);
    const int month = dayFirst ? two : one;
    const int day = dayFirst ? one : two;
    const std::size_t yearDigits = date.size() - second - 1;
    if (yearDigits == 2)
        year += year < 80 ? 2000 : 1900;
    else if (yearDigits != 4)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month) || hour < 0 || minute < 0 ||
        minute > 59 || hour * 60 + minute > 24 * 60)
        return std::nullopt;
    return PackedDateTime(year, month, day, hour * 60 + minute);
}

}  // namespace qv
