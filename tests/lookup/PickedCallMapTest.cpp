// A picked spot puts its DX and its spotter on the world map; a spotter or a
// DX whose territory is unknown is not put at 0 N 0 E.
#include "logbook/entry/NewQsoEntryState.h"
#include "lookup/CallAnalysis.h"
#include "lookup/CallAnalysisHost.h"

#include <gtest/gtest.h>

namespace {

// One call of ShowStation: the DX with its position, then the spotter with its own. An empty call
// means that there is no such station to show.
struct ShownOnMap {
    QString Call;
    GeoPosition Dx;
    QString SecondCall;
    GeoPosition Second;
};

// Stands in for the form: it keeps the entry in memory and records what would be drawn on the map,
// in the order of the calls.
class MapRecordingHost : public CallAnalysisHost {
public:
    AnalysedEntry ReadEntry() const override { return entry; }
    void WriteEntry(const AnalysedEntry& written) override { entry = written; }
    void ShowStation(const QString& call, const GeoPosition& dx, const QString& secondCall,
                     const GeoPosition& second) override {
        shown.push_back({call, dx, secondCall, second});
    }

    AnalysedEntry entry;
    std::vector<ShownOnMap> shown;
};

struct SpotCase {
    const char* Dx;
    const char* Spotter;
    const char* ShownCall;
    const char* ShownSpotter;
};

TEST(PickedCallMapTest, TheSpotterIsTheSecondStationWhenItsTerritoryIsKnown) {
    const GeoPosition home{48.15, 11.58};
    const GeoPosition germany{51.0, 10.0};
    const GeoPosition falklands{-51.63, -58.72};
    const SpotCase cases[] = {
        {"VP8ABC", "DL1ABC", "VP8ABC", "DL1ABC"},
        {"VP8ABC", " DL1ABC-# ", "VP8ABC", "DL1ABC"}, // the node's suffix is cut off
        {"VP8ABC", "DL1ABC-2", "VP8ABC", "DL1ABC"},
        {"VP8ABC", "K1ABC", "VP8ABC", ""}, // no territory: no second station
        {"VP8ABC", "", "VP8ABC", ""},
        {"K1XYZ", "DL1ABC", "", ""}, // an unknown DX: the map goes back to home
    };
    // State and host are new for every case, so no call or position is left over from the spot
    // before.
    for (const SpotCase& spot : cases) {
        SCOPED_TRACE(std::string(spot.Dx) + " de " + spot.Spotter);
        NewQsoEntryState state;
        MapRecordingHost host;
        CallAnalysis analysis(state, host);
        // Knows only calls beginning with VP8 or DL. For all others it returns false and leaves
        // the territory untouched, so a position taken from it regardless would be 0 N 0 E.
        analysis.SetTerritoryLookup([&](const QString& call, const QDate&, TFindTerritory& t) {
            const bool falkland = call.startsWith("VP8");
            if (!falkland && !call.startsWith("DL"))
                return false;
            t.Country = falkland ? "Falkland Is." : "Fed. Rep. of Germany";
            t.Prefix = falkland ? "VP8" : "DL";
            const GeoPosition at = falkland ? falklands : germany;
            t.Latitude = at.Latitude;
            t.Longitude = at.Longitude;
            return true;
        });
        CallAnalysis::PickedCall picked;
        picked.LookupCall = spot.Dx;
        picked.Call = spot.Dx;
        picked.Spotter = spot.Spotter;
        analysis.ShowCallInfo(picked, home);

        // One pick updates the map once, with both stations together, even when the DX is unknown.
        ASSERT_EQ(host.shown.size(), 1u);
        const ShownOnMap& shown = host.shown.front();
        EXPECT_EQ(shown.Call, spot.ShownCall);
        EXPECT_EQ(shown.SecondCall, spot.ShownSpotter);
        // Without a known DX the map receives an empty call at the home position, and the spotter
        // is dropped too although DL1ABC has a territory.
        EXPECT_EQ(shown.Dx, QString(spot.ShownCall).isEmpty() ? home : falklands);
        // Without a second call the second position belongs to no station, so it is not compared.
        if (!QString(spot.ShownSpotter).isEmpty()) {
            EXPECT_EQ(shown.Second, germany);
        }
    }
}

} // namespace
