#include "widgets/FieldSizes.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>

namespace qv {

void FitToCharacters(QLineEdit& field, int characters)
{
    // A line edit's own size hint is room for 17 of them, within its frame and margins.
    constexpr int kHintCharacters = 17;
    const int character = field.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const int frame = field.sizeHint().width() - kHintCharacters * character;
    field.setFixedWidth(characters * character + frame);
}

void FitToRows(QListWidget& list, int rows)
{
    const int row = list.count() > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height();
    list.setFixedHeight(rows * row + 2 * list.frameWidth());
}

}  // namespace qv
