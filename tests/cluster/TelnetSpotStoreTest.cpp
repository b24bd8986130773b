/*
 * Raw cluster lines go into a TelnetSpotStore, and the tests read back the two places a spot can
 * reach: the table rows (Model) and the band map slots (Slots). The two are filtered separately,
 * so a spot may be in one and not in the other. The fixture supplies the clock, the log look-ups
 * and the alert sink, so age, worked status and alerts follow from values set in the test.
 * Look-ups and settings must be in place before the lines are loaded; ageing is then checked by
 * moving `now` and loading or ageing again. The line parser and the minute timer's delay are also
 * checked on their own.
 */
#include "cluster/spots/TelnetSpotStore.h"
#include "SpotTestSupport.h"
#include "cluster/spots/ClusterSpotLine.h"
#include "core/BandTable.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The day matters only near midnight: the test that starts at 00:00 passes 16, so that a 2358Z
// spot belongs to the 15th.
QDateTime Utc(int hour, int minute, int day = 15) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC);
}

// Keeps each alert as one "status call" string, such as "4 UA9ABC", so a single list comparison
// checks the number of alerts, their order and both arguments.
class RecordingAlert : public SpotAlertSink {
public:
    void SpotAlert(int status, const QString& call) override {
        Calls << QStringLiteral("%1 %2").arg(status).arg(call);
    }
    QStringList Calls;
};

class TelnetSpotStoreTest : public ::testing::Test {
protected:
    TelnetSpotStoreTest() {
        // The lambda reads the member at each call, so assigning to `now` moves the store's clock
        // with no further call on the store.
        store.NowUtc = [this] { return now; };
        store.Alert = &alert;
    }

    // Calls come in row order, so comparing the list checks the order too; a test that does not
    // care about it sorts first.
    QStringList Calls() {
        QStringList calls;
        for (const TelnetSpot& spot : store.Model().Rows())
            calls << spot.DX;
        return calls;
    }
    const TelnetSpot& Only() {
        // ASSERT_EQ cannot be used here because it returns without a value. A wrong count is
        // recorded as a failure and the function still goes on to read row 0, so loops that may
        // leave no row check the count themselves first.
        EXPECT_EQ(store.Model().rowCount(), 1);
        return store.Model().Row(0);
    }
    void Load(const QStringList& lines) { store.LoadToTelnetDxClaster(false, lines); }

    // The line times are chosen against this noon: 1158Z is two minutes old, 1100Z an hour.
    QDateTime now = Utc(12, 0);
    TBandTable bands;
    FakeSpotLookups lookups;
    RecordingAlert alert;
    // Declared last: members are built in this order, so the table and the look-ups exist before
    // the store takes them, and the store is destroyed before them.
    TelnetSpotStore store{bands, lookups};
};

TEST_F(TelnetSpotStoreTest, StandardNodeLineGivesEveryField) {
    lookups.LotwUsers << QStringLiteral("UA9ABC");
    // These three values must come back unchanged as DXCC 4, Hint "*" and NeedToWork 1; the LotW
    // entry above shows up as "L" in uset.
    lookups.Worked.insert(QStringLiteral("UA9ABC"), SpotWorked{4, QStringLiteral("*"), 1});
    // The comment ends in two blanks, which must be trimmed, and the time loses its Z.
    Load({NodeLine(QStringLiteral("SP5XYZ"), QStringLiteral("14025.3"), QStringLiteral("UA9ABC"),
                   QStringLiteral("tnx qso  "), QStringLiteral("1158Z"))});
    const TelnetSpot& spot = Only();
    EXPECT_EQ(spot.DX, QStringLiteral("UA9ABC"));
    EXPECT_EQ(spot.Spotter, QStringLiteral("SP5XYZ"));
    EXPECT_DOUBLE_EQ(spot.Freq, 14025.3);
    EXPECT_EQ(spot.Time, QStringLiteral("1158"));
    EXPECT_EQ(spot.Comments, QStringLiteral("tnx qso"));
    EXPECT_EQ(spot.Bandname, QStringLiteral("14"));
    EXPECT_EQ(spot.Modename, QStringLiteral("CW"));
    EXPECT_EQ(spot.Trcvrmode, QStringLiteral("CW_U"));
    // The preferred frequency is in whole kHz: 14025.3 gives 14025.
    EXPECT_EQ(spot.Preferred, 14025);
    EXPECT_EQ(spot.DXCC, 4);
    EXPECT_EQ(spot.Hint, QStringLiteral("*"));
    EXPECT_EQ(spot.NeedToWork, 1);
    EXPECT_EQ(spot.uset, QStringLiteral("L"));
    EXPECT_EQ(spot.QSL, QStringLiteral("0"));
    EXPECT_EQ(spot.ID, 1);
    // A slot is addressed by whole kHz and tenths, so 14025.3 is found at {14025, 3}.
    const TSpot* slot = store.Slots().At({14025, 3});
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Call, QStringLiteral("UA9ABC"));
    EXPECT_EQ(slot->Info.size(), 30);
    // The status 4 from the look-up reaches three places: the row's DXCC, the slot's Kind and the
    // alert.
    EXPECT_EQ(slot->Kind, 4);
    EXPECT_EQ(alert.Calls, QStringList{QStringLiteral("4 UA9ABC")});
}

TEST_F(TelnetSpotStoreTest, StoredSpotsAgeWithoutANewBatch) {
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A"), {},
                   QStringLiteral("1200Z")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("BB1B"), {},
                   QStringLiteral("1159Z"))});
    ASSERT_EQ(store.Model().rowCount(), 2);
    // Loading alone must have set the next tick, or a quiet cluster would leave old rows standing.
    EXPECT_TRUE(store.Ageing());
    // At 12:05 the 1200Z spot is exactly five minutes old and stays, while the 1159Z spot is six
    // and goes. The limit itself is still allowed.
    now = Utc(12, 5);
    store.AgeSpots();
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("AA1A")}) << "six minutes old: gone with the band map's";
    now = Utc(12, 6);
    store.AgeSpots();
    EXPECT_EQ(store.Model().rowCount(), 0);
}

TEST_F(TelnetSpotStoreTest, ALineWithoutACallIsNotStored) {
    // Three ways to lack a call: blanks where it belongs, a line that ends after the frequency,
    // and an empty call followed by a comment whose words must not be taken for one.
    Load({QStringLiteral("DX de W3LPL:     14025.0                                                1200Z"),
          QStringLiteral("DX de W3LPL:     14025.0"),
          NodeLine(QStringLiteral("G4ABC"), QStringLiteral("7012.5"), QString(), QStringLiteral("no call here"))});
    EXPECT_EQ(store.Model().rowCount(), 0);
    EXPECT_EQ(store.Slots().Count(), 0);
    EXPECT_TRUE(alert.Calls.isEmpty());
}

TEST_F(TelnetSpotStoreTest, TheTableKeepsItsNewestSpotsUpToItsCount) {
    store.MaxSpots = 3;
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("BB1B"))});
    // With a limit of 3, the second spot of AA1A makes it newer than BB1B. Four calls then compete
    // for three rows, and BB1B is the one that leaves, although AA1A was first stored before it.
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14013.0"), QStringLiteral("CC1C")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A")), // spotted again
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14014.0"), QStringLiteral("DD1D"))});
    QStringList calls = Calls();
    calls.sort();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("AA1A"), QStringLiteral("CC1C"), QStringLiteral("DD1D")}))
        << "the oldest stored leaves first";
    store.MaxSpots = TelnetSpotStore::DefaultMaxSpots;
    QStringList many;
    // Ten lines more than the limit. Neighbouring lines share a frequency after rounding to one
    // decimal, but each has its own call, so none is folded as a duplicate and the limit alone
    // holds the count down.
    for (int i = 0; i < TelnetSpotStore::DefaultMaxSpots + 10; ++i)
        many << NodeLine(QStringLiteral("DL1AAA"), QString::number(14000.0 + i / 100.0, 'f', 1),
                         QStringLiteral("K%1A").arg(i));
    Load(many);
    EXPECT_EQ(store.Model().rowCount(), TelnetSpotStore::DefaultMaxSpots);
}

TEST_F(TelnetSpotStoreTest, FrequencyFormsAndBands) {
    struct Case {
        const char* freq;
        bool stored;
        double khz;
        const char* band;
        // Separate from `stored` because a spot can have a table row and no slot, as at 144050.0.
        bool onBandMap;
    };
    const Case cases[] = {
        {"14025.3", true, 14025.3, "14", true},
        {"14025.37", true, 14025.3, "14", true}, // cut after one decimal
        {"14025", false, 0, "", false},          // no decimal
        {"7005.0", true, 7005.0, "7", true},
        {"144050.0", true, 144050.0, "144", false}, // above the band map
        {"15000.0", false, 0, "", false},           // in no band
        {"18075.0", true, 18075.0, "18", false},    // outside the band plan: stored with mode "?", not on the
                                                    // map
        {"50110.0", true, 50110.0, "50", false},    // outside the band plan: not on the map
        {"2400100.0", false, 0, "", false},         // 13 cm is not taken from the cluster by default
        {"-14025.0", false, 0, "", false},          // no frequency is below zero
    };
    for (const Case& c : cases) {
        // Every case spots the same call, so a row left from the case before would spoil the
        // count.
        store.ClearSpots();
        Load({NodeLine(QStringLiteral("DL1AAA"), QLatin1String(c.freq), QStringLiteral("K1ABC"))});
        SCOPED_TRACE(c.freq);
        // ASSERT ends the test here, since Only() below reads row 0 and needs it to exist.
        ASSERT_EQ(store.Model().rowCount(), c.stored ? 1 : 0);
        EXPECT_EQ(store.Slots().Count(), c.onBandMap ? 1 : 0);
        if (!c.stored)
            continue;
        EXPECT_DOUBLE_EQ(Only().Freq, c.khz);
        EXPECT_EQ(Only().Bandname, QLatin1String(c.band));
    }
    store.ClearSpots();
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("18075.0"), QStringLiteral("K1ABC"))});
    EXPECT_EQ(Only().Modename, QStringLiteral("?"));
    // A spot outside the band plan still gets something to tune with: mode "?" goes with USB for
    // the transceiver and SSB for MMVARI.
    EXPECT_EQ(Only().Trcvrmode, QStringLiteral("USB"));
    EXPECT_EQ(Only().MMVARImode, QStringLiteral("SSB"));
    EXPECT_EQ(Only().Preferred, 18075);
    EXPECT_EQ(Only().QSL, QString()); // no confirmation looked up outside the plan

    // A band switched off for the cluster drops its spots.
    for (int number = 1; number <= TBandTable::RowCount; ++number) {
        // Rows are counted from 1 to RowCount. The 14025.3 line loaded next was stored in the
        // first case above, so clearing this flag is what keeps it out.
        if (bands.Row(number).MhzText == QLatin1String("14"))
            bands.Row(number).Telnet = 0;
    }
    store.ClearSpots();
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14025.3"), QStringLiteral("K1ABC"))});
    EXPECT_EQ(store.Model().rowCount(), 0);
}

TEST_F(TelnetSpotStoreTest, ModeGroupsAndGridFilters) {
    SpotFilterSettings settings;
    settings.Phone = false;
    store.SetSettings(settings);
    // One spot per outcome: 14205.0 falls in the phone group and is dropped, 14025.0 is CW and
    // passes, and 18075.0 has mode "?", which belongs to no group.
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14205.0"), QStringLiteral("PHONE")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14025.0"), QStringLiteral("MORSE")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("18075.0"), QStringLiteral("NOPLAN"))});
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("MORSE"), QStringLiteral("NOPLAN")}));
    // A mode group that is off keeps the spot off the band map as well, unlike the grid filters
    // tested below.
    EXPECT_EQ(store.Slots().At({14205, 0}), nullptr);

    // Switching CW off and asking for a re-filter removes stored CW rows; "?" passes every group.
    settings.Cw = false;
    store.SetSettings(settings);
    // No new lines come in, so a row can leave only because the stored ones are filtered again.
    store.LoadToTelnetDxClaster({});
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("NOPLAN")});

    // Grid filters keep a spot off the grid but on the band map.
    store.ClearSpots();
    // Back to the defaults, because CW and phone were switched off above and would drop the lines
    // that follow.
    settings = SpotFilterSettings();
    settings.DoNotShowRepeated = true;
    store.SetSettings(settings);
    // The three calls differ in what the filters look at: WORKED has status 5 and hint "*!",
    // NEWONE has status 0, and DONE has status 5, no hint and a confirmation.
    lookups.Worked.insert(QStringLiteral("WORKED"), SpotWorked{5, QStringLiteral("*!"), 0});
    lookups.Worked.insert(QStringLiteral("NEWONE"), SpotWorked{0, QString(), 0});
    lookups.Worked.insert(QStringLiteral("DONE"), SpotWorked{5, QString(), 0});
    lookups.ConfirmedCalls << QStringLiteral("DONE");
    const QStringList lines = {
        NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("WORKED")),
        NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("NEWONE")),
        NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14013.0"), QStringLiteral("DONE"))};
    Load(lines);
    // Only the call with the "*!" hint counts as repeated. DONE has the same status 5 but an empty
    // hint, and stays.
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("NEWONE"), QStringLiteral("DONE")}));
    EXPECT_NE(store.Slots().At({14011, 0}), nullptr);

    store.ClearSpots();
    settings = SpotFilterSettings();
    // Status 0 marks a new country here, so NEWONE alone passes.
    settings.Only = SpotFilterSettings::ShowOnly::NewCountries;
    store.SetSettings(settings);
    Load(lines);
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("NEWONE")});

    store.ClearSpots();
    // DONE is confirmed and drops out; the other two have no confirmation and are still needed.
    settings.Only = SpotFilterSettings::ShowOnly::NeededQsl;
    store.SetSettings(settings);
    Load(lines);
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("WORKED"), QStringLiteral("NEWONE")}));

    // Without the QSL look-up no spot counts as needing a QSL.
    store.ClearSpots();
    settings.ShowQslInfo = false;
    store.SetSettings(settings);
    Load(lines);
    EXPECT_EQ(store.Model().rowCount(), 0);
    // The table is empty, yet the three spots keep their slots.
    EXPECT_EQ(store.Slots().Count(), 3);
}

TEST_F(TelnetSpotStoreTest, DuplicateFoldsByCallOrBySpotter) {
    // `a` and `b` are the same call from two spotters; `b` and `c` are two calls from the same
    // spotter. The frequency is the same throughout, so only call and spotter can decide the fold.
    const QString a = NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14025.0"), QStringLiteral("K1ABC"));
    const QString b = NodeLine(QStringLiteral("G4BBB"), QStringLiteral("14025.0"), QStringLiteral("K1ABC"));
    const QString c = NodeLine(QStringLiteral("G4BBB"), QStringLiteral("14025.0"), QStringLiteral("W2XYZ"));
    Load({a, b});
    // Folded by call, and the later line wins, so the row now names G4BBB.
    EXPECT_EQ(Only().Spotter, QStringLiteral("G4BBB"));
    Load({c});
    EXPECT_EQ(store.Model().rowCount(), 2);

    store.ClearSpots();
    SpotFilterSettings settings;
    settings.HideDuplicates = false;
    store.SetSettings(settings);
    Load({a, b});
    EXPECT_EQ(store.Model().rowCount(), 2);
    Load({c});
    // With HideDuplicates off the fold goes by spotter: `c` replaces `b`, both from G4BBB, and the
    // K1ABC row left over is the one from DL1AAA.
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W2XYZ")}));
}

TEST_F(TelnetSpotStoreTest, RunningIdNeverRepeatsAfterRowsLeave) {
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("BB1B")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14013.0"), QStringLiteral("CC1C"))});
    // Takes out the row with ID 3. An ID derived from the row count would give 3 again to the next
    // spot; a running number gives 4.
    store.SetSpotWorked(QStringLiteral("CC1C"), QStringLiteral("14"));
    // Created after the first batch, so the spy counts the second batch alone.
    QSignalSpy newest(&store, &TelnetSpotStore::NewestSpotStored);
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14014.0"), QStringLiteral("DD1D"))});
    QList<int> ids;
    for (const TelnetSpot& spot : store.Model().Rows())
        ids << spot.ID;
    EXPECT_EQ(ids, (QList<int>{1, 2, 4}));
    ASSERT_EQ(newest.count(), 1);
    EXPECT_EQ(newest.at(0).at(0).toInt(), 4);
}

TEST_F(TelnetSpotStoreTest, IgnoredSpotterLeavesAndStaysOut) {
    Load({NodeLine(QStringLiteral("SKIM-#"), QStringLiteral("14011.0"), QStringLiteral("AA1A")),
          NodeLine(QStringLiteral("SKIM-#"), QStringLiteral("14012.0"), QStringLiteral("BB1B")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14013.0"), QStringLiteral("CC1C"))});
    // The argument is a row, and the spotter is read from it: row 0 is AA1A from SKIM-#, so BB1B
    // from the same spotter must go too.
    store.DeleteSpotter(0);
    EXPECT_TRUE(store.IgnoredSpotters().contains(QStringLiteral("SKIM-#")));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("CC1C")});
    Load({NodeLine(QStringLiteral("SKIM-#"), QStringLiteral("14014.0"), QStringLiteral("DD1D"))});
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("CC1C")});
}

TEST_F(TelnetSpotStoreTest, SpotTimesAgeAcrossMidnight) {
    // One midnight case: 2358Z read at 00:00 on the 16th is two minutes old, not almost a day
    // ahead.
    now = Utc(0, 0, 16);
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("LATE"), QString(),
                   QStringLiteral("2358Z"))});
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("LATE")});
    // 00:03 makes the spot five minutes old, still within the limit; 00:04 makes it six. An empty
    // batch is enough to age the table.
    now = Utc(0, 3, 16);
    store.LoadToTelnetDxClaster(false, {});
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("LATE")});
    now = Utc(0, 4, 16);
    store.LoadToTelnetDxClaster(false, {});
    EXPECT_EQ(store.Model().rowCount(), 0);
    // The band map ages the same way.
    store.Slots().DeleteOldSpots(14000, 14350, 5, now);
    // 14011 lies within the range 14000 to 14350, and an age of six is over the limit of 5 given
    // in the call.
    EXPECT_EQ(store.Slots().Count(), 0);

    // A time later than now is yesterday's: far too old.
    now = Utc(12, 0);
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("FUTURE"), QString(),
                   QStringLiteral("1201Z"))});
    EXPECT_EQ(store.Model().rowCount(), 0);
}

TEST_F(TelnetSpotStoreTest, TimeMarkIsTheLastHhmmZOfTheLine) {
    struct Case {
        QString comment;
        QString time;
        const char* stored; // null: dropped
    };
    // A mark that is no valid time, such as 2460Z, drops the line, whereas a line with no mark at
    // all is kept and takes the current time, 1200. The two must not be confused.
    const Case cases[] = {
        {QStringLiteral("QSX 1234,"), QStringLiteral("1158Z"), "1158"}, // a comma is no time mark
        {QStringLiteral("up 1157z"), QStringLiteral("1159Z"), "1159"},  // the last mark counts
        {QStringLiteral("cq"), QStringLiteral("1159z"), "1159"},
        {QStringLiteral("cq"), QStringLiteral("2460Z"), nullptr}, // no time of day
        {QStringLiteral("cq"), QString(), "1200"},                // no time: timed at arrival
        {QStringLiteral("cq"), QStringLiteral("1100Z"), nullptr}, // too old
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment.toStdString() + " " + c.time.toStdString());
        store.ClearSpots();
        Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("K1ABC"),
                       c.comment, c.time)});
        if (!c.stored) {
            EXPECT_EQ(store.Model().rowCount(), 0);
            continue;
        }
        ASSERT_EQ(store.Model().rowCount(), 1);
        EXPECT_EQ(Only().Time, QLatin1String(c.stored));
    }
    // A spot timed at arrival ages like any other.
    now = Utc(12, 6);
    store.LoadToTelnetDxClaster(false, {});
    EXPECT_EQ(store.Model().rowCount(), 0);
}

TEST_F(TelnetSpotStoreTest, OddCallsReachTheLogUnchanged) {
    // Quotes, percent signs and "--" would change the meaning of a query or a format string if a
    // call were pasted into one.
    const QStringList odd = {QStringLiteral("O'BRIEN"), QStringLiteral("UA%1"), QStringLiteral("R1'%;--")};
    QStringList lines;
    // The frequencies come out as 14010.0, 14011.0 and 14012.0. The call is passed as its own
    // argument, so arg() never sees its "%1".
    for (int i = 0; i < odd.size(); ++i)
        lines << NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("1401%1.0").arg(i), odd[i]);
    Load(lines);
    // One look-up for each line, in line order and with the call exactly as spotted.
    EXPECT_EQ(lookups.AskedCalls, odd);
    EXPECT_EQ(Calls(), odd);
    store.SetSpotWorked(QStringLiteral("UA%1"), QStringLiteral("14"));
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("O'BRIEN"), QStringLiteral("R1'%;--")}));
}

TEST_F(TelnetSpotStoreTest, SavedContactTakesTheCallOutAndMarksItsSlots) {
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("K1ABC")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("7011.0"), QStringLiteral("K1ABC")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("W2XYZ"))});
    store.SetSpotWorked(QStringLiteral("K1ABC"), QStringLiteral("14"));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("W2XYZ")});
    // The slot is kept and marked instead of removed: hint "*!" and Kind -1. At() returns a
    // pointer that is null for an empty slot, so this line relies on the slot still being there.
    EXPECT_EQ(store.Slots().At({14011, 0})->Hint, QStringLiteral("*!"));
    EXPECT_EQ(store.Slots().At({14011, 0})->Kind, -1);
    EXPECT_EQ(store.Slots().At({7011, 0})->Hint, QString()); // another band's slot stays
}

TEST_F(TelnetSpotStoreTest, AlertOnlyForAStoredLastLine) {
    lookups.Worked.insert(QStringLiteral("NEWONE"), SpotWorked{0, QString(), 0});
    // The last line has no decimal in its frequency and is not stored. The alert must not fall
    // back to NEWONE, though that line is stored.
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("NEWONE")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012"), QStringLiteral("BROKEN"))});
    EXPECT_TRUE(alert.Calls.isEmpty());
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14012.0"), QStringLiteral("W2XYZ")),
          NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14013.0"), QStringLiteral("NEWONE"))});
    // Status 0 raises an alert too, and W2XYZ, earlier in the batch, raises none.
    EXPECT_EQ(alert.Calls, QStringList{QStringLiteral("0 NEWONE")});
}

TEST(ClusterSpotLineTest, SkimmerAndOddLines) {
    // The comment holds other numbers, 24 dB and 28 WPM; the time must still come from 1234Z at
    // the end.
    const auto skimmer = ClusterSpotLine::Parse(
        QStringLiteral("DX de W3LPL-#:    14025.0  DL1ABC       CW 24 dB 28 WPM CQ             1234Z"));
    ASSERT_TRUE(skimmer);
    EXPECT_EQ(skimmer->Spotter, QStringLiteral("W3LPL-#"));
    EXPECT_EQ(skimmer->DX, QStringLiteral("DL1ABC"));
    EXPECT_EQ(skimmer->Time, QTime(12, 34));
    // No blank separates the colon from the frequency, so the spotter has to end at the colon,
    // with its slash and "-#" kept.
    const auto glued = ClusterSpotLine::Parse(
        QStringLiteral("DX de VE2/W1ABC-#:14025.0  K1ABC        CW 12 dB 22 WPM CQ             1234Z"));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->Spotter, QStringLiteral("VE2/W1ABC-#"));
    EXPECT_EQ(glued->DX, QStringLiteral("K1ABC"));
    EXPECT_DOUBLE_EQ(glued->Freq, 14025.0);
    EXPECT_FALSE(ClusterSpotLine::Parse(QStringLiteral("DX de W3LPL:")));
    // Passes when Parse gives nothing or gives a spot with a call; only a result with an empty DX
    // fails. The && keeps the second half from reading an empty result.
    EXPECT_FALSE(ClusterSpotLine::Parse(QStringLiteral("To ALL de DL1ABC: hello 1234.5")) &&
                 ClusterSpotLine::Parse(QStringLiteral("To ALL de DL1ABC: hello 1234.5"))->DX.isEmpty());
}

} // namespace

namespace {

// Counts the calls that tell the band map to drop its old spots, to show that it is aged along
// with the table.
class CountingBandMap : public SpotBandMap {
public:
    void DeleteOldSpots() override { ++Aged; }
    int Aged = 0;
};

} // namespace

TEST_F(TelnetSpotStoreTest, TheTableAndTheBandMapAgeTogetherAsEachMinuteBegins) {
    CountingBandMap map;
    store.BandMap = &map;
    Load({NodeLine(QStringLiteral("DL1AAA"), QStringLiteral("14011.0"), QStringLiteral("AA1A"), {},
                   QStringLiteral("1200Z"))});
    // Loading a batch may age the map as well, so the tick is measured from this count and not
    // from zero.
    const int afterBatch = map.Aged;
    now = Utc(12, 6);
    store.AgeSpots();
    EXPECT_EQ(store.Model().rowCount(), 0);
    EXPECT_EQ(map.Aged, afterBatch + 1) << "the band map lets its spots of that age go at the same tick";
    EXPECT_TRUE(store.Ageing()) << "and the next tick is set";
    // The map is a local and is gone before the fixture's store, which must not keep a pointer to
    // it.
    store.BandMap = nullptr;

    const QDate day(2026, 12, 15);
    struct Case {
        QTime now;
        int ms;
    };
    // The delay is the rest of the minute plus 500 ms, so the tick lands just after the minute has
    // begun: at 12:00:59.900 it is 100 + 500 = 600, and on the full minute 60000 + 500 = 60500.
    for (const Case& c : {Case{QTime(12, 0, 0), 60500}, Case{QTime(12, 0, 59, 900), 600},
                          Case{QTime(12, 0, 30, 250), 30250}, Case{QTime(23, 59, 59, 999), 501}})
        EXPECT_EQ(TelnetSpotStore::MsToNextMinute(QDateTime(day, c.now, Qt::UTC)), c.ms) << c.now.toString().toStdString();
}
