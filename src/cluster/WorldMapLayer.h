#pragma once

#include <QPointF>
#include <QString>

class MapProjection;
class QPainter;

// Something drawn over the world map's land and grey line, such as the
// stations of a date range. A layer may name a label under a mouse click.
class WorldMapLayer {
public:
    virtual ~WorldMapLayer() = default;
    virtual void Paint(QPainter& painter, const MapProjection& projection) const = 0;
    // The label drawn at point in the last painting; empty when none is there.
    virtual QString LabelAt(const QPointF& point) const = 0;
    // The layer's name, shown with a clicked label in the map window's caption.
    virtual QString Name() const = 0;
};
