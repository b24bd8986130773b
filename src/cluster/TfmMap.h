#pragma once

#include <QAction>
#include <QTimer>
#include <QWidget>

class FormStorage;
class WorldMapWidget;

// The map window. Its panel Panel1 holds the globe and is lent to the main
// window's map area, the cluster's "Map" tab or the digital-mode window; the
// window itself shows it when the operator wants the map apart.
class TfmMap : public QWidget {
    Q_OBJECT
public:
    explicit TfmMap(FormStorage& storage, QWidget* parent = nullptr);
    ~TfmMap() override;

    QWidget* Panel1 = nullptr;
    WorldMapWidget* Globe = nullptr;
    // The globe's pop-up item that switches between the globe and the flat
    // map; whoever owns the view's check box connects it.
    QAction Globe1;

    // True: the spherical globe at the stored zoom "GlobeScaleFactor" (a zoom
    // that cannot be read is replaced by the default and stored); false: the
    // flat map fitted to the panel.
    void SetGlobeView(bool spherical);
    void SetDayNightShadow(bool on);
    // The DX and a second station (such as the spotter), positions in
    // degrees, north and east positive. An empty DX label shows neither, and
    // the globe still turns to the DX position (see CentreGlobe).
    void ShowStation(const QString& dxLabel, const QString& secondLabel, double dxLongitude, double dxLatitude,
                     double secondLongitude, double secondLatitude);
    // The window's client height for a client width: square round the globe,
    // width / 2 + 6 for the flat map.
    static int ClientHeightFor(bool spherical, int width);
    // A zoomed globe turns to the position; a globe that fits its panel
    // shows 0 N 0 E, the whole of it. The flat map shows the world anyway.
    void CentreGlobe(double longitude, double latitude);
    // Takes the globe panel back from wherever it was lent.
    void TakeBackPanel();

    // The window's place and size came from the settings (it was moved or closed in an earlier run).
    bool HasStoredPlace() const { return storedPlace_; }

    // The stored zoom, the default when none is stored or it cannot be read.
    double StoredScaleFactor() const;
    void StoreScaleFactor(double scale);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepProportions();

    FormStorage& storage_;
    bool storedPlace_ = false;
    // Moves the grey line while the shadow is on.
    QTimer shadowTimer_;
};
