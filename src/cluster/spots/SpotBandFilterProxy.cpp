#include "cluster/spots/SpotBandFilterProxy.h"

#include "cluster/spots/TelnetSpotModel.h"

SpotBandFilterProxy::SpotBandFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
    sort(TelnetSpotModel::ColDX, Qt::DescendingOrder);
}

void SpotBandFilterProxy::SetBand(const QString& band) {
    if (band == band_)
        return;
    band_ = band;
    invalidateFilter();
}

bool SpotBandFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (band_.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(TelnetSpotModel::BandRole).toString() == band_;
}

bool SpotBandFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (const auto* spots = qobject_cast<const TelnetSpotModel*>(sourceModel())) {
        const TelnetSpot& a = spots->Row(left.row());
        const TelnetSpot& b = spots->Row(right.row());
        switch (left.column()) {
        case TelnetSpotModel::ColDX:
            return a.DX < b.DX;
        case TelnetSpotModel::ColFreq:
            return a.Freq < b.Freq;
        case TelnetSpotModel::ColSpotter:
            return a.Spotter < b.Spotter;
        case TelnetSpotModel::ColTime:
            return a.Time < b.Time;
        default:
            break;
        }
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
