#pragma once

#include "core/QsoRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

class QAbstractItemModel;

// What the contest window asks of the main window: it keeps no contacts of
// its own, every contact goes through the main window's entry panel and its
// save into the current log.
class ContestWindowHost {
public:
    virtual ~ContestWindowHost() = default;

    // The entry panel's call, which starts its call analysis.
    virtual void SetCalling(const QString& call) = 0;
    virtual void SetReportSent(const QString& text) = 0;
    virtual void SetReportReceived(const QString& text) = 0;
    // Runs the entry panel's save; the new row's key, or 0 when nothing was saved.
    virtual qint64 SaveQso() = 0;
    // The contact of the current log with this key, deleted; nullopt when there is none.
    virtual std::optional<QsoRecord> TakeBackQso(qint64 key) = 0;
    virtual void EditQso() {}
    virtual void AddToCallsignList(const QString& /*call*/) {}

    // The main window's band as MHz text ("14"), its band and mode texts.
    virtual QString DigiBand() const = 0;
    virtual QString BandText() const = 0;
    virtual QString ModeText() const = 0;
    // The report list and current report of the entry panel.
    virtual QStringList ReportItems() const = 0;
    virtual QString ReportText() const = 0;
    virtual QString MyCall() const = 0;
    // Calling and the reports disabled while the window is open.
    virtual void LockEntryPanel(bool lock) = 0;
    // The band and mode choices of the main window enabled or not.
    virtual void EnableBandMode(bool band, bool mode) = 0;
    // The current log for the window's grid; may be null.
    virtual QAbstractItemModel* LogModel() { return nullptr; }
    // The PTT switched with the keyer's transmit.
    virtual void SetPtt(bool /*on*/) {}
    // The keyer's speed changed by the window, in letters per minute.
    virtual void StoreKeyerSpeed(int /*speed*/) {}
};
