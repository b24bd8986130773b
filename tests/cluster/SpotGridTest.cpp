/*
 * Drives telnet and web spots from raw input to what the operator sees and hands on. Lines go into
 * a TelnetSpotStore, which judges them with the fake lookups and a fixed clock; the grid shows the
 * store's model through a sorting and filtering proxy, and the colour delegate styles cells by
 * row. Picks and hand-overs are watched as signals of the grid, or as steps written down by a
 * recording target. The web test runs the same judging and colouring without a store. Rows are
 * looked up by call where their order is not the point, because sorting and filtering move them.
 */
#include "SpotTestSupport.h"
#include "cluster/spots/SpotBandFilterProxy.h"
#include "cluster/spots/SpotColorDelegate.h"
#include "cluster/spots/SpotHandOver.h"
#include "cluster/spots/SpotJudge.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "cluster/web/WebSpotModel.h"
#include "core/BandTable.h"
#include "widgets/FormStorage.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Each call is named after the case it stands for, and the fake log gives it the status that leads
// there: 0 shows as DXCC, 5 has no mark. The styles are then read from the delegate directly,
// without painting anything.
TEST(SpotColorDelegateTest, CallAndStatusCellsFollowTheRow) {
    TBandTable bands;
    FakeSpotLookups lookups;
    lookups.Worked.insert(QStringLiteral("NEWDXCC"), SpotWorked{0, QString(), 0});
    lookups.Worked.insert(QStringLiteral("NEWMODE"), SpotWorked{3, QString(), 1});
    lookups.Worked.insert(QStringLiteral("WORKED"), SpotWorked{5, QStringLiteral("*"), 0});
    lookups.Worked.insert(QStringLiteral("TODAY"), SpotWorked{5, QStringLiteral("*!"), 0});
    lookups.Worked.insert(QStringLiteral("NEWCALL"), SpotWorked{5, QString(), 0});
    lookups.Worked.insert(QStringLiteral("NOQSL"), SpotWorked{2, QString(), 0});
    TelnetSpotStore store(bands, lookups);
    // The clock stands at the time NodeLine gives its lines, 1200Z, so the spots have no age
    // whenever the test runs.
    store.NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC); };
    QStringList lines;
    int khz = 14010;
    // A QHash gives its keys in no fixed order, so a call's row can't be known beforehand; the
    // style helper below searches for it. The frequencies run from 14010 to 14015 kHz, all in the
    // CW part of the fake plan.
    for (const QString& call : lookups.Worked.keys())
        lines << NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("%1.0").arg(khz++), call);
    // NOQSL is the one call left out, which gives its status cell the QslNeeded background.
    lookups.ConfirmedCalls << QStringLiteral("NEWDXCC") << QStringLiteral("NEWMODE")
                           << QStringLiteral("WORKED") << QStringLiteral("TODAY")
                           << QStringLiteral("NEWCALL");
    store.LoadToTelnetDxClaster(lines);

    SpotColorDelegate delegate(bands, TelnetSpotModel::ColDX, TelnetSpotModel::ColDXCC);
    const SpotColors colors;
    // Finds the row by call on each use. A call the store did not keep gives row -1, which names
    // no cell.
    const auto style = [&](const QString& call, int column) {
        const int row = [&] {
            for (int r = 0; r < store.Model().rowCount(); ++r)
                if (store.Model().Row(r).DX == call)
                    return r;
            return -1;
        }();
        return delegate.StyleOf(store.Model().index(row, column));
    };
    struct Case {
        const char* call;
        QColor text;
        bool bold;
        bool underline;
        QColor statusBackground;
    };
    const Case cases[] = {
        {"NEWDXCC", colors.NewCountry, true, false, QColor()},
        {"NEWMODE", colors.NewOnBandOrMode, true, false, colors.NewInBandMap},
        {"WORKED", colors.GridFont, false, false, QColor()},
        {"TODAY", colors.GridFont, false, true, QColor()},
        {"NEWCALL", colors.NewCall, true, false, QColor()},
        {"NOQSL", colors.NewOnBandOrMode, true, false, colors.QslNeeded},
    };
    // The call cell carries the text colour, weight and underline, the DXCC cell the background.
    // The spotter cell shows that a row's status does not spill into its other columns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const SpotColorDelegate::CellStyle call = style(QLatin1String(c.call), TelnetSpotModel::ColDX);
        EXPECT_EQ(call.Text, c.text);
        EXPECT_EQ(call.Bold, c.bold);
        EXPECT_EQ(call.Underline, c.underline);
        EXPECT_EQ(style(QLatin1String(c.call), TelnetSpotModel::ColDXCC).Background, c.statusBackground);
        EXPECT_EQ(style(QLatin1String(c.call), TelnetSpotModel::ColSpotter).Text, colors.GridFont);
    }

    // The band's own colour paints the other cells.
    for (int number = 1; number <= TBandTable::RowCount; ++number) {
        // Rows count from 1. The low byte of a Windows colour is red, so 0x0000FF must come out as
        // QColor(255, 0, 0). The table is changed after the load, and the delegate has to show the
        // new colour without the spots being loaded again.
        if (bands.Row(number).MhzText == QLatin1String("14"))
            bands.Row(number).Color = 0x0000FF; // red as a Windows colour value
    }
    EXPECT_EQ(style(QStringLiteral("WORKED"), TelnetSpotModel::ColSpotter).Text, QColor(255, 0, 0));
    EXPECT_EQ(TelnetSpotModel::StatusMark(0), QStringLiteral("DXCC"));
    EXPECT_EQ(TelnetSpotModel::StatusMark(5), QString());
}

namespace {

// A spot grid over a store with the clock at 12:00 UTC.
struct GridFixture {
    GridFixture() { store.NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC); }; }
    TestEnvironment env;
    FormStorage storage;
    TBandTable bands;
    FakeSpotLookups lookups;
    TelnetSpotStore store{bands, lookups};
    TelnetSpotGrid grid{store, bands, storage};

    // The grid on the screen, for clicks.
    void Show() {
        // Mouse clicks are aimed with visualRect, which needs a grid that has a size and is laid
        // out.
        grid.resize(800, 300);
        grid.show();
    }
};

} // namespace

// The band given to ApplySpotBandFilter is remembered while the action is off and takes effect
// once the action is triggered. While it is on, a new band is ignored until the action is
// triggered again, which shows both rows.
TEST(SpotGridTest, UseOnlyCurrentBandKeepsAFilterInForce) {
    GridFixture fixture;
    TelnetSpotStore& store = fixture.store;
    TelnetSpotGrid& grid = fixture.grid;
    store.LoadToTelnetDxClaster(
        {NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A")),
         NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("7011.0"), QStringLiteral("BB1B"))});
    EXPECT_EQ(grid.Proxy().rowCount(), 2);
    // The newest stored spot becomes current; Enter hands it over.
    QSignalSpy handed(&grid, &TelnetSpotGrid::HandOverRequested);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes straight to the inner table, so the test does not depend on which window has
    // the keyboard focus.
    QCoreApplication::sendEvent(&grid.TelnetdxGrid, &enter);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).value<TelnetSpot>().DX, QStringLiteral("BB1B"));
    grid.ApplySpotBandFilter(QStringLiteral("14.025.00"));
    EXPECT_EQ(grid.Proxy().rowCount(), 2);
    grid.Useonlycurrentband.trigger();
    EXPECT_EQ(grid.Proxy().rowCount(), 1);
    grid.ApplySpotBandFilter(QStringLiteral("7.011.00")); // a filter in force stays
    // Still the 14 MHz spot: had the 7 MHz band been taken over, the single row would be BB1B.
    EXPECT_EQ(grid.Proxy().index(0, TelnetSpotModel::ColDX).data().toString(), QStringLiteral("AA1A"));
    grid.Useonlycurrentband.trigger();
    EXPECT_EQ(grid.Proxy().rowCount(), 2);
}

// Batches that come back to back, as a node's replayed history does: the grid
// is painted again once they stop, sorted by call, with the newest spots.
TEST(SpotGridTest, ABurstOfBatchesEndsSortedWithTheNewestSpotsShown) {
    GridFixture fixture;
    TelnetSpotStore& store = fixture.store;
    TelnetSpotGrid& grid = fixture.grid;
    fixture.Show();
    // 600 spots are loaded below, so the older half has to be dropped along the way.
    store.MaxSpots = 300;
    QStringList calls;
    for (int batch = 0; batch < 60; ++batch) {
        QStringList lines;
        for (int i = 0; i < 10; ++i) {
            const int n = batch * 10 + i;
            // Scrambles the order of the calls so that sorting has work to do. 7919 and 17576
            // share no factor, so the 600 calls all differ; n = 1 gives 7919, which is 63Z in base
            // 36, and the call K163Z.
            calls << QStringLiteral("K%1%2").arg(n % 10).arg(QString::number(n * 7919 % 17576, 36).toUpper());
            // The frequencies are 0.1 kHz apart, from 14000.0 to 14059.9, so no two spots share
            // one.
            lines << NodeLine(QStringLiteral("DL1AAA"), QString::number(14000.0 + n / 10.0, 'f', 1), calls.last());
        }
        store.LoadToTelnetDxClaster(lines);
    }
    // The grid switches its painting off during the burst; rows are compared once it is on again.
    QTRY_VERIFY(grid.TelnetdxGrid.updatesEnabled());
    // Takes calls 300 to 599, the ones loaded last. The grid sorts by call downwards, hence
    // std::greater.
    QStringList newest = calls.mid(calls.size() - store.MaxSpots);
    std::sort(newest.begin(), newest.end(), std::greater<>());
    QStringList shown;
    for (int row = 0; row < grid.Proxy().rowCount(); ++row)
        shown << grid.Proxy().index(row, TelnetSpotModel::ColDX).data().toString();
    EXPECT_EQ(shown, newest);
    // The current row has to follow the newest call to wherever sorting puts it, not stay at the
    // top or the bottom.
    EXPECT_EQ(grid.TelnetdxGrid.currentIndex().siblingAtColumn(TelnetSpotModel::ColDX).data().toString(), calls.last())
        << "the newest spot is current";
}

// A batch moves the current row between the two clicks, so a hand-over that took the current row
// would send PY2ABC. The spot has to come from the index the double click brings.
TEST(SpotGridTest, ADoubleClickHandsOverTheClickedSpotWhateverABatchMadeCurrent) {
    GridFixture fixture;
    TelnetSpotStore& store = fixture.store;
    TelnetSpotGrid& grid = fixture.grid;
    fixture.Show();
    store.LoadToTelnetDxClaster({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("JA2YY"))});
    const QModelIndex clicked = grid.TelnetdxGrid.currentIndex();
    ASSERT_EQ(clicked.data().toString(), QStringLiteral("JA2YY"));
    // Between the two clicks a batch makes its newest spot current.
    store.LoadToTelnetDxClaster({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("PY2ABC"))});
    ASSERT_EQ(grid.TelnetdxGrid.currentIndex().data().toString(), QStringLiteral("PY2ABC"));
    QSignalSpy handed(&grid, &TelnetSpotGrid::HandOverRequested);
    // The batch may have moved the rows, and a plain QModelIndex does not follow them. Only the
    // column of the old index is used, and the row is searched again.
    const QModelIndex again = grid.TelnetdxGrid.model()->match(grid.TelnetdxGrid.model()->index(0, clicked.column()),
                                                               Qt::DisplayRole, QStringLiteral("JA2YY")).value(0);
    // Emitting the signal by hand puts the batch exactly between the clicks, which real mouse
    // events could not promise.
    emit grid.TelnetdxGrid.doubleClicked(again);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).value<TelnetSpot>().DX, QStringLiteral("JA2YY"));
    EXPECT_EQ(grid.TelnetdxGrid.currentIndex().data().toString(), QStringLiteral("JA2YY"));
}

// The dial must stand off the spot by the audio carrier when the rig sends the carrier as sound in
// a sideband: below it for an upper sideband, above it for a lower one. For 14070.0 kHz and 1500
// Hz that is 14068500 in USB and 14071500 in LSB.
TEST(SpotHandOverTest, CarrierOffsetsOfTheDialFrequency) {
    SpotCarrier engine;
    engine.DigitalWindowOpen = true;
    engine.EngineMode = true;
    engine.CarrierHz = 1500;
    // With this switch the DIG modes are shifted like sidebands too; without it DIG_U at 14070.0
    // stays at 14070000.
    SpotCarrier yaesu = engine;
    yaesu.DigModeInYaesu = true;
    // Here the frequency picks the sideband, not the mode name: DIG_U at 7035.0 is shifted up as
    // LSB, and DIG_L at 14070.0 down as USB.
    SpotCarrier yaesuLsb = yaesu;
    yaesuLsb.DigLsbBelow10MHz = true;
    yaesuLsb.RigInDigMode = true;
    // Closing the digital window or leaving the engine's mode is each enough to switch the shift
    // off.
    SpotCarrier closed = engine;
    closed.DigitalWindowOpen = false;
    SpotCarrier ownMode = engine;
    ownMode.EngineMode = false;
    struct Case {
        double khz;
        const char* mode;
        SpotCarrier carrier;
        qint64 hz;
    };
    // The last row has no shift and checks the rounding: 144300.1 has no exact binary form, yet
    // must give 144300100 Hz and not one less.
    const Case cases[] = {
        {14070.0, "USB", engine, 14068500},     {14070.0, "LSB", engine, 14071500},
        {14070.0, "DIG_U", engine, 14070000},   {14070.0, "DIG_U", yaesu, 14068500},
        {7035.0, "DIG_L", yaesu, 7036500},      {7035.0, "DIG_U", yaesuLsb, 7036500},
        {14070.0, "DIG_L", yaesuLsb, 14068500}, {14070.0, "USB", closed, 14070000},
        {14070.0, "USB", ownMode, 14070000},    {14025.3, "CW_U", engine, 14025300},
        {144300.1, "USB", closed, 144300100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.khz) + " " + c.mode);
        EXPECT_EQ(SpotRigFrequencyHz(c.khz, QLatin1String(c.mode), c.carrier), c.hz);
    }
}

// Writes each call down as text in the order it arrives, so a test can compare the order of the
// steps as well as their values. Cat is what CatActive answers.
class RecordingTarget : public SpotHandOverTarget {
public:
    void PutCall(const QString& call) override { Steps << QStringLiteral("call ") + call; }
    void SetRigMode(const QString& mode) override { Steps << QStringLiteral("rig mode ") + mode; }
    void SetRigFrequency(qint64 hz) override { Steps << QStringLiteral("rig %1").arg(hz); }
    bool CatActive() const override { return Cat; }
    // A double is written with six significant digits by default, just enough for 14025.3.
    void SetBandFromKhz(double khz) override { Steps << QStringLiteral("band %1").arg(khz); }
    void SetMode(const QString& mode) override { Steps << QStringLiteral("mode ") + mode; }
    bool Cat = true;
    QStringList Steps;
};

// The blanks round the call are trimmed. With CAT active the hand-over ends at the rig, and band
// and mode are not written here; without it they are written too, after the first three steps.
TEST(SpotHandOverTest, CatDecidesWhoWritesTheBand) {
    const SpotForHandOver spot{QStringLiteral(" K1ABC "), 14025.3,
                               QStringLiteral("CW"),      QStringLiteral("CW_U"),
                               QStringLiteral("CW"),      14025.3};
    RecordingTarget target;
    HandOverSpot(spot, target);
    EXPECT_EQ(target.Steps, (QStringList{QStringLiteral("call K1ABC"), QStringLiteral("rig mode CW_U"),
                                         QStringLiteral("rig 14025300")}));
    target.Steps.clear();
    target.Cat = false;
    HandOverSpot(spot, target);
    EXPECT_EQ(target.Steps.mid(3), (QStringList{QStringLiteral("band 14025.3"), QStringLiteral("mode CW")}));
    target.Steps.clear();
    SpotForHandOver blank = spot;
    // A spot without a frequency is dropped before the first step, so not even its call is put.
    blank.Freq = 0;
    HandOverSpot(blank, target);
    EXPECT_TRUE(target.Steps.isEmpty());
}

} // namespace

namespace {

// Five web spots go in and three come out: the phone filter drops 14200.0, and 15000.0 is in no
// band. 18075.0 lies in a band but in no segment of the fake plan, so it stays with InPlan false.
TEST(WebSpotGridTest, WebSpotsAreJudgedAndColouredLikeTelnetSpots) {
    TBandTable bands;
    FakeSpotLookups lookups;
    lookups.Worked.insert(QStringLiteral("JA1ABC"), SpotWorked{0, QString(), 0});
    lookups.Worked.insert(QStringLiteral("DL1ABC"), SpotWorked{5, QStringLiteral("*!"), 0});
    SpotFilterSettings settings;
    settings.Phone = false;
    // Pads the call to 12 characters as a web spot may carry it, so judging has to trim it before
    // asking the log. The frequency is text with leading blanks for the same reason.
    const auto web = [](const char* dx, const char* freq) {
        WebSpot spot;
        spot.DX = QString::fromLatin1(dx).leftJustified(12, QLatin1Char(' '));
        spot.Freq = QLatin1String(freq);
        return spot;
    };
    const QList<WebSpot> loaded = {web("JA1ABC", "  14025.0"), web("DL1ABC", "  14030.0"),
                                   web("PHONE", "  14200.0"), web("OFFBAND", "  15000.0"),
                                   web("NOPLAN", "  18075.0")};
    QList<WebSpot> kept;
    QList<SpotFacts> facts;
    // Fills two lists in step: facts[i] belongs to kept[i], and the model is given both together.
    SpotJudge::JudgeWebSpots(loaded, bands, lookups, settings, kept, facts);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[2].DX.trimmed(), QStringLiteral("NOPLAN"));
    EXPECT_FALSE(facts[2].InPlan);
    EXPECT_EQ(facts[0].Preferred, 14025);

    WebSpotModel model;
    model.SetSpots(kept, facts);
    EXPECT_EQ(model.index(0, WebSpotModel::ColDXCC).data().toString(), QStringLiteral("DXCC"));
    SpotColorDelegate delegate(bands, WebSpotModel::ColDx, WebSpotModel::ColDXCC);
    EXPECT_EQ(delegate.StyleOf(model.index(0, WebSpotModel::ColDx)).Text, delegate.Colors().NewCountry);
    EXPECT_TRUE(delegate.StyleOf(model.index(1, WebSpotModel::ColDx)).Underline);
}

} // namespace

// Two rules for SpotPicked are compared. With Statistic on it follows changes of the current row,
// whatever causes them; with it off it follows clicks, even on the row that is current already.
TEST(SpotGridTest, StatisticPicksEveryNewCurrentRowWithoutItOnlyAClick) {
    GridFixture fixture;
    TelnetSpotStore& store = fixture.store;
    TelnetSpotGrid& grid = fixture.grid;
    fixture.Show();
    const auto batch = [&](const char* khz, const char* call) {
        store.LoadToTelnetDxClaster({NodeLine(QStringLiteral("DL1AAA"), QLatin1String(khz), QLatin1String(call))});
    };
    // Searches the model the table shows, since the proxy's rows differ from the store's. The
    // index is used at once and is not kept across a batch.
    const auto cellOf = [&](const char* call) {
        QAbstractItemModel& shown = *grid.TelnetdxGrid.model();
        return shown.match(shown.index(0, TelnetSpotModel::ColDX), Qt::DisplayRole, QLatin1String(call)).value(0);
    };
    const auto click = [&](const QModelIndex& cell) {
        QTest::mouseClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {},
                          grid.TelnetdxGrid.visualRect(cell).center());
    };
    QSignalSpy picked(&grid, &TelnetSpotGrid::SpotPicked);
    // The signal carries a row of the store's model, not of the sorted view, so it is looked up
    // there.
    const auto pickedCall = [&] { return store.Model().Row(picked.last().at(0).toInt()).DX; };

    // With "Statistic" (the default) a batch's newest spot, the keys and a click on another row pick.
    batch("14011.0", "JA2YY");
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(pickedCall(), QStringLiteral("JA2YY"));
    batch("14012.0", "PY2ABC");
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(pickedCall(), QStringLiteral("PY2ABC"));
    click(cellOf("JA2YY"));
    ASSERT_EQ(picked.count(), 3);
    EXPECT_EQ(pickedCall(), QStringLiteral("JA2YY"));
    click(cellOf("JA2YY"));
    EXPECT_EQ(picked.count(), 3) << "a click that changes no row picks nothing new";

    // Without it a change of the grid's data or its current row picks nothing; a click does, each time.
    SpotFilterSettings settings = store.Settings();
    settings.Statistic = false;
    store.SetSettings(settings);
    batch("14013.0", "VK6ABC");
    grid.TelnetdxGrid.setCurrentIndex(cellOf("PY2ABC"));
    EXPECT_EQ(picked.count(), 3);
    // This click also changes the current row, and must still count once.
    click(cellOf("VK6ABC"));
    ASSERT_EQ(picked.count(), 4);
    EXPECT_EQ(pickedCall(), QStringLiteral("VK6ABC"));
    click(cellOf("VK6ABC"));
    EXPECT_EQ(picked.count(), 5);
}
