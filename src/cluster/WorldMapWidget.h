#pragma once

#include "cluster/MapStations.h"
#include "core/GeoPosition.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CoastlineSet;
class WorldMapLayer;
class MapProjection;
class QPainter;

// The world map of the map panel, drawn with QPainter: a spherical globe
// turned to its centre point or a flat map of the whole world, the land,
// the home station, the DX with its label, the great-circle path between
// them and the night side behind the grey line.
class WorldMapWidget : public QWidget {
    Q_OBJECT
public:
    explicit WorldMapWidget(QWidget* parent = nullptr, const CoastlineSet* coastlines = nullptr);

    void SetSpherical(bool spherical);
    bool Spherical() const { return spherical_; }
    // The zoom: 0 fits the map into the panel.
    void SetScaleFactor(double scale);
    double ScaleFactor() const { return scale_; }
    void SetDayNightShadow(bool on);
    bool DayNightShadow() const { return shadow_; }
    // The point the spherical globe is turned to (0 N 0 E at first).
    void SetCentre(const GeoPosition& centre);
    GeoPosition Centre() const { return centre_; }
    void SetHome(const GeoPosition& home);
    GeoPosition Home() const { return home_; }
    // The DX and the text beside it; nothing clears both.
    void SetDx(const std::optional<GeoPosition>& dx, const QString& label = {});
    std::optional<GeoPosition> Dx() const { return dx_; }
    // The second station (such as the spotter), shown only with a DX.
    void SetSecond(const std::optional<GeoPosition>& second, const QString& label = {});
    std::optional<GeoPosition> Second() const { return second_; }
    QString SecondLabel() const { return secondLabel_; }
    // The award label's size and colour, repeated at the map's corner.
    void SetAwardBox(const QSize& size, const QColor& color);
    QString DxLabel() const { return dxLabel_; }
    // Drawn over the land and the grey line; null removes it.
    void SetLayer(std::shared_ptr<const WorldMapLayer> layer);
    const WorldMapLayer* Layer() const { return layer_.get(); }
    // The name of the land at a position (a country); unset or empty: the land is not named.
    std::function<QString(const GeoPosition&)> LandName;
    // The layer of the land outlines, as the caption names it.
    static QString LandLayerName() { return QStringLiteral("World"); }
    // The DX and the second station, as the caption names their labels.
    static QString StationsLayerName() { return QStringLiteral("Stations"); }
    // The moment whose grey line is drawn; the current time when not given.
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // The projection of the panel as it is now.
    MapProjection Projection() const;
    // Draws one frame into any painter of the given size (the widget, an image).
    void Render(QPainter& painter, const QSize& size) const;

signals:
    // A click on a label of the layer.
    void LabelClicked(const QString& label);
    // A click on an object of a layer: a label, or a named piece of land.
    void ObjectClicked(const QString& layer, const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The hint follows the pointer: its position and azimuth from home.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    MapStations Stations() const {
        return {home_, dx_, dxLabel_, second_, secondLabel_, awardBox_, awardColor_};
    }
    // The sea and the land of one projection at one size. Projecting and
    // filling the outlines is most of a frame's work, so the picture is kept
    // until the size, the projection, its centre or zoom, or the colours change;
    // a new DX or a moving grey line only draws over it.
    struct LandLayer {
        QImage Picture;
        QSize Size;
        qreal PixelRatio = 0.0;
        bool Spherical = true;
        double Scale = 0.0;
        GeoPosition Centre;
        QRgb Background = 0;
    };
    const QImage& Land(const MapProjection& projection, const QSize& size, qreal pixelRatio) const;
    void DrawSea(QPainter& painter, const MapProjection& projection) const;
    void DrawLand(QPainter& painter, const MapProjection& projection, const QRectF& visible) const;
    void DrawGraticule(QPainter& painter, const MapProjection& projection) const;
    void DrawNight(QPainter& painter, const MapProjection& projection, const QDateTime& moment) const;
    void DrawStations(QPainter& painter, const MapProjection& projection) const;

    const CoastlineSet& coastlines_;
    bool spherical_ = true;
    double scale_ = 0.0;
    bool shadow_ = true;
    GeoPosition centre_;
    GeoPosition home_;
    std::optional<GeoPosition> dx_;
    QString dxLabel_;
    std::optional<GeoPosition> second_;
    QString secondLabel_;
    QSize awardBox_;
    QColor awardColor_;
    std::function<QDateTime()> now_;
    std::shared_ptr<const WorldMapLayer> layer_;
    mutable LandLayer land_;
};
