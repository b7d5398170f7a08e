#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QPainter;

namespace qv {

/// A picture that draws itself plainly, centred, greyed (for a disabled button) or with one colour left out.
/// It is either one of the program's own, an SVG drawn afresh at every size and scale so that it is always
/// sharp, or the picture of a bitmap file that the user put in its place, drawn pixel for pixel. A bitmap
/// without a picture draws nothing, so whoever holds one need not ask.
class TBitmap {
public:
    TBitmap() = default;

    /// One of the pictures named in widgets/pictures/Pictures.h, at its natural size of 24 x 24.
    static TBitmap FromPicture(const char* name);

    /// An SVG or PNG resource, ":/pictures/..." for instance, at the size it gives itself.
    static TBitmap FromResource(const QString& path);

    explicit TBitmap(QImage image);

    bool IsNull() const { return svg_.isEmpty() && image_.isNull(); }
    bool IsVector() const { return !svg_.isEmpty(); }

    /// The size in logical pixels at which it draws. An SVG may be given any size.
    QSize Size() const { return size_; }
    void SetSize(QSize size);

    /// Takes the picture of a Windows bitmap file in place of the one it has. On any failure (missing,
    /// unreadable, damaged) it keeps what it had and returns false; no one is told.
    bool LoadFile(const std::string& path);

    /// The picture at its size, for a painter whose device has this many pixels to a logical one.
    QImage Render(qreal pixelRatio = 1) const;

    void DrawAt(QPainter& painter, QPoint at) const;

    /// Centred in the rectangle, moved right and down by `offset` (1 for a button that is held down), but
    /// never left of or above the rectangle's corner.
    void DrawCentered(QPainter& painter, const QRect& area, int offset = 0) const;

    void DrawGrayedAt(QPainter& painter, QPoint at) const;
    void DrawGrayedCentered(QPainter& painter, const QRect& area, int offset = 0) const;

    /// As DrawAt, with pixels of the key colour left out. An SVG is transparent where it draws nothing, so
    /// the key concerns only the picture of a file.
    void DrawTransparentAt(QPainter& painter, QPoint at, QColor key) const;
    void DrawTransparentCentered(QPainter& painter, const QRect& area, QColor key, int offset = 0) const;

    /// Only the part `source` of the picture (in the logical pixels of Size()), with its corner at `at`: one
    /// picture of a strip, for instance. What lies outside the picture is not drawn.
    void Draw(QPainter& painter, QPoint at, const QRect& source) const;
    void DrawGrayed(QPainter& painter, QPoint at, const QRect& source) const;
    void DrawTransparent(QPainter& painter, QPoint at, const QRect& source, QColor key) const;

    /// Where DrawCentered puts the picture's corner.
    QPoint CenteredCorner(const QRect& area, int offset) const;

private:
    enum class Look { Plain, Grayed, Transparent };
    void Paint(QPainter& painter, QPoint at, Look look, QColor key = {}) const;
    void PaintPart(QPainter& painter, QPoint at, const QRect& source, Look look, QColor key = {}) const;

    QString svg_;   ///< a resource path
    QImage image_;  ///< of a file, when there is no SVG
    QSize size_;
};

/// The disabled look in two greys: light grey (192, 192, 192) where the picture is light (light grey,
/// white, yellow and the pale fills of our own pictures), dark grey (128, 128, 128) where it is anything
/// else, and transparent where it is mostly transparent. No pixel lies between them.
QImage MakeGrayedImage(const QImage& picture);

/// A copy in which the pixels of the key colour are transparent.
QImage WithoutColour(const QImage& picture, QColor key);

/// The built-in splash and desktop pictures, each replaced by the user's QVLOGO.BMP or QVDSKTOP.BMP when
/// one is found and can be read. Such a file is looked for in the configuration directory (beside WIN.INI),
/// then in the program's directory, its name without regard to case.
TBitmap SplashPicture();
TBitmap DesktopPicture();

/// Where a user's replacement for a built-in picture is found; empty when there is none.
std::string FindUserPicture(const std::string& fileName);

}  // namespace qv
