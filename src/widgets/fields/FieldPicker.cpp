/*
 * Places and runs the picker of a date or time field. OpenFieldPicker parses the field's current
 * text without changing the field, opens the dialog on that value, and writes the choice back
 * through the field's setter, so that it also becomes the value to fall back to. A cancelled
 * dialog leaves the field as it was. ConnectPicker ties this to the field's own request signal.
 */
#include "widgets/fields/FieldPicker.h"

#include "entries/Now.h"
#include "entries/parse/FieldParser.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/DateFields.h"
#include "widgets/time/TimeControl.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace qv {
namespace {

constexpr int kInset = 5;

}  // namespace

QRect ScreenRectOf(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

QPoint PickerPosition(const QRect& anchor, QSize size, const QRect& screen)
{
    int x = std::max(anchor.left() + kInset, screen.left() + kInset);
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: on a screen from 0
    // to 1919, a picker 300 wide starts at 1615 at most.
    const int rightmost = screen.right() + 1 - kInset - size.width();
    // Applied last, so the right limit wins over the left one when the picker is too wide for
    // both.
    x = std::min(x, rightmost);
    int y = anchor.bottom() + 1;
    if (y + size.height() > screen.bottom() + 1)
        y = anchor.top() - size.height();
    return {x, y};
}

QPoint PickerPosition(const QRect& anchor, QSize size)
{
    // No screen is found when the anchor's centre lies outside them all, as for a window dragged
    // partly away.
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? PickerPosition(anchor, size, screen->geometry()) : anchor.bottomLeft();
}

bool OpenFieldPicker(TFieldEdit& field)
{
    const PackedDateTime today = gNow.IsDated() ? gNow : GetPackedNow();
    const std::string text = ToAnsi(field.text());
    if (auto* dateField = qobject_cast<TDateEdit*>(&field)) {
        // Stays the choice when the text is unreadable, empty or holds no dated value.
        PackedDateTime date = today.DateOnly();
        const auto read = ParseFieldText(FieldKind::Date, text, {.allowNone = true, .fieldDate = today});
        if (read)
            if (const auto* shown = std::get_if<CalendarDate>(&*read); shown && shown->date.IsDated())
                date = shown->date.DateOnly();
        TDateSelectionDialog dialog(date, ScreenRectOf(field), field.window());
        if (!dialog.Run())
            return false;
        dateField->SetDate(dialog.Date());
        field.setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (auto* timeField = qobject_cast<TTimeEdit*>(&field)) {
        int minutes = kNoTime;
        const auto read = ParseFieldText(FieldKind::Time, text, {.allowNone = true});
        if (read)
            if (const auto* shown = std::get_if<TimeOfDay>(&*read))
                minutes = shown->minute;
        TTimePickerDialog dialog(minutes, ScreenRectOf(field), field.window());
        if (!dialog.Run())
            return false;
        timeField->SetTime(dialog.Minutes());
        field.setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void ConnectPicker(TFieldEdit& field)
{
    // The field is also the connection's context, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&field, &TFieldEdit::pickerRequested, &field, [&field] { OpenFieldPicker(field); });
}

}  // namespace qv
