#pragma once

#include "widgets/help/HelpTopics.h"

#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

namespace qv {

/// The window in which the manual is read. There is one, made at the first request for help. It is modeless,
/// and stays readable while a modal dialog is up: while one is, it belongs to that dialog's window.
class THelpViewer : public QWidget {
    Q_OBJECT

public:
    /// The one viewer, made now if there is none.
    static THelpViewer& Instance();

    /// The viewer, or null while there is none.
    static THelpViewer* Existing();

    /// Opens the page at the heading (at its top when the anchor is empty or not found on it), keeping the
    /// page shown so far for Back. A page that does not exist opens the index.
    void ShowTopic(const HelpTopic& topic);

    /// Shows the window over whatever is active now, and makes it readable there.
    void Present();

    const HelpTopic& Current() const { return current_; }

    /// Back to the page shown before; false when there is none.
    bool GoBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit THelpViewer(QWidget* parent = nullptr);

    void Open(const HelpTopic& topic);
    void FollowLink(const QUrl& link);
    void ScrollToAnchor(const QString& anchor);
    void BelongTo(QWidget* owner);

    QTextBrowser* text_;
    QToolButton* back_;
    HelpTopic current_;
    std::vector<HelpTopic> history_;
};

}  // namespace qv
