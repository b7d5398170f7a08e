/*
 * Lets the user set an editor's tab and wrap widths in inches, while the editor itself works in
 * pixels. The constructor turns the present widths into text, and the two radio buttons switch the
 * wrap field on and off. On OK, accept() hands the raw texts, the present widths and the font's
 * metrics to CheckTabsAndMargins, which answers with a refusal, no change or new values. The
 * editor is touched in the last case alone.
 */
#include "editing/ui/editor/TabsMarginsDialog.h"

#include "editing/text/EditDocument.h"
#include "editing/text/TabsMargins.h"
#include "editing/ui/editor/TextEditor.h"
#include "storage/Messages.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

/// Long enough for any width that may be set; a longer number is refused as too big anyway.
constexpr int kInchesLength = 8;

// Filled by position, so the order must follow the members of TabsAndMargins; the same holds for
// MetricsOf.
TabsAndMargins CurrentWidths(const TTextEditor& editor)
{
    return {editor.TabWidthPixels(), editor.WrapWidthPixels(), editor.WrapsAtWindow(),
            editor.TabWidthHundredths()};
}

TabsMarginsMetrics MetricsOf(TTextEditor& editor)
{
    const TEditDocument& document = editor.Document();
    return {editor.logicalDpiX(), document.AverageWidthHundredths(), document.AverageWidthPixels()};
}

}  // namespace

struct TTabsMarginsDialog::Widgets {
    TAnsiEdit* tab = nullptr;
    QRadioButton* atWindow = nullptr;
    QRadioButton* at = nullptr;
    TAnsiEdit* wrap = nullptr;
    QLabel* wrapUnit = nullptr;
};

TTabsMarginsDialog::TTabsMarginsDialog(TTextEditor& editor, QWidget* parent)
    : THelpDialog(QStringLiteral("Tabs and Margins"), kTabsMarginsHelp, parent),
      w_(std::make_unique<Widgets>()), editor_(editor)
{
    setObjectName(QStringLiteral("tabsAndMargins"));
    Widgets& w = *w_;
    auto* grid = new QGridLayout;
    auto* tabLabel = new QLabel(QStringLiteral("Set &tabs every"), this);
    w.tab = Named(new TAnsiEdit(kInchesLength, this), "tabEvery");
    tabLabel->setBuddy(w.tab);
    grid->addWidget(tabLabel, 0, 0);
    grid->addWidget(w.tab, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Inches"), this), 0, 2);

    w.atWindow =
        Named(new QRadioButton(QStringLiteral("Word wrap at &width of window"), this), "wrapAtWindow");
    grid->addWidget(w.atWindow, 1, 0, 1, 3);
    w.at = Named(new QRadioButton(QStringLiteral("Word wrap &at"), this), "wrapAt");
    w.wrap = Named(new TAnsiEdit(kInchesLength, this), "wrapWidth");
    w.wrapUnit = Named(new QLabel(QStringLiteral("Inches"), this), "wrapUnit");
    grid->addWidget(w.at, 2, 0);
    grid->addWidget(w.wrap, 2, 1);
    grid->addWidget(w.wrapUnit, 2, 2);
    grid->setColumnStretch(1, 1);
    Body()->addLayout(grid);
    // The group is exclusive, as QButtonGroup is by default, so ticking one choice clears the
    // other.
    auto* wrapChoice = new QButtonGroup(this);
    wrapChoice->addButton(w.atWindow);
    wrapChoice->addButton(w.at);

    const TabsAndMargins current = CurrentWidths(editor_);
    const int resolution = editor_.logicalDpiX();
    // The resolution is in pixels to the inch: at 96, a tab of 144 pixels is one and a half
    // inches.
    w.tab->SetAnsiText(FormatInches(InchesFromPixels(current.tabPixels, resolution)));
    w.tab->setCursorPosition(0);
    (current.atWindow ? w.atWindow : w.at)->setChecked(true);
    // While the editor wraps at its window the field stays empty, which WrapAtClicked takes as the
    // sign to fill it in.
    if (!current.atWindow)
        w.wrap->SetAnsiText(FormatInches(InchesFromPixels(current.wrapPixels, resolution)));
    w.wrap->setCursorPosition(0);
    w.wrap->setEnabled(!current.atWindow);
    w.wrapUnit->setEnabled(!current.atWindow);

    // clicked comes from the user's action and not from setChecked, so the constructor sets the
    // enabled state itself.
    connect(w.atWindow, &QRadioButton::clicked, this, &TTabsMarginsDialog::WrapAtWindowClicked);
    connect(w.at, &QRadioButton::clicked, this, &TTabsMarginsDialog::WrapAtClicked);
}

TTabsMarginsDialog::~TTabsMarginsDialog() = default;

void TTabsMarginsDialog::WrapAtWindowClicked()
{
    w_->wrap->setEnabled(false);
    w_->wrapUnit->setEnabled(false);
}

void TTabsMarginsDialog::WrapAtClicked()
{
    Widgets& w = *w_;
    w.wrap->setEnabled(true);
    w.wrapUnit->setEnabled(true);
    // Text that is already there is kept, so switching to the window's width and back does not
    // lose what the user typed.
    if (w.wrap->text().isEmpty())
        w.wrap->SetAnsiText(FormatInches(InchesFromPixels(editor_.WrapWidthPixels(), editor_.logicalDpiX())));
    w.wrap->setFocus(Qt::OtherFocusReason);
    w.wrap->selectAll();
}

void TTabsMarginsDialog::accept()
{
    Widgets& w = *w_;
    const TabsMarginsOutcome outcome =
        CheckTabsAndMargins({w.tab->AnsiText(), w.atWindow->isChecked(), w.wrap->AnsiText()},
                            CurrentWidths(editor_), MetricsOf(editor_));
    // Returning without the base accept() keeps the dialog open, and Refuse gets the field that
    // the refusal names.
    if (outcome.refusal) {
        ShowMessageRes(outcome.refusal->message, Severity::Notice, kProgramCaption);
        Refuse(outcome.refusal->field == TabsMarginsField::Tab ? w.tab : w.wrap);
        return;
    }
    // Ending as a reject makes Run() answer false, which tells the caller that nothing changed.
    if (!outcome.changed) {
        reject();
        return;
    }
    const TabsAndMargins& values = outcome.values;
    // The editor is set before the dialog closes, so the new widths are in place when Run()
    // returns.
    editor_.SetTabAndWrap(values.tabPixels, values.tabHundredths, values.wrapPixels, values.atWindow);
    THelpDialog::accept();
}

}  // namespace qv
