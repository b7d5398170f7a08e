#pragma once

#include <QImage>
#include <QRect>

// Reading what was drawn.

namespace qv {

/// The smallest rectangle around the pixels of a region that are darker than mid grey.
inline QRect InkIn(const QImage& image, const QRect& region)
{
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace qv
