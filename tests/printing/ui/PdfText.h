#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What poppler's tools read from a PDF file: its words with their boxes (pdftotext -bbox), its text laid out
// as on the page (pdftotext -layout), and pictures of its pages (pdftoppm). Measures are points from the
// page's top-left corner; texts are UTF-8.

namespace qv::test {

struct PdfWord {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;  ///< in poppler's reading order

    /// The words joined by single blanks.
    std::string Text() const;
    /// The first word that is `text`, or that starts with it.
    const PdfWord* Find(std::string_view text) const;
};

/// Runs one of poppler's tools to its end: what it wrote to standard output, or nothing when it could not
/// run or failed.
std::optional<std::string> RunPdfTool(const std::string& program, const std::vector<std::string>& arguments);

/// The pages of the file; empty when poppler cannot read it.
std::vector<PdfPage> ReadPdfWords(const std::string& path);

/// The pages of the file as `pdftotext -layout` lays them out, each with its white space made single blanks.
std::vector<std::string> ReadPdfLayout(const std::string& path);

/// Renders every page at `dpi` into `directory` as `stem-N.png`. False when pdftoppm failed.
bool RenderPdfPages(const std::string& path, const std::string& directory, const std::string& stem, int dpi);

/// Points to millimetres.
constexpr double Millimetres(double points)
{
    return points * 25.4 / 72.0;
}

/// Thousandths of an inch to points.
constexpr double Points(int thousandths)
{
    return thousandths * 72.0 / 1000.0;
}

/// Looks for each of `words` in `text`, each after the one before: the first that is missing or out of order,
/// none when all are there in order.
std::optional<std::string> FirstOutOfOrder(std::string_view text, const std::vector<std::string>& words);

}  // namespace qv::test
