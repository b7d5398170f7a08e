#pragma once

#include "printing/PrintJob.h"
#include "printing/ReportPrinter.h"
#include "printing/labels/ReportFixture.h"
#include "printing/ui/PdfText.h"
#include "printing/ui/PrintRun.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// A database, a job on it that prints to a PDF file, prompts that answer as the test has arranged, and the
// document information that poppler reads from the PDF (its pages and words: PdfText.h).

namespace qv::test {

/// One label to a sheet, so that each address is a page of its own.
inline FormLayout OneToASheet()
{
    return FormLayout{.data = {.labelHeight = 2000,
                               .labelWidth = 4000,
                               .across = 1,
                               .down = 1,
                               .pageTopMargin = 1000,
                               .pageLeftMargin = 1000,
                               .firstColumn = 1,
                               .firstRow = 1}};
}

/// The "Printing..." window as a test works it: it cancels at the page the test names.
class TTestProgress : public TPrintProgress {
public:
    explicit TTestProgress(std::optional<int> cancelAtPage) : cancelAt_(cancelAtPage) {}
    void ShowPage(int page) override
    {
        pages.push_back(page);
        if (cancelAt_ && page >= *cancelAt_)
            cancelled_ = true;
    }
    bool Cancelled() override { return cancelled_; }

    std::vector<int> pages;

private:
    std::optional<int> cancelAt_;
    bool cancelled_ = false;
};

/// Answers the Print dialog, the file dialog and the "Printing..." window as arranged.
class TTestPrompts : public TPrintPrompts {
public:
    bool ChoosePrinter(PrintChoices& choices) override
    {
        ++printDialogs;
        offered = choices;
        if (!printerChosen)
            return false;
        choices = answer;
        return true;
    }
    std::optional<std::string> AskOutputFile() override
    {
        ++fileDialogs;
        return file;
    }
    std::unique_ptr<TPrintProgress> ShowProgress() override
    {
        auto window = std::make_unique<TTestProgress>(cancelAtPage);
        progress = window.get();
        return window;
    }

    bool printerChosen = true;
    PrintChoices answer{PrinterChoice{kPdfDevice, {}, std::nullopt}, 1, false, {}};
    std::optional<std::string> file;
    std::optional<int> cancelAtPage;

    int printDialogs = 0;
    int fileDialogs = 0;
    std::optional<PrintChoices> offered;
    TTestProgress* progress = nullptr;  ///< valid only during the run
};

/// A field of pdfinfo, such as "Pages" or "Title"; empty when the file has none.
inline std::string PdfInfo(const std::string& path, const QString& field)
{
    const std::optional<std::string> info = RunPdfTool("pdfinfo", {path});
    if (!info)
        return {};
    for (const QString& line : QString::fromStdString(*info).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed().toStdString();
    return {};
}

/// A Daily report of three days, Thursday 13 to Saturday 15 March 2031, one day to a page, on Letter paper to
/// a PDF file.
class TPrintRunTest : public TAddressReportTest {
protected:
    void SetUp() override
    {
        TAddressReportTest::SetUp();
        Job().kind = ReportKind::Daily;
        Job().from = AddDays(kTestNow.DateOnly(), 1);
        Job().to = AddDays(Job().from, 2);
        Job().printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        prompts_.answer.printer = Job().printer;
        prompts_.answer.outputFile = Path("report.pdf");
    }

    /// Labels, one to a sheet, of three addresses.
    void PrintLabels()
    {
        Job().kind = ReportKind::Labels;
        Job().form = OneToASheet();
        AddAddress("Ann", "Adams");
        AddAddress("Bob", "Baker");
        AddAddress("Cid", "Cole");
    }

    TTestPrompts prompts_;
};

}  // namespace qv::test
