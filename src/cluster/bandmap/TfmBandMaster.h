#pragma once

#include "cluster/bandmap/BandMapFilter.h"
#include "cluster/bandmap/BandMapImage.h"
#include "cluster/bandmap/BandMapPainter.h"
#include "cluster/bandmap/BandMapView.h"
#include "cluster/spots/SpotNeighbours.h"
#include "cluster/spots/SpotSlotStore.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class BandMapHost;
class FormStorage;

// The band map "Telnet Spot Master": the spots of one band of the slot store
// on a vertical frequency scale, the operator's own marks and the rig marker.
// Its content lies on Panel4, which the main window may dock into a tab.
class TfmBandMaster : public QWidget, public SpotBandMap {
    Q_OBJECT
public:
    // storage: the program's settings store (this window's own key and the
    // main window's "SpotCurrentBand" and "DeleteSpotsOlder").
    TfmBandMaster(SpotSlotStore& store, BandMapHost& host, FormStorage& storage, QWidget* parent = nullptr);
    ~TfmBandMaster() override;

    // --- Operations of the window --------------------------------------------------
    // Index 1..10: shows that band with its low end in view.
    void SelectBand(int index);
    // The stored "SpotCurrentBand" (1 by default).
    int StoredBand() const;
    void DrawSpots() override;
    // Copies the visible strip, puts the rig marker and follows the rig's band.
    void UpdateRigMarker();
    void DeleteOldSpots() override;
    void HighlightBand(const QString& bandName) override;
    // 1: a mark for call at the working frequency; 2: a contact with call was
    // saved there (its spots and marks nearby go); 3: the hovered spot is kept.
    void AddOwnSpot(const QString& call, int action);
    void ClearSpots();
    void BandButtonClick(int index);
    void ImageDblClick();

    // Docking: Panel4 goes into the given page, or back into this window
    // (which is shown when asked).
    void DockInto(QWidget& page);
    void TakePanelBack(bool showWindow = true);

    // --- State --------------------------------------------------------------------------
    const BandMapView& View() const { return view_; }
    const std::vector<BandMapLabel>& Labels() const { return labels_; }
    const QImage& Drawing() const { return drawing_; }
    std::optional<SpotSlotStore::Address> Hovered() const { return hovered_; }
    int CurrentBand() const { return currentBand_; }
    bool Highlighted(int index) const;
    QString FHintCall;
    QString FHintMode;
    // The UTC clock of the ageing; the system's by default.
    std::function<QDateTime()> NowUtc = [] { return QDateTime::currentDateTimeUtc(); };

    // --- Controls -------------------------------------------------------------------------
    QWidget Panel4;
    QWidget Panel2;
    std::array<QToolButton*, 10> BandButtons{}; // RzBitBtn1 .. RzBitBtn10
    BandMapImage Image;
    QSpinBox Zoom;
    QLabel Shape1{QStringLiteral("QSL is needed")};
    QLabel Shape2{QStringLiteral("A new country in BM")};
    QMenu PopupMenu1;
    QAction Sendspottelnet1{QStringLiteral("Send spot telnet")};
    QAction AddSpot1{QStringLiteral("Add Call-sign to \"Spot Master\"")};
    QAction SaveSpot1{QStringLiteral("Save Spot")};
    QAction DonotshowrepeatedQSO1{QStringLiteral("Do not show repeated QSOs")};
    QAction Showonlynewcountry1{QStringLiteral("Show only new countries")};
    QAction ShowonlyneededQSL1{QStringLiteral("Show only needed QSL")};
    QAction None1{QStringLiteral("None")};
    QAction DeleteSpot{QStringLiteral("Delete Spot")};
    QTimer UpdateSpotTimer;
    QTimer BandTimer;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel();
    void BuildMenu();
    void RestoreSettings();
    void SaveSettings() const;
    void ReadFilter();
    void PointerMoved(QPoint at, bool leftHeld);
    void LayoutRefresh();
    bool HoveredInBand() const;

    SpotSlotStore& store_;
    BandMapHost& host_;
    FormStorage& storage_;
    BandMapView view_;
    BandMapPainter painter_;
    BandMapFilter filter_;
    QImage drawing_;
    std::vector<BandMapLabel> labels_;
    std::optional<SpotSlotStore::Address> hovered_;
    int pointerKhz_ = 0;
    int currentBand_ = 0;
    std::array<bool, 10> highlighted_{};
    bool stale_ = false;
    QButtonGroup bandGroup_;
    QActionGroup showOnly_{this};
};
