#include "cluster/forecast/NomogramView.h"

#include "cluster/forecast/PrognozNomogram.h"

#include <QPainter>

#include <array>

namespace {

// The plot's edges in the picture: flux 150 at the top, 70 near the bottom,
// quiet field on the left, storm on the right.
constexpr int kPlotLeft = 46;
constexpr int kPlotTop = 30;
constexpr int kPlotBottom = 318;
constexpr int kKRow = 326;
constexpr int kARow = 346;

struct Region {
    const char* Name;
    QColor Colour;
};

const std::array<Region, 5> kRegions{{{"excellent", QColor(88, 184, 88)},
                                      {"good", QColor(160, 214, 120)},
                                      {"moderate", QColor(240, 224, 110)},
                                      {"bad", QColor(240, 160, 90)},
                                      {"ionospheric storm,\nno propagation", QColor(214, 96, 96)}}};

// Flux bands from the top and geomagnetic bands from the left, by K index:
// 0-2, 3, 4, 5 and more. A stormy field spoils every band.
constexpr int kFluxBands[] = {130, 100, 80, 0};
constexpr int kFieldBands[] = {2, 3, 4, 9};
constexpr int kQuality[4][4] = {{0, 1, 2, 4}, {1, 2, 3, 4}, {2, 3, 3, 4}, {3, 3, 3, 4}};

// The sunspot number that goes with a 10.7 cm flux, roughly.
int SunspotsFor(int flux) {
    return flux <= 67 ? 0 : (flux - 67) * 100 / 97;
}

} // namespace

NomogramMarker::NomogramMarker(Shape shape, QWidget* parent) : QFrame(parent), shape_(shape) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void NomogramMarker::CentreX(int centre) {
    move(centre - width() / 2, y());
}

void NomogramMarker::CentreY(int centre) {
    move(x(), centre - height() / 2);
}

void NomogramMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (shape_ == Shape::Plain) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRect(box);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    if (shape_ == Shape::CrossedRoundBox)
        painter.drawRoundedRect(box, 5, 5);
    else
        painter.drawRect(box);
}

NomogramView::NomogramView(QWidget* parent)
    : QWidget(parent), ShapeF(NomogramMarker::Shape::CrossedBox, this),
      ShapeAR(NomogramMarker::Shape::CrossedRoundBox, this), ShapeA(NomogramMarker::Shape::Plain, this),
      picture_(Picture()) {
    setFixedSize(PrognozNomogram::Width, PrognozNomogram::Height);
    ShapeF.setObjectName(QStringLiteral("ShapeF"));
    ShapeAR.setObjectName(QStringLiteral("ShapeAR"));
    ShapeA.setObjectName(QStringLiteral("ShapeA"));
    // On the plot's left edge, beside the flux labels rather than over them.
    ShapeF.setGeometry(kPlotLeft + 2, 0, 30, 12);
    ShapeAR.setGeometry(0, kKRow - 8, 14, 16);
    ShapeA.setGeometry(0, kARow - 6, 10, 12);
}

void NomogramView::Place(int flux, int kIndex, int aIndex) {
    ShapeF.CentreY(PrognozNomogram::FluxCentreY(flux));
    ShapeAR.CentreX(PrognozNomogram::KIndexCentreX(kIndex));
    ShapeA.CentreX(PrognozNomogram::AIndexCentreX(aIndex));
}

void NomogramView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, picture_);
}

QImage NomogramView::Picture() {
    QImage image(PrognozNomogram::Width, PrognozNomogram::Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.setFont(small);
    // Region cells between the band edges, at the markers' own positions.
    const int right = PrognozNomogram::Width;
    for (int row = 0; row < 4; ++row) {
        const int top = row == 0 ? kPlotTop : PrognozNomogram::FluxCentreY(kFluxBands[row - 1]);
        const int bottom = row == 3 ? kPlotBottom : PrognozNomogram::FluxCentreY(kFluxBands[row]);
        for (int column = 0; column < 4; ++column) {
            const int left =
                column == 0 ? kPlotLeft : PrognozNomogram::KIndexCentreX(kFieldBands[column - 1]) + 20;
            const int end = column == 3 ? right : PrognozNomogram::KIndexCentreX(kFieldBands[column]) + 20;
            painter.fillRect(QRect(left, top, end - left, bottom - top),
                             kRegions[kQuality[row][column]].Colour);
        }
    }
    painter.setPen(Qt::black);
    for (int row = 0; row < 3; ++row) {
        const int top = row == 0 ? kPlotTop : PrognozNomogram::FluxCentreY(kFluxBands[row - 1]);
        const int bottom = PrognozNomogram::FluxCentreY(kFluxBands[row]);
        painter.drawText(QRect(kPlotLeft, top, 130, bottom - top), Qt::AlignCenter,
                         QString::fromLatin1(kRegions[row].Name));
    }
    painter.drawText(QRect(kPlotLeft, PrognozNomogram::FluxCentreY(80), 130,
                           kPlotBottom - PrognozNomogram::FluxCentreY(80)),
                     Qt::AlignCenter, QString::fromLatin1(kRegions[3].Name));
    const int stormLeft = PrognozNomogram::KIndexCentreX(4) + 20;
    painter.drawText(QRect(stormLeft, kPlotTop, right - stormLeft, kPlotBottom - kPlotTop), Qt::AlignCenter,
                     QString::fromLatin1(kRegions[4].Name));
    // Axes: flux and sunspot number up the left, K and A index along the bottom.
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    for (int flux = 70; flux <= 150; flux += 10) {
        const int y = PrognozNomogram::FluxCentreY(flux);
        painter.drawLine(kPlotLeft, y, right, y);
    }
    painter.setPen(Qt::black);
    for (int flux = 70; flux <= 150; flux += 10) {
        const int y = PrognozNomogram::FluxCentreY(flux);
        painter.drawText(QRect(0, y - 6, kPlotLeft - 2, 12), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1/%2").arg(flux).arg(SunspotsFor(flux)));
    }
    painter.drawText(QRect(0, 2, right, 14), Qt::AlignLeft, QStringLiteral("F10.7 / sunspots"));
    for (int k = 0; k <= 5; ++k)
        painter.drawText(QRect(PrognozNomogram::KIndexCentreX(k) - 10, kKRow - 6, 20, 12), Qt::AlignCenter,
                         QString::number(k));
    for (int a = 0; a <= 60; a += 10)
        painter.drawText(QRect(PrognozNomogram::AIndexCentreX(a) - 12, kARow - 6, 24, 12), Qt::AlignCenter,
                         QString::number(a));
    painter.drawText(QRect(0, kKRow - 6, kPlotLeft - 2, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("K"));
    painter.drawText(QRect(0, kARow - 6, kPlotLeft - 2, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Ap"));
    return image;
}
