/*
 * Builds an empty scrolling page for the band map's panel and gives the panel back when the page
 * is destroyed.
 */
#include "cluster/bandmap/BandMapDock.h"

#include "cluster/bandmap/TfmBandMaster.h"

#include <QScrollArea>
#include <QVBoxLayout>

BandMapDock::BandMapDock(TfmBandMaster& map, QWidget* parent) : QWidget(parent), map_(&map) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    holder_ = new QWidget(scroll);
    holder_->setObjectName(QStringLiteral("BandMapHolder"));
    auto* holding = new QVBoxLayout(holder_);
    holding->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder_);
    layout->addWidget(scroll);
}

BandMapDock::~BandMapDock() {
    // This runs before QWidget deletes its children, while holder_ still exists; the QPointer is
    // null if the band map went first.
    if (map_)
        map_->TakePanelBack(false);
}
