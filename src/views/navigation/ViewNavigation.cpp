// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/ui/editor/TextEditor.h"
#include "editing/ui/entry/EditEntry.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "views/ViewWindow.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/navigation/Navigation.h"

#include <QGuiApplication>
#include <QMdiArea>

// The view's commands that move it to a day, find days with entries and make entries for empty rows.

namespace qv {
namespace {

// The static inside the function is built on first use, so a prompt can be installed even while
// other files' globals are being initialised. Until then it is an empty function, which
// HasFindDatePrompt reports as false.
FindDatePrompt& Prompt()
{
    static FindDatePrompt prompt;
    return prompt;
}

constexpr std::size_t kFindTextLength = 61;

/// Puts the repeat table's positions back as the view left them, whatever a scan did to them.
class TKeepTableState {
public:
    TKeepTableState(TRepeatTable& table, SavedTableState& state) : table_(table), state_(state) {}
    ~TKeepTableState() { table_.SaveRepeatTableState(state_); }
    TKeepTableState(const TKeepTableState&) = delete;
    TKeepTableState& operator=(const TKeepTableState&) = delete;

private:
    TRepeatTable& table_;
    SavedTableState& state_;
};

}  // namespace

void SetFindDatePrompt(FindDatePrompt prompt)
{
    Prompt() = std::move(prompt);
}

bool HasFindDatePrompt()
{
    return static_cast<bool>(Prompt());
}

void TViewWindow::GoToDate(PackedDateTime date)
{
    TViewPane* pane = CurrentPane();
    if (pane == nullptr)
        return;
    // The key follows the pane's direction: before the day's first entry, or after its last in a
    // descending pane. A pane whose index is not ordered by date gives no key and stays where it
    // is.
    const auto key = DayKey(pane->Index(), date, pane->IsDescending());
    if (!key)
        return;
    pane->SelectKey(pane->Index(), *key, pane->IsDescending());
    Repaint();
}

bool TViewWindow::CanFind() const
{
    return CurrentPane() != nullptr && HasFindDatePrompt();
}

void TViewWindow::CmFind()
{
    if (!CanFind())
        return;
    // The view moves only when a day was chosen and no error is pending after the dialog.
    const auto chosen = Prompt()(CurrentDate(), this);
    if (chosen && ErrorCode == Error::None)
        GoToDate(*chosen);
}

// Walks the main date index from one step beyond the days shown until an entry passes the search
// and, in the Daily Planner, DailyScanStopsAt. The result is that entry's day from ScanAnswer, or
// nothing. It does not move the view: the caller gets the date.
std::optional<PackedDateTime> TViewWindow::ScanTime(bool backward)
{
    const PackedDateTime start = ScanStart(type_, currentDate_, backward);
    const bool daily = type_ == ViewType::DailyPlanner;
    // Overdue entries are listed only in the Daily Planner, and only when it shows today or an
    // earlier day.
    const bool overdue = daily && CompareDates(currentDate_, gNow) <= 0;
    TDatabaseSession& session = Session();
    TViewSearch* search = Search();
    if (search != nullptr)
        (void)search->Apply(ApplyKind::Recompute);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TKeepTableState keep(session.repeatTable, *tableState_);
    (void)session.repeatTable.RestoreRepeatTableState(sequence_, nullptr, *tableState_, start,
                                                      overdue ? Overdue::Listed : Overdue::Skipped);
    (void)session.repeatTable.RefreshRepeatTable(start,
                                                 backward ? Placement::OnOrBefore : Placement::OnOrAfter,
                                                 overdue ? Overdue::Listed : Overdue::Skipped);

    // The view's own search stands in as the current one during the walk. There is no return
    // before the earlier one is put back, and a new early exit would have to restore it and the
    // cursor too.
    SearchResult* earlier = gCurrentSearch;
    if (search != nullptr)
        gCurrentSearch = search;
    std::optional<PackedDateTime> answer;
    if (session.keyIndex.SwitchIndex(std::nullopt, IndexKind::MainDate)) {
        TEntry entry(session, type_, flags_);
        // The dereference relies on DayKey having a key for MainDate in either direction. Going
        // backward it asks for the descending key, which lies after the last entry of the start
        // day, so that day is included.
        const IndexKey key = *DayKey(IndexKind::MainDate, start, backward);
        const auto step = [&](bool first) {
            auto found = first ? (backward ? entry.ReadLast(key, ReadMode::WithoutText)
                                           : entry.ReadFirst(key, ReadMode::WithoutText))
                               : (backward ? entry.ReadPrev(ReadMode::WithoutText)
                                           : entry.ReadNext(ReadMode::WithoutText));
            // A deleted record does not end the scan: its error is cleared and the walk goes on in
            // the same direction. Any other error, or the end of the index, leaves `found` empty
            // and ends the loop.
            while (!found && ErrorCode == Error::RecordDeleted) {
                ErrorCode = Error::None;
                found =
                    backward ? entry.ReadPrev(ReadMode::WithoutText) : entry.ReadNext(ReadMode::WithoutText);
            }
            return found;
        };
        for (auto found = step(true); found; found = step(false)) {
            if (IncludesEntry(entry) && (!daily || DailyScanStopsAt(entry))) {
                // The answer can differ from the date the index led to: outside the Daily Planner,
                // a task dated 3 May and finished on 7 May answers 7 May.
                answer = ScanAnswer(entry);
                break;
            }
        }
        // Declared before the index is switched back, so that the error the walk ended with is
        // still there for the checks that follow.
        const TKeepError keepError;
        session.keyIndex.SwitchIndex(IndexKind::MainDate, std::nullopt);
    }
    gCurrentSearch = earlier;
    QGuiApplication::restoreOverrideCursor();
    // Reaching the end of the index just means that no day was found, so that code is cleared; a
    // real read error stays in ErrorCode for the caller.
    if (!answer)
        (void)ClearEndOfIndex();
    return answer;
}

bool TViewWindow::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    TViewSearch* search = Search();
    if (search == nullptr)
        return false;
    const SearchOutcome outcome = search->Perform(kind, prompts);
    if (outcome == SearchOutcome::Cancelled)
        return false;
    // Repeating the last search counts as a word search when its criteria hold words.
    const bool byWord = kind == SearchKind::Word || (kind == SearchKind::Last && search->criteria.words);
    if (byWord && search->criteria.words && IsListView(type_)) {
        // The text area looks for the same words, even before it is first shown.
        if (!inPlace_)
            inPlace_ = std::make_unique<TInPlaceEditor>(*this);
        TTextEditor::SearchState& find = inPlace_->Editor().Search();
        // A keyword longer than 61 characters is cut to its first 61 for the text area; the view's
        // search keeps it whole.
        find.findText = search->criteria.words->keyword.substr(0, kFindTextLength);
        find.direction = 'E';
    }
    return outcome != SearchOutcome::Failed;
}

bool TViewWindow::InitNewEntry(TEntry& entry, int minute)
{
    // A minute past the end of the day has no place in the day: the record id becomes -1 and the
    // header stays untouched. An entry that was set up gets record id 0.
    if (minute > kEndOfDay) {
        entry.recordId = -1;
        return false;
    }
    EntryHeader& header = entry.Header();
    entry.buffers.text.clear();
    header.textSize = 0;
    entry.buffers.whoCat = {};
    header.schedule.end = ScheduleFields::kNoEnd;
    header.mainDate = currentDate_.WithMinute(minute);
    header.SetType(EntryType::Schedule);
    header.repeatSlot = kNoRepeatSlot;
    header.hasRepeatKey = 0;
    // Built from the main date just set, so it has to follow that assignment.
    entry.currentKey = MakeDateKey(header.mainDate, EntryType::Schedule);
    entry.recordId = 0;
    return true;
}

void TViewWindow::EditNewEntry(TEntry& entry, bool assigneesChosen)
{
    if (TViewSearch* search = assigneesChosen ? nullptr : Search()) {
        const auto& assignees = search->criteria.whoCat.assignees;
        if (assignees.isExplicit) {
            AssigneeSet chosen = assignees.selection;
            // A search that excludes assignees gives the new entry the others. With 1 to 4 in
            // existence and 2 excluded, it gets 1, 3 and 4; without the mask, the complement would
            // also set bits for assignees that do not exist.
            if (assignees.combine == SetOperator::NoneOf)
                chosen = ~chosen & Session().lists.Existing().assignees;
            entry.buffers.whoCat.items.assignees = chosen;
        }
    }
    // The empty block stands for the state before the edit: a new entry had no assignees, so those
    // set above count as additions.
    const EntryWhoCatBlock before{};
    entry.MapAssigneesToUsers(before);
    entry.MergeRights(before);

    (void)EditConvertedEntry(entry, this);
    // The new entry may belong in other open views as well, so each view on the desktop is asked
    // to refresh; a view outside a desktop refreshes only itself. The editor's result is not
    // consulted, so this also happens when nothing was saved.
    if (QMdiArea* desktop = mdiArea()) {
        for (QMdiSubWindow* window : desktop->subWindowList())
            if (auto* view = qobject_cast<TViewWindow*>(window))
                view->RefreshIfDirty(false);
    } else {
        RefreshIfDirty(false);
    }
}

void TViewWindow::EditNewDayEntry(PackedDateTime day)
{
    if (!MayChangeEntries(Session()))
        return;
    TEntry entry(Session(), type_, flags_);
    entry.InitNew(EntryType::Schedule);
    // Set after InitNew, which prepares the header, so that the chosen day is what the editor
    // opens with.
    entry.Header().mainDate = day.WithMinute(kNoTime);
    EditNewEntry(entry);
}

}  // namespace qv
