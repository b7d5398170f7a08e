/*
 * Lets the user add or modify one assignee or category and choose its groups or members.
 * WhoCatAddOrModify prepares a form that both dialogs share by reference. The edit dialog fills
 * its widgets from the form once and copies them back with ReadChoices before it opens the
 * membership list or saves; the membership dialog writes its result into the same form at OK.
 * ApplyWhoCatEdit does the saving, and its verdict decides whether the edit dialog closes. The
 * form outlives the dialog, so the caller can still see from it that something was stored.
 */
#include "search/ui/whocat/WhoCatEditDialog.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "widgets/AnsiEdit.h"
#include "widgets/ChoiceBox.h"
#include "widgets/FieldSizes.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {

constexpr int kNameLength = 12;
constexpr int kDescriptionLength = 60;

constexpr HelpContext kAddAssigneeHelp{575};
constexpr HelpContext kAddCategoryHelp{580};
constexpr HelpContext kModifyAssigneeHelp{585};
constexpr HelpContext kModifyCategoryHelp{590};
constexpr HelpContext kMembershipHelp{645};

HelpContext EditHelp(const WhoCatEditForm& form)
{
    if (form.isNew)
        return form.categories ? kAddCategoryHelp : kAddAssigneeHelp;
    return form.categories ? kModifyCategoryHelp : kModifyAssigneeHelp;
}

}  // namespace

TWhoCatEditDialog::TWhoCatEditDialog(TDatabaseSession& session, WhoCatEditForm& form, QWidget* parent)
    : THelpDialog(form.isNew ? QStringLiteral("Add") : QStringLiteral("Modify"), EditHelp(form), parent),
      session_(session), form_(form)
{
    setObjectName(QStringLiteral("whoCatEdit"));
    QFormLayout* fields = AddForm();
    name_ = Named(new TAnsiEdit(kNameLength, this), "name");
    name_->SetAnsiText(form.name);
    FitToCharacters(*name_, kNameLength + 1);
    description_ = Named(new TAnsiEdit(kDescriptionLength, this), "description");
    description_->SetAnsiText(form.description);
    // Evaluated from the left, 60 * 2 / 3 makes the field 40 characters wide, while the edit still
    // takes 60.
    FitToCharacters(*description_, kDescriptionLength * 2 / 3);
    fields->addRow(QStringLiteral("&Name:"), name_);
    fields->addRow(QStringLiteral("&Description:"), description_);

    nameChoice_ = Named(new QRadioButton(QStringLiteral("Name")), "nameKind");
    groupChoice_ = Named(new QRadioButton(QStringLiteral("Group")), "groupKind");
    personal_ = Named(new QRadioButton(QStringLiteral("Personal")), "personal");
    shared_ = Named(new QRadioButton(QStringLiteral("Shared")), "shared");
    type_ = Named(MakeChoiceBox(QStringLiteral("&Type"), {nameChoice_, groupChoice_}), "type");
    ownership_ = Named(MakeChoiceBox(QStringLiteral("&Ownership"), {personal_, shared_}), "ownership");
    (form.group ? groupChoice_ : nameChoice_)->setChecked(true);
    (form.personal ? personal_ : shared_)->setChecked(true);
    auto* choices = new QHBoxLayout;
    choices->addWidget(type_);
    choices->addWidget(ownership_);
    Body()->addLayout(choices);

    resource_ = Named(new QCheckBox(QStringLiteral("&Resource")), "resource");
    resource_->setChecked(form.isResource);
    membership_ = Named(new QPushButton(QStringLiteral("&Membership...")), "membership");
    membership_->setAutoDefault(false);
    auto* more = new QHBoxLayout;
    more->addWidget(resource_);
    more->addStretch(1);
    more->addWidget(membership_);
    Body()->addLayout(more);

    // Values other than Hidden leave the box on show, but EnableKindChoices enables it for Free
    // alone, so the rest see it greyed.
    ownership_->setVisible(form.ownership != Ownership::Hidden);
    // Comes after the layouts have adopted the box: it was created without a parent, and showing
    // it then would open a window of its own.
    resource_->setVisible(!form.categories && session.header.IsNetworkDatabase());
    // The choices were checked before the signal is connected below, so the first pass has to be
    // made by hand.
    FollowOwnership();

    // toggled fires on checking and on unchecking, so this one button covers both directions.
    connect(personal_, &QRadioButton::toggled, this, [this] { FollowOwnership(); });
    connect(membership_, &QPushButton::clicked, this, [this] { EditMembership(); });
    name_->setFocus();
}

TWhoCatEditDialog::~TWhoCatEditDialog() = default;

void TWhoCatEditDialog::FollowOwnership()
{
    // Switching a new item to Personal drops the tick, and going back to Shared does not restore
    // it. An existing item keeps its tick.
    if (form_.isNew && personal_->isChecked())
        resource_->setChecked(false);
    EnableKindChoices();
}

void TWhoCatEditDialog::EnableKindChoices()
{
    // An existing item keeps its kind: its number belongs to its list. So does a new one once it has been
    // saved, even when its groups could not be stored with it.
    type_->setEnabled(form_.isNew);
    ownership_->setEnabled(form_.ownership == Ownership::Free);
    resource_->setEnabled(form_.isNew && !personal_->isChecked());
}

void TWhoCatEditDialog::ReadChoices()
{
    form_.name = name_->AnsiText();
    form_.description = description_->AnsiText();
    // isNew can turn false while the dialog is open, once the item has been saved; from then on
    // the form keeps the kind it was saved with.
    if (!form_.isNew)
        return;
    form_.group = groupChoice_->isChecked();
    form_.personal = personal_->isChecked();
    // isHidden is true only for a box hidden on purpose, whereas isVisible would also be false
    // whenever the dialog itself is not on screen.
    form_.isResource = !resource_->isHidden() && resource_->isChecked();
}

void TWhoCatEditDialog::EditMembership()
{
    // The form must hold the choices now on screen, because the kind of partners offered follows
    // from form_.Kind().
    ReadChoices();
    MembershipFor(session_, form_);
    if (!MaySetMembership(session_, form_, true))
        return;
    // The result is not needed: the membership dialog changes the form in its own accept, so
    // Cancel leaves the form as it was.
    TMembershipDialog(session_, form_, this).Run();
}

void TWhoCatEditDialog::accept()
{
    ReadChoices();
    MembershipFor(session_, form_);
    // Closed ends the dialog through reject, so Run reports it like Cancel. The last two verdicts
    // keep the dialog open; TryAgain sets the choices again, since the form may no longer be new.
    switch (ApplyWhoCatEdit(session_, form_)) {
    case EditVerdict::Saved:
        return THelpDialog::accept();
    case EditVerdict::Closed:
        return reject();
    case EditVerdict::NameRefused:
        return Refuse(name_);
    case EditVerdict::TryAgain:
        return EnableKindChoices();
    }
}

TMembershipDialog::TMembershipDialog(TDatabaseSession& session, WhoCatEditForm& form, QWidget* parent)
    : TMemberListDialog(session, QStringLiteral("Membership"), kMembershipHelp, parent, form.item, false,
                        {.clickOpensMembers = true}),
      form_(form)
{
    setObjectName(QStringLiteral("membership"));
    const WhoCatKind partners = PartnerOf(form.Kind());
    auto* caption =
        new QLabel(kGroupKinds.Has(partners) ? QStringLiteral("&Groups:") : QStringLiteral("Na&mes:"), this);
    caption->setBuddy(&List());
    Header()->addWidget(caption);
    for (const int partner : MembershipCandidates(session, form)) {
        const WhoCatItem item{partners, partner};
        // The bits come from the form, so opening the list again before the item is saved shows
        // what was last confirmed here.
        List().AppendRow(item, WhoCatTestBit(form.membership, item));
    }
}

void TMembershipDialog::accept()
{
    WhoCatBitmap partners;
    for (const WhoCatItem item : List().SelectedItems())
        WhoCatSetBit(partners, item);
    // Replaces the old membership instead of merging, so a partner deselected here does not
    // linger.
    form_.membership = partners;
    TMemberListDialog::accept();
}

std::optional<WhoCatItem> WhoCatAddOrModify(QWidget* parent, TDatabaseSession& session, bool categories,
                                            std::optional<WhoCatItem> existing, bool onlyShared)
{
    auto form = PrepareWhoCatEdit(session, categories, existing, onlyShared);
    if (!form)
        return std::nullopt;
    TWhoCatEditDialog dialog(session, *form, parent);
    // A dialog that ended without OK may still have stored the item on an earlier try, and the
    // caller must then get it back; nullopt means that nothing was stored.
    if (!dialog.Run() && !form->stored)
        return std::nullopt;
    return form->item;
}

}  // namespace qv
