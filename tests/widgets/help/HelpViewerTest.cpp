/*
 * Checks the manual from its marked-up pages to the window that shows them. ReadHelpMarkers() ties
 * context numbers to headings, ShowHelp() opens the topic of a context, and the viewer then
 * follows links, Back and Contents. Two tests read the manual's own text instead, so a broken link
 * in a page fails here. The tests share one viewer through THelpViewer::Existing() and the global
 * gHelpContext, and the fixture's destructor closes the one and resets the other.
 */
#include "widgets/help/HelpViewer.h"

#include "widgets/Help.h"
#include "widgets/HelpDialog.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

namespace qv {
namespace {

// Holds the headings behind contexts 90001 to 90003, and is the one page that the first page need
// not link to.
const QString kTestPage = QStringLiteral("zz-testing.md");

class HelpViewer : public testing::Test {
protected:
    ~HelpViewer() override
    {
        CloseHelp();
        gHelpContext = HelpContext::Index;
    }

    // Asks for the existing viewer on each call and never creates one, so ShowHelp() or F1 has to
    // come first.
    static THelpViewer& Viewer()
    {
        THelpViewer* viewer = THelpViewer::Existing();
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    static QTextBrowser& Text() { return *Viewer().findChild<QTextBrowser*>(QStringLiteral("helpText")); }

    /// The heading at the top of what the viewer shows.
    static QString TopHeading()
    {
        QTextBrowser& text = Text();
        // The point is in viewport coordinates, just inside the top left corner, so the block
        // found there depends on how far the text is scrolled.
        const QTextCursor cursor = text.cursorForPosition(QPoint(4, 4));
        return cursor.block().text();
    }
};

// A marker may name several contexts, and blank lines may stand between it and its heading.
// Context 13 gets no topic because a paragraph follows its marker, even though a heading comes
// later. Anchors are in lower case with hyphens for spaces and no comma, so "The Time Column,
// again" becomes "the-time-column-again".
TEST(HelpMarkers, MakeTheHeadingBelowThemTheTopicOfTheirContexts)
{
    const QString page = QStringLiteral("<!-- help: 10 -->\n"
                                        "# Daily Planner\n"
                                        "text\n"
                                        "<!--help: 11 12-->\n"
                                        "\n"
                                        "## The Time Column, again\n"
                                        "<!-- help: 13 -->\n"
                                        "a paragraph, not a heading\n"
                                        "## Later\n");
    const auto topics = ReadHelpMarkers(QStringLiteral("daily.md"), page);
    EXPECT_THAT(
        topics,
        testing::ElementsAre(
            testing::Pair(10, HelpTopic{QStringLiteral("daily.md"), QStringLiteral("daily-planner")}),
            testing::Pair(11, HelpTopic{QStringLiteral("daily.md"), QStringLiteral("the-time-column-again")}),
            testing::Pair(12,
                          HelpTopic{QStringLiteral("daily.md"), QStringLiteral("the-time-column-again")})));
}

TEST_F(HelpViewer, OpensThePageAndHeadingOfAContext)
{
    const struct {
        std::uint32_t context;
        HelpTopic expected;
        const char* heading;
    } cases[] = {
        {90001, {kTestPage, QStringLiteral("testing-the-manual")}, "Testing the manual"},
        {90003, {kTestPage, QStringLiteral("second-part")}, "Second part"},
        {8050, {QStringLiteral("index.md"), QStringLiteral("quorvane")}, "Quorvane"},
        {90004, {QStringLiteral("index.md"), {}}, "Quorvane"},  // its marker has no heading
        {4242, {QStringLiteral("index.md"), {}}, "Quorvane"},
    };
    for (const auto& [context, expected, heading] : cases) {
        // An empty expected anchor marks a context without a topic. For 90004 and 4242
        // HasHelpTopic() is false, and ShowHelp() falls back to the index page.
        EXPECT_EQ(HasHelpTopic(HelpContext{context}), !expected.anchor.isEmpty()) << context;
        ShowHelp(nullptr, HelpContext{context});
        EXPECT_TRUE(Viewer().isVisible());
        EXPECT_EQ(Viewer().Current(), expected) << context;
        EXPECT_TRUE(Text().toPlainText().contains(QLatin1String(heading))) << context;
        EXPECT_FALSE(Text().toPlainText().contains(QLatin1String("<!--"))) << "a marker shows";
    }
}

TEST_F(HelpViewer, ScrollsTheHeadingIntoView)
{
    ShowHelp(nullptr, HelpContext{90001});
    // The viewer has to exist before it can be resized, hence the first ShowHelp(). At a height of
    // 120 the page does not fit, so reaching its second heading takes real scrolling.
    Viewer().resize(400, 120);
    ShowHelp(nullptr, HelpContext{90002});
    // Lets pending events run before the scroll position is read.
    QTest::qWait(0);
    EXPECT_EQ(TopHeading(), QStringLiteral("Second part"));
    EXPECT_GT(Text().verticalScrollBar()->value(), 0);
}

TEST_F(HelpViewer, FollowsLinksAndGoesBack)
{
    ShowHelp(nullptr, HelpContext{90002});
    QTextBrowser& text = Text();
    // The link "using help" in the second part, clicked where it is drawn.
    const QTextCursor link = text.document()->find(QStringLiteral("using help"));
    ASSERT_FALSE(link.isNull());
    QTextCursor middle = link;
    // Two characters into the link text, so that the click lands inside the link and not on its
    // edge.
    middle.setPosition(link.selectionStart() + 2);
    text.setTextCursor(middle);
    // Scrolling comes before cursorRect(), whose result is relative to the visible part of the
    // text. For the same reason the click goes to the viewport.
    text.ensureCursorVisible();
    const QPoint where = text.cursorRect(middle).center();
    QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(Viewer().Current(), (HelpTopic{QStringLiteral("help.md"), QStringLiteral("using-help")}));
    EXPECT_TRUE(text.toPlainText().contains(QStringLiteral("Press F1 wherever you are")));

    QTest::mouseClick(Viewer().findChild<QToolButton*>(QStringLiteral("helpBack")), Qt::LeftButton);
    // Back restores the heading as well as the page.
    EXPECT_EQ(Viewer().Current(), (HelpTopic{kTestPage, QStringLiteral("second-part")}));
    QTest::mouseClick(Viewer().findChild<QToolButton*>(QStringLiteral("helpContents")), Qt::LeftButton);
    EXPECT_EQ(Viewer().Current().page, QStringLiteral("index.md"));
}

TEST_F(HelpViewer, EveryLinkOfTheManualLeadsToATopic)
{
    const THelpIndex& manual = THelpIndex::Manual();
    // The first group is the page and the second the anchor: "](help.md#using-help)" gives
    // "help.md" and "using-help". A link that starts with # has an empty first group and means the
    // page it stands on.
    const QRegularExpression link(QStringLiteral(R"(\]\(([^)#]*)#?([^)]*)\))"));
    for (const QString& page : manual.Pages()) {
        const QString markdown = manual.PageText(page);
        for (auto match = link.globalMatch(markdown); match.hasNext();) {
            const auto found = match.next();
            const QString target = found.captured(1).isEmpty() ? page : found.captured(1);
            EXPECT_FALSE(manual.PageText(target).isEmpty())
                << page.toStdString() << ": " << target.toStdString();
            if (const QString anchor = found.captured(2); !anchor.isEmpty()) {
                bool headingFound = false;
                for (const QString& line : manual.PageText(target).split(QLatin1Char('\n'))) {
                    // section() drops the leading # signs up to the first space, so "## Second
                    // part" is compared as "second-part", made by the same HeadingAnchor() rule.
                    if (line.startsWith(QLatin1Char('#')) &&
                        HeadingAnchor(line.section(QLatin1Char(' '), 1)) == anchor)
                        headingFound = true;
                }
                EXPECT_TRUE(headingFound) << page.toStdString() << ": #" << anchor.toStdString();
            }
        }
    }
}

TEST_F(HelpViewer, TheFirstPageLeadsToEveryOtherPage)
{
    const THelpIndex& manual = THelpIndex::Manual();
    const QString index = manual.PageText(THelpIndex::kIndexPage);
    ASSERT_FALSE(index.isEmpty());
    EXPECT_GE(manual.Pages().size(), 2U);
    for (const QString& page : manual.Pages()) {
        if (page != THelpIndex::kIndexPage && page != kTestPage) {
            // The pattern has no closing bracket, so a link that goes on to an anchor in the page
            // counts too.
            EXPECT_TRUE(index.contains(QStringLiteral("](%1").arg(page))) << page.toStdString();
        }
    }
}

TEST_F(HelpViewer, F1AnywhereOpensTheCurrentTopicAndStaysReadableOverAModalDialog)
{
    InstallHelpKey();
    THelpDialog dialog(QStringLiteral("Modal"), HelpContext{90003}, nullptr);
    bool readable = false;
    // exec() blocks until the dialog closes, so the key press is queued beforehand and runs in the
    // dialog's event loop. The reject() at its end lets exec() return.
    QTimer::singleShot(0, [&] {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
        QTest::keyClick(focus, Qt::Key_F1);
        THelpViewer& viewer = Viewer();
        // A modal dialog blocks other windows but not its own child windows, so the viewer must be
        // a window whose parent is the dialog.
        readable = viewer.isVisible() && viewer.parentWidget() == &dialog && viewer.isWindow();
        EXPECT_EQ(viewer.Current().anchor, QStringLiteral("second-part"));
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(readable) << "a modal dialog would block the manual";
    ASSERT_NE(THelpViewer::Existing(), nullptr);
    EXPECT_TRUE(Viewer().isVisible()) << "the manual closes with the dialog";
    // The viewer has let go of its parent by now; as a child it would be hidden and destroyed
    // along with the dialog.
    EXPECT_EQ(Viewer().parentWidget(), nullptr);

    // Outside any dialog, F1 over a plain window opens the topic that is current then.
    gHelpContext = HelpContext{90001};
    QWidget window;
    window.show();
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(Viewer().Current().anchor, QStringLiteral("testing-the-manual"));
}

}  // namespace
}  // namespace qv
