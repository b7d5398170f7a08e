// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/SessionServices.h"
#include "views/messages/MessageLayout.h"
#include "views/messages/MessageModes.h"
#include "views/messages/MessagesView.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace qv {
namespace {

constexpr CommandId kMenu[] = {
    TViewWindow::kMenuSeparator, CommandId::IncomingMessages, CommandId::OutgoingMessages,
    CommandId::SavedMessages,    TViewWindow::kMenuSeparator, CommandId::ToggleTimeOnList,
    TViewWindow::kMenuSeparator, CommandId::SaveSettings,
};

// TListView keeps a reference to this, not a copy, so it must outlive the views. The flag and the
// filter come from the same table row, so a new view's filter fits its list before any settings
// are read.
const ListViewKind kMessages{
    .type = ViewType::Messages,
    .objectName = "QV2VIEW_EMAIL",
    .section = "Messages",
    .background = qRgb(225, 159, 191),
    .newEntry = CommandId::NewMessage,
    .title = MessagesTitle,
    .flags = kMessageModes[0].flag,
    .filter = kMessageModes[0].filter,
    .choices = kMessagesChoices,
    .index = IndexKind::Sent,
    .descending = true,
    .menu = kMenu,
};

}  // namespace

TMessagesView::TMessagesView(QWidget* parent) : TListView(kMessages, parent)
{
    // Called here and not in the base constructor, because Open reaches RebuildResult, OrderChosen
    // and Columns as overridden here only once construction has come to this class.
    Open();
}

// --- The lists
// ---------------------------------------------------------------------------------------------

void TMessagesView::OrderChosen()
{
    // The filter changes before the result set is rebuilt, so that both describe the same list.
    // Without a list bit, neither changes.
    if (const MessageMode* mode = ModeOfFlags(Flags()))
        Search()->filter.SetKind(mode->filter);
    RebuildResult();
}

void TMessagesView::RebuildResult()
{
    if (const MessageMode* mode = ModeOfFlags(Flags()))
        (void)Search()->BuildVisible(mode->list);  // a list that cannot be read is reported and shows empty
}

void TMessagesView::RefreshIfDirty(bool force)
{
    // The base rewinds under the same condition, so the pane never goes back to the start of an
    // outdated result set.
    if (IsDirty() || force)
        RebuildResult();
    TListView::RefreshIfDirty(force);
}

std::optional<StringId> TMessagesView::AssigneeItemLabel() const
{
    return PeopleSearchItem(Flags());
}

// --- Becoming active
// ----------------------------------------------------------------------------------------

void TMessagesView::ClearNewMessageIndicator()
{
    if (TFrame* frame = Session().services.frame)
        frame->SetNewMessageFlag(false);
}

void TMessagesView::Activate(bool activated)
{
    // Asked before the base call, so IsActiveView still tells the earlier state and activating an
    // already active view clears nothing.
    if (activated && !IsActiveView() && !isMinimized())
        ClearNewMessageIndicator();
    TListView::Activate(activated);
}

void TMessagesView::changeEvent(QEvent* event)
{
    TListView::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Qt sends this event after the change, so an old state with the minimized bit and a window no
    // longer minimized mean it was restored, be it to normal or maximized size. This makes up for
    // the clearing that Activate skips for an icon.
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && IsActiveView())
        ClearNewMessageIndicator();
}

// --- The pane
// -----------------------------------------------------------------------------------------------

std::vector<ListColumn> TMessagesView::Columns(const ListColumnMetrics& metrics) const
{
    return MessagesColumns(Flags(), metrics);
}

QString TMessagesView::GetFieldName(FieldCode field) const
{
    switch (field) {
    case field::kDate:
    case field::kCreated:
        return LoadText(StringId::FieldDateCreated);
    case field::kRecipients:
        return LoadText(StringId::FieldMailTo);
    case field::kUrgent:
        return LoadText(StringId::FieldUrgent);
    case field::kOwner:
        return LoadText(StringId::FieldFrom);
    default:
        return TListView::GetFieldName(field);
    }
}

TViewWindow* MakeMessagesView(const QString& /*title*/)
{
    // The title is not used, because the kind's title function makes the caption from the flags.
    return MakeViewWindow<TMessagesView>();
}

}  // namespace qv
