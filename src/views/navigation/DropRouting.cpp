/*
 * Passes a drag to the view that takes it, through two callbacks held in one static router.
 * FindDropTarget leaves the chosen view in `drag.target` and DropOnTarget reads it from there, so
 * the search must come first. DroppedOf and AnswerFor translate between pane boxes and the drop
 * rules for the views' own handlers.
 */
#include "views/navigation/DropRouting.h"

#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "views/ViewWindow.h"
#include "views/pane/EntryBox.h"

#include <QGuiApplication>

namespace qv {
namespace {

DropRouter& Router()
{
    static DropRouter router;
    return router;
}

}  // namespace

void SetDropRouter(DropRouter router)
{
    Router() = std::move(router);
}

TViewWindow* FindDropTarget(DragInfo& drag)
{
    // Reset before the views are asked, because a view that answers through AnswerFor sets the
    // cursor itself; only a missing target is marked here.
    drag.cursor = DragInfo::Cursor::None;
    TViewWindow* target = Router().findTarget ? Router().findTarget(DraggedEntry::Of(drag)) : nullptr;
    drag.target = target;
    if (target == nullptr)
        drag.cursor = DragInfo::Cursor::Refuse;
    return target;
}

bool DropOnTarget(DragInfo& drag)
{
    if (drag.target == nullptr)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool dropped = drag.target->DropEntry(drag);
    if (Router().entriesChanged)
        Router().entriesChanged();
    QGuiApplication::restoreOverrideCursor();
    if (!dropped) {
        // A save or a read that failed has said so itself; only a refusal for want of rights is still silent.
        if (ErrorCode == Error::AccessFailure)
            gMessenger->Beep(LoadString(StringId::MayNotChangeEntry));
        // The failure ends here, so that later checks of ErrorCode do not take this drop's error
        // for their own.
        ErrorCode = Error::None;
    }
    return dropped;
}

DroppedEntry DroppedOf(const TEntryBox& box)
{
    return {box.record, box.Type(), box.IsOccurrence(), box.dateTime};
}

DropAnswer AnswerFor(const DraggedEntry& entry, DropPlace place)
{
    const auto type = static_cast<EntryType>(entry.boxFlags & TEntryBox::kTypeMask);
    const DropEffect effect = EffectOf(place, type);
    // A query without a drag still gets its answer; only the cursor is left out.
    if (entry.drag != nullptr)
        entry.drag->cursor = effect == DropEffect::NewEntry ? DragInfo::Cursor::Add
                             : effect == DropEffect::Change ? DragInfo::Cursor::Move
                                                            : DragInfo::Cursor::Refuse;
    return effect == DropEffect::Refused ? DropAnswer::Refuse : DropAnswer::Accept;
}

}  // namespace qv
