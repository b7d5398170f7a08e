#pragma once

#include "widgets/HelpDialog.h"

#include <vector>

class QListWidget;
class QStackedLayout;

namespace qv {

/// A dialog of several pages, chosen from a list beside them. Only the page on view has widgets: a page's
/// widgets are made when it is chosen and deleted when another is, so that a dialog of many pages costs no
/// more than one. The dialog keeps the values of every page in a working copy (a plain struct of its own):
/// EnterPage fills the new page's widgets from it, LeavePage stores them back.
///
/// Each page has its own topic of the manual, current while it is on view. OK should call StorePage() first,
/// and then check and save the working copy.
///
/// The page list is one column as wide as its widest caption, each caption under its page's picture when it
/// has one. Once every page is added, SizePages() makes each page once, off screen, and gives the page area
/// the size of the largest, so that choosing a page moves nothing and clips nothing.
class TPagedDialog : public THelpDialog {
    Q_OBJECT

public:
    TPagedDialog(const QString& title, QWidget* parent, StandardButtons buttons = kOkCancelHelp);

    /// The page on view, -1 before the first.
    int CurrentPage() const { return current_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }

    /// Leaves the page on view (unless it refuses) and enters the other. False when the page on view refused
    /// to be left or the index is not a page.
    bool ShowPage(int index);

protected:
    /// Adds a page to the list; the first page added is entered when the dialog is first shown. `picture`, a
    /// name of widgets/pictures/Pictures.h, is shown above the caption.
    int AddPage(const QString& title, HelpContext help, const char* picture = nullptr);

    /// Gives the page area the size of the largest page, each made once by EnterPage into a widget off
    /// screen and deleted again. Call it once all pages are added and before any is entered; whatever
    /// EnterPage remembers of those widgets is gone afterwards.
    void SizePages();

    /// Makes the page's widgets inside `page`, an empty widget that the dialog owns, and shows the working
    /// copy's values in them.
    virtual void EnterPage(int index, QWidget& page) = 0;

    /// Stores the page's widgets into the working copy. False keeps the page on view, after Refuse().
    virtual bool LeavePage(int index) = 0;

    /// Stores the page on view; for accept(). False when it refused.
    bool StorePage();

    void showEvent(QShowEvent* event) override;

private:
    struct Page {
        QString title;
        HelpContext help;
    };

    void OnListChanged(int row);
    void LayOutList();

    std::vector<Page> pages_;
    QListWidget* list_;
    QWidget* area_;
    QWidget* page_ = nullptr;
    int current_ = -1;
};

}  // namespace qv
