#pragma once

#include <QPointer>
#include <QWidget>

class TfmBandMaster;

// A page of another window that holds the band map's panel. The panel is a
// part of the band map: a page that goes first hands it back instead of
// deleting it with its children. A page lower than the panel's least height
// scrolls rather than lay the panel's parts over each other.
class BandMapDock : public QWidget {
    Q_OBJECT
public:
    explicit BandMapDock(TfmBandMaster& map, QWidget* parent = nullptr);
    ~BandMapDock() override;

    // Where the panel goes on this page.
    QWidget& Holder() { return *holder_; }

private:
    QPointer<TfmBandMaster> map_;
    QWidget* holder_ = nullptr;
};
