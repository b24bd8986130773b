#include "cluster/bandmap/TfmBandMaster.h"

#include "cluster/ClusterSettingsKeys.h"
#include "cluster/bandmap/BandMapBands.h"
#include "cluster/bandmap/BandMapHint.h"
#include "cluster/bandmap/BandMapHost.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace Keys = ClusterSettingsKeys;

const QString kBandMapWindow = QStringLiteral("TfmBandMaster");
const QString kBandMapCurrentBand = QStringLiteral("SpotCurrentBand");
const QString kBandMapZoom = QStringLiteral("Zoom_Value");

const QString kBandMapHighlight = QStringLiteral("QToolButton { background-color: rgb(192, 226, 194); }");

void PaintBandMapShape(QLabel& shape, const QColor& colour) {
    shape.setAutoFillBackground(true);
    QPalette palette = shape.palette();
    palette.setColor(QPalette::Window, colour);
    shape.setPalette(palette);
}

} // namespace

TfmBandMaster::TfmBandMaster(SpotSlotStore& store, BandMapHost& host, FormStorage& storage, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), store_(store), host_(host), storage_(storage) {
    setObjectName(kBandMapWindow);
    setWindowTitle(QStringLiteral("Telnet Spot Master"));
    BuildPanel();
    BuildMenu();
    RestoreSettings();
    UpdateSpotTimer.setInterval(60000);
    connect(&UpdateSpotTimer, &QTimer::timeout, this, &TfmBandMaster::DeleteOldSpots);
    UpdateSpotTimer.start();
    BandTimer.setInterval(1000);
    BandTimer.setSingleShot(true);
    resize(520, 700);
    storage_.RestoreGeometry(*this);
}

TfmBandMaster::~TfmBandMaster() {
    RemoveEventFilters(*this);
}

void TfmBandMaster::BuildPanel() {
    Panel4.setObjectName(QStringLiteral("Panel4"));
    Panel2.setObjectName(QStringLiteral("Panel2"));
    auto* buttons = new QHBoxLayout(&Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    bandGroup_.setExclusive(true);
    for (const BandMapBand& band : BandMapBands::All()) {
        auto* button = new QToolButton(&Panel2);
        button->setObjectName(QStringLiteral("RzBitBtn%1").arg(band.Index));
        button->setText(QLatin1String(band.Caption));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
        bandGroup_.addButton(button, band.Index);
        BandButtons[std::size_t(band.Index - 1)] = button;
        connect(button, &QToolButton::clicked, this, [this, index = band.Index] { BandButtonClick(index); });
    }

    Zoom.setObjectName(QStringLiteral("Zoom"));
    Zoom.setRange(0, 9);
    Zoom.setToolTip(QStringLiteral("Zoom"));
    Shape1.setObjectName(QStringLiteral("Shape1"));
    Shape2.setObjectName(QStringLiteral("Shape2"));
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(2, 2, 2, 2);
    legend->addWidget(&Zoom);
    legend->addWidget(&Shape1);
    legend->addWidget(&Shape2);
    legend->addStretch();

    Image.setContextMenuPolicy(Qt::CustomContextMenu);
    auto* column = new QVBoxLayout(&Panel4);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(&Panel2);
    column->addWidget(&Image, 1);
    column->addLayout(legend);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(&Panel4);
    Panel4.installEventFilter(this);

    connect(&Image, &BandMapImage::Pressed, this, [this](int y) { view_.BeginDrag(y); });
    connect(&Image, &BandMapImage::Moved, this, &TfmBandMaster::PointerMoved);
    connect(&Image, &BandMapImage::Released, this, [this] { view_.EndDrag(); });
    connect(&Image, &BandMapImage::Wheeled, this, [this](bool away) {
        view_.Wheel(away);
        UpdateRigMarker();
    });
    connect(&Image, &BandMapImage::DoubleClicked, this, &TfmBandMaster::ImageDblClick);
    connect(&Image, &BandMapImage::Resized, this, &TfmBandMaster::LayoutRefresh);
    connect(&Image, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1.popup(Image.mapToGlobal(at)); });
    connect(&Zoom, &QSpinBox::valueChanged, this, [this] {
        SaveSettings();
        SelectBand(StoredBand());
    });
}

void TfmBandMaster::BuildMenu() {
    const auto name = [this](QAction& item, const char* objectName) {
        item.setParent(this);
        item.setObjectName(QLatin1String(objectName));
    };
    name(Sendspottelnet1, "Sendspottelnet1");
    name(AddSpot1, "AddSpot1");
    name(SaveSpot1, "SaveSpot1");
    name(DonotshowrepeatedQSO1, "DonotshowrepeatedQSO1");
    name(Showonlynewcountry1, "Showonlynewcountry1");
    name(ShowonlyneededQSL1, "ShowonlyneededQSL1");
    name(None1, "None1");
    name(DeleteSpot, "DeleteSpot");
    PopupMenu1.addAction(&Sendspottelnet1);
    PopupMenu1.addAction(&AddSpot1);
    PopupMenu1.addAction(&SaveSpot1);
    PopupMenu1.addSeparator();
    PopupMenu1.addAction(&DonotshowrepeatedQSO1);
    QMenu* showOnly = PopupMenu1.addMenu(QStringLiteral("Show Only..."));
    for (QAction* item : {&Showonlynewcountry1, &ShowonlyneededQSL1, &None1}) {
        item->setCheckable(true);
        showOnly_.addAction(item);
        showOnly->addAction(item);
    }
    None1.setChecked(true);
    DonotshowrepeatedQSO1.setCheckable(true);
    PopupMenu1.addSeparator();
    PopupMenu1.addAction(&DeleteSpot);

    connect(&PopupMenu1, &QMenu::aboutToShow, this, [this] {
        AddSpot1.setEnabled(!host_.EntryCall().trimmed().isEmpty());
        Sendspottelnet1.setVisible(host_.CanSendSpot());
    });
    connect(&Sendspottelnet1, &QAction::triggered, this, [this] { host_.SendSpot(); });
    connect(&AddSpot1, &QAction::triggered, this, [this] {
        AddOwnSpot(host_.EntryCall(), 1);
        host_.SaveInCallbook();
    });
    connect(&SaveSpot1, &QAction::triggered, this, [this] {
        const TSpot* spot = hovered_ ? store_.At(*hovered_) : nullptr;
        AddOwnSpot(spot ? spot->Call : QString(), 3);
    });
    connect(&DeleteSpot, &QAction::triggered, this, [this] {
        if (HoveredInBand())
            store_.Empty(*hovered_);
        DrawSpots();
    });
    for (QAction* item : {&DonotshowrepeatedQSO1, &Showonlynewcountry1, &ShowonlyneededQSL1, &None1}) {
        connect(item, &QAction::triggered, this, [this] {
            ReadFilter();
            SaveSettings();
            DrawSpots();
        });
    }
}

void TfmBandMaster::RestoreSettings() {
    const QSignalBlocker blocker(&Zoom);
    Zoom.setValue(storage_.ReadValue(kBandMapWindow, kBandMapZoom, 0).toInt());
    for (QAction* item : {&DonotshowrepeatedQSO1, &Showonlynewcountry1, &ShowonlyneededQSL1, &None1}) {
        const QString key = item->objectName() + Keys::CheckedSuffix;
        if (storage_.HasValue(kBandMapWindow, key))
            item->setChecked(storage_.ReadValue(kBandMapWindow, key, false).toBool());
    }
    if (!showOnly_.checkedAction())
        None1.setChecked(true);
    ReadFilter();
}

void TfmBandMaster::SaveSettings() const {
    storage_.SaveValue(kBandMapWindow, kBandMapZoom, Zoom.value());
    for (const QAction* item : {&DonotshowrepeatedQSO1, &Showonlynewcountry1, &ShowonlyneededQSL1, &None1})
        storage_.SaveValue(kBandMapWindow, item->objectName() + Keys::CheckedSuffix, item->isChecked());
}

void TfmBandMaster::ReadFilter() {
    filter_.NoRepeated = DonotshowrepeatedQSO1.isChecked();
    filter_.Only = Showonlynewcountry1.isChecked()  ? BandMapFilter::ShowOnly::NewCountries
                   : ShowonlyneededQSL1.isChecked() ? BandMapFilter::ShowOnly::NeededQsl
                                                    : BandMapFilter::ShowOnly::None;
}

int TfmBandMaster::StoredBand() const {
    return storage_.ReadValue(QString(Keys::MainWindow), kBandMapCurrentBand, 1).toInt();
}

void TfmBandMaster::SelectBand(int index) {
    storage_.SaveValue(QString(Keys::MainWindow), kBandMapCurrentBand, index);
    int low = view_.LowKhz();
    int high = view_.HighKhz();
    if (const BandMapBand* band = BandMapBands::ByIndex(index)) {
        currentBand_ = index;
        QToolButton* button = BandButtons[std::size_t(index - 1)];
        button->setChecked(true);
        button->setStyleSheet(QString());
        highlighted_[std::size_t(index - 1)] = false;
        low = band->LowKhz;
        high = band->HighKhz;
    }
    view_.ShowBand(low, high, Zoom.value());
    DeleteOldSpots();
}

void TfmBandMaster::DeleteOldSpots() {
    const int limit = storage_
                          .ReadValue(QString(Keys::MainWindow), QString(Keys::DeleteSpotsOlder),
                                     Keys::DefaultDeleteSpotsOlder)
                          .toInt();
    store_.DeleteOldSpots(view_.LowKhz(), view_.HighKhz(), limit, NowUtc());
    DrawSpots();
}

void TfmBandMaster::DrawSpots() {
    filter_.RemoveFiltered(store_, view_.LowKhz(), view_.HighKhz());
    // A hidden map is drawn when it comes into view.
    if (!Panel4.isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    const BandMapStyle style = host_.Style();
    const QSize size(std::clamp(Image.width(), 1, painter_.ContentWidth()), view_.DrawingHeight());
    if (drawing_.size() != size)
        drawing_ = QImage(size, QImage::Format_RGB32);
    labels_ = painter_.Paint(drawing_, store_, view_, style);
    PaintBandMapShape(Shape1, style.QslNeeded);
    PaintBandMapShape(Shape2, style.NewInBandMap);
    UpdateRigMarker();
}

void TfmBandMaster::UpdateRigMarker() {
    const int rigHz = host_.RigFrequencyHz();
    Image.Show(&drawing_, view_.ScrollOffset(),
               QPoint(BandMapView::Scale - 5, view_.RigMarkerY(rigHz, host_.WorkingFrequencyHz())));
    if (BandTimer.isActive() || rigHz == 0)
        return;
    const int index = BandMapBands::IndexOfRigKhz(host_.RigBandKhzText(rigHz).toInt());
    if (index > 0 && !BandButtons[std::size_t(index - 1)]->isChecked())
        SelectBand(index);
}

void TfmBandMaster::HighlightBand(const QString& bandName) {
    const bool reset = bandName == QLatin1String("0");
    for (std::size_t i = 0; i < BandButtons.size(); ++i) {
        QToolButton* button = BandButtons[i];
        if (reset || button->text() == bandName) {
            highlighted_[i] = !reset;
            button->setStyleSheet(reset ? QString() : kBandMapHighlight);
        }
    }
}

bool TfmBandMaster::Highlighted(int index) const {
    return index >= 1 && index <= int(highlighted_.size()) && highlighted_[std::size_t(index - 1)];
}

void TfmBandMaster::AddOwnSpot(const QString& call, int action) {
    const double khz = host_.WorkingFrequencyHz() / 1000.0;
    if (action == 1 || action == 2)
        hovered_ = SpotSlotStore::AddressOf(khz);
    if (!hovered_)
        return;
    if (action == 1)
        store_.PutMark(khz, call, host_.EntryMode(), host_.RigModeText());
    else if (action == 2)
        store_.ForgetCallNear(khz, call);
    else if (action == 3)
        store_.KeepAsMark(*hovered_);
    DrawSpots();
}

void TfmBandMaster::ClearSpots() {
    store_.ClearSpots();
    HighlightBand(QStringLiteral("0"));
    DrawSpots();
}

bool TfmBandMaster::HoveredInBand() const {
    return hovered_ && view_.InBand(hovered_->Khz);
}

void TfmBandMaster::PointerMoved(QPoint at, bool leftHeld) {
    if (leftHeld) {
        view_.DragTo(at.y());
        UpdateRigMarker();
        return;
    }
    Image.setToolTip(QString());
    hovered_.reset();
    pointerKhz_ = view_.KhzAt(at.y());
    if (at.x() < BandMapView::Scale + 20)
        return;
    const std::optional<SpotSlotStore::Address> hit =
        BandMapPainter::HitTest(labels_, at.y() + view_.ScrollOffset());
    const TSpot* spot = hit ? store_.At(*hit) : nullptr;
    if (!spot)
        return;
    hovered_ = hit;
    QString hint = BandMapHintText(*spot);
    const QString territory = host_.TerritoryOf(spot->Call);
    if (!territory.isEmpty()) {
        hint += QLatin1Char('\n') + territory;
        FHintCall = spot->Call;
        FHintMode = spot->Modename;
        host_.CallPointed(FHintCall, FHintMode);
    }
    Image.setToolTip(hint);
}

void TfmBandMaster::ImageDblClick() {
    SpotForHandOver spot;
    if (HoveredInBand()) {
        const TSpot* slot = store_.At(*hovered_);
        if (!slot)
            return;
        spot = {slot->Call, slot->Freq, slot->Modename, slot->Trcvrmode, slot->MMVARImode, slot->Freq};
    } else if (view_.InBand(pointerKhz_)) {
        spot.Freq = spot.BandKhz = pointerKhz_;
        if (const std::optional<SpotBandPlanRow> row = host_.FindBandPlan(pointerKhz_)) {
            spot.Modename = row->Modes;
            spot.Trcvrmode = row->TrcvrMode;
            spot.MMVARImode = row->MmvariMode;
        }
    } else {
        return;
    }
    host_.HandOver(spot);
}

void TfmBandMaster::BandButtonClick(int index) {
    BandTimer.start();
    SelectBand(index);
    const int hz = host_.BandMemoryHz(index);
    const std::optional<SpotBandPlanRow> row = host_.FindBandPlan(hz / 1000);
    host_.TuneRig(row ? row->TrcvrMode : QString(), row ? row->MmvariMode : QString(), hz);
}

void TfmBandMaster::LayoutRefresh() {
    view_.Resize(Image.height(), Zoom.value());
    DrawSpots();
}

void TfmBandMaster::DockInto(QWidget& page) {
    page.layout()->addWidget(&Panel4);
    Panel4.show();
    hide();
}

void TfmBandMaster::TakePanelBack(bool showWindow) {
    if (Panel4.parentWidget() != this)
        layout()->addWidget(&Panel4);
    if (!showWindow)
        return;
    Panel4.show();
    show();
}

void TfmBandMaster::hideEvent(QHideEvent* event) {
    storage_.SaveGeometry(*this);
    QWidget::hideEvent(event);
}

void TfmBandMaster::closeEvent(QCloseEvent* event) {
    event->accept();
    host_.CloseRequested();
}

bool TfmBandMaster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Panel4 && event->type() == QEvent::Show && stale_)
        QTimer::singleShot(0, this, [this] {
            if (stale_)
                DrawSpots();
        });
    return QWidget::eventFilter(watched, event);
}
