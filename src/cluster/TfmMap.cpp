/*
 * Runs the map window: it builds the panel with the globe, switches between the globe and the flat
 * map, and passes stations, shadow and centre on to the map widget. Panel1 may sit in another
 * window, so the code that sizes this window or resets the zoom on a resize first checks that the
 * panel is at home. A zoom of 0 means the map is fitted to its panel. Projection and geometry are
 * saved on closing, the zoom through StoreScaleFactor.
 */
#include "cluster/TfmMap.h"

#include "cluster/MapStations.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kWindow = QStringLiteral("TfmMap");
// The zoom is kept under this window's name, while the projection is kept under kWindow.
const QString kMainWindow = QStringLiteral("TfmEditNewQso");
const QString kScale = QStringLiteral("GlobeScaleFactor");
const QString kProjection = QStringLiteral("Globe_Projection");
const QString kSphericalProjection = QStringLiteral("TSphericalPrj");
const QString kFlatProjection = QStringLiteral("TCartesianPrj");

} // namespace

TfmMap::TfmMap(FormStorage& storage, QWidget* parent) : QWidget(parent, Qt::Window), storage_(storage) {
    setObjectName(QStringLiteral("fmMap"));
    setWindowTitle(QStringLiteral("Map"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Globe = new WorldMapWidget(Panel1);
    panelLayout->addWidget(Globe);
    Globe1.setObjectName(QStringLiteral("Globe1"));
    Globe1.setText(QStringLiteral("off Globe"));
    Globe->addAction(&Globe1);
    // Makes the widget's own actions, here Globe1, its context menu.
    Globe->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    resize(640, 400);
    // Comes after the default size, so that a stored geometry can replace it.
    storedPlace_ = storage_.RestoreGeometry(*this);
    // Only the interval is set here; SetDayNightShadow starts and stops the timer.
    shadowTimer_.setInterval(10000);
    connect(&shadowTimer_, &QTimer::timeout, Globe, qOverload<>(&QWidget::update));
    // An empty title, as from a click on the sea, puts the plain caption back.
    connect(Globe, &WorldMapWidget::ObjectClicked, this, [this](const QString& layer, const QString& title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("Map") : layer + QStringLiteral(": ") + title);
    });
}

TfmMap::~TfmMap() = default;

void TfmMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QString projection = storage_.ReadValue(kWindow, kProjection, QString()).toString();
    // An unknown name keeps the view as it is.
    if (projection == kSphericalProjection || projection == kFlatProjection)
        SetGlobeView(projection == kSphericalProjection);
}

void TfmMap::closeEvent(QCloseEvent* event) {
    storage_.SaveGeometry(*this);
    storage_.SaveValue(kWindow, kProjection, Globe->Spherical() ? kSphericalProjection : kFlatProjection);
    QWidget::closeEvent(event);
}

// Zero, negative, infinite and NaN values all count as not stored.
double TfmMap::StoredScaleFactor() const {
    const double stored = storage_.ReadValue(kMainWindow, kScale, 0.0).toDouble();
    return std::isfinite(stored) && stored > 0.0 ? stored : MapProjection::DefaultZoom;
}

void TfmMap::StoreScaleFactor(double scale) {
    storage_.SaveValue(kMainWindow, kScale, scale);
}

// The order matters: KeepProportions reads the projection just set, and its resize can run
// resizeEvent, which sets the zoom to 0. The zoom is therefore set last, or the stored one would
// be lost.
void TfmMap::SetGlobeView(bool spherical) {
    Globe->SetSpherical(spherical);
    // The text names what the item will do next, not the present view.
    Globe1.setText(spherical ? QStringLiteral("off Globe") : QStringLiteral("on Globe"));
    KeepProportions();
    if (!spherical) {
        Globe->SetScaleFactor(0.0);
        return;
    }
    const double stored = storage_.ReadValue(kMainWindow, kScale, 0.0).toDouble();
    if (!(std::isfinite(stored) && stored > 0.0))
        StoreScaleFactor(MapProjection::DefaultZoom);
    Globe->SetScaleFactor(StoredScaleFactor());
}

// The flat map is twice as wide as high: a width of 640 gives 326, against 640 for the globe.
int TfmMap::ClientHeightFor(bool spherical, int width) {
    return spherical ? width : width / 2 + 6;
}

void TfmMap::KeepProportions() {
    // Only while the window holds the globe; a lent panel takes its host's shape.
    if (Panel1->parentWidget() != this)
        return;
    const int height = ClientHeightFor(Globe->Spherical(), width());
    // The width leads and the height follows. The test also ends the recursion, since resize leads
    // back here through resizeEvent and then finds the height right.
    if (height != this->height())
        resize(width(), height);
}

// A first event without a valid old size leaves the zoom alone, as does any resize while the panel
// is lent.
void TfmMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    KeepProportions();
    // A window resized by hand fits the whole map again.
    if (Panel1->parentWidget() == this && event->oldSize().isValid())
        Globe->SetScaleFactor(0.0);
}

void TfmMap::SetDayNightShadow(bool on) {
    Globe->SetDayNightShadow(on);
    if (on)
        shadowTimer_.start();
    else
        shadowTimer_.stop();
}

void TfmMap::ShowStation(const QString& dxLabel, const QString& secondLabel, double dxLongitude,
                         double dxLatitude, double secondLongitude, double secondLatitude) {
    // Trimmed first, so a label of blanks counts as empty and its position is ignored.
    const QString dx = dxLabel.trimmed();
    const QString second = secondLabel.trimmed();
    // GeoPosition takes the latitude first, the reverse of this method's parameters.
    Globe->SetDx(dx.isEmpty() ? std::nullopt
                              : std::optional<GeoPosition>({dxLatitude, MapStations::WrapLongitude(dxLongitude)}),
                 dx);
    Globe->SetSecond(second.isEmpty() ? std::nullopt
                                      : std::optional<GeoPosition>(
                                            {secondLatitude, MapStations::WrapLongitude(secondLongitude)}),
                     second);
    CentreGlobe(dxLongitude, dxLatitude);
}

// Goes by the zoom at the time of the call; a later change of zoom does not turn the globe, so set
// the zoom first.
void TfmMap::CentreGlobe(double longitude, double latitude) {
    if (!Globe->Spherical())
        return;
    Globe->SetCentre(Globe->ScaleFactor() != 0.0 ? GeoPosition{latitude, MapStations::WrapLongitude(longitude)}
                                                 : GeoPosition{});
}

void TfmMap::TakeBackPanel() {
    if (Panel1->parentWidget() == this)
        return;
    // Adding the panel to the layout makes this window its parent again. A change of parent can
    // hide a widget, hence the explicit show. The window's proportions are not adjusted here.
    layout()->addWidget(Panel1);
    Panel1->show();
}
