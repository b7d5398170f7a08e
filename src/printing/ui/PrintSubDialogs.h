#pragma once

#include "widgets/HelpDialog.h"

#include <memory>
#include <span>

// The three small dialogs that the Printing Options dialog opens from its report pages. Each works on the job
// and changes it (or the user's custom form) only when it closes with OK; Cancel changes nothing.

namespace qv {

class PrintJob;

inline constexpr HelpContext kPrintMarginsHelp{280};
inline constexpr HelpContext kColumnsHelp{285};
inline constexpr HelpContext kCustomFormHelp{290};

/// The base of the dialogs whose fields are measures and counts: each field is read as the focus leaves it
/// for another of the dialog's fields, and one that cannot be read takes the focus back. OK reads them all
/// again, in the dialog's own order.
class TMeasureDialog : public THelpDialog {
    Q_OBJECT

public:
    using THelpDialog::THelpDialog;

protected:
    /// Reads the fields as the focus leaves them. Each is a TDecimalEdit or a TNumberEdit.
    void WatchFields(std::span<QWidget* const> fields);

    /// Reads each field into the value of the same place, in order, until one cannot be read: that one gets
    /// the focus (the user has heard why), and the answer is false. An empty count is 0.
    [[nodiscard]] bool ReadFields(std::span<QWidget* const> fields, std::span<int* const> values);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reading_ = false;  ///< OK is reading the fields; a focus that moves meanwhile checks nothing
};

/// "Print Margins" of a list report: top, bottom, left and right in inches. OK refuses a field that does not
/// parse, and margins that leave no room for a line on the job's page.
class TPrintMarginsDialog : public TMeasureDialog {
    Q_OBJECT

public:
    TPrintMarginsDialog(PrintJob& job, QWidget* parent);
    ~TPrintMarginsDialog() override;

    void accept() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> w_;
    PrintJob& job_;
};

/// "Columns Selection" of a list report: the columns that the list kind may show, in two lists, the ones
/// printed in order. OK makes the Include list the job's columns.
class TColumnsDialog : public THelpDialog {
    Q_OBJECT

public:
    TColumnsDialog(PrintJob& job, QWidget* parent);
    ~TColumnsDialog() override;

    void accept() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> w_;
    PrintJob& job_;
};

/// "Custom Label Settings" or "Custom Rotary Card Settings": the user's own form of the job's kind (labels or
/// rotary cards), his "CUSTOM" key. OK writes it; the Printing Options dialog then chooses "Custom".
class TCustomFormDialog : public TMeasureDialog {
    Q_OBJECT

public:
    TCustomFormDialog(PrintJob& job, QWidget* parent);
    ~TCustomFormDialog() override;

    void accept() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> w_;
    PrintJob& job_;
};

}  // namespace qv
