#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Declared, not included: moc cannot read the string table, nor the standard headers of C++20.
enum class StringId : std::uint16_t;
class PackedDateTime;

class TViewSearch;

/// The line along the bottom of the frame. Normally it shows, from left to right, the date and time, the
/// new-message mark, the search marks of the active view, the database and user names (or, while text is
/// edited, the editor's line, column, insert mode and read-only marks) and a product notice. Any part of the
/// program can replace all of that by one message, a numbered string: menu help, a button's help, a view's
/// help line, a lock that is being waited for, the word that goes with a beep.
///
/// Each setter stores its value and repaints only its pane.
class TStatusBar : public QWidget {
    Q_OBJECT

public:
    /// The panes of the normal state, from left to right.
    enum class Pane { Clock, Mail, Search, Database, User, Insert, ReadOnly, Notice };
    static constexpr int kPanes = 8;

    /// The marks of the search pane, in their order.
    enum class SearchMark { Assignee, Category, Word, Priority, EntryType };
    static constexpr int kSearchMarks = 5;

    explicit TStatusBar(QWidget* frame);
    ~TStatusBar() override;

    /// Shows the string alone in the whole line; -1 goes back to the panes. A number without a text shows a
    /// blank line.
    void SetMessage(int stringNumber);
    void SetMessage(StringId id) { SetMessage(static_cast<int>(id)); }

    /// One line that is not a numbered string: the word that goes with a beep. ClearMessage, or SetMessage
    /// of any number, takes it away.
    void SetMessageText(std::string_view ansi);
    void ClearMessage() { SetMessage(-1); }

    bool InMessageMode() const { return messageMode_; }

    /// The time now. The main timer calls it.
    void UpdateClock();
    void SetClock(PackedDateTime now);

    /// At most 8 characters; empty while no database is open. It is shown with only its first letter in
    /// capitals.
    void SetDatabaseName(std::string_view ansi);

    /// At most 8 characters, shown as given, and only in a network database: the open database, unless
    /// SetNetworkDatabase says otherwise.
    void SetUserName(std::string_view ansi);
    void SetNetworkDatabase(bool network);

    void SetMailIndicator(bool on);

    /// From the search of the view that now works, or none.
    void UpdateSearchIndicators(const TViewSearch* search);
    void SetSearchMarks(const std::array<bool, kSearchMarks>& marks, bool haveSearch);

    // The text editor's panes.
    void ShowEditorPanes(bool on);
    void SetInsertMode(bool insert);
    void SetLineChar(int line, int character);
    void SetReadOnly(bool readOnly);

    /// Off: a setter only marks its pane for the next repaint, so that a burst of changes paints once.
    void SetAutoUpdate(bool on);

    /// What a pane shows now; the message line's text in message mode. For the tests, and for the manual's
    /// pictures.
    QString PaneText(Pane pane) const;
    QString MessageText() const;
    QRect PaneRect(Pane pane) const;
    QRect MarkRect(SearchMark mark) const;
    bool MarkShown(SearchMark mark) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Repaint(const QRect& area);
    void RepaintPane(Pane pane) { Repaint(panes_[static_cast<int>(pane)]); }
    void ComputeLayout();
    /// After a change of what a pane shows: true when the panes moved, and the whole line was repainted.
    bool LayOutAgain();
    int BarHeight() const;

    bool autoUpdate_ = true;
    std::uint32_t now_;  ///< a PackedDateTime
    bool editorMode_ = false;
    bool messageMode_ = false;
    QString message_;
    bool mail_ = false;
    bool insert_ = false;
    bool readOnly_ = false;
    int line_ = 0;
    int char_ = 0;
    bool haveSearch_ = false;
    std::array<bool, kSearchMarks> marks_{};
    std::string databaseName_;
    std::string userName_;
    std::optional<bool> network_;
    std::array<QRect, kPanes> panes_{};
    std::array<QRect, kSearchMarks> markBoxes_{};
};

/// Null before the frame makes it and after the frame is gone.
inline TStatusBar* gStatusBar = nullptr;

/// The criteria that the search has, in the order of the marks: the same tests as the Search menu's.
std::array<bool, TStatusBar::kSearchMarks> SearchMarksOf(const TViewSearch& search);

}  // namespace qv
