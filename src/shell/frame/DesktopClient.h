#pragma once

#include "widgets/pictures/Bitmap.h"

#include <QMdiArea>

namespace qv {

/// The area between the bars in which the views open. It never scrolls, and shows the desktop picture
/// centred on the desktop's colour: the built-in one, or the user's QVDSKTOP.BMP.
class TDesktopClient : public QMdiArea {
    Q_OBJECT

public:
    explicit TDesktopClient(QWidget* parent = nullptr);

    const TBitmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBitmap picture_;
};

}  // namespace qv
