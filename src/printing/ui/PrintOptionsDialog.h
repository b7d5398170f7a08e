#pragma once

#include "widgets/PagedDialog.h"
// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "printing/PrintJob.h"
#endif

#include <memory>

class QGridLayout;
class QVBoxLayout;

// The Printing Options dialog: what to print and how, for one print job. The report styles are its pages,
// each with its picture; above every page stand the same controls of which entries, dates, search, page size
// and font. The job is the one copy of every value: the dialog shows it, and OK (Print or Preview) checks the
// fields and copies them back into it.

namespace qv {

class TPrinterCatalogue;

/// "Printing Options" on a job that the caller owns. exec() returns Accepted when the job is complete: its
/// action says whether to print or to preview it. Rejected leaves the job to be discarded.
///
/// A job whose kind is Mailmerge or XWP MailMerge opens the dialog in mail-merge mode, with those two styles
/// only. A job whose optionsChosen is set (the preview's Change Settings) keeps its values; any other starts
/// from the user's report settings of its kind, on the selection when there is one (else all applicable
/// entries), the Full page size and the default font; each style chosen afterwards starts on the selection
/// again. The day from which the Daily, Weekly and Monthly reports start is the job's start day (the active
/// view's day when the Print command came), or today when it holds none.
class TPrintOptionsDialog : public TPagedDialog {
    Q_OBJECT

public:
    TPrintOptionsDialog(PrintJob& job, QWidget* parent);
    /// The same on the printers of a catalogue other than the workstation's.
    TPrintOptionsDialog(PrintJob& job, QWidget* parent, const TPrinterCatalogue& printers);
    ~TPrintOptionsDialog() override;

    /// Print: checks and copies every field into the job with the print action, and closes.
    void accept() override;
    /// Preview: the same with the preview action.
    void CmPreview();
    /// Save Settings: checks and copies the fields as OK does, writes the kind's report settings, and stays
    /// open.
    void CmSaveSettings();
    /// Print Setup: the printing system's printer set-up on the job's printer. The envelope page then offers
    /// the papers and the feeder of the printer that the set-up leaves.
    void CmPrintSetup();
    /// Font: the font dialog on the job's font.
    void CmFont();

    bool MailMergeMode() const;

protected:
    void EnterPage(int index, QWidget& page) override;
    bool LeavePage(int index) override;

private:
    ReportKind KindAt(int index) const;
    /// The fixed part; the rows of page size and font go into `fields`, whose label column the style's own
    /// fields share.
    void MakeFixedPart(ReportKind kind, QVBoxLayout& layout, QGridLayout& fields);
    void FillPageSizes(ReportKind kind);
    /// Selects the paper of a paper-size code, else the first envelope, else the first paper.
    void SelectEnvelope(int code);
    /// The paper-size code of the envelope paper chosen; 0 when none is.
    int SelectedEnvelopeCode() const;
    /// Shows the job's values in the page on view.
    void FillPage(ReportKind kind);
    void ShowFont();
    /// The word-processor merge prints nothing: OK in place of Print, and no paper, font or preview.
    void SetMergeButtons(ReportKind kind);
    /// "All applicable" offers the search buttons and the dates; "Selected" does not.
    void EnableSearchChoices(bool enabled);
    void RunSearch(std::size_t button);
    void RefreshSearchButtons();
    void ChoosePageSize(int row);
    void ConnectStyleButtons();
    /// Checks the fields and copies them into the job; false, with the focus on the field, when one is
    /// refused.
    bool TakeFields();
    bool TakeLabelFields(ReportKind kind);
    void Close(PrintAction action);

    struct Widgets;
    std::unique_ptr<Widgets> w_;
    PrintJob& job_;
    const TPrinterCatalogue& printers_;
    bool mailMerge_ = false;
    bool sizing_ = false;   ///< the pages are being made off screen, to be measured
    bool entered_ = false;  ///< a style has been on view
    /// Set while OK reads the fields, so that the page size's notices change nothing.
    bool closing_ = false;
    PackedDateTime currentDate_;  ///< the job's start day, else today
    int firstAcross_ = 1;         ///< the first label or card to print on a sheet
    int firstDown_ = 1;
};

}  // namespace qv
