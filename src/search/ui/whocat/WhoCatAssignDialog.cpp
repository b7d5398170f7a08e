/*
 * Lets the user choose assignees, categories, message recipients or rights for an entry. The
 * constructor copies the present choice into a private Working set and binds the lists to it;
 * SetupDialog shows that set in the rows, and accept reads the rows back and only then writes to
 * the caller's sections or, for Mail To, to the entry. Cancelling therefore leaves both as they
 * were. The mode decides which lists appear, what filters them, which extra buttons exist and
 * where the result goes. The sections and the entry are not owned and must outlive the dialog.
 */
#include "search/ui/whocat/WhoCatAssignDialog.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "search/ui/whocat/WhoCatEditDialog.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "storage/Messages.h"
#include "widgets/Icons.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

inline constexpr HelpContext kCategoryAssignmentHelp{610};
inline constexpr HelpContext kAssignToHelp{605};
inline constexpr HelpContext kMailToHelp{615};
inline constexpr HelpContext kRightsPickerHelp{620};

// The modes that suit both classes; IsValid allows them for categories and for assignees alike.
bool IsChoiceMode(AssignMode mode)
{
    return mode == AssignMode::ReplaceAll || mode == AssignMode::SelectMore || mode == AssignMode::Deselect;
}

// The three modes that exist only for assignees have titles of their own. For the others the class
// decides, and Deselect speaks of removing: categories with SelectMore give "Category Assignment",
// with Deselect "Remove Categories".
QString TitleOf(WhoCatClass whoCatClass, AssignMode mode)
{
    switch (mode) {
    case AssignMode::MailTo:
        return QStringLiteral("Mail To");
    case AssignMode::ViewingRights:
        return QStringLiteral("Viewing Rights");
    case AssignMode::ModifyRights:
        return QStringLiteral("Modify Rights");
    default:
        break;
    }
    const bool categories = whoCatClass == WhoCatClass::Categories;
    if (mode == AssignMode::Deselect)
        return categories ? QStringLiteral("Remove Categories") : QStringLiteral("Remove Assignees");
    return categories ? QStringLiteral("Category Assignment") : QStringLiteral("Assign To");
}

HelpContext HelpOf(WhoCatClass whoCatClass, AssignMode mode)
{
    if (mode == AssignMode::MailTo)
        return kMailToHelp;
    if (mode == AssignMode::ViewingRights || mode == AssignMode::ModifyRights)
        return kRightsPickerHelp;
    return whoCatClass == WhoCatClass::Categories ? kCategoryAssignmentHelp : kAssignToHelp;
}

/// Copies as much as both hold: a section is always its part's own size, but nothing is trusted to be.
void CopyInto(ByteSpan to, ByteView from)
{
    // The shorter side decides. Copying 8 bytes into 32 leaves the last 24 as they were, and
    // copying 32 into 8 takes the first 8.
    const std::size_t size = std::min(to.size(), from.size());
    // An empty span may have a null pointer, which memcpy must not be given even for a length of
    // 0.
    if (size != 0)
        std::memcpy(to.data(), from.data(), size);
}

}  // namespace

// The order of the tests sets the precedence. Whoever has not read the entry gets no arrow, even
// if marked as declined; outside schedules, reading is all that counts. In a schedule declining
// comes before being an assignee, so an assignee who has read and declined shows as Declined.
MailToArrow MailToArrowOf(const TEntry& entry, WhoCatItem item)
{
    const EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    if (item.kind != WhoCatKind::SharedAssigneeNames || !whoCat.read.Has(item.number))
        return MailToArrow::None;
    if (entry.Type() != EntryType::Schedule)
        return MailToArrow::Read;
    if (whoCat.declined.Has(item.number))
        return MailToArrow::Declined;
    return whoCat.items.assignees.sharedNames.Has(item.number) ? MailToArrow::ReadByAssignee
                                                               : MailToArrow::Read;
}

/// Draws the members' arrows of Mail To.
class TWhoCatAssignDialog::TArrows : public TWhoCatRowDrawer {
public:
    // Loads the icons once, as DrawName runs for every row that is painted. The entry is held by
    // reference, so the arrows follow its present state and must not outlive it.
    explicit TArrows(const TEntry& entry)
        : entry_(entry), read_(LoadIcon("message-read")), assignee_(LoadIcon("message-read-assignee")),
          declined_(LoadIcon("message-declined"))
    {
    }

    void DrawName(QPainter& painter, const QRect& area, WhoCatItem item) override
    {
        switch (MailToArrowOf(entry_, item)) {
        case MailToArrow::None:
            return;
        case MailToArrow::Read:
            return read_.paint(&painter, area);
        case MailToArrow::ReadByAssignee:
            return assignee_.paint(&painter, area);
        case MailToArrow::Declined:
            return declined_.paint(&painter, area);
        }
    }

private:
    const TEntry& entry_;
    QIcon read_;
    QIcon assignee_;
    QIcon declined_;
};

// What the lists work on while the dialog is open. It lives on the heap because parts holds
// pointers to members and arrows: handing over the unique_ptr leaves their addresses unchanged,
// while moving the object itself would not.
struct TWhoCatAssignDialog::Working {
    AssigneeSet assignees;  ///< also the members and groups of Mail To and the rights
    CategorySet categories;
    std::optional<TWhoCatItemList> members;
    std::unique_ptr<TArrows> arrows;
    WhoCatDialogParts parts;

    // Gives the spans of the set that belongs to the class. They refer to the set's own bytes, so
    // copying into the result changes the set.
    WhoCatSelection Selection(WhoCatClass whoCatClass)
    {
        return whoCatClass == WhoCatClass::Categories ? SelectionOf(categories) : SelectionOf(assignees);
    }
};

// Tells which pairs of class and mode make sense. Categories with MailTo is refused, as is
// Assignees with the Categories mode, while Deselect passes for both.
bool TWhoCatAssignDialog::IsValid(WhoCatClass whoCatClass, AssignMode mode)
{
    if (whoCatClass == WhoCatClass::Categories)
        return mode == AssignMode::Categories || IsChoiceMode(mode);
    return whoCatClass == WhoCatClass::Assignees &&
           (mode == AssignMode::Assignees || mode == AssignMode::MailTo ||
            mode == AssignMode::ViewingRights || mode == AssignMode::ModifyRights || IsChoiceMode(mode));
}

// Delegates so that Working exists before the base class is built. As a member alone it would come
// too late, since bases are constructed before members and the base needs the filter and the
// drawer.
TWhoCatAssignDialog::TWhoCatAssignDialog(TEntry& entry, WhoCatClass whoCatClass, AssignMode mode,
                                         WhoCatSections sections, bool readOnly, QWidget* parent)
    : TWhoCatAssignDialog(entry, whoCatClass, mode, sections, readOnly, parent, std::make_unique<Working>())
{
}

// The base's parts are filled in while its arguments are evaluated, through the parameter working;
// working_ takes that over only once the base is complete.
TWhoCatAssignDialog::TWhoCatAssignDialog(TEntry& entry, WhoCatClass whoCatClass, AssignMode mode,
                                         WhoCatSections sections, bool readOnly, QWidget* parent,
                                         std::unique_ptr<Working> working)
    : TWhoCatDialog(entry.Session(), TitleOf(whoCatClass, mode), HelpOf(whoCatClass, mode), parent, readOnly,
                    [&]() -> const WhoCatDialogParts& {
                        // The lists take their filter and drawer from here, before the base makes them.
                        Working& w = *working;
                        const TWhoCatLists& lists = entry.Session().lists;
                        w.parts.showSelectionText = QStringLiteral("Show ass&ignment");
                        w.parts.personal.readOnly = w.parts.shared.readOnly = readOnly;
                        w.parts.personal.clickOpensMembers = w.parts.shared.clickOpensMembers =
                            mode != AssignMode::MailTo;
                        if (mode == AssignMode::MailTo) {
                            // The sender is left out of the list of recipients, which is why
                            // AcceptMailTo has to treat him separately.
                            w.members = TWhoCatItemList::Without(lists, entry.Header().Owner());
                            w.arrows = std::make_unique<TArrows>(entry);
                            w.parts.shared.drawer = w.arrows.get();
                        } else if (mode == AssignMode::ViewingRights || mode == AssignMode::ModifyRights) {
                            w.members.emplace(lists);
                        }
                        // Only the shared list is filtered. In the assignment modes members stays
                        // empty and no filter is set.
                        if (w.members)
                            w.parts.shared.filter = &*w.members;
                        return w.parts;
                    }()),
      entry_(entry), class_(whoCatClass), mode_(mode), sections_(sections), working_(std::move(working))
{
    setObjectName(QStringLiteral("whoCatAssignDialog"));
    const TDatabaseSession& session = entry.Session();
    const bool network = session.header.IsNetworkDatabase();
    // Another member's personal items mean nothing to this one, and are never shown.
    withPersonal_ = IsAssignment() && (!network || entry.Header().Owner() == gMemberNumber);
    // A database without a network shows only the personal list, and there Mail To and the rights
    // show no list at all. In a network database an entry of another member shows only the shared
    // list.
    withShared_ = network;

    Working& w = *working_;
    if (mode == AssignMode::MailTo) {
        const Audience& recipients = entry.buffers.whoCat.recipients;
        w.assignees.sharedNames = recipients.members;
        w.assignees.sharedGroups = recipients.groups;
    } else if (IsRights()) {
        // The four sections serve two purposes here: in the rights modes the personal pair holds
        // the viewing rights and the shared pair the modify rights. Either way the choice goes
        // into the shared sets, because rights are picked in the shared list. accept reverses the
        // same mapping.
        const bool viewing = mode == AssignMode::ViewingRights;
        CopyInto(w.assignees.sharedGroups.bytes, viewing ? sections.personalGroups : sections.sharedGroups);
        CopyInto(w.assignees.sharedNames.bytes, viewing ? sections.personalNames : sections.sharedNames);
    } else {
        // All four sections are copied, even that of a list that is not shown.
        const WhoCatSelection selection = w.Selection(whoCatClass);
        CopyInto(selection.personalGroups, sections.personalGroups);
        CopyInto(selection.personalNames, sections.personalNames);
        CopyInto(selection.sharedGroups, sections.sharedGroups);
        CopyInto(selection.sharedNames, sections.sharedNames);
    }
    BindLists(whoCatClass == WhoCatClass::Categories ? kCategoryKinds : kAssigneeKinds,
              w.Selection(whoCatClass), withPersonal_, withShared_);

    if (IsAssignment()) {
        addItem_ = Named(new QPushButton(QStringLiteral("A&dd..."), this), "addItem");
        addItem_->setAutoDefault(false);
        SideColumn()->addWidget(addItem_);
        SideColumn()->addStretch(1);
        connect(addItem_, &QPushButton::clicked, this, &TWhoCatAssignDialog::AddItem);
    }
    // Only for the modify rights, since viewers are what it adds.
    if (mode == AssignMode::ModifyRights) {
        includeViewers_ = Named(new QPushButton(QStringLiteral("Include &Viewers"), this), "includeViewers");
        includeViewers_->setAutoDefault(false);
        ActionRow()->addWidget(includeViewers_);
        connect(includeViewers_, &QPushButton::clicked, this, &TWhoCatAssignDialog::IncludeViewers);
    }
}

TWhoCatAssignDialog::~TWhoCatAssignDialog() = default;

bool TWhoCatAssignDialog::IsAssignment() const
{
    return mode_ == AssignMode::Categories || mode_ == AssignMode::Assignees || IsChoiceMode(mode_);
}

// Holds for all assignee modes but Mail To and the rights, so it covers the choice modes too,
// Deselect included. Categories may be left empty.
bool TWhoCatAssignDialog::NeedsOne() const
{
    return IsAssignment() && class_ == WhoCatClass::Assignees;
}

void TWhoCatAssignDialog::SetupDialog()
{
    // Show moves the bound sets into the rows; accept uses Read for the way back.
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Show);
    // Only the entry's own assignment is worth a look; what Multiple Modify picks starts from nothing.
    if (IsAssignment())
        ShowSelectionButton()->setEnabled(mode_ == AssignMode::Categories || mode_ == AssignMode::Assignees);
}

void TWhoCatAssignDialog::DisableForReadOnly()
{
    TWhoCatDialog::DisableForReadOnly();
    // Each of these buttons is made only in some modes and is null in the others.
    if (addItem_ != nullptr)
        addItem_->setEnabled(false);
    if (includeViewers_ != nullptr)
        includeViewers_->setEnabled(false);
}

void TWhoCatAssignDialog::StateEntered()
{
    // An entry keeps one assignee at least.
    if (!NeedsOne() || IsReadOnly())
        return;
    // Counted, not taken from the state: with no rows at all, everything is selected, and still nobody.
    const std::vector<TWhoCatListBox*> lists = ShownLists();
    // One selected row in either of the shown lists is enough.
    OkButton()->setEnabled(std::any_of(lists.begin(), lists.end(),
                                       [](const TWhoCatListBox* list) { return list->SelectedCount() > 0; }));
}

// Adds the viewers to what is selected on the screen at this moment and deselects nobody: with
// member 3 selected and viewers 3 and 5, the result is 3 and 5. It works on sets of its own, so
// the choice still counts only after OK.
void TWhoCatAssignDialog::IncludeViewers()
{
    // Without a bound shared list there are no rows to read or to show.
    if (IsReadOnly() || !SharedList().IsBound())
        return;
    AssigneeSet shown;
    SharedList().TransferWith(TWhoCatListBox::TransferMode::Read, shown.sharedGroups.bytes,
                              shown.sharedNames.bytes);
    GroupSet viewerGroups;
    MemberSet viewers;
    // In this mode the personal sections carry the viewing rights. accept does not write to them
    // when it stores modify rights, so they remain what the caller passed in.
    CopyInto(viewerGroups.bytes, sections_.personalGroups);
    CopyInto(viewers.bytes, sections_.personalNames);
    shown.sharedGroups |= viewerGroups;
    shown.sharedNames |= viewers;
    SharedList().TransferWith(TWhoCatListBox::TransferMode::Show, shown.sharedGroups.bytes,
                              shown.sharedNames.bytes);
    // The rows were changed by code and not by the user, so the buttons are brought up to date
    // here.
    UpdateButtons(true);
}

void TWhoCatAssignDialog::AddItem()
{
    if (IsReadOnly())
        return;
    // Without the personal list, what is added is shared.
    const auto item =
        WhoCatAddOrModify(this, Session(), class_ == WhoCatClass::Categories, std::nullopt, !withPersonal_);
    if (!item)
        return;
    // The kind of the new item picks the list, not the flag passed above. If that list is not
    // bound, the item gets no row here.
    TWhoCatListBox& list = kPersonalKinds.Has(item->kind) ? PersonalList() : SharedList();
    if (!list.IsBound())
        return;
    list.InsertItem(*item, true);
    UpdateButtons(true);
}

// Returns without closing when read-only or when a needed assignee is missing. Both tests come
// before the first copy, so the caller's sections are untouched then.
void TWhoCatAssignDialog::accept()
{
    if (IsReadOnly())
        return;
    // Tested again here because accept can be called without going through the OK button that
    // StateEntered disables.
    if (NeedsOne() && PersonalList().SelectedCount() + SharedList().SelectedCount() == 0)
        return;
    // Must come before the branches below: they copy from the working sets, which until now hold
    // the choice as it was when the dialog opened.
    for (TWhoCatListBox* list : ShownLists())
        list->Transfer(TWhoCatListBox::TransferMode::Read);

    Working& w = *working_;
    if (mode_ == AssignMode::MailTo) {
        AcceptMailTo();
    } else if (IsRights()) {
        // Without the shared list nothing could be chosen, and the caller's rights stay as they
        // were.
        if (withShared_) {
            const bool viewing = mode_ == AssignMode::ViewingRights;
            CopyInto(viewing ? sections_.personalGroups : sections_.sharedGroups,
                     w.assignees.sharedGroups.bytes);
            CopyInto(viewing ? sections_.personalNames : sections_.sharedNames,
                     w.assignees.sharedNames.bytes);
        }
    } else {
        // A list that is not shown keeps the caller's section as it was.
        const WhoCatSelection selection = w.Selection(class_);
        if (withPersonal_) {
            CopyInto(sections_.personalGroups, selection.personalGroups);
            CopyInto(sections_.personalNames, selection.personalNames);
        }
        if (withShared_) {
            CopyInto(sections_.sharedGroups, selection.sharedGroups);
            CopyInto(sections_.sharedNames, selection.sharedNames);
        }
    }
    TWhoCatDialog::accept();
}

// Turns the selected members and groups into a plain set of recipients and writes it to the entry.
// The steps build on one another: those already told are put back, group members are added, and
// the sender's old state is restored last.
void TWhoCatAssignDialog::AcceptMailTo()
{
    Audience& recipients = entry_.buffers.whoCat.recipients;
    MemberSet chosen = working_->assignees.sharedNames;
    // Whoever has had the message keeps it: a stored entry's recipients have been told. The sender is not in
    // the list, and stays as he was.
    const int sender = MemberBit(entry_.Header().Owner());
    // Only a stored entry with its earlier buffers can have told anyone; for a new one the set is
    // empty and every choice is accepted.
    MemberSet told = entry_.recordId != 0 && entry_.oldBuffers ? entry_.oldBuffers->whoCat.recipients.members
                                                               : MemberSet{};
    // The sender cannot be selected, so if he stayed in this set the test below would fail and
    // show the message although nobody had been taken out.
    told.Remove(sender);
    // With 2 and 5 already told and 5 and 7 chosen, 2 is missing: the message appears and the
    // result is 2, 5 and 7. The dialog still goes on to close.
    if (!chosen.Contains(told)) {
        gMessenger->ShowBox({.text = LoadString(StringId::CannotRetractMessage)});
        chosen |= told;
    }
    // Groups only open their members here; one that is still selected, as the entry had it, is told
    // through its members.
    const TWhoCatLists& lists = entry_.Session().lists;
    // Cut down to the set that Members() gives, so a number that a group holds beyond it is not
    // added.
    chosen |= lists.MembersOf(working_->assignees.sharedGroups) & lists.Members();
    // Reads the entry's old recipients, so it has to stand before the line that overwrites them.
    chosen.Set(sender, recipients.members.Has(sender));
    recipients.members = chosen;
    // The groups' members are in the set by now, so the recipients are kept as members alone.
    recipients.groups.Clear();
}

WhoCatAnswer RunWhoCatAssignDialog(QWidget* parent, WhoCatClass whoCatClass, AssignMode mode,
                                   WhoCatSections sections, TEntry& entry, bool readOnly)
{
    // A pair that does not fit is answered as cancelled, without a dialog and with nothing
    // changed.
    if (!TWhoCatAssignDialog::IsValid(whoCatClass, mode))
        return WhoCatAnswer::Cancelled;
    TWhoCatAssignDialog dialog(entry, whoCatClass, mode, sections, readOnly, parent);
    return dialog.Run() ? WhoCatAnswer::Accepted : WhoCatAnswer::Cancelled;
}

}  // namespace qv
