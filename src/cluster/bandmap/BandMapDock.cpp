#include "cluster/bandmap/BandMapDock.h"

#include "cluster/bandmap/TfmBandMaster.h"

#include <QVBoxLayout>

BandMapDock::BandMapDock(TfmBandMaster& map, QWidget* parent) : QWidget(parent), map_(&map) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

BandMapDock::~BandMapDock() {
    if (map_)
        map_->TakePanelBack(false);
}
