/*
 * Draws the band map's small pictures in code instead of loading image files. Each one is built
 * once, on first use, and kept in a static, so callers get a reference that stays valid and
 * painting a spot costs only a copy. The helpers start from a transparent picture, which lets the
 * background show around shapes that do not fill their box.
 */
#include "cluster/bandmap/BandMapPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QImage BlankBandMapPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    return image;
}

void BandMapCaption(QPainter& painter, const QRect& box, const QString& text, int pixelSize,
                    const QColor& colour) {
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

// "DXCC" on red stripes: a country never worked.
QImage NewCountryIcon() {
    QImage image = BlankBandMapPicture(16, 16);
    QPainter painter(&image);
    // Each step of 4 paints a dark and a light stripe of 2 rows, so four pairs fill the 16 rows.
    for (int y = 0; y < 16; y += 4) {
        painter.fillRect(0, y, 16, 2, QColor(220, 30, 30));
        painter.fillRect(0, y + 2, 16, 2, QColor(255, 150, 150));
    }
    BandMapCaption(painter, image.rect(), QStringLiteral("DXCC"), 6, Qt::white);
    return image;
}

// A star burst carrying a letter or two: new band, new mode or both.
QImage BurstIcon(const QString& text) {
    QImage image = BlankBandMapPicture(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // Sixteen points, 22.5 degrees apart, alternate between radius 8 and 4.5, which makes eight
    // tips. Point 0 is the top at (8, 0), and point 4 is the right tip at (16, 8).
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        const double radius = i % 2 ? 4.5 : 8.0;
        const QPointF point(8 + radius * std::sin(angle), 8 - radius * std::cos(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    painter.fillPath(star, QColor(255, 200, 0));
    painter.setPen(QColor(200, 80, 0));
    painter.drawPath(star);
    // Two letters get a smaller size than one so that they fit the 16 pixel box.
    BandMapCaption(painter, image.rect(), text, text.size() > 1 ? 6 : 8, Qt::black);
    return image;
}

// A blue floppy disk: the operator's own mark.
QImage FloppyIcon() {
    QImage image = BlankBandMapPicture(16, 16);
    QPainter painter(&image);
    painter.fillRect(1, 1, 14, 14, QColor(30, 60, 200));
    painter.fillRect(4, 1, 8, 5, QColor(220, 220, 220));
    painter.fillRect(9, 2, 2, 3, QColor(30, 60, 200));
    painter.fillRect(3, 9, 10, 6, Qt::white);
    return image;
}

} // namespace

const QImage& BandMapPictures::KindIcon(int kind) {
    // The first call builds all the icons, whatever kind is asked for; the captions need fonts, so
    // a QGuiApplication must exist by then.
    static const QImage none;
    static const QImage country = NewCountryIcon();
    static const QImage bandAndMode = BurstIcon(QStringLiteral("BM"));
    static const QImage mode = BurstIcon(QStringLiteral("M"));
    static const QImage band = BurstIcon(QStringLiteral("B"));
    static const QImage own = FloppyIcon();
    switch (kind) {
    case 0:
        return country;
    case 2:
        return bandAndMode;
    case 3:
        return mode;
    case 4:
        return band;
    case 10:
        return own;
    // Kinds without a picture, such as 1, return the null image, which the caller tests with
    // isNull() to draw a longer leader.
    default:
        return none;
    }
}

const QImage& BandMapPictures::ScaleSegment() {
    static const QImage segment = [] {
        QImage image = BlankBandMapPicture(8, 21);
        QPainter painter(&image);
        // The bar fills columns 2 to 5 of 8, with clear margins either side. It is 21 rows high,
        // so copies drawn up to 21 pixels apart join without a gap.
        painter.fillRect(2, 0, 4, 21, QColor(255, 140, 0));
        painter.fillRect(2, 0, 1, 21, QColor(255, 190, 90));
        return image;
    }();
    return segment;
}

const QImage& BandMapPictures::RigMarker() {
    static const QImage marker = [] {
        QImage image = BlankBandMapPicture(12, 23);
        QPainter painter(&image);
        // The shading runs across the width only, dark at both sides and light at 0.4, which makes
        // the marker look rounded.
        QLinearGradient shade(0, 0, 12, 0);
        shade.setColorAt(0, QColor(110, 110, 110));
        shade.setColorAt(0.4, QColor(225, 225, 225));
        shade.setColorAt(1, QColor(90, 90, 90));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(shade);
        painter.setPen(QColor(70, 70, 70));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 11, 22), 5, 3);
        // Row 11 is the middle of the 23 rows, with 11 above and 11 below, so the line shows the
        // marker's exact centre.
        painter.fillRect(1, 11, 10, 1, Qt::black);
        return image;
    }();
    return marker;
}
