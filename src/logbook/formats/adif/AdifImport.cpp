#include "logbook/formats/adif/AdifImport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifReader.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/log/QsoDuplicateCheck.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/LogbookLogging.h"

#include <QIODevice>

namespace {

// The row every imported record starts from.
QsoRecord ImportDefaults(const AdifImportOptions& options) {
    QsoRecord qso;
    qso.QSLSentAdv = QStringLiteral("F");
    qso.ValidDX = true;
    const QString comment = options.Comment.trimmed();
    if (!comment.isEmpty()) {
        qso.QSOAddInfo = options.Comment;
        qso.ShortNote = options.Comment;
    }
    return qso;
}

QString Mark(const QString& name) {
    return QStringLiteral("<error_%1:0>").arg(name);
}

// Progress in steps of 1/1000 of the file.
int Permille(qint64 done, qint64 total) {
    return total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0;
}

} // namespace

AdifImport::AdifImport(const SqlExecutor& logs, LogTableWriter& writer, QsoDuplicateCheck& duplicates,
                       AdifColumnMap& map, ProgressSink& progress, bool& abortRequested)
    : logs_(logs), writer_(writer), duplicates_(duplicates), map_(map), progress_(progress),
      abort_(abortRequested) {}

QString AdifImport::RecordText(const AdifRecord& record) {
    QString text;
    for (const AdifField& field : record.fields) {
        text +=
            QLatin1Char('<') + field.name + QLatin1Char(':') + QString::number(field.value.toUtf8().size());
        if (!field.type.isEmpty())
            text += QLatin1Char(':') + field.type;
        text += QLatin1Char('>') + field.value;
    }
    return text + QStringLiteral("<EOR>");
}

AdifImportResult AdifImport::Run(QIODevice& device, const AdifImportOptions& options) {
    AdifImportResult result;
    abort_ = false;
    AdifReader reader;
    QObject::connect(&reader, &AdifReader::ProblemFound, [&result](const AdifProblem& problem) {
        // A broken record is never handed on; the operator learns where it was.
        result.Errors << Mark(QStringLiteral("FILE")) + problem.Text();
    });
    int shown = -1;
    QObject::connect(&reader, &AdifReader::Progress, [&](qint64 done, qint64 total) {
        const int permille = Permille(done, total);
        if (permille != shown)
            progress_.Progress(1000, shown = permille);
    });

    const LargerPageCache cache(logs_);
    SqlTransaction transaction(logs_);
    // Rows above this key are the import's own: with duplicates kept, only
    // rows logged before count.
    const qint64 firstNewKey = duplicates_.LastKey();
    reader.Start(device);
    AdifRecord record;
    while (reader.Next(record)) {
        if (abort_) {
            abort_ = false;
            result.Cancelled = true;
            break;
        }
        switch (ImportRecord(record, options, firstNewKey, result)) {
        case Outcome::Imported:
            ++result.Imported;
            break;
        case Outcome::Duplicate:
            ++result.Duplicates;
            break;
        case Outcome::Rejected:
            ++result.Rejected;
            break;
        case Outcome::Skipped:
            ++result.Skipped;
            break;
        }
    }
    reader.End();
    if (result.Cancelled) {
        result.Imported = 0;
        return result; // the transaction rolls back
    }
    transaction.Commit();
    return result;
}

AdifImport::Outcome AdifImport::ImportRecord(const AdifRecord& record, const AdifImportOptions& options,
                                             qint64 firstNewKey, AdifImportResult& result) {
    if (record.Value(u"CALL").trimmed().isEmpty())
        return Outcome::Skipped;
    QsoRecord qso = ImportDefaults(options);
    if (!map_.Apply(record, qso))
        result.Errors << Mark(map_.FailedField()) + RecordText(record);

    const char* missing = nullptr;
    if (qso.QSOReportRecived.isEmpty())
        missing = "RST_RCVD";
    else if (qso.QSOReportSent.isEmpty())
        missing = "RST_SENT";
    else if (qso.DigiBand == 0.0)
        missing = "BAND_or_FREQ";
    if (missing) {
        result.Errors << Mark(QString::fromLatin1(missing)) + RecordText(record);
        return Outcome::Rejected;
    }

    FindCountry(qso, record, options, result);
    try {
        // The duplicate rule compares the columns as the log will hold them.
        QsoDerivedColumns::Apply(qso);
        if (options.RemoveDuplicates ? duplicates_.Contains(qso) : duplicates_.Contains(qso, firstNewKey))
            return Outcome::Duplicate;
        writer_.Insert(qso);
    } catch (const DatabaseError& error) {
        qCWarning(lcLogbook, "ADIF record %lld not imported: %s", record.number,
                  qUtf8Printable(error.Message()));
        result.Errors << Mark(QStringLiteral("LOG")) + error.Message() + QLatin1Char(' ') +
                             RecordText(record);
        return Outcome::Rejected;
    }
    return Outcome::Imported;
}

void AdifImport::FindCountry(QsoRecord& qso, const AdifRecord& record, const AdifImportOptions& options,
                             AdifImportResult& result) {
    const auto fill = [&qso](const TFindTerritory& territory, const QString& prefix) {
        qso.Continent = territory.Continent;
        qso.CQZone = territory.CQZone;
        qso.ITUZone = territory.ITUZone;
        qso.MainPrefix = prefix;
        qso.DXCCPrefix = territory.ARRLPrefix;
    };
    TFindTerritory territory;
    if (options.ComputeDxcc && !qso.NoCalcDXCC) {
        if (territory_ && territory_(qso.CallSign, qso.QSODate, territory)) {
            fill(territory, territory.Prefix);
            qso.DXCC = QString::number(territory.DXCC);
            return;
        }
        const bool atSea = maritime_ && maritime_(qso.CallSign);
        if (!qso.DXCC.isEmpty() && dxccCountry_ && dxccCountry_(qso.DXCC, territory))
            fill(territory, territory.ARRLPrefix);
        else if (!atSea)
            result.Errors << Mark(QStringLiteral("CALLSIGN")) + RecordText(record);
        return;
    }
    if (!qso.DXCC.isEmpty() && dxccCountry_ && dxccCountry_(qso.DXCC, territory) &&
        qso.DXCCPrefix != territory.ARRLPrefix)
        fill(territory, territory.ARRLPrefix);
}
