// The band map over the slot store: its scale geometry, the drawing of spots
// and marks, filters that remove spots for good, and the window driven with
// the pointer as the operator does, against a host that records what the
// rest of the program would be asked.
#include "cluster/bandmap/BandMapBands.h"
#include "cluster/bandmap/BandMapFilter.h"
#include "cluster/bandmap/BandMapHint.h"
#include "cluster/bandmap/BandMapHost.h"
#include "cluster/bandmap/BandMapPainter.h"
#include "cluster/bandmap/BandMapPictures.h"
#include "cluster/bandmap/BandMapView.h"
#include "cluster/bandmap/TfmBandMaster.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Address = SpotSlotStore::Address;

TSpot MapSpot(const QString& call, int kind = 5, const QString& time = QStringLiteral("1200")) {
    TSpot spot;
    spot.Call = call;
    spot.Time = time;
    spot.Kind = kind;
    spot.Hint = QString();
    spot.QSLStatus = QStringLiteral("QSL");
    spot.Info = QStringLiteral("CQ").leftJustified(30, QLatin1Char(' '));
    spot.Spotter = QStringLiteral("SP5XYZ");
    spot.Modename = QStringLiteral("CW");
    spot.Trcvrmode = QStringLiteral("CW_U");
    spot.Bandname = QStringLiteral("14");
    return spot;
}

TSpot MapSpotAt(const QString& call, double khz, int kind = 5) {
    TSpot spot = MapSpot(call, kind);
    spot.Freq = khz;
    return spot;
}

// --- The slot table ---------------------------------------------------------------------

// A mark whose hundreds of Hz round up to ten lands on sub-slot 0 of the next
// kHz: it is drawn at that kHz, aged and cleared like any other slot and
// never touches the band-plan flag of its own row.
TEST(BandMapSlotsTest, AMarkRoundingUpToTenGoesToTheNextKilohertz) {
    SpotSlotStore store;
    ASSERT_TRUE(
        store.PutMark(14069.96, QStringLiteral("K1ABC"), QStringLiteral("CW"), QStringLiteral("CW_U")));
    const TSpot* mark = store.At({14070, 0});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->State, 2);
    EXPECT_DOUBLE_EQ(mark->Freq, 14069.96);
    EXPECT_TRUE(store.Marker(14070));
    EXPECT_FALSE(store.Marker(14069)) << "the row's band-plan flag is left alone";
    EXPECT_EQ(store.Count(), 1);
    // Saving the contact there takes the mark away again.
    EXPECT_TRUE(store.ForgetCallNear(14069.97, QStringLiteral("K1ABC")));
    EXPECT_EQ(store.Count(), 0);
    // At the top of the store there is no next kHz: nothing is put.
    EXPECT_FALSE(store.PutMark(50350.96, QStringLiteral("K1ABC"), QString(), QString()));
}

TEST(BandMapSlotsTest, TheCallsNeighbourhoodAndAgeing) {
    SpotSlotStore store;
    store.PlaceClusterSpot(14025.3, MapSpot(QStringLiteral("K1ABC")));
    store.PlaceClusterSpot(14026.5, MapSpot(QStringLiteral("K1ABC"))); // 1.2 kHz apart: both stay
    EXPECT_EQ(store.Count(), 2);
    store.PlaceClusterSpot(14026.2, MapSpot(QStringLiteral("K1ABC"))); // 0.9 and 0.3 kHz: both go
    EXPECT_EQ(store.Count(), 1);
    EXPECT_NE(store.At({14026, 2}), nullptr);

    struct Case {
        const char* time;
        QTime now;
        bool kept;
    };
    const Case cases[] = {
        {"1200", QTime(12, 4), true},  {"1200", QTime(12, 5), true},      {"1200", QTime(12, 6), false},
        {"2358", QTime(0, 2), true},   {"2354", QTime(23, 59, 59), true}, {"2360", QTime(12, 0), true},
        {"12:0", QTime(12, 30), true}, {"0000", QTime(0, 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        SpotSlotStore aged;
        aged.PlaceClusterSpot(14010.0, MapSpot(QStringLiteral("OLD"), 5, QLatin1String(c.time)));
        aged.DeleteOldSpots(14000, 14370, 5, QDateTime(QDate(2026, 12, 15), c.now, Qt::UTC));
        EXPECT_EQ(aged.Count() == 1, c.kept);
    }
}

TEST(BandMapSlotsTest, SavedContactsAndKeptSpots) {
    SpotSlotStore store;
    store.PlaceClusterSpot(14025.3, MapSpot(QStringLiteral("K1ABC")));
    store.PlaceClusterSpot(14026.5, MapSpot(QStringLiteral("K1ABC")));
    store.PutMark(14024.6, QStringLiteral("W2XYZ"), QStringLiteral("CW"), QStringLiteral("CW_U"));
    // A contact saved at 14025.4: the call's slots within 1.0 kHz go, 1.1 kHz away stays.
    store.ForgetCallNear(14025.4, QStringLiteral("K1ABC"));
    EXPECT_EQ(store.At({14025, 3}), nullptr);
    EXPECT_NE(store.At({14026, 5}), nullptr);
    // "Save Spot": the cluster spot becomes a kept mark that survives ageing and clearing.
    ASSERT_TRUE(store.KeepAsMark({14026, 5}));
    EXPECT_FALSE(store.KeepAsMark({14026, 6}));
    store.DeleteOldSpots(14000, 14350, 5, QDateTime(QDate(2026, 12, 15), QTime(18, 0), Qt::UTC));
    store.ClearSpots();
    ASSERT_NE(store.At({14026, 5}), nullptr);
    EXPECT_EQ(store.At({14026, 5})->Kind, 10);
    EXPECT_EQ(store.At({14026, 5})->Hint, "*");
    EXPECT_EQ(store.Count(), 2);
}

TEST(BandMapSlotsTest, FiltersRemoveClusterSpotsForGoodAndSpareMarks) {
    struct Case {
        const char* name;
        BandMapFilter filter;
        QStringList kept;
    };
    const Case cases[] = {
        {"none", {}, {"NEW", "WORKED", "REPEAT", "NOQSL", "MARK"}},
        {"repeated", {true, BandMapFilter::ShowOnly::None}, {"NEW", "WORKED", "NOQSL", "MARK"}},
        {"new countries", {false, BandMapFilter::ShowOnly::NewCountries}, {"NEW", "NOQSL", "MARK"}},
        {"needed QSL", {false, BandMapFilter::ShowOnly::NeededQsl}, {"NOQSL", "MARK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSlotStore store;
        store.PlaceClusterSpot(14010.0, MapSpot(QStringLiteral("NEW"), 0));
        store.PlaceClusterSpot(14020.0, MapSpot(QStringLiteral("WORKED"), 5));
        TSpot repeat = MapSpot(QStringLiteral("REPEAT"), 5);
        repeat.Hint = QStringLiteral("*!");
        store.PlaceClusterSpot(14030.0, repeat);
        TSpot noQsl = MapSpot(QStringLiteral("NOQSL"), 3);
        noQsl.QSLStatus = QStringLiteral("0");
        store.PlaceClusterSpot(14040.0, noQsl);
        store.PutMark(14050.0, QStringLiteral("MARK"), QString(), QString());
        c.filter.RemoveFiltered(store, 14000, 14370);
        // Switching the filter off brings nothing back.
        BandMapFilter().RemoveFiltered(store, 14000, 14370);
        QStringList kept;
        for (int khz : {14010, 14020, 14030, 14040, 14050}) {
            if (const TSpot* spot = store.At({khz, 0}))
                kept << spot->Call;
        }
        EXPECT_EQ(kept, c.kept);
    }
}

// --- Geometry ---------------------------------------------------------------------------

TEST(BandMapViewTest, PixelsPerKilohertzAndTheDrawingFollowTheImage) {
    BandMapView view;
    view.Resize(512, 0);
    const BandMapBand& band = *BandMapBands::ByIndex(5);
    view.ShowBand(band.LowKhz, band.HighKhz, 0);
    EXPECT_EQ(view.PixelsPerKhz(), 2); // Round(512 / 370) = 1, raised to 2
    EXPECT_EQ(view.DrawingHeight(), 760);
    EXPECT_EQ(view.ScrollOffset(), 760 - 512) << "the low end in view";
    view.ShowBand(band.LowKhz, band.HighKhz, 3);
    EXPECT_EQ(view.PixelsPerKhz(), 5);

    view.ShowBand(band.LowKhz, band.HighKhz, 0);
    // Spots stand at the nearest whole kHz, halves to the even one.
    EXPECT_EQ(view.YOfKhz(14024.5), view.YOfKhz(14024));
    EXPECT_EQ(view.YOfKhz(14025.5), view.YOfKhz(14026));
    EXPECT_EQ(view.YOfKhz(14000), view.Bottom());
    // The kHz under the pointer, the low edge at the bottom of the window.
    EXPECT_EQ(view.KhzAt(view.Bottom() - view.ScrollOffset()), 14000);
    EXPECT_EQ(view.KhzAt(view.YOfKhz(14100) - view.ScrollOffset()), 14100);

    // Dragging and the wheel stay inside the drawing.
    view.BeginDrag(100);
    view.DragTo(-5000);
    EXPECT_EQ(view.ScrollOffset(), 760 - 512);
    view.DragTo(5000);
    view.EndDrag();
    EXPECT_EQ(view.ScrollOffset(), 0);
    view.Wheel(false);
    EXPECT_EQ(view.ScrollOffset(), 0);
    view.Wheel(true);
    EXPECT_EQ(view.ScrollOffset(), 10) << "away from the user: towards the low end";
    // A taller image keeps the bottom edge in place.
    view.Resize(612, 0);
    EXPECT_EQ(view.ScrollOffset(), 0);
    EXPECT_EQ(view.RigMarkerY(0, 0), view.Bottom() - 11);
    EXPECT_EQ(view.RigMarkerY(14025400, 14025400), view.YOfKhz(14025) - 11);
}

TEST(BandMapViewTest, ABandShownBeforeTheWindowHadItsSizeKeepsItsLowEdgeInView) {
    // The image heights of the window at its first size and a taller one; the
    // new height gives the band more pixels per kHz than the first drawing had.
    for (const int height : {560, 810, 100}) {
        BandMapView view;
        view.ShowBand(7000, 7200, 0);
        view.Resize(height, 0);
        const int top = view.ScrollOffset();
        for (const double khz : {7000.0, 7007.0}) {
            EXPECT_GE(view.YOfKhz(khz), top) << height << " " << khz;
            EXPECT_LE(view.YOfKhz(khz) + 10, top + height) << height << " " << khz << ": under the window's edge";
        }
        EXPECT_EQ(view.KhzAt(view.Bottom() - top), 7000) << height;
    }
}

TEST(BandMapViewTest, TheHintSpellsFrequencyTimeAndComment) {
    TSpot spot = MapSpotAt(QStringLiteral("K1ABC"), 14025.3);
    spot.Time = QStringLiteral("1234");
    spot.Info = QStringLiteral("UP 2");
    EXPECT_EQ(BandMapHintText(spot), "14.025.3 MHz  12:34  UP 2");
    spot.Freq = 1825.0;
    EXPECT_EQ(BandMapHintText(spot).left(7), "1.825.0");
}

// --- Drawing ----------------------------------------------------------------------------

bool BandMapHasColourIn(const QImage& image, const QRect& box, const QColor& colour) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST(BandMapPainterTest, SpotsStandAtTheirKilohertzWithIconsAndStackedLabels) {
    SpotSlotStore store;
    store.PlaceClusterSpot(14025.3, MapSpotAt(QStringLiteral("JA1ABC"), 14025.3, 0)); // new country
    store.PlaceClusterSpot(14025.4, MapSpotAt(QStringLiteral("DL1ABC"), 14025.4, 5)); // worked: no icon
    TSpot needed = MapSpotAt(QStringLiteral("VK2ABC"), 14200.0, 4);
    needed.NeedToWork = 1;
    store.PlaceClusterSpot(14200.0, needed);
    BandMapView view;
    view.Resize(512, 0);
    view.ShowBand(14000, 14370, 0);
    QImage drawing(600, view.DrawingHeight(), QImage::Format_RGB32);
    BandMapStyle style;
    style.Background = Qt::white;
    const std::vector<BandMapLabel> labels = BandMapPainter().Paint(drawing, store, view, style);

    ASSERT_EQ(labels.size(), 3u);
    const int y = view.YOfKhz(14025);
    EXPECT_EQ(labels[0].Slot, (Address{14025, 3}));
    EXPECT_EQ(labels[0].YTop, y - 5);
    EXPECT_EQ(labels[0].YBottom, y + 5);
    EXPECT_EQ(labels[1].YTop, y - 5 - BandMapPainter::LabelStep) << "stacked 14 pixels up";
    EXPECT_EQ(labels[2].YTop, view.YOfKhz(14200) - 5);
    EXPECT_EQ(BandMapPainter::HitTest(labels, y), (Address{14025, 3}));
    EXPECT_EQ(BandMapPainter::HitTest(labels, y - 14), (Address{14025, 4}));
    EXPECT_FALSE(BandMapPainter::HitTest(labels, y + 20));

    const int scale = BandMapView::Scale;
    const QImage& dxcc = BandMapPictures::KindIcon(0);
    // The "DXCC" icon at (scale + 25, label - 6); the worked spot has none there.
    EXPECT_EQ(drawing.pixelColor(scale + 25, y - 6), dxcc.pixelColor(0, 0));
    EXPECT_TRUE(BandMapHasColourIn(drawing, QRect(scale + 25, y - 6, 16, 16), QColor(220, 30, 30)));
    EXPECT_FALSE(BandMapHasColourIn(drawing, QRect(scale + 25, y - 20, 16, 12), QColor(220, 30, 30)));
    // The new-band icon and the "new country in BM" bar of the needed spot.
    const int needY = view.YOfKhz(14200);
    EXPECT_TRUE(BandMapHasColourIn(drawing, QRect(scale + 25, needY - 6, 16, 16), QColor(255, 200, 0)));
    EXPECT_EQ(drawing.pixelColor(scale + 42, needY + 2), style.NewInBandMap);
    // A label's text right of the call, the new country's call in its colour.
    EXPECT_TRUE(BandMapHasColourIn(drawing, QRect(scale + 45, y - 6, 60, 14), style.NewCountry));
    EXPECT_TRUE(BandMapHasColourIn(drawing, QRect(scale + 130, y - 6, 60, 14), style.Font));
    // The band-plan marker at 14070 kHz: a dotted line across the scale.
    const int markY = view.Bottom() - 70 * view.PixelsPerKhz();
    EXPECT_EQ(drawing.pixelColor(scale - 20, markY), style.Font);
    EXPECT_TRUE(drawing.pixelColor(scale + 19, markY) == style.Font ||
                drawing.pixelColor(scale + 18, markY) == style.Font);
}

// --- The window ------------------------------------------------------------------------------

class RecordingBandMapHost : public BandMapHost {
public:
    int RigHz = 0;
    int WorkingHz = 0;
    QString Call;
    QList<SpotForHandOver> HandedOver;
    QStringList Pointed;
    struct Tune {
        QString Mode;
        int Hz;
    };
    QList<Tune> Tuned;

    int RigFrequencyHz() const override { return RigHz; }
    int WorkingFrequencyHz() const override { return WorkingHz; }
    QString RigModeText() const override { return QStringLiteral("CW_U"); }
    QString RigBandKhzText(int hz) const override {
        for (const BandMapBand& band : BandMapBands::All()) {
            if (hz / 1000 >= band.LowKhz && hz / 1000 <= band.HighKhz)
                return QString::number(band.RigKhz);
        }
        return QStringLiteral("0");
    }
    QString EntryCall() const override { return Call; }
    QString EntryMode() const override { return QStringLiteral("CW"); }
    std::optional<SpotBandPlanRow> FindBandPlan(int khz) override {
        if (khz >= 14000 && khz < 14070)
            return SpotBandPlanRow{"14", "CW", "CW_U", "CW", khz};
        if (khz >= 7000 && khz < 7040)
            return SpotBandPlanRow{"7", "CW", "CW_U", "CW", khz};
        if (khz >= 14100 && khz < 14350)
            return SpotBandPlanRow{"14", "SSB", "USB", "", khz};
        return std::nullopt;
    }
    QString TerritoryOf(const QString& call) override {
        return call.startsWith(QLatin1String("JA")) ? QStringLiteral("Japan, AS") : QString();
    }
    BandMapStyle Style() const override { return {}; }
    int BandMemoryHz(int index) const override { return index == 3 ? 7025000 : 14070000; }
    void CallPointed(const QString& call, const QString&) override { Pointed << call; }
    void HandOver(const SpotForHandOver& spot) override { HandedOver << spot; }
    void TuneRig(const QString& mode, const QString&, int hz) override { Tuned << Tune{mode, hz}; }
};

// The pointer resting over the image with no button held.
void Hover(QWidget& image, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), image.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &move);
}

class BandMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        storage_ = std::make_unique<FormStorage>(dir_.filePath(QStringLiteral("registry.ini")));
        window_ = std::make_unique<TfmBandMaster>(store_, host_, *storage_);
        window_->NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 3), Qt::UTC); };
        window_->resize(600, 560);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kEventWaitMs));
        window_->SelectBand(5);
    }

    // Window point of a spot's label, right of the scale.
    QPoint LabelPoint(Address slot) const {
        for (const BandMapLabel& label : window_->Labels()) {
            if (label.Slot == slot)
                return {BandMapView::Scale + 60,
                        (label.YTop + label.YBottom) / 2 - window_->View().ScrollOffset()};
        }
        return {};
    }

    QTemporaryDir dir_;
    std::unique_ptr<FormStorage> storage_;
    SpotSlotStore store_;
    RecordingBandMapHost host_;
    std::unique_ptr<TfmBandMaster> window_;
};

TEST_F(BandMapWindowTest, PointingShowsTheSpotAndDoubleClickHandsItOver) {
    TSpot ja = MapSpotAt(QStringLiteral("JA1ABC"), 14025.3, 0);
    ja.Time = QStringLiteral("1202");
    store_.PlaceClusterSpot(14025.3, ja);
    store_.PlaceClusterSpot(14030.0, MapSpotAt(QStringLiteral("W1AW"), 14030.0));
    window_->DrawSpots();
    BandMapImage& image = window_->Image;
    EXPECT_EQ(image.Grab().pixelColor(BandMapView::Scale + 25, LabelPoint({14025, 3}).y() - 6),
              BandMapPictures::KindIcon(0).pixelColor(0, 0));

    Hover(image, LabelPoint({14025, 3}));
    ASSERT_EQ(window_->Hovered(), (Address{14025, 3}));
    EXPECT_EQ(image.toolTip(), "14.025.3 MHz  12:02  CQ                            \nJapan, AS");
    EXPECT_EQ(host_.Pointed, QStringList{"JA1ABC"});
    EXPECT_EQ(window_->FHintCall, "JA1ABC");
    // A call of no known territory gets a one-line hint and is not shown.
    Hover(image, LabelPoint({14030, 0}));
    EXPECT_FALSE(image.toolTip().contains('\n'));
    EXPECT_EQ(host_.Pointed.size(), 1);

    Hover(image, LabelPoint({14025, 3}));
    QTest::mouseDClick(&image, Qt::LeftButton, {}, LabelPoint({14025, 3}));
    ASSERT_EQ(host_.HandedOver.size(), 1);
    EXPECT_EQ(host_.HandedOver[0].DX, "JA1ABC");
    EXPECT_DOUBLE_EQ(host_.HandedOver[0].Freq, 14025.3);
    EXPECT_EQ(host_.HandedOver[0].Trcvrmode, "CW_U");

    // Left of the labels: the kHz under the pointer with its band-plan row and no call.
    const int y = window_->View().YOfKhz(14040) - window_->View().ScrollOffset();
    Hover(image, QPoint(30, y));
    QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(30, y));
    ASSERT_EQ(host_.HandedOver.size(), 2);
    EXPECT_TRUE(host_.HandedOver[1].DX.isEmpty());
    EXPECT_DOUBLE_EQ(host_.HandedOver[1].Freq, 14040);
    EXPECT_EQ(host_.HandedOver[1].Modename, "CW");
}

// A double-clicked spot tunes by the one dial rule of every spot hand-over:
// with the digital window's carrier the dial is offset so the spot falls on it.
TEST_F(BandMapWindowTest, DoubleClickTunesByTheCarrierRuleOfTheSpotGrids) {
    class RigTarget : public SpotHandOverTarget {
    public:
        SpotCarrier Given;
        qint64 Hz = 0;
        void PutCall(const QString&) override {}
        void SetRigMode(const QString&) override {}
        SpotCarrier Carrier() const override { return Given; }
        void SetRigFrequency(qint64 hz) override { Hz = hz; }
        bool CatActive() const override { return true; }
        void SetBandFromKhz(double) override {}
        void SetMode(const QString&) override {}
    } rig;
    SpotCarrier engine;
    engine.DigitalWindowOpen = engine.EngineMode = true;
    engine.CarrierHz = 1500;
    SpotCarrier yaesuLsbBelow10 = engine;
    yaesuLsbBelow10.DigModeInYaesu = yaesuLsbBelow10.DigLsbBelow10MHz = yaesuLsbBelow10.RigInDigMode = true;
    struct Case {
        int band;
        double khz;
        const char* mode;
        SpotCarrier carrier;
        qint64 hz;
    };
    const Case cases[] = {
        {5, 14200.0, "USB", engine, 14198500},          {3, 7100.0, "LSB", engine, 7101500},
        {5, 14025.0, "CW_U", engine, 14025000},         {5, 14200.0, "USB", SpotCarrier(), 14200000},
        {3, 7035.0, "DIG_U", yaesuLsbBelow10, 7036500}, {5, 14080.0, "DIG_L", yaesuLsbBelow10, 14078500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        store_.ClearSpots();
        TSpot spot = MapSpotAt(QStringLiteral("JA1ABC"), c.khz);
        spot.Trcvrmode = QLatin1String(c.mode);
        store_.PlaceClusterSpot(c.khz, spot);
        window_->SelectBand(c.band);
        const SpotSlotStore::Address slot = *SpotSlotStore::AddressOf(c.khz);
        Hover(window_->Image, LabelPoint(slot));
        host_.HandedOver.clear();
        QTest::mouseDClick(&window_->Image, Qt::LeftButton, {}, LabelPoint(slot));
        QTest::mouseRelease(&window_->Image, Qt::LeftButton, {}, LabelPoint(slot));
        ASSERT_EQ(host_.HandedOver.size(), 1);
        rig.Given = c.carrier;
        HandOverSpot(host_.HandedOver[0], rig);
        EXPECT_EQ(rig.Hz, c.hz);
    }
}

TEST_F(BandMapWindowTest, MarksSaveSpotDeleteSpotAndClearing) {
    host_.WorkingHz = 14025250; // sub-slot 2: 2.5 rounds to the even 2
    window_->AddOwnSpot(QStringLiteral("K1ABC"), 1);
    const TSpot* mark = store_.At({14025, 2});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Kind, 10);
    EXPECT_EQ(mark->Modename, "CW");
    EXPECT_EQ(mark->Trcvrmode, "CW_U");

    store_.PlaceClusterSpot(14030.0, MapSpotAt(QStringLiteral("W1AW"), 14030.0));
    window_->DrawSpots();
    ASSERT_EQ(window_->Labels().size(), 2u);
    BandMapImage& image = window_->Image;
    Hover(image, LabelPoint({14030, 0}));
    window_->SaveSpot1.trigger();
    window_->ClearSpots();
    ASSERT_NE(store_.At({14030, 0}), nullptr) << "a saved spot survives the clear command";
    EXPECT_EQ(store_.At({14030, 0})->State, 2);

    Hover(image, LabelPoint({14030, 0}));
    window_->DeleteSpot.trigger();
    EXPECT_EQ(store_.At({14030, 0}), nullptr);
    // A saved contact of the marked call takes its mark away.
    host_.WorkingHz = 14025400;
    window_->AddOwnSpot(QStringLiteral("K1ABC"), 2);
    EXPECT_EQ(store_.Count(), 0);

    // "Add Call-sign" is offered only with a call entered.
    window_->PopupMenu1.popup(window_->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(window_->AddSpot1.isEnabled());
    window_->PopupMenu1.hide();
    host_.Call = QStringLiteral("JA1ABC");
    window_->PopupMenu1.popup(window_->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(window_->AddSpot1.isEnabled());
    window_->PopupMenu1.hide();
}

TEST_F(BandMapWindowTest, ANewCountryFilterDropsOtherSpotsAtTheNextRedraw) {
    store_.PlaceClusterSpot(14010.0, MapSpotAt(QStringLiteral("OLD"), 14010.0, 5));
    store_.PlaceClusterSpot(14020.0, MapSpotAt(QStringLiteral("JA1ABC"), 14020.0, 0));
    window_->Showonlynewcountry1.trigger();
    EXPECT_EQ(store_.At({14010, 0}), nullptr);
    window_->None1.trigger();
    EXPECT_EQ(store_.At({14010, 0}), nullptr);
    EXPECT_EQ(window_->Labels().size(), 1u);
    EXPECT_TRUE(storage_->ReadValue("TfmBandMaster", "None1_Checked", false).toBool());
}

TEST_F(BandMapWindowTest, BandsFollowTheRigExceptForASecondAfterAButton) {
    host_.RigHz = host_.WorkingHz = 7010000;
    window_->UpdateRigMarker();
    EXPECT_EQ(window_->CurrentBand(), 3);
    EXPECT_EQ(window_->View().LowKhz(), 7000);
    EXPECT_EQ(storage_->ReadValue("TfmEditNewQso", "SpotCurrentBand", 0).toInt(), 3);

    // The "14" button: the rig is sent to the band's memory in the band plan's mode.
    QTest::mouseClick(window_->BandButtons[4], Qt::LeftButton);
    EXPECT_EQ(window_->CurrentBand(), 5);
    ASSERT_EQ(host_.Tuned.size(), 1);
    EXPECT_EQ(host_.Tuned[0].Hz, 14070000);
    // The rig still reports 7 MHz: the map stays on 14 for a second.
    window_->UpdateRigMarker();
    EXPECT_EQ(window_->CurrentBand(), 5);
    ASSERT_TRUE(window_->BandTimer.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->BandTimer.isActive(); }, kEventWaitMs));
    window_->UpdateRigMarker();
    EXPECT_EQ(window_->CurrentBand(), 3);
    // Outside every band the shown band stays.
    host_.RigHz = 5000000;
    window_->UpdateRigMarker();
    EXPECT_EQ(window_->CurrentBand(), 3);
}

TEST_F(BandMapWindowTest, HighlightBandColoursOneButtonAndZeroResetsAll) {
    window_->HighlightBand(QStringLiteral("14"));
    window_->HighlightBand(QStringLiteral("144"));
    for (int index = 1; index <= 10; ++index)
        EXPECT_EQ(window_->Highlighted(index), index == 5) << index;
    window_->HighlightBand(QStringLiteral("7"));
    window_->HighlightBand(QStringLiteral("0"));
    for (int index = 1; index <= 10; ++index)
        EXPECT_FALSE(window_->Highlighted(index)) << index;
}

TEST_F(BandMapWindowTest, AgeingLeavesFreshSpotsAndTheDragScrolls) {
    store_.PlaceClusterSpot(14010.0, MapSpotAt(QStringLiteral("OLD"), 14010.0)); // 1200
    window_->NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 4), Qt::UTC); };
    window_->DeleteOldSpots();
    EXPECT_NE(store_.At({14010, 0}), nullptr);
    window_->NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 6), Qt::UTC); };
    window_->DeleteOldSpots();
    EXPECT_EQ(store_.At({14010, 0}), nullptr);

    const int before = window_->View().ScrollOffset();
    ASSERT_GT(before, 0);
    BandMapImage& image = window_->Image;
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(30, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 140), image.mapToGlobal(QPointF(30, 140)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &move);
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(30, 140));
    EXPECT_EQ(window_->View().ScrollOffset(), before - 40);
}

} // namespace
