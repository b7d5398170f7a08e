#include "printing/ui/PrintSubDialogs.h"

#include "printing/PrintJob.h"
#include "printing/list/ListReportPrinter.h"
#include "printing/settings/LabelForms.h"
#include "printing/settings/MarginRoom.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "widgets/QtText.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/lists/DragListBox.h"
#include "widgets/lists/DualListPicker.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace qv {
namespace {

/// The longest text of a measure field.
constexpr QStringView kWidestMeasure = u"32.767";
/// What a line edit keeps free on either side of its text, beyond its margins.
constexpr int kLineEditPadding = 2;

/// Makes a field as wide as the widest measure, and no wider: so that a layout that is short of room never
/// squeezes a value out of sight, and the fields of a dialog line up.
void FitToMeasure(QLineEdit& field)
{
    // As a line edit works out its own width, with one digit to spare for the cursor.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QMargins text = field.textMargins();
    const QMargins contents = field.contentsMargins();
    const int inner = field.fontMetrics().horizontalAdvance(kWidestMeasure.toString() + QLatin1Char('0')) +
                      2 * kLineEditPadding + text.left() + text.right() + contents.left() + contents.right();
    field.setFixedWidth(
        field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, 1), &field).width());
}

/// A caption and its field, with "inches" behind a measure, in a row of a grid. The caption is returned, so
/// that the captions of several grids can be given one width.
QLabel* AddRow(QGridLayout& grid, StringId label, QLineEdit* field, const char* name, bool inches)
{
    const int row = grid.rowCount();
    auto* caption = new QLabel(LoadText(label));
    caption->setBuddy(field);
    field->setObjectName(QLatin1String(name));
    FitToMeasure(*field);
    grid.addWidget(caption, row, 0);
    grid.addWidget(field, row, 1);
    if (inches)
        grid.addWidget(new QLabel(LoadText(StringId::InchesUnit)), row, 2);
    return caption;
}

/// Gives captions of several grids the width of the widest, so that the fields behind them line up.
void SameWidth(std::initializer_list<QLabel*> captions)
{
    int width = 0;
    for (const QLabel* caption : captions)
        width = std::max(width, caption->sizeHint().width());
    for (QLabel* caption : captions)
        caption->setMinimumWidth(width);
}

/// A decimal field holds a measure, a number field a count (an empty one is 0). The user hears of a text
/// that cannot be read.
bool ReadField(QObject* field, int& value)
{
    std::optional<std::int32_t> read;
    if (auto* decimal = qobject_cast<TDecimalEdit*>(field)) {
        if (!decimal->GetThousandths(read) || !read)
            return false;
    } else if (auto* number = qobject_cast<TNumberEdit*>(field)) {
        if (!number->GetNumber(read))
            return false;
    }
    value = read.value_or(0);
    return true;
}

}  // namespace

// --- Fields of measures ---

void TMeasureDialog::WatchFields(std::span<QWidget* const> fields)
{
    for (QWidget* field : fields)
        field->installEventFilter(this);
}

bool TMeasureDialog::ReadFields(std::span<QWidget* const> fields, std::span<int* const> values)
{
    const TScopedValue reading(reading_, true);
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        if (!ReadField(fields[i], *values[i])) {
            Refuse(fields[i]);
            return false;
        }
    }
    return true;
}

bool TMeasureDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving for OK or Cancel, or out of the dialog, checks nothing: OK checks everything anyway.
    if (event->type() == QEvent::FocusOut && !reading_ && FocusMovedToField()) {
        int value = 0;
        if (!ReadField(watched, value)) {
            auto* field = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [this, field] { Refuse(field); });
        }
    }
    return THelpDialog::eventFilter(watched, event);
}

// --- Print Margins ---

struct TPrintMarginsDialog::Widgets {
    /// By MarginSide: the order in which OK reads them.
    std::array<QWidget*, 4> fields{};
};

TPrintMarginsDialog::TPrintMarginsDialog(PrintJob& job, QWidget* parent)
    : TMeasureDialog(LoadText(StringId::PrintMarginsTitle), kPrintMarginsHelp, parent),
      w_(std::make_unique<Widgets>()), job_(job)
{
    setObjectName(QStringLiteral("printMargins"));
    const struct {
        StringId caption;
        const char* name;
        MarginSide side;
        int value;
    } rows[] = {
        {StringId::MarginTopField, "top", MarginSide::Top, job_.margins.top},
        {StringId::MarginBottomField, "bottom", MarginSide::Bottom, job_.margins.bottom},
        {StringId::MarginLeftField, "left", MarginSide::Left, job_.margins.left},
        {StringId::MarginRightField, "right", MarginSide::Right, job_.margins.right},
    };
    auto* grid = new QGridLayout;
    for (const auto& [caption, name, side, value] : rows) {
        auto* field = new TDecimalEdit(this);
        AddRow(*grid, caption, field, name, true);
        field->SetThousandths(value);
        w_->fields[static_cast<std::size_t>(side)] = field;
    }
    grid->setColumnStretch(2, 1);
    Body()->addLayout(grid);
    WatchFields(w_->fields);
}

TPrintMarginsDialog::~TPrintMarginsDialog() = default;

void TPrintMarginsDialog::accept()
{
    PrintMargins margins;
    int* const values[] = {&margins.bottom, &margins.left, &margins.right, &margins.top};
    if (!ReadFields(w_->fields, values))
        return;
    if (const std::optional<MarginSide> crowded =
            FindCrowdingMargin(job_.pageSize, job_.font.points, margins))
        return Refuse(w_->fields[static_cast<std::size_t>(*crowded)], LoadText(StringId::MarginsLeaveNoRoom));
    job_.margins = margins;
    THelpDialog::accept();
}

// --- Columns Selection ---

struct TColumnsDialog::Widgets {
    QListWidget* omit = nullptr;
    TDragListBox* include = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    std::unique_ptr<TFieldPicker> picker;
};

TColumnsDialog::TColumnsDialog(PrintJob& job, QWidget* parent)
    : THelpDialog(LoadText(StringId::ColumnsTitle), kColumnsHelp, parent), w_(std::make_unique<Widgets>()),
      job_(job)
{
    setObjectName(QStringLiteral("columnsSelection"));
    Widgets& w = *w_;
    w.omit = Named(new QListWidget(this), "omit");
    w.add = Named(new QPushButton(LoadText(StringId::AsciiAddField), this), "add");
    w.remove = Named(new QPushButton(LoadText(StringId::AsciiRemoveField), this), "remove");
    w.include = Named(new TDragListBox(this), "include");
    auto* omitLabel = new QLabel(LoadText(StringId::OmitColumns), this);
    omitLabel->setBuddy(w.omit);
    auto* includeLabel = new QLabel(LoadText(StringId::IncludeColumns), this);
    includeLabel->setBuddy(w.include);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(w.add);
    buttons->addWidget(w.remove);
    buttons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(omitLabel, 0, 0);
    grid->addWidget(includeLabel, 0, 2);
    grid->addWidget(w.omit, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(w.include, 1, 2);
    Body()->addLayout(grid);
    setTabOrder(w.omit, w.add);
    setTabOrder(w.add, w.remove);
    setTabOrder(w.remove, w.include);

    w.picker = std::make_unique<TFieldPicker>(*w.omit, *w.include, *w.add, *w.remove);
    FieldList chosen = EmptyFieldList();
    std::ranges::transform(job_.columns, chosen.begin(), [](std::uint8_t column) {
        return column < kEntryFields ? static_cast<EntryFieldCode>(column) : EntryFieldCode::None;
    });
    w.picker->SetSelected(chosen);
    // What the list may show and does not show yet, in the list's own order.
    for (const std::uint8_t column : AvailableColumns(job_.kind)) {
        const auto field = static_cast<EntryFieldCode>(column);
        const std::string name = column != kNoColumn ? FieldNameOf(field) : std::string();
        if (name.empty() || std::ranges::find(chosen, field) != chosen.end())
            continue;
        auto* item = new QListWidgetItem(FromAnsi(name));
        item->setData(Qt::UserRole, static_cast<int>(field));
        w.omit->addItem(item);
    }
    w.add->setEnabled(false);
    w.remove->setEnabled(false);
    // Both lists as wide as the longest name that either holds, so that none is cut off.
    const int names = std::max(w.omit->sizeHintForColumn(0), w.include->sizeHintForColumn(0));
    for (QListWidget* list : {w.omit, static_cast<QListWidget*>(w.include)})
        list->setMinimumWidth(names + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
}

TColumnsDialog::~TColumnsDialog() = default;

void TColumnsDialog::accept()
{
    const FieldList chosen = w_->picker->GetSelected();
    std::ranges::transform(chosen, job_.columns.begin(), ColumnId);
    THelpDialog::accept();
}

// --- Custom Label / Rotary Card Settings ---

struct TCustomFormDialog::Widgets {
    /// By CustomFormField: the order in which OK reads them.
    std::array<QWidget*, 8> fields{};
    QCheckBox* laser = nullptr;
};

namespace {

QGridLayout* AddGroup(QGridLayout& outer, StringId title, int row, int column, QWidget* parent)
{
    auto* box = new QGroupBox(LoadText(title), parent);
    auto* grid = new QGridLayout(box);
    outer.addWidget(box, row, column);
    return grid;
}

}  // namespace

TCustomFormDialog::TCustomFormDialog(PrintJob& job, QWidget* parent)
    : TMeasureDialog(LoadText(job.kind == ReportKind::RotaryCards ? StringId::CustomCardTitle
                                                                  : StringId::CustomLabelTitle),
                     kCustomFormHelp, parent),
      w_(std::make_unique<Widgets>()), job_(job)
{
    setObjectName(QStringLiteral("customForm"));
    Widgets& w = *w_;
    const CustomFormValues values = ReadCustomForm(job_.kind);
    const auto measure = [this](int value) {
        auto* field = new TDecimalEdit(this);
        field->SetThousandths(value);
        return field;
    };
    const auto count = [this](int value) {
        auto* field = new TNumberEdit(this);
        field->SetNumber(value);
        return field;
    };
    const auto row = [&w](QGridLayout& grid, StringId caption, const char* name, CustomFormField place,
                          QLineEdit* field) {
        w.fields[static_cast<std::size_t>(place)] = field;
        return AddRow(grid, caption, field, name, qobject_cast<TDecimalEdit*>(field) != nullptr);
    };

    using enum CustomFormField;
    auto* outer = new QGridLayout;
    QGridLayout* size = AddGroup(*outer, StringId::FormSizeGroup, 0, 0, this);
    QLabel* height = row(*size, StringId::FormHeightField, "height", Height, measure(values.height));
    QLabel* width = row(*size, StringId::FormWidthField, "width", Width, measure(values.width));
    QGridLayout* margins = AddGroup(*outer, StringId::FormPageMarginsGroup, 0, 1, this);
    QLabel* top = row(*margins, StringId::MarginTopField, "top", Top, measure(values.topMargin));
    QLabel* left = row(*margins, StringId::FormLeftField, "left", Left, measure(values.leftMargin));
    QGridLayout* gaps = AddGroup(*outer, StringId::FormGapsGroup, 1, 0, this);
    QLabel* column =
        row(*gaps, StringId::FormColumnGapField, "columnGap", ColumnGap, measure(values.columnGap));
    QLabel* rowGap = row(*gaps, StringId::FormRowGapField, "rowGap", RowGap, measure(values.rowGap));
    QGridLayout* number = AddGroup(*outer, StringId::FormCountGroup, 1, 1, this);
    QLabel* across = row(*number, StringId::FormAcrossField, "across", Across, count(values.across));
    QLabel* down = row(*number, StringId::FormDownField, "down", Down, count(values.down));
    // The fields of the groups one above the other line up, and the counts with the measures above them.
    SameWidth({height, width, column, rowGap});
    SameWidth({top, left, across, down});
    for (QGridLayout* grid : {size, margins, gaps, number})
        grid->setColumnStretch(2, 1);
    Body()->addLayout(outer);
    w.laser = Named(new QCheckBox(LoadText(StringId::ForLaserPrinter), this), "laser");
    w.laser->setChecked(values.laser);
    Body()->addWidget(w.laser);
    WatchFields(w.fields);
}

TCustomFormDialog::~TCustomFormDialog() = default;

void TCustomFormDialog::accept()
{
    CustomFormValues values{.laser = w_->laser->isChecked()};
    int* const places[] = {&values.columnGap, &values.rowGap, &values.height,    &values.leftMargin,
                           &values.across,    &values.down,   &values.topMargin, &values.width};
    if (!ReadFields(w_->fields, places))
        return;
    if (const std::optional<CustomFormField> unfit = FindUnfitValue(values))
        return Refuse(w_->fields[static_cast<std::size_t>(*unfit)], LoadText(StringId::FormValueOutOfRange));
    if (!WriteCustomForm(job_.kind, values)) {
        ShowMessageRes(StringId::CustomFormNotSaved, Severity::Warning);
        return;
    }
    THelpDialog::accept();
}

}  // namespace qv
