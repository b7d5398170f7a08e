/*
 * Shows the manual's pages in a single window with Contents and Back buttons. Buttons, links and
 * outside callers go through ShowTopic, which records the present topic before Open replaces it;
 * GoBack takes the last one off that history. Present brings the window up and, through BelongTo,
 * makes it a child of the active modal dialog. The event filter on that dialog releases the viewer
 * again when the dialog hides.
 */
#include "widgets/help/HelpViewer.h"

#include "widgets/HelpDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {
namespace {

// Becomes null by itself when the viewer is deleted, for example along with its parent, so
// Instance then makes a new one.
QPointer<THelpViewer> gViewer;

}  // namespace

THelpViewer& THelpViewer::Instance()
{
    if (!gViewer)
        gViewer = new THelpViewer;
    return *gViewer;
}

THelpViewer* THelpViewer::Existing()
{
    return gViewer.data();
}

THelpViewer::THelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), text_(Named(new QTextBrowser, "helpText")),
      back_(Named(new QToolButton, "helpBack"))
{
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QStringLiteral("Quorvane Help"));

    auto* contents = Named(new QToolButton, "helpContents");
    contents->setText(QStringLiteral("&Contents"));
    contents->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_->setText(QStringLiteral("&Back"));
    back_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_->setEnabled(false);
    connect(contents, &QToolButton::clicked, this, [this] { ShowTopic({THelpIndex::kIndexPage, {}}); });
    connect(back_, &QToolButton::clicked, this, &THelpViewer::GoBack);

    // The browser must not load links itself: pages come from PageText, and FollowLink has to see
    // each click to keep the history right.
    text_->setOpenLinks(false);
    connect(text_, &QTextBrowser::anchorClicked, this, &THelpViewer::FollowLink);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(text_, 1);
    resize(640, 560);
}

void THelpViewer::ShowTopic(const HelpTopic& topic)
{
    // Nothing is recorded for the first page, when current_ is still empty, or when the same topic
    // is asked for again, so Back never leads to the topic already shown.
    if (!current_.page.isEmpty() && !(current_ == topic))
        history_.push_back(current_);
    back_->setEnabled(!history_.empty());
    Open(topic);
}

bool THelpViewer::GoBack()
{
    if (history_.empty())
        return false;
    // Copied, since pop_back destroys the element before Open uses it.
    const HelpTopic earlier = history_.back();
    history_.pop_back();
    back_->setEnabled(!history_.empty());
    Open(earlier);
    return true;
}

void THelpViewer::Open(const HelpTopic& topic)
{
    const THelpIndex& manual = THelpIndex::Manual();
    QString markdown = manual.PageText(topic.page);
    current_ = topic;
    if (markdown.isEmpty()) {
        // current_ has to name the page really shown, because FollowLink resolves links without a
        // path against it. The anchor is dropped too, as it belonged to the page that wasn't
        // found.
        current_ = {THelpIndex::kIndexPage, {}};
        markdown = manual.PageText(current_.page);
    }
    text_->setMarkdown(markdown);
    ScrollToAnchor(current_.anchor);
}

void THelpViewer::ScrollToAnchor(const QString& anchor)
{
    text_->verticalScrollBar()->setValue(0);
    text_->moveCursor(QTextCursor::Start);
    if (anchor.isEmpty())
        return;
    QTextDocument* document = text_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The anchor is worked out from the heading as rendered, by the same function that made
        // the index's anchors, so the two compare equal.
        if (block.blockFormat().headingLevel() > 0 && HeadingAnchor(block.text()) == anchor) {
            text_->setTextCursor(QTextCursor(block));
            const qreal top = document->documentLayout()->blockBoundingRect(block).top();
            // Moving the cursor scrolls just far enough to make the heading visible, perhaps at
            // the bottom edge; this puts it at the top.
            text_->verticalScrollBar()->setValue(static_cast<int>(top));
            return;
        }
    }
}

void THelpViewer::FollowLink(const QUrl& link)
{
    if (!link.scheme().isEmpty() && link.scheme() != QLatin1String("qrc")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // A link such as "#using-help" has no path and stays on the current page. Otherwise the last
    // part of the path is the page, so "pages/help.md" gives "help.md".
    const QString page = link.path().isEmpty() ? current_.page : link.path().section(QLatin1Char('/'), -1);
    ShowTopic({page, link.fragment()});
}

void THelpViewer::Present()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The parent is changed only when it is the wrong one, since each change hides and re-creates
    // the window. With no modal dialog left, the viewer becomes independent again.
    if (modal && modal != this && parentWidget() != modal)
        BelongTo(modal);
    else if (!modal && parentWidget())
        BelongTo(nullptr);
    show();
    raise();
    activateWindow();
}

void THelpViewer::BelongTo(QWidget* owner)
{
    // A modal dialog lets only its own windows be used, so the viewer becomes one of them while it lasts.
    if (QWidget* earlier = parentWidget())
        earlier->removeEventFilter(this);
    // setParent hides a widget and may lose its place on the screen, so the geometry is saved and
    // put back. Callers that want the viewer seen must call show() afterwards.
    const QRect place = geometry();
    setParent(owner, Qt::Window);
    setGeometry(place);
    if (owner)
        owner->installEventFilter(this);
}

bool THelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        // Away from the dialog at once, since it may be deleted next; then to the modal window under it, if
        // there is one, once that has become the active one again.
        const bool wasShown = isVisible();
        // This hides the viewer, which is why its visibility is read beforehand.
        BelongTo(nullptr);
        if (wasShown) {
            show();
            QTimer::singleShot(0, this, [this] {
                QWidget* modal = QApplication::activeModalWidget();
                // The user may have closed the viewer before the timer ran; it isn't brought back
                // then.
                if (modal && modal != this && isVisible()) {
                    BelongTo(modal);
                    show();
                }
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv
