#pragma once

#include "cluster/WorkedRangePoints.h"
#include "cluster/WorldMapLayer.h"

#include <QRectF>

#include <vector>

// Worked stations drawn as points with their calls beside them. The label
// places of the last painting answer clicks.
class LabelledPointsLayer final : public WorldMapLayer {
public:
    explicit LabelledPointsLayer(std::vector<MapLabelPoint> points, QString name = QStringLiteral("Stations"));

    const std::vector<MapLabelPoint>& Points() const { return points_; }

    void Paint(QPainter& painter, const MapProjection& projection) const override;
    QString LabelAt(const QPointF& point) const override;
    QString Name() const override { return name_; }

private:
    struct PaintedLabel {
        QRectF Box;
        QString Text;
    };
    std::vector<MapLabelPoint> points_;
    QString name_;
    mutable std::vector<PaintedLabel> painted_;
};
