#include "printing/ui/PrintPreview.h"

#include "printing/PrintJob.h"
#include "printing/ReportPrinter.h"
#include "printing/labels/Stationery.h"
#include "printing/ui/PrintOptionsDialog.h"
#include "printing/ui/PrintRun.h"
#include "printing/ui/QtPrintDevice.h"
#include "printing/ui/SheetPlayer.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {
namespace {

constexpr HelpContext kPreviewHelp{295};

PreviewMenusHook& MenusHook()
{
    static PreviewMenusHook hook;
    return hook;
}

/// The previews that are open, the latest last.
std::vector<TPrintPreviewDialog*>& OpenPreviews()
{
    static std::vector<TPrintPreviewDialog*> previews;
    return previews;
}

void GreyFrameMenus(bool greyed)
{
    if (MenusHook())
        MenusHook()(greyed);
}

/// Labels and cards show only the labels' extent of the sheet: the labels across with their gaps and the
/// form's left margin on both sides, no wider than the page.
int LabelsWidth(const FormLayoutData& form, int pageWidth)
{
    const std::int64_t width =
        LabelRunLength(2 * std::int64_t{form.pageLeftMargin}, form.across, form.labelWidth, form.columnGap);
    return static_cast<int>(std::clamp<std::int64_t>(width, 1, std::max(pageWidth, 1)));
}

}  // namespace

/// The part of the window below the buttons, which shows the page.
class TPrintPreviewDialog::TPageArea : public QWidget {
public:
    explicit TPageArea(TPrintPreviewDialog& preview) : preview_(preview)
    {
        setObjectName(QStringLiteral("page"));
        setAutoFillBackground(false);
        setMinimumSize(200, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preview_.PaintPage(painter);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        preview_.ComputeScale();
    }

private:
    TPrintPreviewDialog& preview_;
};

void SetPreviewMenusHook(PreviewMenusHook hook)
{
    MenusHook() = std::move(hook);
}

TPrintPreviewDialog* OpenPreview()
{
    return OpenPreviews().empty() ? nullptr : OpenPreviews().back();
}

TPrintPreviewDialog::TPrintPreviewDialog(std::unique_ptr<PrintJob> job, QWidget* parent)
    : THelpDialog(LoadText(StringId::PrintPreviewTitle), kPreviewHelp, parent, QDialogButtonBox::Cancel),
      job_(std::move(job)), page_(new TPageArea(*this))
{
    setObjectName(QStringLiteral("printPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    OpenPreviews().push_back(this);
    GreyMenus(true);

    // The buttons stand in a bar above the page.
    QDialogButtonBox* buttons = ButtonBox();
    auto* print =
        Named(buttons->addButton(LoadText(StringId::ButtonPrint), QDialogButtonBox::ActionRole), "print");
    print->setIcon(LoadIcon(picture::kPrint));  // as Cancel beside it has its own
    auto* change = Named(buttons->addButton(LoadText(StringId::ChangeSettings), QDialogButtonBox::ActionRole),
                         "changeSettings");
    connect(print, &QPushButton::clicked, this, &TPrintPreviewDialog::CmPrint);
    connect(change, &QPushButton::clicked, this, &TPrintPreviewDialog::CmChangeSettings);
    buttons->setCenterButtons(false);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->removeWidget(buttons);
        outer->insertWidget(0, buttons);
    }
    Body()->addWidget(page_, 1);
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
        cancel->setDefault(true);
        cancel->setFocus();
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!CreatePrinter())
        QApplication::beep();
}

TPrintPreviewDialog::~TPrintPreviewDialog()
{
    std::erase(OpenPreviews(), this);
    // Closed, it has given the menus back already. Deleted before that, it gives them back only while the
    // frame stands: a frame that is being destroyed, with the preview among its children, has hidden itself
    // first, and its menus are gone.
    if (parentWidget() != nullptr && !parentWidget()->isVisible())
        greying_ = false;
    GreyMenus(false);
}

void TPrintPreviewDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    if (!event->spontaneous())
        GreyMenus(true);
}

void TPrintPreviewDialog::hideEvent(QHideEvent* event)
{
    // A preview that is minimized keeps the menus grey.
    if (!event->spontaneous())
        GreyMenus(false);
    THelpDialog::hideEvent(event);
}

void TPrintPreviewDialog::GreyMenus(bool grey)
{
    if (greying_ == grey)
        return;
    greying_ = grey;
    // The frame's menus are grey while a preview on the screen greys them: the first greys them, the last
    // gives them back.
    const auto greying = std::ranges::count_if(
        OpenPreviews(), [](const TPrintPreviewDialog* preview) { return preview->greying_; });
    if (greying == (grey ? 1 : 0))
        GreyFrameMenus(grey);
}

bool TPrintPreviewDialog::CreatePrinter()
{
    sheet_.reset();
    if (job_->kind == ReportKind::WordProcessorMerge)
        return false;  // its data file is for the word processor, and nothing is printed to be shown
    job_->doubleSided = false;
    TQtPrintDevice device(job_->printer);
    std::unique_ptr<TReportPrinter> printer = MakeMeasuredPrinter(*job_, device, PrintMode::Preview);
    if (!printer) {
        ShowMessage(Printf(LoadString(StringId::PrintRunFailed), device.DeviceName().c_str()),
                    Severity::Warning, kProgramCaption);
        return false;
    }
    const PageExtent physical = device.PhysicalPage();
    extent_ = QSize(physical.width, physical.height);
    if (IsFormKind(job_->kind) && job_->form)
        extent_.setWidth(LabelsWidth(job_->form->data, physical.width));
    // The one sheet is laid out now, and only played at each paint. A printer that fails on the way
    // leaves what it drew.
    (void)printer->Run();
    const std::vector<Sheet>& sheets = printer->Output().fronts.Sheets();
    sheet_ = std::make_unique<Sheet>(sheets.empty() ? Sheet{} : sheets.front());
    printer.reset();
    ComputeScale();
    return true;
}

void TPrintPreviewDialog::ComputeScale()
{
    frame_ = QRect();
    if (!sheet_ || extent_.isEmpty())
        return;
    // An eighth of an inch stays free round the page.
    const int marginX = std::max(page_->logicalDpiX() / 8, 1);
    const int marginY = std::max(page_->logicalDpiY() / 8, 1);
    const QRect area = page_->rect().adjusted(marginX, marginY, -marginX, -marginY);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double scale = std::min(static_cast<double>(area.width()) / extent_.width(),
                                  static_cast<double>(area.height()) / extent_.height());
    const QSize size(std::max(static_cast<int>(extent_.width() * scale), 1),
                     std::max(static_cast<int>(extent_.height() * scale), 1));
    frame_ = QRect(QPoint(area.left() + (area.width() - size.width()) / 2,
                          area.top() + (area.height() - size.height()) / 2),
                   size);
}

void TPrintPreviewDialog::PaintPage(QPainter& painter)
{
    painter.fillRect(page_->rect(), palette().color(QPalette::Dark));
    if (printing_ || !sheet_ || frame_.isEmpty())
        return;
    painter.fillRect(frame_, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(frame_.adjusted(-1, -1, 0, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(frame_);
    painter.translate(frame_.topLeft());
    painter.scale(static_cast<double>(frame_.width()) / extent_.width(),
                  static_cast<double>(frame_.height()) / extent_.height());
    PlaySheet(painter, *sheet_, kPreviewShade);
    painter.restore();
}

void TPrintPreviewDialog::CmPrint()
{
    // No paint is served while the job prints. The cached sheet would make one harmless, but the window
    // closes once the job has gone to the printer.
    printing_ = true;
    PrintReport(*job_, this);
    close();
}

void TPrintPreviewDialog::CmChangeSettings()
{
    job_->optionsChosen = true;
    TPrintOptionsDialog options(*job_, this);
    if (options.exec() != QDialog::Accepted) {
        close();
        return;
    }
    if (job_->action == PrintAction::Print) {
        CmPrint();
        return;
    }
    if (!CreatePrinter()) {
        close();
        return;
    }
    page_->update();
}

}  // namespace qv
