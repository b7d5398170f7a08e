#include "search/ui/whocat/WhoCatListBox.h"

#include "entries/DatabaseSession.h"
#include "search/ui/whocat/MemberListDialog.h"
#include "search/whocat/DescriptionReader.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace qv {
namespace {

/// The ground of every assignee and category list.
const QColor kListGround(192, 192, 192);

constexpr int kNameColumnCharacters = 12;
constexpr int kColumnGap = 6;

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

}  // namespace

class TWhoCatListBox::TModel : public QAbstractListModel {
public:
    explicit TModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FromAnsi(names_[row]);
        if (role == Qt::UserRole)
            return QVariant::fromValue(RowData(items_[row]));
        return {};
    }

    void Insert(int row, WhoCatItem item, std::string name)
    {
        beginInsertRows({}, row, row);
        items_.insert(items_.begin() + row, item);
        names_.insert(names_.begin() + row, std::move(name));
        endInsertRows();
    }

    void Clear()
    {
        beginResetModel();
        items_.clear();
        names_.clear();
        endResetModel();
    }

    WhoCatItem Item(int row) const { return items_[static_cast<std::size_t>(row)]; }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<WhoCatItem> items_;
    std::vector<std::string> names_;
};

/// Paints a row: the check mark of a selected row, a group's picture, the name; the row at the caret in the
/// highlight colours while the list has the focus.
class TWhoCatListBox::TDelegate : public QStyledItemDelegate {
public:
    TDelegate(TWhoCatListBox& list, bool indent, TWhoCatRowDrawer* drawer)
        : QStyledItemDelegate(&list), list_(list), indent_(indent), drawer_(drawer),
          selected_(LoadIcon("item-selected")), peopleGroup_(LoadIcon("people-group")),
          plainGroup_(LoadIcon("item-group"))
    {
    }

    int Picture() const { return list_.fontMetrics().height(); }
    int Indent() const { return indent_ ? Picture() : 1; }
    int TextOffset() const { return Indent() + Picture() + list_.fontMetrics().averageCharWidth() / 2; }

    // Without the indent, a group's picture follows the check mark instead of sharing its place, and the name
    // moves along with it.
    bool GroupPictureAfterCheck(WhoCatItem item) const { return !indent_ && kGroupKinds.Has(item.kind); }
    int TextOffsetOf(WhoCatItem item) const
    {
        return TextOffset() + (GroupPictureAfterCheck(item) ? Picture() : 0);
    }
    int RowHeight() const
    {
        const QFontMetrics metrics = list_.fontMetrics();
        return std::max(metrics.height() + metrics.leading(), Picture()) + 2;
    }

    /// Every column is as wide as the widest row, and leaves room for a name of twelve average characters.
    int ColumnWidth() const
    {
        const int least = TextOffset() + list_.fontMetrics().averageCharWidth() * kNameColumnCharacters;
        return std::max(least, widest_) + kColumnGap;
    }

    /// Takes a new row into the width of the columns.
    void Measure(WhoCatItem item, const std::string& name)
    {
        widest_ =
            std::max(widest_, TextOffsetOf(item) + list_.fontMetrics().horizontalAdvance(FromAnsi(name)));
    }

    /// Measures every row afresh, as after a change of the font.
    void Remeasure()
    {
        widest_ = 0;
        for (int row = 0; row < list_.RowCount(); ++row)
            Measure(*list_.ItemAt(row), list_.RowNames()[static_cast<std::size_t>(row)]);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {ColumnWidth(), RowHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const std::optional<WhoCatItem> item = list_.ItemAt(index.row());
        if (!item)
            return;
        painter->save();
        const QRect& rect = option.rect;
        painter->fillRect(rect, kListGround);

        const bool isGroup = kGroupKinds.Has(item->kind);
        const int picture = Picture();
        const int top = rect.top() + (rect.height() - picture) / 2;
        const auto pictureAt = [&](int x) { return QRect(rect.left() + x, top, picture, picture); };

        // A group's picture sits at the indent; so does a name's check mark, unless that place is taken.
        const bool checkAtEdge = isGroup || drawer_ != nullptr;
        const int textOffset = TextOffsetOf(*item);
        const int groupPicture = GroupPictureAfterCheck(*item) ? 1 + picture : Indent();
        if (list_.IsRowSelected(index.row()))
            selected_.paint(painter, pictureAt(checkAtEdge ? 1 : Indent()));
        if (isGroup) {
            const bool ofPeople = kAssigneeKinds.Has(item->kind) &&
                                  !(list_.Session().lists.Resources(item->kind) &&
                                    list_.Session().lists.Resources(item->kind)->Has(item->number));
            (ofPeople ? peopleGroup_ : plainGroup_).paint(painter, pictureAt(groupPicture));
        } else if (drawer_) {
            drawer_->DrawName(*painter, pictureAt(Indent()), *item);
        }

        const bool atCaret = (option.state & QStyle::State_HasFocus) != 0;
        const QRect textRect = rect.adjusted(textOffset, 0, 0, 0);
        const QString name = index.data(Qt::DisplayRole).toString();
        const QRect textBounds =
            option.fontMetrics.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, name)
                .adjusted(-2, 0, 2, 0);
        if (atCaret)
            painter->fillRect(textBounds, option.palette.color(QPalette::Highlight));
        painter->setPen(atCaret ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
    }

private:
    TWhoCatListBox& list_;
    bool indent_;
    TWhoCatRowDrawer* drawer_;
    int widest_ = 0;  ///< of the rows' pictures and names
    QIcon selected_;
    QIcon peopleGroup_;
    QIcon plainGroup_;
};

TWhoCatListBox::TWhoCatListBox(TDatabaseSession& session, const WhoCatListOptions& options, QWidget* parent)
    : QListView(parent), session_(session), options_(options), model_(new TModel(this)),
      delegate_(new TDelegate(*this, options.indent, options.drawer))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Base, kListGround);
    setPalette(ground);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                if (!selected.isEmpty())
                    Q_EMIT RowsSelected();
                viewport()->update();
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Q_EMIT CaretMoved(); });
}

TWhoCatListBox::~TWhoCatListBox() = default;

void TWhoCatListBox::SetKinds(std::optional<TWhoCatKind> groups, std::optional<TWhoCatKind> names)
{
    groups_ = std::move(groups);
    names_ = std::move(names);
}

TWhoCatKind* TWhoCatListBox::Groups()
{
    return groups_ ? &*groups_ : nullptr;
}

TWhoCatKind* TWhoCatListBox::Names()
{
    return names_ ? &*names_ : nullptr;
}

bool TWhoCatListBox::IsBound() const
{
    return groups_ && names_ && groups_->IsBound() && names_->IsBound();
}

TWhoCatKind* TWhoCatListBox::KindFor(WhoCatItem item)
{
    if (groups_ && groups_->Kind() == item.kind)
        return &*groups_;
    if (names_ && names_->Kind() == item.kind)
        return &*names_;
    return nullptr;
}

void TWhoCatListBox::Fill()
{
    Clear();
    for (TWhoCatKind* kind : {Groups(), Names()}) {
        if (!kind)
            continue;
        kind->Refresh();
        for (int position = 0; position < kind->Count(); ++position) {
            const WhoCatItem item = kind->ItemOf(kind->OrderAt(position));
            if (!options_.filter || options_.filter->TestBit(item))
                model_->Insert(RowCount(), item, WhoCatItemName(session_.lists, item));
        }
    }
    delegate_->Remeasure();
    UpdateGridSize();
}

bool TWhoCatListBox::Transfer(TransferMode mode)
{
    switch (mode) {
    case TransferMode::Read:
        for (TWhoCatKind* kind : {Groups(), Names()})
            if (kind)
                std::ranges::fill(kind->Section(), std::uint8_t{0});
        for (int row = 0; row < RowCount(); ++row)
            if (TWhoCatKind* kind = KindFor(model_->Item(row)); kind && IsRowSelected(row))
                SetBit(kind->Section(), model_->Item(row).number);
        return true;
    case TransferMode::Compare: {
        int bits = 0;
        for (TWhoCatKind* kind : {Groups(), Names()})
            if (kind)
                bits += kind->SelectedCount();
        if (bits != SelectedCount())
            return false;
        for (int row = 0; row < RowCount(); ++row) {
            TWhoCatKind* kind = KindFor(model_->Item(row));
            if (IsRowSelected(row) && !(kind && kind->IsSelected(model_->Item(row).number)))
                return false;
        }
        return true;
    }
    case TransferMode::Show: {
        QItemSelection selection;
        for (int row = 0; row < RowCount(); ++row) {
            const TWhoCatKind* kind = KindFor(model_->Item(row));
            if (kind && kind->IsSelected(model_->Item(row).number))
                selection.select(model_->index(row), model_->index(row));
        }
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    }
    return false;
}

bool TWhoCatListBox::TransferWith(TransferMode mode, ByteSpan groups, ByteSpan names)
{
    const auto saved =
        std::pair{groups_ ? groups_->Section() : ByteSpan(), names_ ? names_->Section() : ByteSpan()};
    if (groups_)
        groups_->Bind(groups);
    if (names_)
        names_->Bind(names);
    const bool result = Transfer(mode);
    if (groups_)
        groups_->Bind(saved.first);
    if (names_)
        names_->Bind(saved.second);
    return result;
}

void TWhoCatListBox::SelectAll(bool on)
{
    if (on && RowCount() > 0)
        selectionModel()->select(QItemSelection(model_->index(0), model_->index(RowCount() - 1)),
                                 QItemSelectionModel::Select);
    else if (!on)
        selectionModel()->clearSelection();
}

void TWhoCatListBox::SetRowSelection(int row, bool on)
{
    if (row < 0 || row >= RowCount())
        return;
    selectionModel()->select(model_->index(row),
                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool TWhoCatListBox::IsRowSelected(int row) const
{
    return row >= 0 && row < RowCount() && selectionModel()->isSelected(model_->index(row));
}

int TWhoCatListBox::InsertItem(WhoCatItem item, bool on)
{
    if (TWhoCatKind* kind = KindFor(item))
        kind->Refresh();
    const bool isGroup = kGroupKinds.Has(item.kind);
    const std::string name = WhoCatItemName(session_.lists, item);
    int row = 0;
    for (; row < RowCount(); ++row) {
        const bool rowIsGroup = kGroupKinds.Has(model_->Item(row).kind);
        if (isGroup && !rowIsGroup)
            break;
        if (isGroup == rowIsGroup && CompareItemNames(RowNames()[static_cast<std::size_t>(row)], name) > 0)
            break;
    }
    return InsertRowAt(row, item, on);
}

int TWhoCatListBox::AppendRow(WhoCatItem item, bool on)
{
    return InsertRowAt(RowCount(), item, on);
}

int TWhoCatListBox::InsertRowAt(int row, WhoCatItem item, bool on)
{
    std::string name = WhoCatItemName(session_.lists, item);
    delegate_->Measure(item, name);
    model_->Insert(row, item, std::move(name));
    SetRowSelection(row, on);
    UpdateGridSize();
    return row;
}

void TWhoCatListBox::Clear()
{
    model_->Clear();
    delegate_->Remeasure();
}

int TWhoCatListBox::RowCount() const
{
    return model_->rowCount();
}

int TWhoCatListBox::SelectedCount() const
{
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

int TWhoCatListBox::CaretRow() const
{
    if (RowCount() == 0)
        return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TWhoCatListBox::SetCaretRow(int row)
{
    if (row >= 0 && row < RowCount()) {
        selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
        scrollTo(model_->index(row));
    }
}

std::optional<WhoCatItem> TWhoCatListBox::ItemAt(int row) const
{
    if (row < 0 || row >= RowCount())
        return std::nullopt;
    return model_->Item(row);
}

std::vector<WhoCatItem> TWhoCatListBox::SelectedItems() const
{
    std::vector<WhoCatItem> items;
    for (int row = 0; row < RowCount(); ++row)
        if (IsRowSelected(row))
            items.push_back(model_->Item(row));
    return items;
}

const std::vector<std::string>& TWhoCatListBox::RowNames() const
{
    return model_->Names();
}

void TWhoCatListBox::OnNotify(int row)
{
    const std::optional<WhoCatItem> item = ItemAt(row);
    if (!item || options_.readOnly)
        return;
    if (kGroupKinds.Has(item->kind)) {
        // A group is chosen together with its names, in a dialog of its own.
        if (!options_.clickOpensMembers)
            SetRowSelection(row, false);
        TSelectMembersDialog members(*this, row, options_.clickOpensMembers, options_.readOnly);
        members.Run();
    } else {
        SetRowSelection(row, !IsRowSelected(row));
    }
    Q_EMIT UserChangedSelection();
}

void TWhoCatListBox::UpdateGridSize()
{
    setGridSize({delegate_->ColumnWidth(), delegate_->RowHeight()});
}

void TWhoCatListBox::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        delegate_->Remeasure();
        UpdateGridSize();
    }
}

void TWhoCatListBox::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (RowCount() > 0 && !currentIndex().isValid())
        selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
    Q_EMIT FocusEntered();
}

void TWhoCatListBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (key == Qt::Key_Space && plain) {
        Q_EMIT KeyTyped(static_cast<int>(TypeAheadKey::Other));
        OnNotify(CaretRow());
        return;
    }
    if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        const std::string ansi = ToAnsi(event->text().left(1));
        Q_EMIT CharacterTyped(ansi.front());
        return;
    }
    if (key == Qt::Key_Shift) {
        Q_EMIT KeyTyped(static_cast<int>(TypeAheadKey::Shift));
    } else {
        Q_EMIT KeyTyped(
            static_cast<int>(IsNavigationKey(key) ? TypeAheadKey::Navigation : TypeAheadKey::Other));
    }
    if (IsNavigationKey(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QListView::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void TWhoCatListBox::ClickRow(const QPoint& position)
{
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    OnNotify(index.row());
}

void TWhoCatListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ClickRow(event->position().toPoint());
}

void TWhoCatListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is a click as well.
    if (event->button() == Qt::LeftButton)
        ClickRow(event->position().toPoint());
}

void TWhoCatListBox::mouseReleaseEvent(QMouseEvent*) {}

void TWhoCatListBox::mouseMoveEvent(QMouseEvent*) {}

}  // namespace qv
