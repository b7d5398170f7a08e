/*
 * Shows a short list of items taken from larger lists and, on OK, carries changed selections back
 * to them. The base dialog builds the list, the All and None buttons and the type-ahead; each
 * derived constructor then appends its rows and notes for every one the source row it came from.
 * Row i of the dialog thus answers to entry i of that record, and accept relies on the two staying
 * in step. The source lists are held by pointer or reference and must outlive the dialog.
 */
#include "search/ui/whocat/MemberListDialog.h"

#include "entries/DatabaseSession.h"
#include "search/whocat/DescriptionReader.h"
#include "search/whocat/SelectionOrder.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr HelpContext kCurrentSelectionHelp{640};
constexpr HelpContext kSelectMembersHelp{635};

// Adapts options that may come from another list. Read-only can be added but not lifted: a list
// that was read-only stays so even when readOnly is false.
WhoCatListOptions MemberListOptions(WhoCatListOptions options, bool readOnly)
{
    options.indent = false;
    options.readOnly = options.readOnly || readOnly;
    return options;
}

QString GroupName(const TDatabaseSession& session, WhoCatItem group)
{
    return FromAnsi(WhoCatItemName(session.lists, group));
}

}  // namespace

TMemberListDialog::TMemberListDialog(TDatabaseSession& session, const QString& title, HelpContext help,
                                     QWidget* parent, std::optional<WhoCatItem> item, bool readOnly,
                                     WhoCatListOptions listOptions)
    : THelpDialog(title, help, parent), item_(item), readOnly_(readOnly),
      typeAhead_(std::make_unique<TTypeAhead>())
{
    // Laid out above the list while still empty, so that a derived constructor, which runs later,
    // can add to it without disturbing the order.
    header_ = new QVBoxLayout;
    Body()->addLayout(header_);
    list_ = Named(new TWhoCatListBox(session, MemberListOptions(listOptions, readOnly), this), "memberList");
    Body()->addWidget(list_, 1);

    actionRow_ = new QHBoxLayout;
    all_ = Named(new QPushButton(QStringLiteral("&All"), this), "all");
    none_ = Named(new QPushButton(QStringLiteral("&None"), this), "none");
    for (QPushButton* button : {all_, none_}) {
        button->setAutoDefault(false);
        actionRow_->addWidget(button);
    }
    // The stretch is added last here, so a button that a derived class puts in this row lands at
    // its right end.
    actionRow_->addStretch(1);
    Body()->addLayout(actionRow_);

    connect(all_, &QPushButton::clicked, this, [this] { list_->SelectAll(true); });
    connect(none_, &QPushButton::clicked, this, [this] { list_->SelectAll(false); });
    // The view is built anew for each character from the rows and caret of that moment, because
    // rows are appended after this constructor has run. The dialog has one list, hence a span of
    // one and list index 0. A match moves the caret and no match leaves it.
    connect(list_, &TWhoCatListBox::CharacterTyped, this, [this](char typed) {
        const TypeAheadList view{list_->RowNames(), list_->CaretRow()};
        if (const auto match = typeAhead_->Char(typed, std::span(&view, 1), 0))
            list_->SetCaretRow(match->row);
    });
    connect(list_, &TWhoCatListBox::KeyTyped, this,
            [this](int key) { typeAhead_->Key(static_cast<TypeAheadKey>(key)); });

    if (readOnly) {
        // The button box returns null when it has no OK button.
        if (QPushButton* ok = ButtonBox()->button(QDialogButtonBox::Ok))
            ok->setEnabled(false);
        all_->setEnabled(false);
        none_->setEnabled(false);
    }
    list_->setFocus();
}

TMemberListDialog::~TMemberListDialog() = default;

TCurrentSelectionDialog::TCurrentSelectionDialog(QWidget* parent, TWhoCatListBox& personal,
                                                 TWhoCatListBox& shared, bool readOnly)
    : TMemberListDialog(personal.Session(), QStringLiteral("Current Selection"), kCurrentSelectionHelp,
                        parent, std::nullopt, readOnly, {.clickOpensMembers = true})
{
    setObjectName(QStringLiteral("currentSelection"));
    // Collects the selected rows of one list with their names and row numbers. An unbound list
    // contributes nothing.
    const auto selectedRows = [](TWhoCatListBox& list, bool isShared) {
        std::vector<SelectedRow> rows;
        if (!list.IsBound())
            return rows;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.IsRowSelected(row))
                rows.push_back(
                    {*list.ItemAt(row), list.RowNames()[static_cast<std::size_t>(row)], isShared, row});
        return rows;
    };
    for (const SelectedRow& row :
         MergeSelections(selectedRows(personal, false), selectedRows(shared, true))) {
        List().AppendRow(row.item, true);
        // Recorded in the same pass as the row, in the merged order. If row 0 came from row 6 of
        // the shared list, sources_[0] is that list and 6.
        sources_.push_back({row.shared ? &shared : &personal, row.sourceRow});
    }
}

void TCurrentSelectionDialog::accept()
{
    // This dialog only takes items away from the selection.
    for (std::size_t row = 0; row < sources_.size(); ++row)
        if (!List().IsRowSelected(static_cast<int>(row)))
            sources_[row].list->SetRowSelection(sources_[row].row, false);
    TMemberListDialog::accept();
}

// groupRow must be a row of the source that holds an item: it becomes the dialog's item, which is
// read below without a check.
TSelectMembersDialog::TSelectMembersDialog(TWhoCatListBox& source, int groupRow, bool clickOpens,
                                           bool readOnly)
    : TMemberListDialog(source.Session(), QStringLiteral("Select Group and/or Members"), kSelectMembersHelp,
                        source.window(), source.ItemAt(groupRow), readOnly, source.Options()),
      source_(source), groupRow_(groupRow), clickOpens_(clickOpens)
{
    setObjectName(QStringLiteral("selectMembers"));
    const WhoCatItem group = *Item();
    const WhoCatKind names = PartnerOf(group.kind);
    const TWhoCatKind groups(source.Session().lists, group.kind);
    for (int row = 0; row < source.RowCount(); ++row) {
        const WhoCatItem item = *source.ItemAt(row);
        // Only names of the kind that goes with the group's kind are looked at, and of these only
        // the group's members.
        if (item.kind == names && groups.IsMember(item.number, group.number)) {
            List().AppendRow(item, source.IsRowSelected(row));
            // Ties the dialog's rows to the source's: with members in source rows 4 and 7 this
            // holds 4 and 7, and dialog row 1 writes back to row 7.
            sourceRows_.push_back(row);
        }
    }

    const QString name = GroupName(source.Session(), group);
    if (clickOpens) {
        // A single & in a check box's text marks a shortcut key and is not shown, so a group named
        // R&D is passed as R&&D. The window title below has no such rule and takes the name as it
        // is.
        group_ = Named(new QCheckBox(QString(name).replace('&', QStringLiteral("&&")), this), "groupName");
        group_->setChecked(source.IsRowSelected(groupRow));
        group_->setEnabled(!readOnly);
        Header()->addWidget(group_);
        setTabOrder(group_, &List());
    } else {
        setWindowTitle(QStringLiteral("Select from members of ") + name);
    }
}

void TSelectMembersDialog::accept()
{
    // The check box exists only when clickOpens is set; otherwise group_ is null.
    if (clickOpens_)
        source_.SetRowSelection(groupRow_, group_->isChecked());
    for (std::size_t row = 0; row < sourceRows_.size(); ++row) {
        const bool on = List().IsRowSelected(static_cast<int>(row));
        // Compared with the source as it stands after the group's row was set, so only rows that
        // differ at that point are written.
        if (on != source_.IsRowSelected(sourceRows_[row]))
            source_.SetRowSelection(sourceRows_[row], on);
    }
    TMemberListDialog::accept();
}

}  // namespace qv
