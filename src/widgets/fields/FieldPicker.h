#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// A date or time field's picker: the Date Selection dialog or the time picker, opened beside the field.

namespace qv {

class TFieldEdit;

/// The rectangle a widget covers on the screen: the anchor a picker opens beside.
QRect ScreenRectOf(const QWidget& widget);

/// Where a picker of `size` opens beside a field whose rectangle on the screen is `anchor`, on a screen of
/// `screen`: 5 pixels in from the field's left (at least 5 from the screen's left, and at most so far that it
/// ends 5 pixels inside its right edge), under the field, or above it when it would pass the screen's bottom.
QPoint PickerPosition(const QRect& anchor, QSize size, const QRect& screen);

/// The same for a widget about to be shown, on the screen of the anchor.
QPoint PickerPosition(const QRect& anchor, QSize size);

/// Opens the picker of a date field (the Date Selection dialog) or a time field (the time picker) beside it,
/// on the value it shows, and writes the choice back into the field, which then has the focus. A date
/// field's text that cannot be read opens on today; a time field without a time opens on the end of the day.
/// True when a choice was written; false when the picker was cancelled, or the field is of another kind.
bool OpenFieldPicker(TFieldEdit& field);

/// Lets the field's pickerRequested open its picker. The dialogs of the program do this for every date and
/// time field.
void ConnectPicker(TFieldEdit& field);

}  // namespace qv
