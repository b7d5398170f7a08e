#pragma once

#include "printing/PrintJob.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

// The report style's own part of a page of the Printing Options dialog: the controls that only some styles
// have, made for the style on view and moved between it and the job. The fixed part above them (which
// entries, dates, page size, font) is the dialog's own.

namespace qv {

class TAnsiEdit;
class TDecimalEdit;
class TNumberEdit;

/// The style's controls on view; null where the style has none.
struct StyleControls {
    TAnsiEdit* title = nullptr;
    TAnsiEdit* header = nullptr;
    TAnsiEdit* footer = nullptr;
    std::array<QRadioButton*, 3> titleJustification{};  ///< Left, Right, Centered
    std::array<QRadioButton*, 3> headerJustification{};
    std::array<QRadioButton*, 3> footerJustification{};
    /// Lists: Limited, Full, Full 1/Page, Text Only. The Address Book: None, Limited, All.
    std::array<QRadioButton*, 4> amount{};
    QPushButton* margins = nullptr;
    QPushButton* columns = nullptr;
    QGroupBox* sortGroup = nullptr;
    std::array<QRadioButton*, 4> sort{};    ///< their meaning is the style's, see SortChoices
    std::array<QRadioButton*, 7> phones{};  ///< All, 1 ... 6
    QCheckBox* bothNameAndOrganization = nullptr;
    std::array<QRadioButton*, 3> days{};  ///< 5, 6, 7
    std::array<QCheckBox*, 4> types{};    ///< in the order of kCalendarTypes
    QCheckBox* overflow = nullptr;
    QCheckBox* oneWeekPerPage = nullptr;
    std::array<TDecimalEdit*, 4> labelMargins{};  ///< top, left, right, bottom
    TNumberEdit* firstAcross = nullptr;
    TNumberEdit* firstDown = nullptr;
    QPushButton* customSize = nullptr;
    QCheckBox* includeOrganization = nullptr;
    QPlainTextEdit* returnAddress = nullptr;
    QCheckBox* omitReturnAddress = nullptr;
    QCheckBox* envelopeFeeder = nullptr;
    QComboBox* wordProcessor = nullptr;
    TAnsiEdit* wordProcessorPath = nullptr;
    TAnsiEdit* wordProcessorOptions = nullptr;
    TAnsiEdit* wordProcessorMacro = nullptr;
};

/// Makes the style's controls under the fixed part. Its fields with a caption (title, header, footer, the
/// word processor's) are rows added to `fields`, the fixed part's grid of page size and font, so that all
/// share one column of captions; column 2 of the grid holds the justification buttons.
void MakeStyleControls(ReportKind kind, QVBoxLayout& layout, QGridLayout& fields, StyleControls& controls);

/// Shows the job's values in them. The label fields show `firstAcross` and `firstDown`.
void ShowStyleControls(ReportKind kind, const PrintJob& job, StyleControls& controls);

/// Copies them into the job as OK does, all but the label fields, which the dialog reads and checks itself.
void TakeStyleControls(ReportKind kind, PrintJob& job, const StyleControls& controls);

}  // namespace qv
