#include "logbook/formats/adif/LogAdifExport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "platform/SaveFileCommit.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

constexpr int kProgressStep = 1000;

} // namespace

QString LogAdifExport::AutoFileName(const QDateTime& localTime, const QString& logName) {
    return QStringLiteral("all_auto_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) +
           QLatin1Char('_') + logName + QStringLiteral(".adi");
}

bool LogAdifExport::ExportLog(const SqlExecutor& logs, const QString& table, const QString& path,
                              ProgressSink& progress, QString* error) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const auto cannotWrite = [&](const QString& reason) { return fail(CannotWriteText(path, reason)); };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(file.errorString());
    AdifWriter adif(file);
    try {
        LogTableCursor cursor(logs, table);
        // At least one step, since 0 of 0 would close the progress window.
        const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
        bool written = adif.Start({QCoreApplication::applicationName() + QStringLiteral(" ADIF export")},
                                  {{QStringLiteral("ADIF_VER"), QStringLiteral("3.1.0")},
                                   {QStringLiteral("PROGRAMID"), QCoreApplication::applicationName()}});
        progress.Progress(total, 1);
        QsoRecord qso;
        int done = 0;
        while (written && cursor.Next(qso)) {
            written = adif.Record(qso);
            if (++done % kProgressStep == 0)
                progress.Progress(total, done);
        }
        if (!written || !adif.End()) {
            file.cancelWriting();
            return cannotWrite(adif.ErrorString());
        }
        progress.Progress(total, total);
    } catch (const DatabaseError& e) {
        file.cancelWriting();
        return fail(e.Message());
    }
    return CommitSaveFile(file, error);
}
