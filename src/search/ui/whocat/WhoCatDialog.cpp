/*
 * Runs a selection dialog of two lists that a derived dialog completes. The constructor builds the
 * widgets and wires the signals; the derived constructor then calls BindLists, and the first show
 * runs Prepare, which lays out and fills the lists, calls SetupDialog and sets the buttons. From
 * then on the lists' signals lead to UpdateButtons, which counts the selection over the shown
 * lists, turns it into a state and calls the EnterState operations when that state changes. The
 * description line, the type-ahead and the return of the focus after a click depend on focused_.
 */
#include "search/ui/whocat/WhoCatDialog.h"

#include "entries/DatabaseSession.h"
#include "search/ui/whocat/MemberListDialog.h"
#include "search/ui/whocat/WhoCatDescription.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {
namespace {

// KindsOf fills this by position, so the order of the fields must match its return lists.
struct ClassKinds {
    WhoCatKind personalGroups, personalNames, sharedGroups, sharedNames;
};

// A mask other than exactly kAssigneeKinds gets the category kinds.
ClassKinds KindsOf(WhoCatKindMask whoCatClass)
{
    using enum WhoCatKind;
    if (whoCatClass == kAssigneeKinds)
        return {PersonalAssigneeGroups, PersonalAssigneeNames, SharedAssigneeGroups, SharedAssigneeNames};
    return {PersonalCategoryGroups, PersonalCategoryNames, SharedCategoryGroups, SharedCategoryNames};
}

}  // namespace

TWhoCatDialog::TWhoCatDialog(TDatabaseSession& session, const QString& title, HelpContext help,
                             QWidget* parent, bool readOnly, const WhoCatDialogParts& parts,
                             StandardButtons buttons)
    : THelpDialog(title, help, parent, buttons), session_(session), readOnly_(readOnly),
      reader_(std::make_unique<TDescriptionReader>(session)), typeAhead_(std::make_unique<TTypeAhead>()),
      watch_(std::make_unique<TDefaultSearchWatch>(session))
{
    WhoCatListOptions personalOptions = parts.personal;
    WhoCatListOptions sharedOptions = parts.shared;
    // The dialog's readOnly can only tighten a list's own option: a list passed in as read-only
    // stays so in a writable dialog.
    personalOptions.readOnly = personalOptions.readOnly || readOnly;
    sharedOptions.readOnly = sharedOptions.readOnly || readOnly;
    personal_ = Named(new TWhoCatListBox(session, personalOptions, this), "personalList");
    shared_ = Named(new TWhoCatListBox(session, sharedOptions, this), "sharedList");
    personalLabel_ = Named(new QLabel(QStringLiteral("&Personal"), this), "personalLabel");
    sharedLabel_ = Named(new QLabel(QStringLiteral("&Shared"), this), "sharedLabel");
    personalLabel_->setBuddy(personal_);
    sharedLabel_->setBuddy(shared_);

    lists_ = new QGridLayout;
    lists_->addWidget(personalLabel_, 0, 0);
    lists_->addWidget(sharedLabel_, 0, 1);
    lists_->addWidget(personal_, 1, 0);
    lists_->addWidget(shared_, 1, 1);
    lists_->setColumnStretch(0, 1);
    lists_->setColumnStretch(1, 1);
    lists_->setRowStretch(1, 1);
    sideColumn_ = new QVBoxLayout;
    // Spans the caption row and the list row in a column without stretch, so spare width goes to
    // the lists.
    lists_->addLayout(sideColumn_, 0, 2, 2, 1);
    Body()->addLayout(lists_, 1);

    actionRow_ = new QHBoxLayout;
    all_ = Named(new QPushButton(QStringLiteral("&All"), this), "all");
    none_ = Named(new QPushButton(QStringLiteral("&None"), this), "none");
    showSelection_ = Named(new QPushButton(parts.showSelectionText, this), "showSelection");
    for (QPushButton* button : {all_, none_, showSelection_}) {
        // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter on one
        // of them would press it instead of the dialog's default button.
        button->setAutoDefault(false);
        actionRow_->addWidget(button);
    }
    actionRow_->addStretch(1);
    Body()->addLayout(actionRow_);

    auto* descriptionRow = new QHBoxLayout;
    auto* descriptionCaption = new QLabel(QStringLiteral("Description:"), this);
    description_ = Named(new QLabel(this), "description");
    // Without this, QLabel would guess the format and render a description that looks like markup
    // as rich text.
    description_->setTextFormat(Qt::PlainText);
    description_->setFrameShape(QFrame::StyledPanel);
    description_->setMinimumWidth(description_->fontMetrics().averageCharWidth() *
                                  static_cast<int>(TDescriptionReader::kMaxLength));
    descriptionRow->addWidget(descriptionCaption);
    descriptionRow->addWidget(description_, 1);
    Body()->addLayout(descriptionRow);

    connect(all_, &QPushButton::clicked, this, [this] {
        for (TWhoCatListBox* list : ShownLists())
            list->SelectAll(true);
        // The description depends on the focused list and its caret, not on what is selected, so
        // it is left alone here.
        UpdateButtons(false);
    });
    connect(none_, &QPushButton::clicked, this, [this] {
        for (TWhoCatListBox* list : ShownLists())
            list->SelectAll(false);
        UpdateButtons(false);
    });
    connect(showSelection_, &QPushButton::clicked, this, [this] { ShowSelectionClicked(); });

    for (TWhoCatListBox* list : {personal_, shared_}) {
        connect(list, &TWhoCatListBox::FocusEntered, this, [this, list] { ListFocused(list); });
        connect(list, &TWhoCatListBox::CaretMoved, this, [this, list] {
            // The line describes the focused list's caret item, so a caret move in the other list
            // changes nothing on show.
            if (list == focused_)
                UpdateButtons(true);
        });
        connect(list, &TWhoCatListBox::UserChangedSelection, this, [this] { UpdateButtons(true); });
        connect(list, &TWhoCatListBox::RowsSelected, this, [this] { selectionChanged_ = true; });
        connect(list, &TWhoCatListBox::CharacterTyped, this, [this, list](char typed) {
            // Set directly, because ListFocused would reset the type-ahead if the character came
            // from another list than before.
            focused_ = list;
            TypeAheadChar(typed);
        });
        connect(list, &TWhoCatListBox::KeyTyped, this,
                [this](int key) { typeAhead_->Key(static_cast<TypeAheadKey>(key)); });
    }
}

TWhoCatDialog::~TWhoCatDialog() = default;

// Must run before Prepare, which asks IsBound to decide which lists to lay out and fill.
void TWhoCatDialog::BindLists(WhoCatKindMask whoCatClass, const WhoCatSelection& selection, bool withPersonal,
                              bool withShared)
{
    const ClassKinds kinds = KindsOf(whoCatClass);
    const auto bound = [this](WhoCatKind kind, ByteSpan section, bool with) {
        TWhoCatKind view(session_.lists, kind);
        if (with)
            view.Bind(section);
        return view;
    };
    personal_->SetKinds(bound(kinds.personalGroups, selection.personalGroups, withPersonal),
                        bound(kinds.personalNames, selection.personalNames, withPersonal));
    shared_->SetKinds(bound(kinds.sharedGroups, selection.sharedGroups, withShared),
                      bound(kinds.sharedNames, selection.sharedNames, withShared));
}

// Personal comes before shared. TypeAheadChar relies on this order for its list indexes, and
// Prepare for the list that gets the first focus.
std::vector<TWhoCatListBox*> TWhoCatDialog::ShownLists() const
{
    std::vector<TWhoCatListBox*> lists;
    for (TWhoCatListBox* list : {personal_, shared_})
        if (list->IsBound())
            lists.push_back(list);
    return lists;
}

// Null when the dialog was built without an OK button.
QPushButton* TWhoCatDialog::OkButton() const
{
    return ButtonBox()->button(QDialogButtonBox::Ok);
}

// This waits for the first show because the base constructor runs before the derived one: there
// the lists are not bound yet, and a call to SetupDialog could not reach the derived override.
void TWhoCatDialog::Prepare()
{
    if (prepared_)
        return;
    prepared_ = true;
    ApplyLayoutRule();
    for (TWhoCatListBox* list : {personal_, shared_}) {
        if (list->IsBound())
            list->Fill();
        else
            list->Clear();
    }
    // Comes before the loop over the buttons, so that those added here are connected too. Qt calls
    // slots in the order of connection, so the focus returns after work that was connected to a
    // button earlier.
    SetupDialog();
    // Follows SetupDialog, so it has the last word on what that enabled. The UpdateButtons below
    // does not undo it, as the base EnterState operations do nothing when read-only.
    if (readOnly_)
        DisableForReadOnly();

    // After a button has done its work, the keyboard is back in the list it came from.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (!ButtonBox()->isAncestorOf(button))
            connect(button, &QAbstractButton::clicked, this, [this] { ReturnFocus(); });

    UpdateButtons(true);
    if (const auto lists = ShownLists(); !lists.empty())
        lists.front()->setFocus();
}

void TWhoCatDialog::RefillLists()
{
    for (TWhoCatListBox* list : ShownLists())
        list->Fill();
    // Must come before UpdateButtons, which reads the caret item's description again and could
    // otherwise show text from before the change.
    reader_->Forget();
    UpdateButtons(true);
}

void TWhoCatDialog::ApplyLayoutRule()
{
    const bool personal = personal_->IsBound();
    const bool shared = shared_->IsBound();
    // The grid built in the constructor already suits two lists. With neither bound, the code
    // below treats the shared list as the one that stays.
    if (personal && shared)
        return;
    // One list alone takes the width of both.
    TWhoCatListBox* alone = personal ? personal_ : shared_;
    QLabel* label = personal ? personalLabel_ : sharedLabel_;
    for (QWidget* widget : std::initializer_list<QWidget*>{personalLabel_, sharedLabel_, personal_, shared_})
        lists_->removeWidget(widget);
    (personal ? shared_ : personal_)->hide();
    (personal ? sharedLabel_ : personalLabel_)->hide();
    lists_->addWidget(label, 0, 0, 1, 2);
    lists_->addWidget(alone, 1, 0, 1, 2);
    if (personal) {
        // The personal list alone needs no name: it is all there is.
        personalLabel_->clear();
        personalLabel_->hide();
    }
}

void TWhoCatDialog::showEvent(QShowEvent* event)
{
    Prepare();
    THelpDialog::showEvent(event);
}

void TWhoCatDialog::ListFocused(TWhoCatListBox* list)
{
    // Letters typed in one list do not carry over to another, but coming back to the same list, as
    // ReturnFocus does, keeps them.
    if (focused_ != list)
        typeAhead_->Reset();
    focused_ = list;
    UpdateButtons(true);
}

void TWhoCatDialog::ReturnFocus()
{
    // The click may have closed the dialog or hidden the list, and no list has had the focus
    // before the first FocusEntered.
    if (focused_ && focused_->isVisible() && isVisible())
        focused_->setFocus();
}

void TWhoCatDialog::UpdateButtons(bool withDescription)
{
    int rows = 0;
    int selected = 0;
    for (const TWhoCatListBox* list : ShownLists()) {
        rows += list->RowCount();
        selected += list->SelectedCount();
    }
    // Tested first, so two empty lists, 0 of 0, count as All. With 3 personal and 4 shared rows, 7
    // selected is All, 1 is One and 3 is Several; a single row that is selected is All with
    // exactlyOne set.
    if (selected == rows)
        EnterState(WhoCatButtonState::All, rows == 1);
    else if (selected == 0)
        EnterState(WhoCatButtonState::None, false);
    else
        EnterState(selected == 1 ? WhoCatButtonState::One : WhoCatButtonState::Several, false);

    if (withDescription) {
        std::optional<WhoCatItem> item;
        if (focused_)
            item = focused_->ItemAt(focused_->CaretRow());
        ShowWhoCatDescription(*description_, *reader_, item);
    }
}

void TWhoCatDialog::EnterState(WhoCatButtonState state, bool exactlyOne)
{
    // Going from 2 to 3 selected stays Several and calls nothing, StateEntered included.
    // stateKnown_ lets the first call through even for None, the value state_ starts with.
    if (stateKnown_ && state == state_)
        return;
    stateKnown_ = true;
    // Set before the operations run, because EnterState1 reads it.
    state_ = state;
    switch (state) {
    case WhoCatButtonState::All:
        EnterState3();
        if (exactlyOne)
            EnterState1();
        break;
    case WhoCatButtonState::One:
        EnterState1();
        break;
    case WhoCatButtonState::Several:
        EnterState2();
        break;
    case WhoCatButtonState::None:
        EnterState0();
        break;
    }
    StateEntered();
}

void TWhoCatDialog::DisableForReadOnly()
{
    if (QPushButton* ok = OkButton())
        ok->setEnabled(false);
    all_->setEnabled(false);
    none_->setEnabled(false);
}

void TWhoCatDialog::EnterState3()
{
    if (readOnly_)
        return;
    // Asked before the button is disabled, since Qt takes the focus away from a widget that
    // becomes disabled.
    const bool hadFocus = all_->hasFocus();
    none_->setEnabled(true);
    all_->setEnabled(false);
    if (hadFocus)
        none_->setFocus();
}

void TWhoCatDialog::EnterState1()
{
    // In state All this runs right after EnterState3, and enabling All here would undo what that
    // did.
    if (readOnly_ || state_ == WhoCatButtonState::All)
        return;
    all_->setEnabled(true);
    none_->setEnabled(true);
}

void TWhoCatDialog::EnterState2()
{
    if (readOnly_)
        return;
    all_->setEnabled(true);
    none_->setEnabled(true);
}

void TWhoCatDialog::EnterState0()
{
    if (readOnly_)
        return;
    const bool hadFocus = none_->hasFocus();
    all_->setEnabled(true);
    none_->setEnabled(false);
    if (hadFocus)
        all_->setFocus();
}

void TWhoCatDialog::ShowSelectionClicked()
{
    ShowCurrentSelection();
}

void TWhoCatDialog::ShowCurrentSelection()
{
    TCurrentSelectionDialog selection(this, *personal_, *shared_, readOnly_);
    if (selection.Run())
        UpdateButtons(false);
}

void TWhoCatDialog::TypeAheadChar(char typed)
{
    const std::vector<TWhoCatListBox*> lists = ShownLists();
    std::vector<TypeAheadList> views;
    int focused = 0;
    for (TWhoCatListBox* list : lists) {
        if (list == focused_)
            focused = static_cast<int>(views.size());
        // An empty list has no caret row and passes -1. Views are added in step with `lists`, so
        // match->list indexes both.
        views.push_back({list->RowNames(), list->RowCount() > 0 ? list->CaretRow() : -1});
    }
    const auto match = typeAhead_->Char(typed, views, focused);
    if (!match)
        return;
    TWhoCatListBox* list = lists[static_cast<std::size_t>(match->list)];
    list->SetCaretRow(match->row);
    if (list != focused_) {
        // The focus follows; its arrival must not start the type-ahead afresh.
        focused_ = list;
        list->setFocus(Qt::OtherFocusReason);
    }
    // Needed when the match is in the other list: its caret moved before focused_ was changed, so
    // the CaretMoved handler ignored it.
    UpdateButtons(true);
}

void TWhoCatDialog::done(int result)
{
    // QDialog's accept and reject both end in done, so a changed default search is dealt with
    // after Cancel as well as OK.
    watch_->Conclude();
    THelpDialog::done(result);
}

}  // namespace qv
