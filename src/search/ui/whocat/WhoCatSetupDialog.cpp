/*
 * Runs the setup dialog for either categories or assignees, chosen by one flag at construction.
 * The list boxes are bound to one selection buffer, working_->selection, which carries data both
 * ways: the Set buttons read the lists into it and hand it to the default-setting functions, while
 * the Show buttons fill it from the member record and push it into the lists. Add, modify and
 * delete go through other dialogs or functions and then refill the lists. Since a click on a
 * button takes the focus off the list, these handlers finish by returning the focus and setting
 * the item buttons again.
 */
#include "search/ui/whocat/WhoCatSetupDialog.h"

#include "entries/DatabaseSession.h"
#include "search/ui/whocat/WhoCatEditDialog.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "search/whocat/Defaults.h"
#include "search/whocat/MemberDefaults.h"
#include "search/whocat/SetupLocks.h"
#include "search/whocat/WhoCatDeletion.h"
#include "storage/Messages.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr HelpContext kCategorySetupHelp{600};
constexpr HelpContext kAssigneeSetupHelp{595};

QString SetupCaption(bool categories)
{
    return LoadText(categories ? StringId::WhoCatCategoryWord : StringId::WhoCatAssigneeWord) +
           QStringLiteral(" - Setup");
}

QPushButton* MakeButton(QWidget* parent, const char* icon, const char* text, const char* name)
{
    // Auto-default is off, so Enter does not press whichever of these buttons happens to have the
    // focus.
    auto* button = Named(new QPushButton(LoadIcon(icon), QString::fromLatin1(text), parent), name);
    button->setAutoDefault(false);
    return button;
}

/// A refused lock has been explained to the user already; any other failure gets a beep.
void BeepUnlessTold()
{
    if (!WasLockRefused())
        gMessenger->Beep(DescribeError(ErrorCode));
}

// The box is made without a parent; it gets one when its layout is inserted into the dialog's
// body. The buttons, created as children of the dialog, move into the box as its layout takes
// them.
QGroupBox* MakePair(const QString& title, const char* name, QPushButton* show, QPushButton* set)
{
    auto* box = Named(new QGroupBox(title), name);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(show);
    layout->addWidget(set);
    layout->addStretch(1);
    return box;
}

}  // namespace

// The lists are bound to the sections of this selection once, in the constructor. Later code must
// assign into it and never replace the Working object, or the lists would go on using the old one.
struct TWhoCatSetupDialog::Working {
    WhoCatBitmap selection;
};

TWhoCatSetupDialog::TWhoCatSetupDialog(TDatabaseSession& session, bool categories, QWidget* parent)
    : TWhoCatDialog(session, SetupCaption(categories), categories ? kCategorySetupHelp : kAssigneeSetupHelp,
                    parent, false,
                    {.showSelectionText = QStringLiteral("Show select&ion"), .personal = {}, .shared = {}}),
      categories_(categories), working_(std::make_unique<Working>())
{
    setObjectName(categories ? QStringLiteral("categorySetup") : QStringLiteral("assigneeSetup"));
    // Only the lists of the chosen class are bound, so the other half of the selection is never
    // read from or shown in a list here.
    const bool network = session.header.IsNetworkDatabase();
    if (categories)
        BindLists(kCategoryKinds, SelectionOf(working_->selection.categories), true, network);
    else
        BindLists(kAssigneeKinds, SelectionOf(working_->selection.assignees), true, network);

    // Esc still leaves the dialog, but there is nothing to cancel: every change is stored at once.
    if (QPushButton* cancel = ButtonBox()->button(QDialogButtonBox::Cancel))
        cancel->hide();

    add_ = MakeButton(this, "add-to-list", "A&dd...", "add");
    modify_ = MakeButton(this, "modify-entry", "&Modify...", "modify");
    delete_ = MakeButton(this, "remove-from-list", "De&lete", "delete");
    for (QPushButton* button : {add_, modify_, delete_})
        SideColumn()->addWidget(button);
    SideColumn()->addStretch(1);

    // The two Show buttons stay local because nothing enables or disables them later; the two Set
    // buttons are members for UpdateSetButtons.
    auto* showAssignment = MakeButton(this, "item-selected", "Sh&ow", "showDefaultAssignment");
    setAssignment_ = MakeButton(this, "apply-last-search", "S&et...", "setDefaultAssignment");
    auto* showSearch = MakeButton(this, "item-selected", "Sho&w", "showDefaultSearch");
    setSearch_ = MakeButton(this, "apply-last-search", "Se&t...", "setDefaultSearch");
    // The two pairs share the dialog's width, as the two lists above them do.
    auto* defaults = new QHBoxLayout;
    defaults->addWidget(
        MakePair(QStringLiteral("Default assignment"), "defaultAssignment", showAssignment, setAssignment_),
        1);
    defaults->addWidget(MakePair(QStringLiteral("Default search"), "defaultSearch", showSearch, setSearch_),
                        1);
    // An index of count - 1 puts the pairs before the last thing in the body: with three items
    // there, they go in at index 2 and the former last item moves to 3.
    Body()->insertLayout(Body()->count() - 1, defaults);

    connect(add_, &QPushButton::clicked, this, [this] { AddItem(); });
    connect(modify_, &QPushButton::clicked, this, [this] { ModifyItem(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteItem(); });
    connect(showAssignment, &QPushButton::clicked, this, [this] { ShowDefaultAssignment(); });
    connect(setAssignment_, &QPushButton::clicked, this, [this] { SetDefaultAssignmentClicked(); });
    connect(showSearch, &QPushButton::clicked, this, [this] { ShowDefaultSearch(); });
    connect(setSearch_, &QPushButton::clicked, this, [this] { SetDefaultSearchClicked(); });
    // The signal reports focus changes of the whole application, not just of this dialog, which is
    // why FollowFocus checks the window. The connection is kept so that the destructor can cut it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { FollowFocus(now); });
    // Modify and Delete stay off until a list with rows receives the focus.
    EnableItemButtons(false);
}

// Child widgets are deleted by the base class, after this class's members have gone, and Qt would
// drop the connection only later still. Without the explicit disconnect, FollowFocus could run on
// a half-destroyed dialog.
TWhoCatSetupDialog::~TWhoCatSetupDialog()
{
    // The focus moves while the widgets go.
    disconnect(focusWatch_);
}

void TWhoCatSetupDialog::SetupDialog()
{
    // Modify and delete act on the list that had the focus last, so Tab goes to them from there.
    if (const auto lists = ShownLists(); !lists.empty())
        setTabOrder(lists.back(), modify_);
    setTabOrder(modify_, delete_);
    setTabOrder(delete_, add_);
    UpdateSetButtons();
}

void TWhoCatSetupDialog::StateEntered()
{
    UpdateSetButtons();
}

void TWhoCatSetupDialog::UpdateSetButtons()
{
    // Every entry needs an assignee, so a default of none is not offered; categories may well be none.
    int selected = 0;
    // The count runs over all the lists shown, so one selected name or group in either of them is
    // enough.
    for (const TWhoCatListBox* list : ShownLists())
        selected += list->SelectedCount();
    const bool on = categories_ || selected > 0;
    setAssignment_->setEnabled(on);
    setSearch_->setEnabled(on);
}

// Keeps Modify and Delete enabled only while they have a list to act on. Focus moving to one of
// these two buttons, or to another window, changes nothing; otherwise a click on Modify would
// disable it before it could act. Anything else that is not a list with rows, including no widget
// at all, switches both off.
void TWhoCatSetupDialog::FollowFocus(QWidget* now)
{
    if (now == modify_ || now == delete_ || (now != nullptr && now->window() != this))
        return;
    const auto lists = ShownLists();
    const auto list = std::ranges::find(lists, now);
    EnableItemButtons(list != lists.end() && (*list)->RowCount() > 0);
}

void TWhoCatSetupDialog::EnableItemButtons(bool on)
{
    modify_->setEnabled(on);
    delete_->setEnabled(on);
}

void TWhoCatSetupDialog::ReadSelection()
{
    // The Show handlers copy a whole record, categories and assignees alike. Clearing first keeps
    // the class that has no list here from carrying those leftovers into a Set call.
    working_->selection = {};
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Read);
}

void TWhoCatSetupDialog::ShowWorking()
{
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Show);
    UpdateButtons(false);
}

void TWhoCatSetupDialog::AddItem()
{
    // No item means that one is to be added. The lists are refilled only when something was added,
    // so a cancelled dialog leaves them as they were.
    if (WhoCatAddOrModify(this, Session(), categories_, std::nullopt, false))
        RefillLists();
    ReturnFocus();
    // Set explicitly because the row count may have changed: a first item added to an empty list
    // makes Modify and Delete usable.
    EnableItemButtons(FocusedList() != nullptr && FocusedList()->RowCount() > 0);
}

void TWhoCatSetupDialog::ModifyItem()
{
    TWhoCatListBox* list = FocusedList();
    // The caret row decides which item is meant, not the selection, which may hold several items
    // or none.
    const auto item = list ? list->ItemAt(list->CaretRow()) : std::nullopt;
    if (!item)
        return;
    // The lists are read afresh first, so an item deleted elsewhere meanwhile leaves them at once.
    if (WhoCatAddOrModify(this, Session(), categories_, item, false) ||
        !Session().lists[item->kind].Exists(item->number))
        RefillLists();
    ReturnFocus();
    EnableItemButtons(list->RowCount() > 0);
}

void TWhoCatSetupDialog::DeleteItem()
{
    TWhoCatListBox* list = FocusedList();
    const int row = list ? list->CaretRow() : -1;
    const auto item = list ? list->ItemAt(row) : std::nullopt;
    if (!item)
        return;
    // Without a list, row is -1 and item is empty, so the return above also keeps -1 from being
    // cast to a huge index.
    const std::string name = list->RowNames()[static_cast<std::size_t>(row)];
    switch (RunWhoCatDeletion(Session(), *item, name)) {
    case DeletionOutcome::Deleted:
        RefillLists();
        break;
    case DeletionOutcome::Kept:
        break;
    case DeletionOutcome::Failed:
        // Most often another workstation renamed or deleted the item meanwhile: show the lists as they are.
        gMessenger->Beep(DescribeError(ErrorCode));
        RefillLists();
        break;
    }
    ReturnFocus();
    // Deleting the last item of a list leaves nothing to act on, so both buttons go off.
    EnableItemButtons(list->RowCount() > 0);
}

void TWhoCatSetupDialog::ShowDefaultAssignment()
{
    // Changes only the selection on screen; the member record is merely read.
    working_->selection = Session().member.defaultAssignment;
    ShowWorking();
}

void TWhoCatSetupDialog::ShowDefaultSearch()
{
    working_->selection = Session().member.defaultSearch;
    // The member record stores the categories that the default search leaves out, while the lists
    // select those it takes in. With categories 1, 2 and 3 existing and 2 stored, 1 and 3 are
    // selected.
    working_->selection.categories = GetDefaultSearchCategories(Session());
    ShowWorking();
}

void TWhoCatSetupDialog::SetDefaultAssignmentClicked()
{
    ReadSelection();
    const WhoCatKindMask whoCatClass = categories_ ? kCategoryKinds : kAssigneeKinds;
    // The dialog does not alter the member record itself. After a change the selection is shown
    // again from the record, so the user sees what was stored; an outcome that is neither a change
    // nor a failure leaves the screen alone.
    const DefaultsOutcome outcome = SetDefaultAssignment(Session(), whoCatClass, working_->selection);
    if (outcome == DefaultsOutcome::Changed)
        ShowDefaultAssignment();
    else if (outcome == DefaultsOutcome::Failed)
        BeepUnlessTold();
}

// Reads the lists before anything else, because RefillLists and ShowDefaultSearch below overwrite
// what the user selected.
void TWhoCatSetupDialog::SetDefaultSearchClicked()
{
    ReadSelection();
    const WhoCatKindMask whoCatClass = categories_ ? kCategoryKinds : kAssigneeKinds;
    const DefaultsOutcome outcome = SetDefaultSearch(Session(), whoCatClass, working_->selection);
    if (outcome == DefaultsOutcome::Failed)
        BeepUnlessTold();
    if (outcome != DefaultsOutcome::Changed)
        return;
    // The refill has to come first: ShowDefaultSearch then puts the selection on the new rows.
    RefillLists();
    ShowDefaultSearch();
}

// The answer tells only how the dialog was closed. Cancelled does not mean that nothing changed,
// as changes are stored while the dialog is open.
WhoCatAnswer RunWhoCatSetup(QWidget* parent, WhoCatClass whoCatClass)
{
    TWhoCatSetupDialog dialog(gDatabase, whoCatClass == WhoCatClass::Categories, parent);
    return dialog.Run() ? WhoCatAnswer::Accepted : WhoCatAnswer::Cancelled;
}

void RunCategorySetup(QWidget* parent)
{
    RunWhoCatSetup(parent, WhoCatClass::Categories);
}

void RunAssigneeSetup(QWidget* parent)
{
    RunWhoCatSetup(parent, WhoCatClass::Assignees);
}

}  // namespace qv
