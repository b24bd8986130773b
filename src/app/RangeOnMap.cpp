/*
 * Reads the stations worked in a date range from the open log, gives each a territory position and
 * puts them on the world map as one layer. The query runs under the progress window if there is
 * one, and the map is touched only after it ended without a database error.
 */
#include "app/RangeOnMap.h"

#include "app/MainWindowArranger.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/TfmProgress.h"
#include "cluster/LabelledPointsLayer.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/WorkedRangeStations.h"
#include "data/sql/DatabaseError.h"
#include "widgets/OperatorDialogs.h"

#include <memory>

#include <QMainWindow>

namespace {

// Looks the text up as a prefix first and only then as a call sign. When both fail the result is
// empty, so the caller can tell an unknown place from a real position at 0, 0.
std::optional<GeoPosition> TerritoryPosition(const TAdm& adm, const QString& prefix, const QDate& date) {
    TFindTerritory territory;
    if (adm.FindTerritoryByPrefix(prefix, date, territory) || adm.FindTerritory(prefix, date, territory))
        return GeoPosition{territory.Latitude, territory.Longitude};
    return std::nullopt;
}

} // namespace

void ShowRangeOnDxAtlas(MainWindowHost& host, MainWindowState& windowState, const QDate& from,
                        const QDate& to) {
    const TAdm* adm = Adm();
    if (!adm || adm->CurrentLog.LogFileName.trimmed().isEmpty())
        return;
    std::vector<MapLabelPoint> points;
    QString error;
    const auto build = [&] {
        try {
            points = WorkedRangePoints(
                WorkedRangeStations(adm->LogWorkQuery(), adm->CurrentLog.LogFileName, from, to),
                [adm](const QString& prefix, const QDate& date) {
                    return TerritoryPosition(*adm, prefix, date);
                });
        } catch (const DatabaseError& e) {
            error = e.Message();
        }
    };
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(QStringLiteral("Send to DxAtlas"), build);
    else
        build();
    if (!error.isEmpty()) {
        host.Dialogs().ShowError(error);
        return;
    }
    TfmMap& map = host.Arranger().Map();
    map.Globe->SetHome({windowState.FHomeLatitude, windowState.FHomeLongitude});
    // The points are moved into the layer, so the local vector must not be used after this.
    map.Globe->SetLayer(std::make_shared<LabelledPointsLayer>(std::move(points)));
    if (!map.Globe->isVisible()) {
        map.TakeBackPanel();
        map.show();
        map.raise();
    }
}
