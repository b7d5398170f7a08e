// clang-format off
// Before Qt, whose keyword macros would rewrite the entries' names.
#include "entries/DatabaseSession.h"
#include "entries/format/DateText.h"
#include "search/ViewSearch.h"

#include "shell/bars/StatusBar.h"
// clang-format on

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

bool OpenIsNetworkDatabase()
{
    return gDatabase.isOpen && gDatabase.header.IsNetworkDatabase();
}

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
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, QLatin1String(letter));
}

}  // namespace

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

TStatusBar::~TStatusBar()
{
    gStatusHooks = {};
    if (gStatusBar == this)
        gStatusBar = nullptr;
}

int TStatusBar::BarHeight() const
{
    const QFontMetrics metrics(font());
    return std::max(metrics.height(), kMarkSize) + 9;
}

QSize TStatusBar::sizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 70, BarHeight()};
}

QSize TStatusBar::minimumSizeHint() const
{
    return {0, BarHeight()};
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    ComputeLayout();
    QWidget::resizeEvent(event);
    update();
}

void TStatusBar::ComputeLayout()
{
    const QFontMetrics metrics(font());
    const QRect inner = rect().adjusted(4, 4, -4, -4);
    const int w = metrics.averageCharWidth();
    int left = inner.left();
    const auto place = [&](Pane pane, int width) {
        panes_[static_cast<int>(pane)] = QRect(left, inner.top(), std::max(width, 0), inner.height());
        left += width + kPaneGap;
    };
    place(Pane::Clock, 21 * w);
    place(Pane::Mail, kMarkSize + 4);

    const int searchLeft = left;
    int box = searchLeft + 12 + metrics.horizontalAdvance(QStringLiteral("Search"));
    const int boxTop = inner.top() + std::max(0, (inner.height() - kMarkSize) / 2);
    for (QRect& mark : markBoxes_) {
        mark = QRect(box, boxTop, kMarkSize, kMarkSize);
        box += kMarkSize + 8;
    }
    place(Pane::Search, box - searchLeft);

    place(Pane::Database, 10 * w);
    place(Pane::User, 10 * w);
    place(Pane::Insert, 4 * w);
    place(Pane::ReadOnly, 4 * w);
    place(Pane::Notice, inner.right() + 1 - left);
}

void TStatusBar::Repaint(const QRect& area)
{
    if (autoUpdate_ && isVisible())
        repaint(area);
    else
        update(area);
}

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

void TStatusBar::SetDatabaseName(std::string_view ansi)
{
    databaseName_ = Cut(ansi);
    if (!editorMode_)
        RepaintPane(Pane::Database);
}

void TStatusBar::SetUserName(std::string_view ansi)
{
    userName_ = Cut(ansi);
    if (!editorMode_)
        RepaintPane(Pane::User);
}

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
    return {
        !criteria.whoCat.assignees.selection.IsEmpty(),
        !criteria.whoCat.categories.selection.IsEmpty(),
        criteria.words.has_value() && !criteria.words->keyword.empty(),
        !criteria.priorities.IsOpen(),
        criteria.types != kAllTypes,
    };
}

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

void TStatusBar::ShowEditorPanes(bool on)
{
    if (std::exchange(editorMode_, on) == on)
        return;
    RepaintPane(Pane::Database);
    RepaintPane(Pane::User);
    RepaintPane(Pane::Insert);
}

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
    case Pane::Database: {
        if (editorMode_)
            return QStringLiteral("Line: %1").arg(line_);
        QString name = FromAnsi(databaseName_).toLower();
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        return name;
    }
    case Pane::User:
        if (editorMode_)
            return QStringLiteral("Char: %1").arg(char_);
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
        painter.drawText(pane.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         text);
    };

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
        painter.save();
        painter.setClipRect(area.adjusted(1, 1, -1, -1));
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
