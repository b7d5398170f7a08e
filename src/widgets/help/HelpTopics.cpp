/*
 * Builds the index that leads from a help context number to a page and heading of the manual. The
 * constructor reads the Markdown pages of a directory in name order, and ReadHelpMarkers collects
 * the topics of each. Find then answers from the map alone, while PageText reads the page's
 * resource again on each call.
 */
#include "widgets/help/HelpTopics.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace qv {
namespace {

const QRegularExpression& MarkerPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*<!--\s*help:([\d\s]*)-->\s*$)"));
    return pattern;
}

const QRegularExpression& HeadingPattern()
{
    // The lazy group leaves out closing hashes, so "## Using help ##" gives "Using help".
    static const QRegularExpression pattern(QStringLiteral(R"(^#{1,6}\s+(.*?)\s*#*\s*$)"));
    return pattern;
}

QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// A dash is only noted when met and is written before the next letter or digit, so runs of spaces
// and dashes give one dash and none stands at either end. Other punctuation vanishes: "What's new
// - 2" becomes "whats-new-2".
QString HeadingAnchor(const QString& heading)
{
    QString anchor;
    bool dash = false;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber()) {
            if (dash && !anchor.isEmpty())
                anchor += QLatin1Char('-');
            anchor += c;
            dash = false;
        } else if (c.isSpace() || c == QLatin1Char('-')) {
            dash = true;
        }
    }
    return anchor;
}

std::map<std::uint32_t, HelpTopic> ReadHelpMarkers(const QString& page, const QString& markdown)
{
    std::map<std::uint32_t, HelpTopic> topics;
    // Numbers collected from markers since the last heading or text line. Several markers in a row
    // add up, and blank lines between them and the heading do no harm.
    std::vector<std::uint32_t> waiting;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (const auto marker = MarkerPattern().match(line); marker.hasMatch()) {
            for (const QString& number : marker.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                const std::uint32_t context = number.toUInt(&ok);
                if (ok)
                    waiting.push_back(context);
            }
        } else if (const auto heading = HeadingPattern().match(line); heading.hasMatch()) {
            // try_emplace keeps the first heading when a number occurs twice on a page.
            for (const std::uint32_t context : waiting)
                topics.try_emplace(context, HelpTopic{page, HeadingAnchor(heading.captured(1))});
            waiting.clear();
        } else if (!line.trimmed().isEmpty()) {
            waiting.clear();
        }
    }
    return topics;
}

const THelpIndex& THelpIndex::Manual()
{
    static const THelpIndex manual(QStringLiteral(":/manual/"));
    return manual;
}

THelpIndex::THelpIndex(const QString& directory) : directory_(directory)
{
    const QStringList names = QDir(directory).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        pages_.push_back(name);
        // merge leaves numbers already present untouched, so of two pages that declare the same
        // context, the one first by name wins.
        topics_.merge(ReadHelpMarkers(name, ReadResource(directory_ + name)));
    }
}

std::optional<HelpTopic> THelpIndex::Find(HelpContext context) const
{
    const auto found = topics_.find(static_cast<std::uint32_t>(context));
    if (found == topics_.end())
        return std::nullopt;
    return found->second;
}

QString THelpIndex::PageText(const QString& page) const
{
    // Only names found by the constructor are read, so a page name taken from a link can't lead to
    // another resource.
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end())
        return {};
    QString text = ReadResource(directory_ + page);
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!MarkerPattern().match(line).hasMatch())
            kept += line;
    }
    return kept.join(QLatin1Char('\n'));
}

}  // namespace qv
