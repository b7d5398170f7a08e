/*
 * Shows the chosen date in a header above a month calendar, a row of step buttons and the
 * program's picture, and accepts entries dropped on a day. The calendar control holds the
 * selection: keys, buttons and SetDate all act on it, and its signals lead to DatePicked, which
 * copies the date, redraws the header and starts the settle timer. When no further pick comes in
 * time, or when SettleNow is called, DateSettled runs. MeasureLayout has to run before painting,
 * as it computes the sizes that paintEvent and InvalidateHeader use.
 */
#include "views/calendar/CalPane.h"

#include "editing/drop/EntryDrop.h"
#include "entries/format/DateText.h"
#include "storage/Error.h"
#include "widgets/QtText.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Drawing.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

// The header's fonts, by character height in pixels.
constexpr int kPaneFontHeight = 8;
constexpr int kSmallHeaderHeight = 14;
constexpr int kWeekdayHeight = 18;
constexpr int kDayNumberHeight = 36;

constexpr int kInset = 6;  ///< the margin inside the pane's double frame

QFont StockFont(int pixelHeight, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

// Built anew by both MeasureLayout and PaintHeader, so that the header is painted with the fonts
// it was measured with.
struct HeaderFonts {
    QFont small = StockFont(kSmallHeaderHeight, QFont::Normal);
    QFont weekday = StockFont(kWeekdayHeight, QFont::Normal);
    QFont dayNumber = StockFont(kDayNumberHeight, QFont::ExtraBold);
};

int LineHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.height() + std::max(0, metrics.leading());
}

}  // namespace

TCalPane::TCalPane(TDatabaseSession& session, PackedDateTime date, QWidget* parent)
    : QWidget(parent), session_(session), date_(date.DateOnly()),
      font_(StockFont(kPaneFontHeight, QFont::Normal))
{
    setObjectName(QStringLiteral("calendarPane"));
    setAutoFillBackground(false);
    calendar_ = new TCalendarControl(this, font_);
    buttons_ = std::make_unique<CalendarButtons>(CalendarButtons::Make(this, CalendarButtons::TabStops::No));

    // Every pick restarts this single-shot timer, so a quick run of picks ends in one DateSettled,
    // timed from the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &TCalPane::DateSettled);

    connect(calendar_, &TCalendarControl::dateChanged, this, [this] { DatePicked(true); });
    connect(calendar_, &TCalendarControl::dateChosen, this, [this] { DatePicked(true); });
    connect(calendar_, &TCalendarControl::escaped, this, [this] { DatePicked(false); });
    connect(buttons_->monthBack, &QAbstractButton::clicked, this, [this] { Step(CalendarStep::MonthBack); });
    connect(buttons_->weekBack, &QAbstractButton::clicked, this, [this] { Step(CalendarStep::WeekBack); });
    connect(buttons_->weekOn, &QAbstractButton::clicked, this, [this] { Step(CalendarStep::WeekOn); });
    connect(buttons_->monthOn, &QAbstractButton::clicked, this, [this] { Step(CalendarStep::MonthOn); });
    connect(buttons_->today, &QAbstractButton::clicked, this, &TCalPane::GoToToday);

    calendar_->SetDate(date_);
    // Set last, because DatePicked does nothing until then: a signal from the SetDate above must
    // not start the timer while the pane is being built.
    ready_ = true;
}

TCalPane::~TCalPane() = default;

PackedDateTime TCalPane::Date() const
{
    return date_;
}

void TCalPane::SetDate(PackedDateTime date)
{
    calendar_->SetDate(date);
}

void TCalPane::RedrawCalendar()
{
    calendar_->MeasureGrid();
    calendar_->repaint();
}

void TCalPane::InvalidateHeader()
{
    // The same rectangle that paintEvent tests and PaintHeader fills; if they differed, a change
    // of date could leave part of the header stale.
    update(QRect(QPoint(kInset, 4), QPoint(width_ - kInset - 1, headerHeight_ + 3)));
}

// Without a date (the calendar's escape) date_ stays as it is, yet the timer starts and the header
// is redrawn, so DateSettled follows there too.
void TCalPane::DatePicked(bool withDate)
{
    if (!ready_)
        return;
    if (withDate) {
        const PackedDateTime picked = calendar_->SelectedDate();
        // From 15 March, a pick of 2 April differs in month and brings April into the grid. The
        // flag keeps this branch from being entered again by a signal from SetDate, and during a
        // week step it keeps the grid from being set anew.
        if (!stepping_ && (picked.Month() != date_.Month() || picked.Year() != date_.Year())) {
            // A day of a neighbouring month brings its month into the grid.
            stepping_ = true;
            calendar_->SetDate(picked);
            stepping_ = false;
        }
        date_ = picked.DateOnly();
    }
    settle_.start();
    InvalidateHeader();
}

void TCalPane::Step(CalendarStep step)
{
    const bool week = step == CalendarStep::WeekBack || step == CalendarStep::WeekOn;
    if (week)
        stepping_ = true;  // a week keeps the grid where it is, but for one row
    StepCalendar(*calendar_, step);
    // Cleared after month steps too, where it was not set; left standing, it would stop later
    // picks from bringing their month into the grid.
    stepping_ = false;
}

void TCalPane::GoToToday()
{
    calendar_->SetDate(GetPackedNow().DateOnly());
}

void TCalPane::SettleNow()
{
    // With no timer running, no pick is waiting to be reported. Otherwise the timer is stopped
    // first, so that it cannot report the same pick a second time.
    if (!settle_.isActive())
        return;
    settle_.stop();
    DateSettled();
}

void TCalPane::DateSettled()
{
    // Each kind of pane moves its own view; this one has none.
    ErrorCode = Error::Internal;
}

// --- Layout and painting
// ----------------------------------------------------------------------------------------

int TCalPane::MeasureLayout(const QRect& area)
{
    const HeaderFonts fonts;
    const QFontMetrics dayNumber(fonts.dayNumber);
    const QFontMetrics weekday(fonts.weekday);
    headerHeight_ =
        std::max(dayNumber.height(), LineHeight(fonts.weekday) + 2 * QFontMetrics(fonts.small).height() +
                                         std::max(0, QFontMetrics(fonts.small).leading()));
    // Measured with fixed sample texts, so the pane's width does not change with the date.
    const int headerWidth = weekday.horizontalAdvance(QStringLiteral("Wednesday")) +
                            dayNumber.horizontalAdvance(QStringLiteral("28"));

    calendar_->MeasureGrid();
    const MonthGrid& outer = calendar_->Painter().Outer();
    const int calendarWidth = outer.Width() + 1;
    calendarHeight_ = outer.Height() + 1;
    width_ = std::max(headerWidth, calendarWidth) + 2 * kInset;
    calendar_->setGeometry(kInset, headerHeight_ + 14, calendarWidth, calendarHeight_);

    // The row is six units wide: four single buttons and a double one for today. With width_ at
    // 180 a side is 156 / 6 = 26, so the buttons run from 12 to 167 and leave 12 pixels at the
    // right.
    const int side = std::max(1, (width_ - 24) / 6);
    buttonAreaHeight_ = 2 * side + 8;
    // Four pixels below the top of the frame that paintEvent draws around the buttons; the two
    // offsets, 25 and 21, have to change together.
    const int y = headerHeight_ + calendarHeight_ + 25;
    const int left = 2 * kInset;
    buttons_->monthBack->setGeometry(left, y, side, side);
    buttons_->weekBack->setGeometry(side + left, y, side, side);
    buttons_->today->setGeometry(2 * side + left, y, 2 * side, side);
    buttons_->weekOn->setGeometry(4 * side + left, y, side, side);
    buttons_->monthOn->setGeometry(5 * side + left, y, side, side);

    height_ = area.height();
    setGeometry(area.left(), area.top(), width_, height_);
    return width_;
}

QSize TCalPane::sizeHint() const
{
    return {width_, height_};
}

void TCalPane::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), kFaceGrey);
    Draw3DFrame(painter, rect(), kSunkenFrame, 2);

    const int buttonsTop = headerHeight_ + calendarHeight_ + 21;
    DrawBevel(
        painter,
        QRect(QPoint(kInset, buttonsTop), QPoint(width_ - kInset - 1, buttonsTop + buttonAreaHeight_ - 1)),
        false);

    const QRect header(QPoint(kInset, 4), QPoint(width_ - kInset - 1, headerHeight_ + 3));
    if (event->region().intersects(header))
        PaintHeader(painter);

    const QRect rest(QPoint(kInset, buttonsTop + buttonAreaHeight_ + 7),
                     QPoint(width_ - kInset - 1, height() - 5));
    // In a low pane this height is small or negative, and neither the bevel nor the picture is
    // drawn.
    if (rest.height() > 2) {
        DrawBevel(painter, rest, false);
        // The program's picture fills the free space below the buttons when it fits.
        const int side = std::min(rest.width(), rest.height()) - 8;
        constexpr int kSmallestPicture = 32;
        // A free space of 168 by 60 gives a side of 52 and a picture of that size; 168 by 200
        // gives 160, held to 96; 168 by 39 gives 31 and no picture.
        if (side >= kSmallestPicture) {
            const int shown = std::min(side, 96);
            const QPixmap picture =
                QIcon(QString::fromLatin1(picture::kProgramIcon)).pixmap(QSize(shown, shown));
            painter.drawPixmap(rest.center().x() - shown / 2 + 1, rest.center().y() - shown / 2 + 1, picture);
        }
    }
}

void TCalPane::PaintHeader(QPainter& painter)
{
    const HeaderFonts fonts;
    painter.save();
    const QRect header(QPoint(kInset, 4), QPoint(width_ - kInset - 1, headerHeight_ + 3));
    painter.fillRect(header, kFaceGrey);

    painter.setFont(fonts.dayNumber);
    painter.setPen(dayColour_);
    painter.drawText(QRect(kInset, 4, width_ - 2 * kInset, headerHeight_), Qt::AlignRight | Qt::AlignTop,
                     QString::number(date_.Day()));

    painter.setPen(Qt::black);
    int y = 4;
    const auto line = [&](const QFont& font, const QString& text) {
        painter.setFont(font);
        painter.drawText(QPoint(kInset, y + QFontMetrics(font).ascent()), text);
        y += LineHeight(font);
    };
    line(fonts.weekday, FromAnsi(WeekdayName(GetWeekday(date_))));
    line(fonts.small, FromAnsi(MonthName(date_.Month())));
    line(fonts.small, QString::number(date_.Year()));
    painter.restore();
}

void TCalPane::keyPressEvent(QKeyEvent* event)
{
    // Straight to the calendar's handler, not through the application: a key that the calendar leaves (F1,
    // Tab) comes back up to the pane, and must go on to the view rather than round again.
    calendar_->TakeKey(*event);
}

// --- Drops
// ------------------------------------------------------------------------------------------------------

bool TCalPane::IsOverCalendar(QPoint globalPoint) const
{
    return calendar_->DateAtPoint(calendar_->mapFromGlobal(globalPoint)).has_value();
}

DropAnswer TCalPane::QueryDrop(DragInfo& drag)
{
    // The position is tested before the type: a message dragged outside the days is passed on, and
    // only one over a day is refused.
    if (!isVisible() || !IsOverCalendar(drag.globalPoint))
        return DropAnswer::Pass;
    if (drag.box.Type() == EntryType::Message)
        return DropAnswer::Refuse;
    drag.cursor = DragInfo::Cursor::Move;
    return DropAnswer::Accept;
}

bool TCalPane::DropEntry(DragInfo& drag)
{
    // Worked out again from the drop point, as QueryDrop keeps no day. A drop beside the days, or
    // an empty box, ends here with nothing changed.
    const auto day = calendar_->DateAtPoint(calendar_->mapFromGlobal(drag.globalPoint));
    if (!day || drag.box.IsEmpty())
        return false;
    const DroppedEntry dropped{.record = drag.box.record,
                               .type = drag.box.Type(),
                               .occurrence = drag.box.IsOccurrence(),
                               .date = drag.box.dateTime};
    return DropEntryOn(session_, dropped, {.place = DropPlace::Calendar, .day = *day});
}

}  // namespace qv
