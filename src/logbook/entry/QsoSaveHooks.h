#pragma once

#include "core/QsoRecord.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/entry/QsoEntry.h"
#include "logbook/entry/SatelliteFields.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// What a save tells the rest of the program. Every step does nothing until
// the subsystem that owns it plugs in; a step that throws is ignored and the
// later steps still run.
class QsoSaveHooks {
public:
    virtual ~QsoSaveHooks() = default;

    // Before the row is built: the main window stops FinMapTimer.
    virtual void BeforeSave() {}
    // Date and time of the contest window while it is open.
    virtual std::optional<QDateTime> ContestWindowDateTime() { return std::nullopt; }
    // The satellite and propagation panel's boxes while it is open.
    virtual std::optional<SatelliteFields> SatellitePanel() { return std::nullopt; }

    // After the row is stored, in this order.
    virtual void StoreAwards(const QsoRecord&, const CurrentLogInfo&, QString& /*awardsExText*/) {}
    virtual void LearnCallbook(const QsoRecord&, const QsoEntry&) {}
    virtual void LearnNameAndCity(const QsoRecord&) {}
    virtual void DigitalWindowQsoSaved(const QStringList& /*lastQsoLines*/) {}
    virtual void SetSpotWorked(const QString& /*call*/, const QString& /*digiBand*/) {}
    virtual void SendToLan(const QsoRecord&, const CurrentLogInfo&) {}
    virtual void ContestPluginAddQso(const QsoRecord&) {}
    virtual void ClearOwnSpot(const QString& /*call*/) {}
    virtual void QueueOnlineUploads(const QsoRecord&, QStringList& /*eqslQueue*/,
                                    QStringList& /*hrdLogQueue*/) {}

    // After the panel was cleared (or kept in listening mode).
    virtual void WaitingListNextMember() {}
    virtual void ClearMmsstvCall() {}
};
