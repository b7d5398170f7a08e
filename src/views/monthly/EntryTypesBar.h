#pragma once

#include "storage/EntryType.h"

#include <QWidget>

#include <array>

class QCheckBox;

namespace qv {

/// The strip across the foot of the Monthly Planner with a box for each of the four kinds of entry it can
/// show. The view owns the search: the bar shows its type mask and says what a click made of it.
class TEntryTypesBar : public QWidget {
    Q_OBJECT
public:
    explicit TEntryTypesBar(QWidget* parent);

    /// Checks the boxes whose bits the mask has, and clears the others.
    void UpdateCheckBoxes(TypeMask mask);

    /// As high as the text of the font and a margin.
    int BarHeight() const;

Q_SIGNALS:
    /// A box was clicked. `mask` is the type mask as it now stands; `added` when the box was checked, and the
    /// search has to be computed again.
    void TypesChanged(TypeMask mask, bool added);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BoxClicked(std::size_t box, bool checked);
    QString Label() const;

    std::array<QCheckBox*, 4> boxes_{};
    TypeMask mask_ = kAllTypes;
};

}  // namespace qv
