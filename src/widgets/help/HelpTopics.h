#pragma once

#include "resources/HelpContext.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// The manual's pages are Markdown, compiled into the program under ":/manual/". A line
//     <!-- help: 150 155 -->
// just above a heading makes that heading the topic of contexts 150 and 155. Headings are found again by
// their anchor, the heading's words in lower case joined by dashes ("Using help" is "using-help"), which is
// also what a link between pages names after its '#'.

namespace qv {

/// Where a context leads: a page, and a heading on it (empty for the top of the page).
struct HelpTopic {
    QString page;    ///< file name, such as "help.md"
    QString anchor;  ///< of the heading

    bool operator==(const HelpTopic&) const = default;
};

/// The anchor of a heading's text.
QString HeadingAnchor(const QString& heading);

/// The topics that one page declares, by context number. A marker without a heading under it is ignored.
std::map<std::uint32_t, HelpTopic> ReadHelpMarkers(const QString& page, const QString& markdown);

/// Every page of the manual and its topics, read once from the resources.
class THelpIndex {
public:
    static const THelpIndex& Manual();

    /// Reads the pages of a resource directory, such as ":/manual/".
    explicit THelpIndex(const QString& directory);

    std::optional<HelpTopic> Find(HelpContext context) const;
    const std::vector<QString>& Pages() const { return pages_; }

    /// The page's Markdown without the markers; empty for a page that does not exist.
    QString PageText(const QString& page) const;

    static inline const QString kIndexPage = QStringLiteral("index.md");

private:
    QString directory_;
    std::vector<QString> pages_;
    std::map<std::uint32_t, HelpTopic> topics_;
};

}  // namespace qv
