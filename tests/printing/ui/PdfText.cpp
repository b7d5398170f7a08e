/*
 * Runs command-line PDF tools as child processes and turns their output into pages, words and
 * plain text for tests to compare. Every tool goes through the local Run, which hands back output
 * only after a normal exit with code 0. The two readers turn a failure into an empty vector, so a
 * caller that expects pages should check their number first. The words are read line by line,
 * which relies on the tool writing each page tag and each word on a line of its own.
 */
#include "printing/ui/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qv::test {
namespace {

std::optional<QString> Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started ends up here as well, because waitForFinished then returns
    // false. The exit status is checked before the exit code, which means something only after a
    // normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The five entities that pdftotext writes into its XHTML.
QString Unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand has to come last. A word that reads &lt; in the PDF arrives as &amp;lt; and
    // must end as &lt;, but with the ampersand replaced first it would be turned into < by the
    // other steps.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

std::optional<std::string> RunPdfTool(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    const std::optional<QString> output = Run(QString::fromStdString(program), list);
    if (!output)
        return std::nullopt;
    return output->toStdString();
}

std::string PdfPage::Text() const
{
    std::string text;
    for (const PdfWord& word : words) {
        if (!text.empty())
            text += ' ';
        text += word.text;
    }
    return text;
}

const PdfWord* PdfPage::Find(std::string_view text) const
{
    for (const PdfWord& word : words)
        if (std::string_view(word.text).starts_with(text))
            return &word;
    return nullptr;
}

std::vector<PdfPage> ReadPdfWords(const std::string& path)
{
    // The final "-" makes the tool write to standard output, where Run collects it, instead of to
    // a file.
    const std::optional<QString> xhtml =
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QString::fromStdString(path), QStringLiteral("-")});
    if (!xhtml)
        return {};
    static const QRegularExpression kPage(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    // Coordinates may be negative, for words that reach over the page's edge. The text runs up to
    // the next "<", which cannot cut a word short because a "<" inside one is written as an
    // entity.
    static const QRegularExpression kWord(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (const QString& line : xhtml->split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch page = kPage.match(line); page.hasMatch()) {
            pages.push_back({page.captured(1).toDouble(), page.captured(2).toDouble(), {}});
        } else if (const QRegularExpressionMatch word = kWord.match(line);
                   word.hasMatch() && !pages.empty()) {
            // A word belongs to the page tag read last, and one before any page is dropped.
            // PdfWord begins with its text, so capture 5 comes before the four measures of the
            // box.
            pages.back().words.push_back({Unescape(word.captured(5)).toStdString(),
                                          word.captured(1).toDouble(), word.captured(2).toDouble(),
                                          word.captured(3).toDouble(), word.captured(4).toDouble()});
        }
    }
    return pages;
}

std::vector<std::string> ReadPdfLayout(const std::string& path)
{
    const std::optional<QString> text =
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    std::vector<std::string> pages;
    if (!text)
        return pages;
    // A form feed ends each page, so two pages come as "a\fb\f" and split into "a", "b" and an
    // empty piece.
    for (const QString& page : text->split(QLatin1Char('\f')))
        pages.push_back(page.simplified().toStdString());
    // Just that one empty piece is dropped: a blank last page leaves two of them and so still
    // counts as a page.
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

bool RenderPdfPages(const std::string& path, const std::string& directory, const std::string& stem, int dpi)
{
    return Run(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                QString::fromStdString(path), QString::fromStdString(directory + stem)})
        .has_value();
}

std::optional<std::string> FirstOutOfOrder(std::string_view text, const std::vector<std::string>& words)
{
    std::size_t from = 0;
    for (const std::string& word : words) {
        const std::size_t at = text.find(word, from);
        if (at == std::string_view::npos)
            return word;
        // The search goes on behind the match, so a repeated word needs a second occurrence: in
        // "Ann Bob" the words Ann, Ann give back the second Ann.
        from = at + word.size();
    }
    return std::nullopt;
}

}  // namespace qv::test
