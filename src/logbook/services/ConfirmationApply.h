#pragma once

#include "core/SpilledLines.h"
#include "logbook/services/ConfirmationReport.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <utility>

class ProgressSink;
class TAdm;
struct QsoRecord;

// Marks the QSOs of every log of the current log set that a report confirms.
// A record matches a QSO when its base call equals the QSO's Call, its band
// the QSO's band name, its date the QSO's date, and the QSO's mode contains
// the reported mode (after the mode table turned an ADIF name into the
// logged one); every matching QSO is confirmed, whichever log holds it. A
// record with an empty band, mode or date, or with no date at all, matches
// nothing. Records that match nothing go to the error list, which is kept on
// disk past a small part. The marks are written batch by batch as the report
// is read, all in one transaction; Esc stops the matching and keeps what was
// matched before it. A report of any size needs the memory of one batch.
class ConfirmationApply {
public:
    struct Result {
        int Records = 0;   // in the report
        int Processed = 0; // records looked at before Esc
        int Confirmed = 0; // QSOs changed
        bool Aborted = false;
        SpilledLines Errors;
    };

    ConfirmationApply(TAdm& adm, ProgressSink& progress, bool& abortRequested)
        : adm_(adm), progress_(progress), abortRequested_(abortRequested) {}

    // Throws DatabaseError; then nothing is changed.
    Result Run(const QList<ConfirmationRecord>& records, ConfirmationSource source);
    // The same over a report read as it is matched; Records is then the
    // number of records read.
    Result Run(ConfirmationStream& stream, ConfirmationSource source);

    // Writes the confirmation into the QSO; false when it changes nothing
    // (already confirmed, or a LoTW record without its confirmation date).
    static bool Confirm(QsoRecord& qso, const ConfirmationRecord& record, ConfirmationSource source);
    // The logged mode for a reported one: the mode table maps ADIF names.
    static QString LoggedMode(const QString& reportedMode, const QHash<QString, QString>& modeOfAdif);

    int ProgressInterval = 200;
    // Records matched before their marks are written.
    int BatchRecords = 5000;

private:
    // nextRecord gives the records in turn, place where the reading stands (done, of total).
    Result Apply(const std::function<bool(ConfirmationRecord&)>& nextRecord,
                 const std::function<std::pair<qint64, qint64>()>& place, ConfirmationSource source);

    TAdm& adm_;
    ProgressSink& progress_;
    bool& abortRequested_;
};
