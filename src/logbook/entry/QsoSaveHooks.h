#pragma once

#include "core/QsoRecord.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/entry/SatelliteFields.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// What a save asks of the windows around it and uses the answer of: the
// contact's moment and satellite boxes, the award values it stores with the
// contact. Everything the save only announces
// goes out as QsoSaveController's signals instead. Every call does nothing
// until its owner plugs in; a call that throws is ignored and the save goes on.
class QsoSaveHooks {
public:
    virtual ~QsoSaveHooks() = default;

    // Date and time of the contest window while it is open.
    virtual std::optional<QDateTime> ContestWindowDateTime() { return std::nullopt; }
    // The satellite and propagation panel's boxes while it is open.
    virtual std::optional<SatelliteFields> SatellitePanel() { return std::nullopt; }
    // The contact's file-award values as its AwardsEx memo, stored with the
    // new row itself, so the copies of the row sent to the LAN server and the
    // on-line logs carry them.
    virtual QString AwardValuesMemo() { return {}; }
    // Right after the row is stored, before QsoSaved: the call-sign awards
    // given in awardsExText ("section,key,value|...") go into awardsEx.ini
    // with the new row's mark, after which the text is emptied.
    virtual void StoreAwards(const QsoRecord&, const CurrentLogInfo&, QString& /*awardsExText*/) {}
};
