#include "views/notebook/NotebookLayout.h"

#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

constexpr int kColumnGap = 18;
constexpr int kColumnChars = 12;

constexpr std::string_view kSort = "Sort";
constexpr std::string_view kShowTimeOnList = "ShowTimeOnList";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";

constexpr std::uint16_t kSortPosition = 0;
constexpr std::uint16_t kSortFollowUp = 1;

}  // namespace

std::vector<NotebookColumn> NotebookColumns(std::uint32_t flags, const NotebookColumnMetrics& metrics)
{
    constexpr int kLeft = 2;
    const int width = kColumnChars * metrics.charWidth;
    std::vector<NotebookColumn> columns;
    int next = kLeft;
    if (metrics.showWho) {
        columns.push_back({field::kWho, ColumnAlign::Left, next, width});
        next += width + kColumnGap;
    }
    columns.push_back({field::kDate, ColumnAlign::Left, next, width});
    if (flags & view_flag::kShowTimeOnList) {
        columns.push_back({field::kModified, ColumnAlign::Flexible, 0, width});
        columns.push_back({field::kOnList, ColumnAlign::Flexible, 0, width});
    }
    if (metrics.showCategory)
        columns.push_back({field::kCategory, ColumnAlign::Right, 2 * metrics.border + width, width});
    return columns;
}

bool ReadNotebookSettings(const TProfile& profile, std::string_view section, NotebookSettings& settings)
{
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    if (reader.ReadInt(kSort, number) && (number == kSortPosition || number == kSortFollowUp)) {
        settings.flags &= ~notebook_flag::kOrders;
        settings.flags |= number == kSortFollowUp ? notebook_flag::kByFollowUp : notebook_flag::kByPosition;
    }
    bool on = false;
    if (reader.ReadBool(kShowTimeOnList, on))
        settings.flags =
            on ? settings.flags | view_flag::kShowTimeOnList : settings.flags & ~view_flag::kShowTimeOnList;
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    ErrorCode = Error::None;
    return true;
}

bool WriteNotebookSettings(TProfile& profile, const NotebookSettings& settings)
{
    if (settings.flags & notebook_flag::kOrders) {
        const std::uint16_t sort =
            settings.flags & notebook_flag::kByPosition ? kSortPosition : kSortFollowUp;
        if (!profile.WriteInt(kSort, sort))
            return false;
    }
    return profile.WriteBool(kShowTimeOnList, (settings.flags & view_flag::kShowTimeOnList) != 0) &&
           profile.WriteInt(kLinesPerEntry, settings.linesPerEntry);
}

QString NotebookTitle(std::uint32_t flags)
{
    QString title = ViewTitle(ViewType::Notebook);
    if (flags & notebook_flag::kByPosition)
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' +
                 LoadText(StringId::NotePositionWord);
    else if (flags & notebook_flag::kByFollowUp)
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' +
                 LoadText(StringId::AddressOrderFollowUp) + u' ' + LoadText(StringId::FieldDate);
    return title;
}

}  // namespace qv
