/*
 * Holds a picture either as the path of an SVG or as the pixels of an image, and draws it in one
 * of three looks. Whether `svg_` is empty decides which kind it is, and `size_` gives the logical
 * size for both. The drawing methods end in PaintPart, which clips the wanted part, has Render
 * make the pixels for the painter's scale, applies the look to them and draws. The splash and
 * desktop pictures start from a resource and give way to a user's file that can be read.
 */
#include "widgets/pictures/Bitmap.h"

#include "platform/Paths.h"
#include "widgets/pictures/BmpFile.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr QSize kPictureSize(24, 24);
const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kDarkGrey = qRgb(128, 128, 128);

/// Light grey, white and yellow are the lightest colours of a sixteen-colour picture, and our own pictures
/// fill with pale tints of about the same lightness. Below it lies every colour that draws a line.
bool IsLight(QRgb pixel)
{
    // Yellow (255, 255, 0) weighs 215 and light grey 192, so both are light; cyan (0, 255, 255)
    // weighs 167 and counts as dark.
    return qGray(pixel) >= 190;
}

qreal PixelRatioOf(const QPainter& painter)
{
    // A painter that is not active has no device; it gets a scale of 1.
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

const char* const kSplashResource = ":/pictures/splash.svg";
const char* const kDesktopResource = ":/pictures/desktop.svg";

TBitmap WithUserPicture(const char* resource, const std::string& fileName)
{
    TBitmap bitmap = TBitmap::FromResource(QLatin1String(resource));
    // The resource is loaded first because a failed LoadFile leaves the bitmap as it was, so its
    // result needs no check here.
    if (const std::string path = FindUserPicture(fileName); !path.empty())
        bitmap.LoadFile(path);
    return bitmap;
}

}  // namespace

TBitmap TBitmap::FromPicture(const char* name)
{
    TBitmap bitmap;
    bitmap.svg_ = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
    bitmap.size_ = kPictureSize;
    // The SVG is parsed once here so that a missing or broken one gives a null bitmap, not one
    // that claims to be a vector and draws nothing.
    if (!QFile::exists(bitmap.svg_) || !QSvgRenderer(bitmap.svg_).isValid())
        return {};
    return bitmap;
}

TBitmap TBitmap::FromResource(const QString& path)
{
    TBitmap bitmap;
    if (!QFile::exists(path))
        return {};
    if (path.endsWith(QLatin1String(".svg"))) {
        const QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        bitmap.svg_ = path;
        bitmap.size_ = renderer.defaultSize();
        return bitmap;
    }
    // A picture that cannot be read gives a null QImage, and so a null bitmap.
    return TBitmap(QImage(path));
}

// `size_` is read from the member, since the parameter has been moved from by then. This relies on
// `image_` being declared before `size_`.
TBitmap::TBitmap(QImage image) : image_(std::move(image)), size_(image_.size()) {}

void TBitmap::SetSize(QSize size)
{
    // For a picture made of pixels `size_` must stay equal to the image's size, because PaintPart
    // uses it to pick pixels one to one.
    if (IsVector())
        size_ = size;
}

bool TBitmap::LoadFile(const std::string& path)
{
    auto image = ReadBmpFile(path);
    if (!image)
        return false;
    // IsVector goes by this path alone; left in place, it would keep the old SVG on show. A size
    // given by SetSize is lost too.
    svg_.clear();
    image_ = std::move(*image);
    size_ = image_.size();
    return true;
}

QImage TBitmap::Render(qreal pixelRatio) const
{
    if (!IsVector())
        return image_;
    // Rounded up so that a fraction of a pixel is not cut off: 25 logical pixels at 1.25 make
    // 31.25, hence 32.
    const QSize pixels(static_cast<int>(std::ceil(size_.width() * pixelRatio)),
                       static_cast<int>(std::ceil(size_.height() * pixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(svg_).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    // Set after painting, for the rectangle above is in device pixels and a ratio set earlier
    // would enlarge it again.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QPoint TBitmap::CenteredCorner(const QRect& area, int offset) const
{
    // Integer halves, as everywhere that centres a picture in a button.
    const int x = area.left() + (area.width() - size_.width()) / 2 + offset;
    const int y = area.top() + (area.height() - size_.height()) / 2 + offset;
    // A 20 x 20 picture in a 33 x 27 area at (0, 0) lands at (6, 3), or (7, 4) with an offset of
    // 1. One 24 wide in an area 10 wide would start at -7 and is held at the left edge.
    return {std::max(x, area.left()), std::max(y, area.top())};
}

void TBitmap::Paint(QPainter& painter, QPoint at, Look look, QColor key) const
{
    PaintPart(painter, at, QRect(QPoint(0, 0), size_), look, key);
}

void TBitmap::PaintPart(QPainter& painter, QPoint at, const QRect& source, Look look, QColor key) const
{
    const QRect part = source.intersected(QRect(QPoint(0, 0), size_));
    if (IsNull() || part.isEmpty())
        return;
    const qreal ratio = PixelRatioOf(painter);
    QImage image = Render(ratio);
    // The looks work on rendered pixels, so the greys are chosen at the scale of the screen.
    if (look == Look::Grayed)
        image = MakeGrayedImage(image);
    else if (look == Look::Transparent && !IsVector())
        image = WithoutColour(image, key);
    // A picture of a file has pixels of its own, whatever the screen.
    const qreal scale = IsVector() ? ratio : 1.0;
    // drawImage wants the source in the image's own pixels: at a ratio of 2, column 12 of an SVG
    // is pixel 24.
    const QRectF pixels(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale);
    // What clipping took off the left or top moves the target by as much. A source starting at x =
    // -4 is drawn from x = 0, 4 pixels right of `at`.
    painter.drawImage(QRectF(at + (part.topLeft() - source.topLeft()), part.size()), image, pixels);
}

void TBitmap::DrawAt(QPainter& painter, QPoint at) const
{
    Paint(painter, at, Look::Plain);
}

void TBitmap::DrawCentered(QPainter& painter, const QRect& area, int offset) const
{
    Paint(painter, CenteredCorner(area, offset), Look::Plain);
}

void TBitmap::DrawGrayedAt(QPainter& painter, QPoint at) const
{
    Paint(painter, at, Look::Grayed);
}

void TBitmap::DrawGrayedCentered(QPainter& painter, const QRect& area, int offset) const
{
    Paint(painter, CenteredCorner(area, offset), Look::Grayed);
}

void TBitmap::DrawTransparentAt(QPainter& painter, QPoint at, QColor key) const
{
    Paint(painter, at, Look::Transparent, key);
}

void TBitmap::DrawTransparentCentered(QPainter& painter, const QRect& area, QColor key, int offset) const
{
    Paint(painter, CenteredCorner(area, offset), Look::Transparent, key);
}

void TBitmap::Draw(QPainter& painter, QPoint at, const QRect& source) const
{
    PaintPart(painter, at, source, Look::Plain);
}

void TBitmap::DrawGrayed(QPainter& painter, QPoint at, const QRect& source) const
{
    PaintPart(painter, at, source, Look::Grayed);
}

void TBitmap::DrawTransparent(QPainter& painter, QPoint at, const QRect& source, QColor key) const
{
    PaintPart(painter, at, source, Look::Transparent, key);
}

QImage MakeGrayedImage(const QImage& picture)
{
    // This format gives one QRgb a pixel, as the casts below need, with colours not multiplied by
    // alpha, so a half transparent white is still judged as white.
    QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage grayed(source.size(), QImage::Format_ARGB32);
    if (source.isNull() || grayed.isNull())
        return {};
    grayed.setDevicePixelRatio(picture.devicePixelRatio());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(grayed.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 127 vanishes and 128 becomes solid, so soft edges turn hard.
            if (qAlpha(in[x]) < 128)
                out[x] = qRgba(0, 0, 0, 0);
            else
                out[x] = IsLight(in[x]) ? kLightGrey : kDarkGrey;
        }
    }
    return grayed;
}

QImage WithoutColour(const QImage& picture, QColor key)
{
    // The copy needs an alpha channel to be able to hold transparent pixels, which a picture in
    // RGB32 lacks.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so the comparison is of colour alone and must be exact.
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == keyRgb)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

std::string FindUserPicture(const std::string& fileName)
{
    // The first hit wins, so a file in the configuration directory hides one in the program's.
    for (const std::string& directory : {ConfigDirectory(), ProgramDirectory()}) {
        if (directory.empty())
            continue;
        // The name is appended as it stands, so the directory must end in a separator.
        if (const auto found = FindFile(directory + fileName))
            return *found;
    }
    return {};
}

TBitmap SplashPicture()
{
    return WithUserPicture(kSplashResource, "QVLOGO.BMP");
}

TBitmap DesktopPicture()
{
    return WithUserPicture(kDesktopResource, "QVDSKTOP.BMP");
}

}  // namespace qv
