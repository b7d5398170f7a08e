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
    if (flags & view_flag::kShowTimeOnList) {
        columns.push_back({field::kModified, ColumnAlign::Flexible, 0, 12 * cw});
        columns.push_back({field::kOnList, ColumnAlign::Flexible, 0, 12 * cw});
    }
    int right = edge;
    if (metrics.showCategory) {
        columns.push_back({field::kCategory, ColumnAlign::Right, edge + 12 * cw, 12 * cw});
        right += 12 * cw + kColumnGap;
    }
    columns.push_back({field::kType, ColumnAlign::Right, right + 12 * cw, 12 * cw});
    columns.push_back({field::kTimeOfDay, ColumnAlign::Right, right + 20 * cw + kColumnGap, 8 * cw});
    columns.push_back({field::kCreated, ColumnAlign::Right, right + 32 * cw + kColumnGap, 12 * cw});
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
