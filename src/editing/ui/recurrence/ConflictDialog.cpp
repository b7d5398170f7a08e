/*
 * Lists possible collisions before a save and lets the user decide whether to go on.
 * ConfirmConflicts is the way in: it finds the record ids and opens the dialog only if there are
 * some. The dialog reads each record again, describes it in relation to the entry being saved and
 * sorts the rows by date.
 */
#include "editing/ui/recurrence/ConflictDialog.h"

#include "editing/conflicts/ConflictCheck.h"
#include "editing/conflicts/ConflictRows.h"
#include "entries/DatabaseSession.h"
#include "resources/Strings.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

constexpr HelpContext kConflictHelp{235};

QString CountText(std::size_t count)
{
    return QString::fromLatin1(LoadString(StringId::PotentialConflicts))
        .replace(QLatin1String("%d"), QString::number(count));
}

}  // namespace

struct TConflictDialog::Widgets {
    QListWidget* list = nullptr;
};

TConflictDialog::TConflictDialog(const TEntry& entry, const std::vector<RecordId>& conflicts, QWidget* parent)
    : THelpDialog(QStringLiteral("Conflict Checking"), kConflictHelp, parent),
      widgets_(std::make_unique<Widgets>())
{
    auto* count = Named(new QLabel(CountText(conflicts.size()), this), "count");
    Body()->addWidget(count);

    QListWidget* list = widgets_->list = Named(new QListWidget(this), "conflicts");
    list->setWordWrap(false);
    // The list may measure one item for all, which holds because every item is built with the same
    // single line break, empty rows included.
    list->setUniformItemSizes(true);
    // Each conflict takes two lines: the shading tells one from the next.
    list->setAlternatingRowColors(true);
    // In the order of their dates, a series at the occurrence where it stands; one that cannot be read now
    // keeps a place at the end, as an empty row.
    struct Listed {
        // This default stays when the record cannot be read, which is what sorts such a row to the
        // end.
        PackedDateTime date = MaxDate;
        RecordId record = 0;
        ConflictRow row;
    };
    std::vector<Listed> rows;
    // One entry object is reused for all the records, so what a row needs is copied out before the
    // next Read.
    TEntry reader(entry.Session());
    for (const RecordId record : conflicts) {
        Listed listed{.record = record};
        const TKeepError keep;
        if (reader.Read(record, ReadMode::Full, LockType::None)) {
            listed.date = reader.Header().mainDate;
            listed.row = DescribeConflict(reader, entry);
        }
        rows.push_back(std::move(listed));
    }
    // Stable, so conflicts on the same date keep the order in which they were passed in.
    std::ranges::stable_sort(rows, {}, &Listed::date);
    for (const Listed& listed : rows) {
        auto* item = new QListWidgetItem(
            FromAnsi(listed.row.when) + QStringLiteral("\n    ") + FromAnsi(listed.row.what), list);
        item->setData(Qt::UserRole, listed.record);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    Body()->addWidget(list, 1);
    count->setBuddy(list);
    // A floor for the size: a hint of 400 by 350 opens at 560 by 350.
    resize(sizeHint().expandedTo(QSize(560, 300)));
}

TConflictDialog::~TConflictDialog() = default;

bool ConfirmConflicts(TEntry& entry, QWidget* parent, RecordId splitFrom)
{
    if (!WantsConflictCheck(entry))
        return true;
    const auto conflicts = FindConflicts(entry, splitFrom);
    // No value means that the check could not run; an empty list means that it ran and found
    // nothing.
    if (!conflicts) {
        const TKeepError keep;
        ShowMessageRes(StringId::NoMemoryForConflicts, Severity::Warning, kProgramCaption);
        return true;
    }
    if (conflicts->empty())
        return true;
    return TConflictDialog(entry, *conflicts, parent).Run();
}

}  // namespace qv
