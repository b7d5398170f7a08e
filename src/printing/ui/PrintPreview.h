#pragma once

#include "widgets/HelpDialog.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QPainter;

// The print preview: the first sheet of a report, drawn by the printer that prints it, scaled into a page
// frame in a window of its own. It owns its job from construction until it closes.

namespace qv {

class PrintJob;
struct Sheet;

/// Greys (true) or enables again the frame's menus of entries and views while any preview is open. The shell
/// sets it; unset, nothing is greyed.
using PreviewMenusHook = std::function<void(bool greyed)>;
void SetPreviewMenusHook(PreviewMenusHook hook);

/// The open preview, if any: the latest, when the button bar has opened a second one.
class TPrintPreviewDialog;
TPrintPreviewDialog* OpenPreview();

class TPrintPreviewDialog : public THelpDialog {
    Q_OBJECT

public:
    /// Builds the printer in preview mode (double-sided cleared) and lays out its first sheet. Show it with
    /// show() when HasPrinter(); it deletes itself when it closes.
    TPrintPreviewDialog(std::unique_ptr<PrintJob> job, QWidget* parent);
    ~TPrintPreviewDialog() override;

    /// Whether a printer could be made and its first sheet laid out.
    bool HasPrinter() const { return sheet_ != nullptr; }
    PrintJob& Job() const { return *job_; }
    /// The cached sheet; null without a printer.
    const Sheet* CachedSheet() const { return sheet_.get(); }
    /// The area below the buttons that shows the page (objectName "page"), and the page frame in it.
    QWidget* PageArea() const { return page_; }
    QRect PageFrame() const { return frame_; }
    /// The extent of the sheet that is shown, in tenths of a millimetre: the physical page, or for labels and
    /// cards the labels' extent.
    QSize ShownExtent() const { return extent_; }
    /// Set while the job prints from the preview: paints are not served meanwhile.
    bool Printing() const { return printing_; }

    /// Print: prints the job and closes.
    void CmPrint();
    /// Change Settings: the Printing Options dialog on the job; print prints and closes, preview lays the
    /// sheet out again, Cancel closes.
    void CmChangeSettings();

protected:
    /// It greys the frame's menus from its construction until it is hidden or closed, and again when shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TPageArea;

    void GreyMenus(bool grey);

    bool CreatePrinter();
    void ComputeScale();
    void PaintPage(QPainter& painter);

    std::unique_ptr<PrintJob> job_;
    std::unique_ptr<Sheet> sheet_;
    QSize extent_;
    QRect frame_;
    QWidget* page_;
    bool printing_ = false;
    bool greying_ = false;  ///< among the previews that grey the frame's menus
};

}  // namespace qv
