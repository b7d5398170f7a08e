/*
 * Paints a status line either as a row of sunken panes or as one message over the whole width. The
 * setters store a value and ask for painting through Repaint; paintEvent reads the stored state
 * back, for the panes mostly through PaneText, so texts are put together when they are painted.
 * ComputeLayout fills the rectangles that both painting and repainting use, and has to run again
 * when the bar's size or one of the two names changes. The constructor also ties the bar to
 * gStatusHooks, and the destructor unties it.
 */
#include "shell/bars/StatusBar.h"

#include "entries/DatabaseSession.h"
#include "entries/format/DateText.h"
#include "search/ViewSearch.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/StatusWord.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace qv {
namespace {

constexpr int kMarkSize = 15;
constexpr int kPaneGap = 4;
constexpr int kNameLength = 8;
constexpr std::size_t kDateLength = 20;
constexpr int kTextLeft = 3;   ///< from a pane's left edge to its text
constexpr int kTextRight = 3;  ///< room kept after the widest text

// This table and the letters below are indexed by the number of a SearchMark, so their order must
// follow that enum: index 2 is Word, with "search-by-word" and "W".
constexpr const char* kMarkPictures[] = {"search-by-assignee", "search-by-category", "search-by-word",
                                         "search-by-priority", "search-by-entry-type"};
constexpr const char* kMarkLetters[] = {"A", "C", "W", "P", "T"};
constexpr char kMailPicture[] = "new-mail";

QFont BarFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

// The header is looked at only while a database is open; with none open the answer is false.
bool OpenIsNetworkDatabase()
{
    return gDatabase.isOpen && gDatabase.header.IsNetworkDatabase();
}

/// Stored in capitals, shown with only its first letter in capitals.
QString ShownDatabaseName(const std::string& ansi)
{
    QString name = FromAnsi(ansi).toLower();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// Keeps the first 8 bytes: "ACCOUNTING" becomes "ACCOUNTI". A shorter or empty name comes back
// whole.
std::string Cut(std::string_view name)
{
    return std::string(name.substr(0, kNameLength));
}

/// A picture of resources/icons, or a letter in a box while there is none.
void DrawMark(QPainter& painter, const QRect& box, const char* picture, const char* letter)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture));
    if (QFile::exists(path)) {
        LoadIcon(picture).paint(&painter, box);
        return;
    }
    // The outline of drawRect lies one pixel past the rectangle at the right and bottom, so the
    // box is made one smaller to stay within the mark's 15 by 15 pixels.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, QLatin1String(letter));
}

}  // namespace

// The bold font has to be set before ComputeLayout, which measures texts with it. The hooks
// capture `this`, so they may be called only while the bar lives.
TStatusBar::TStatusBar(QWidget* frame) : QWidget(frame), now_(GetPackedNow().Bits())
{
    setObjectName(QStringLiteral("statusBar"));
    setFont(BarFont(*this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gStatusHooks.showWord = [this](const QString& word) { SetMessageText(ToAnsi(word)); };
    gStatusHooks.beginLockWait = [this](const QString& text) { SetMessageText(ToAnsi(text)); };
    gStatusHooks.endLockWait = [this] { ClearMessage(); };
    ComputeLayout();
}

// Emptying the hooks keeps a later beep or lock wait from calling into a destroyed bar. gStatusBar
// is cleared only when it points to this one.
TStatusBar::~TStatusBar()
{
    gStatusHooks = {};
    if (gStatusBar == this)
        gStatusBar = nullptr;
}

// ComputeLayout takes 4 pixels off above and below, so one of the 9 added here is left to the
// panes: a font 12 pixels high gives a bar of 15 + 9 = 24 and panes of 16.
int TStatusBar::BarHeight() const
{
    const QFontMetrics metrics(font());
    return std::max(metrics.height(), kMarkSize) + 9;
}

QSize TStatusBar::sizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 70, BarHeight()};
}

// The width of 0 lets the frame become narrower than the panes together; those at the right are
// then cut off by the bar's edge.
QSize TStatusBar::minimumSizeHint() const
{
    return {0, BarHeight()};
}

// The pane rectangles must be computed anew before the next painting: their height and the width
// of the notice follow the bar's size.
void TStatusBar::resizeEvent(QResizeEvent* event)
{
    ComputeLayout();
    QWidget::resizeEvent(event);
    update();
}

namespace {

/// A pane is as wide as its share of average characters, and never narrower than the widest text that it
/// can show: a bold W is far wider than an average character, and nothing that a pane shows is cut.
int PaneWidth(const QFontMetrics& metrics, int averageCharacters, std::initializer_list<QString> widest)
{
    // With an average character of 7 pixels a share of 10 gives 70. A text 82 pixels wide raises
    // that to 82 + 3 + 3 = 88.
    int width = averageCharacters * metrics.averageCharWidth();
    for (const QString& text : widest)
        width = std::max(width, metrics.horizontalAdvance(text) + kTextLeft + kTextRight);
    return width;
}

/// The widest date and time that the clock can show in the present display settings: every weekday in every
/// month, at a time of the widest digits.
int ClockWidth(const QFontMetrics& metrics)
{
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        // Seven days in a row meet each weekday once, and the 22nd to the 28th all have two
        // digits, so the day number is at its longest as well.
        for (int day = 22; day <= 28; ++day) {
            // The time is counted in minutes from midnight: 12 * 60 + 48 = 768 stands for 12:48.
            const PackedDateTime date(2030, month, day, 12 * 60 + 48);
            for (const DateStyle style : {DateStyle::Weekday, DateStyle::Year}) {
                const std::string text =
                    FormatDate(date, style, kDateLength) + ' ' + FormatTime(date.Minute(), TimePadding::None);
                widest = std::max(widest, metrics.horizontalAdvance(FromAnsi(text)));
            }
        }
    }
    return widest + kTextLeft + kTextRight;
}

}  // namespace

// Places the panes from left to right. Each call of `place` starts where the one before it ended,
// plus the gap, so the order of the calls is the order on the screen. The rectangles depend on the
// font, the bar's size and both names, and a change of any of them needs a new run.
void TStatusBar::ComputeLayout()
{
    const QFontMetrics metrics(font());
    const QRect inner = rect().adjusted(4, 4, -4, -4);
    int left = inner.left();
    const auto place = [&](Pane pane, int width) {
        // A negative width is stored as 0. That can happen only to the notice, which gets what the
        // other panes leave over in a narrow bar.
        panes_[static_cast<int>(pane)] = QRect(left, inner.top(), std::max(width, 0), inner.height());
        left += width + kPaneGap;
    };
    place(Pane::Clock, std::max(21 * metrics.averageCharWidth(), ClockWidth(metrics)));
    place(Pane::Mail, kMarkSize + 4);

    const int searchLeft = left;
    // The mark boxes start 12 pixels plus the word's width into the pane. Each takes 15 + 8 = 23
    // pixels, so the five add 115, and the pane ends 8 pixels after the last box.
    int box = searchLeft + 12 + metrics.horizontalAdvance(QStringLiteral("Search"));
    const int boxTop = inner.top() + std::max(0, (inner.height() - kMarkSize) / 2);
    for (QRect& mark : markBoxes_) {
        mark = QRect(box, boxTop, kMarkSize, kMarkSize);
        box += kMarkSize + 8;
    }
    place(Pane::Search, box - searchLeft);

    // The editor's line and character go up to five digits. A name of 8 wide letters needs more than its
    // share, and takes it from the notice.
    place(Pane::Database,
          PaneWidth(metrics, 10, {QStringLiteral("Line: 99999"), ShownDatabaseName(databaseName_)}));
    place(Pane::User, PaneWidth(metrics, 10, {QStringLiteral("Char: 99999"), FromAnsi(userName_)}));
    place(Pane::Insert, PaneWidth(metrics, 4, {QStringLiteral("Ins"), QStringLiteral("Ov")}));
    place(Pane::ReadOnly, PaneWidth(metrics, 4, {QStringLiteral("RO")}));
    // The right() of a QRect is its last pixel inside, hence the 1: with right() at 795 and `left`
    // at 600 the notice is 196 pixels wide.
    place(Pane::Notice, inner.right() + 1 - left);
}

// repaint() paints before it returns, so a change is seen even when the program is busy and does
// not get back to its event loop. update() only queues the area, and Qt joins queued areas into
// one painting.
void TStatusBar::Repaint(const QRect& area)
{
    if (autoUpdate_ && isVisible())
        repaint(area);
    else
        update(area);
}

// Numbers outside 1 to 0xFFFF are not looked up, since the cast to the 16-bit StringId would turn
// 70000 into 4464 and show an unrelated string. They blank the line, except for -1, which ends
// message mode. The whole bar is repainted, as either state covers all of it.
void TStatusBar::SetMessage(int stringNumber)
{
    messageMode_ = stringNumber != -1;
    message_ = messageMode_ && stringNumber > 0 && stringNumber <= 0xFFFF
                   ? LoadText(static_cast<StringId>(stringNumber))
                   : QString();
    Repaint(rect());
}

void TStatusBar::SetMessageText(std::string_view ansi)
{
    messageMode_ = true;
    message_ = FromAnsi(ansi);
    Repaint(rect());
}

void TStatusBar::UpdateClock()
{
    SetClock(GetPackedNow());
}

void TStatusBar::SetClock(PackedDateTime now)
{
    now_ = now.Bits();
    RepaintPane(Pane::Clock);
}

// The pane's width depends on the name, so the layout is tried first. When it moved, LayOutAgain
// has painted everything; when not, the pane needs painting only outside editor mode, for in that
// mode it shows the line number.
void TStatusBar::SetDatabaseName(std::string_view ansi)
{
    databaseName_ = Cut(ansi);
    if (!LayOutAgain() && !editorMode_)
        RepaintPane(Pane::Database);
}

void TStatusBar::SetUserName(std::string_view ansi)
{
    userName_ = Cut(ansi);
    if (!LayOutAgain() && !editorMode_)
        RepaintPane(Pane::User);
}

bool TStatusBar::LayOutAgain()
{
    const auto before = panes_;
    ComputeLayout();
    if (panes_ == before)
        return false;
    Repaint(rect());
    return true;
}

// From the first call on, the value given here decides whether the user name is shown, and the
// open database is no longer asked.
void TStatusBar::SetNetworkDatabase(bool network)
{
    network_ = network;
    if (!editorMode_)
        RepaintPane(Pane::User);
}

void TStatusBar::SetMailIndicator(bool on)
{
    mail_ = on;
    RepaintPane(Pane::Mail);
}

std::array<bool, TStatusBar::kSearchMarks> SearchMarksOf(const TViewSearch& search)
{
    const SearchCriteria& criteria = search.criteria;
    // An assignee or category criterion is one that the user chose; the member's default selection, which
    // every search follows until then, is none.
    std::array<bool, TStatusBar::kSearchMarks> marks{};
    marks[static_cast<int>(TStatusBar::SearchMark::Assignee)] = criteria.whoCat.assignees.isExplicit;
    marks[static_cast<int>(TStatusBar::SearchMark::Category)] = criteria.whoCat.categories.isExplicit;
    marks[static_cast<int>(TStatusBar::SearchMark::Word)] = criteria.words.has_value();
    marks[static_cast<int>(TStatusBar::SearchMark::Priority)] = !criteria.priorities.IsOpen();
    marks[static_cast<int>(TStatusBar::SearchMark::EntryType)] = criteria.types != kAllTypes;
    return marks;
}

// Without a search the marks are all off, and haveSearch_ false makes MarkShown answer false for
// each of them.
void TStatusBar::UpdateSearchIndicators(const TViewSearch* search)
{
    SetSearchMarks(search != nullptr ? SearchMarksOf(*search) : std::array<bool, kSearchMarks>{},
                   search != nullptr);
}

void TStatusBar::SetSearchMarks(const std::array<bool, kSearchMarks>& marks, bool haveSearch)
{
    marks_ = marks;
    haveSearch_ = haveSearch;
    RepaintPane(Pane::Search);
}

// An unchanged mode returns early and spares the repaint. The three panes are those whose text
// depends on editorMode_; the read-only pane shows its mark in both modes.
void TStatusBar::ShowEditorPanes(bool on)
{
    if (std::exchange(editorMode_, on) == on)
        return;
    RepaintPane(Pane::Database);
    RepaintPane(Pane::User);
    RepaintPane(Pane::Insert);
}

// The value is kept outside editor mode too, and appears when ShowEditorPanes turns the mode on;
// until then the pane is empty and needs no painting.
void TStatusBar::SetInsertMode(bool insert)
{
    insert_ = insert;
    if (editorMode_)
        RepaintPane(Pane::Insert);
}

void TStatusBar::SetLineChar(int line, int character)
{
    line_ = line;
    char_ = character;
    if (editorMode_) {
        RepaintPane(Pane::Database);
        RepaintPane(Pane::User);
    }
}

void TStatusBar::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    RepaintPane(Pane::ReadOnly);
}

// Turning it on paints the whole bar at once, which also shows what was changed while it was off.
void TStatusBar::SetAutoUpdate(bool on)
{
    autoUpdate_ = on;
    if (on && isVisible())
        repaint();
}

bool TStatusBar::MarkShown(SearchMark mark) const
{
    return haveSearch_ && marks_[static_cast<int>(mark)];
}

QString TStatusBar::MessageText() const
{
    return messageMode_ ? message_ : QString();
}

QString TStatusBar::PaneText(Pane pane) const
{
    switch (pane) {
    case Pane::Clock: {
        const auto now = PackedDateTime::FromBits(now_);
        return FromAnsi(FormatDate(now, DateStyle::Automatic, kDateLength) + ' ' +
                        FormatTime(now.Minute(), TimePadding::None));
    }
    case Pane::Mail:
        return mail_ ? QStringLiteral("Mail") : QString();
    case Pane::Search:
        for (int mark = 0; mark < kSearchMarks; ++mark)
            if (MarkShown(static_cast<SearchMark>(mark)))
                return QStringLiteral("Search:");
        return {};
    case Pane::Database:
        if (editorMode_)
            return QStringLiteral("Line: %1").arg(line_);
        return ShownDatabaseName(databaseName_);
    case Pane::User:
        if (editorMode_)
            return QStringLiteral("Char: %1").arg(char_);
        // A value from SetNetworkDatabase wins, be it true or false; only while there is none does
        // the open database decide. A user name in a single-user database is therefore stored but
        // not shown.
        return network_.value_or(OpenIsNetworkDatabase()) ? FromAnsi(userName_) : QString();
    case Pane::Insert:
        return editorMode_ ? (insert_ ? QStringLiteral("Ins") : QStringLiteral("Ov")) : QString();
    case Pane::ReadOnly:
        return readOnly_ ? QStringLiteral("RO") : QString();
    case Pane::Notice:
        return LoadText(StringId::ProductNotice);
    }
    return {};
}

QRect TStatusBar::PaneRect(Pane pane) const
{
    return panes_[static_cast<int>(pane)];
}

QRect TStatusBar::MarkRect(SearchMark mark) const
{
    return markBoxes_[static_cast<int>(mark)];
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(colours.color(QPalette::WindowText));

    const auto drawText = [&](const QRect& pane, const QString& text) {
        painter.drawText(pane.adjusted(kTextLeft, 0, -2, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    };

    // A message hides the panes without touching their values. Setters called meanwhile still
    // store theirs, and these appear once the message is cleared.
    if (messageMode_) {
        const QRect pane = rect().adjusted(4, 4, -4, -4);
        qDrawShadePanel(&painter, pane, colours, true, 1);
        painter.setClipRect(pane.adjusted(1, 1, -1, -1));
        drawText(pane, message_.isEmpty() ? QStringLiteral(" ") : message_);
        return;
    }

    for (int index = 0; index < kPanes; ++index) {
        const auto pane = static_cast<Pane>(index);
        const QRect area = PaneRect(pane);
        qDrawShadePanel(&painter, area, colours, true, 1);
        // The clip must be undone after each pane, or the frame and text of the next would be cut
        // to this one's inside.
        painter.save();
        painter.setClipRect(area.adjusted(1, 1, -1, -1));
        // The mail pane shows a mark instead of its PaneText. It is 15 + 4 = 19 pixels wide, so
        // the 2 at the left centre the mark, and the top is borrowed from the search marks to keep
        // them all in one row.
        if (pane == Pane::Mail) {
            if (mail_)
                DrawMark(painter,
                         QRect(area.left() + 2, MarkRect(SearchMark::Assignee).top(), kMarkSize, kMarkSize),
                         kMailPicture, "M");
        } else if (pane == Pane::Search) {
            drawText(area, PaneText(pane));
            for (int mark = 0; mark < kSearchMarks; ++mark)
                if (MarkShown(static_cast<SearchMark>(mark)))
                    DrawMark(painter, markBoxes_[mark], kMarkPictures[mark], kMarkLetters[mark]);
        } else {
            drawText(area, PaneText(pane));
        }
        painter.restore();
    }
}

}  // namespace qv
