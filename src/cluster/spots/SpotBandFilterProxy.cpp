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
