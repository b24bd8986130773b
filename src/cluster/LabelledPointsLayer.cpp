#include "cluster/LabelledPointsLayer.h"

#include "core/MapProjection.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>

namespace {

const QColor kPointPen(Qt::red);
const QColor kPointFill(Qt::green);
const QColor kLabelFill(Qt::yellow);
const QColor kLabelText(Qt::red);
constexpr double kPointRadius = 2.0;

} // namespace

LabelledPointsLayer::LabelledPointsLayer(std::vector<MapLabelPoint> points, QString name)
    : points_(std::move(points)), name_(std::move(name)) {}

void LabelledPointsLayer::Paint(QPainter& painter, const MapProjection& projection) const {
    painted_.clear();
    painter.save();
    const QFontMetricsF metrics(painter.font());
    for (const MapLabelPoint& point : points_) {
        const std::optional<QPointF> at = projection.Project(point.Position);
        if (!at)
            continue; // behind the globe
        painter.setPen(kPointPen);
        painter.setBrush(kPointFill);
        painter.drawEllipse(*at, kPointRadius, kPointRadius);
        if (point.Label.isEmpty())
            continue;
        const QRectF box(*at + QPointF(kPointRadius + 2, -metrics.height() / 2),
                         QSizeF(metrics.horizontalAdvance(point.Label) + 4, metrics.height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kLabelFill);
        painter.drawRect(box);
        painter.setPen(kLabelText);
        painter.drawText(box, Qt::AlignCenter, point.Label);
        painted_.push_back({box, point.Label});
    }
    painter.restore();
}

QString LabelledPointsLayer::LabelAt(const QPointF& point) const {
    // The label painted last lies on top.
    for (auto label = painted_.rbegin(); label != painted_.rend(); ++label) {
        if (label->Box.contains(point))
            return label->Text;
    }
    return {};
}
