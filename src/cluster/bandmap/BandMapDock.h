#pragma once

#include <QPointer>
#include <QWidget>

class TfmBandMaster;

// A page of another window that holds the band map's panel. The panel is a
// part of the band map: a page that goes first hands it back instead of
// deleting it with its children.
class BandMapDock : public QWidget {
    Q_OBJECT
public:
    explicit BandMapDock(TfmBandMaster& map, QWidget* parent = nullptr);
    ~BandMapDock() override;

private:
    QPointer<TfmBandMaster> map_;
};
