// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/SessionServices.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/messages/MessageLayout.h"
#include "views/messages/MessageModes.h"
#include "views/messages/MessagesView.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskListLayout.h"
#include "widgets/QtText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace qv {
namespace {

constexpr char kSection[] = "Messages";
constexpr int kSystemBorder = 1;
/// The frame's three outlines lie just outside the pane.
const QColor kBackground(225, 159, 191);

}  // namespace

TMessagesView::TMessagesView(QWidget* parent)
    : TViewWindow(ViewType::Messages, MessagesTitle(message_flag::kIncoming), parent),
      search_(std::make_unique<TViewSearch>(gDatabase))
{
    setObjectName(QStringLiteral("QV2VIEW_EMAIL"));
    SetMode(MessageModes().front());
    if (!CreatePanes())
        return;
    search_->Clear();
    RebuildVisible();
    ResetPanes(false);
    UpdateTitle();
    LoadSettings(TUserProfileFile(), kSection);
}

TMessagesView::~TMessagesView() = default;

bool TMessagesView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

void TMessagesView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

// --- The lists
// ---------------------------------------------------------------------------------------------

void TMessagesView::SetMode(const MessageMode& mode)
{
    SetFlags(WithMode(Flags(), mode));
    search_->filter.SetKind(mode.filter);
}

void TMessagesView::RebuildVisible()
{
    if (const MessageMode* mode = ModeOfFlags(Flags()))
        (void)search_->BuildVisible(mode->list);  // a list that cannot be read is reported and shows empty
}

void TMessagesView::UpdateTitle()
{
    setWindowTitle(MessagesTitle(Flags()));
}

bool TMessagesView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    // Whatever the search left in the result set, the pane lists only the messages of its list.
    RebuildVisible();
    return done;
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
    if (activated && !IsActiveView() && !isMinimized())
        ClearNewMessageIndicator();
    TViewWindow::Activate(activated);
}

void TMessagesView::changeEvent(QEvent* event)
{
    TViewWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && IsActiveView())
        ClearNewMessageIndicator();
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TMessagesView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    MessagesSettings settings{Flags(), pane != nullptr ? pane->LinesPerEntry() : 3};
    if (!ReadMessagesSettings(profile, section, settings))
        return;
    SetFlags(settings.flags);
    if (const MessageMode* mode = ModeOfFlags(Flags()))
        SetMode(*mode);
    if (pane != nullptr)
        pane->SetLinesPerEntry(settings.linesPerEntry);
    RebuildVisible();
    UpdateTitle();
    ReorderPanes();
    // The list and the time-on-list switch decide the columns.
    LayoutPanes();
}

bool TMessagesView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(
        profile, section,
        WriteMessagesSettings(profile, {Flags(), pane != nullptr ? pane->LinesPerEntry() : 3}));
}

// --- The View menu
// ------------------------------------------------------------------------------------------

std::vector<CommandId> TMessagesView::ViewMenuCommands() const
{
    using enum CommandId;
    return {kMenuSeparator, IncomingMessages, OutgoingMessages, SavedMessages,
            kMenuSeparator, ToggleTimeOnList, kMenuSeparator,   SaveSettings};
}

bool TMessagesView::IsCommandOn(CommandId command) const
{
    if (command == CommandId::ToggleTimeOnList)
        return (Flags() & view_flag::kShowTimeOnList) != 0;
    const MessageMode* mode = ModeOfCommand(command);
    return mode != nullptr && (Flags() & mode->flag) != 0;
}

void TMessagesView::ViewMenuCommand(CommandId command)
{
    const MessageMode* mode = ModeOfCommand(command);
    if (mode == nullptr)
        return;
    SetMode(*mode);
    RebuildVisible();
    UpdateTitle();
    TViewWindow::ViewMenuCommand(command);
}

std::optional<StringId> TMessagesView::AssigneeItemLabel() const
{
    return PeopleSearchItem(Flags());
}

// --- The pane
// -----------------------------------------------------------------------------------------------

bool TMessagesView::IsPaneDescending(int /*n*/) const
{
    return true;
}

IndexKind TMessagesView::GetPaneIndex(int /*n*/) const
{
    return IndexKind::Sent;
}

QColor TMessagesView::GetBackColor() const
{
    return kBackground;
}

void TMessagesView::PlacePane(PaneSlot& slot)
{
    slot.rect = TaskPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    pane.ClearColumns();
    const int charWidth =
        std::max(QFontMetrics(ViewFont()).averageCharWidth(), QFontMetrics(HeaderFont()).averageCharWidth());
    const ListColumnMetrics metrics{
        .charWidth = charWidth,
        .border = kSystemBorder,
        .showWho = search_->filtersAssignees,
        .showCategory = gDisplayOptions.Has(DisplayOption::DisplayCategory),
    };
    for (const ListColumn& column : MessagesColumns(Flags(), metrics))
        pane.AddColumn(column.field, column.align, column.position, column.width);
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
        return TViewWindow::GetFieldName(field);
    }
}

void TMessagesView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    RunCommand(CommandId::NewMessage);
}

void TMessagesView::RefreshIfDirty(bool force)
{
    if (IsDirty() || force) {
        // A message read, answered or dropped elsewhere has left the stored list meanwhile.
        RebuildVisible();
        if (CheckCurrentEntry())
            ResetPanes(false);
    }
    TViewWindow::RefreshIfDirty(force);
}

TViewWindow* MakeMessagesView(const QString& /*title*/)
{
    // The title says which list it shows.
    ErrorCode = Error::None;
    auto view = std::make_unique<TMessagesView>();
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
