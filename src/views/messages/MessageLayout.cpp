#include "views/messages/MessageLayout.h"

#include "entries/Entry.h"
#include "entries/kinds/CellText.h"
#include "entries/kinds/EntryText.h"
#include "entries/people/Members.h"
#include "views/ViewWindow.h"
#include "views/messages/MessageModes.h"

namespace qv {
namespace {

constexpr int kColumnGap = 16;

}  // namespace

std::vector<ListColumn> MessagesColumns(std::uint32_t flags, const ListColumnMetrics& metrics)
{
    const int cw = metrics.charWidth;
    const int edge = 2 * metrics.border;
    const MessageMode* mode = ModeOfFlags(flags);
    const FieldCode people = mode != nullptr && mode->byRecipient ? field::kRecipients : field::kOwner;

    std::vector<ListColumn> columns;
    columns.push_back({people, ColumnAlign::Left, edge, 16 * cw});
    AddTimeOnListColumns(columns, flags, metrics);
    AddCategoryColumn(columns, metrics);
    // The columns at the right move inward by the category's.
    const int right = edge + (metrics.showCategory ? 12 * cw + kColumnGap : 0);
    columns.push_back({field::kType, ColumnAlign::Right, right + 12 * cw, 12 * cw});
    // The time and the date keep their distances from the type, and grow leftwards where their widest texts
    // need it; the date ends where the time begins.
    const int time = ColumnWidth(8, metrics.widestTime, metrics);
    const int timeLeft = right + 12 * cw + kColumnGap + time;
    columns.push_back({field::kTimeOfDay, ColumnAlign::Right, timeLeft, time});
    const int created = DateColumnWidth(12, metrics);
    columns.push_back({field::kCreated, ColumnAlign::Right, timeLeft + created, created});
    return columns;
}

std::string MessageWhoCell(const TEntry& message, bool shortRecipients)
{
    if (message.Header().Owner() == gMemberNumber)
        return FormatFrom(message, kRecipientCellLength,
                          shortRecipients ? ColumnForm::Short : ColumnForm::Long);
    return FormatTo(message, kOwnerCellLength);
}

}  // namespace qv
