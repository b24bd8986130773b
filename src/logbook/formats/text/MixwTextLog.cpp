#include "logbook/formats/text/MixwTextLog.h"

#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "platform/SaveFileCommit.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMixwFields = 33;
constexpr int kMixwProgressStep = 500;

QString MixwDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// A ";" or a line break inside a field would shift every later field.
QString OneField(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}

// Word `index` of a report: "599 001" and "579-012" give the report and the
// contest number; a leading "-" is the sign of a digital report such as "-10".
QString ReportWord(const QString& report, int index) {
    static const QRegularExpression separators(QStringLiteral(" |(?<=[^ -])-"));
    const QStringList words = report.split(separators, Qt::SkipEmptyParts);
    return index < words.size() ? words.at(index) : QString();
}

QString DateOrToday(const QDate& date, const QDate& today) {
    return MixwDate(date.isValid() ? date : today);
}

QString SentDate(const QsoRecord& qso, const QDate& today) {
    return qso.QSLSentAdv == QLatin1String("T") ? DateOrToday(qso.QSLSentDate, today) : QString();
}

// A paper card outweighs LoTW, and LoTW outweighs eQSL.
QString ReceivedDate(const QsoRecord& qso, const QDate& today) {
    bool received = false;
    QDate date;
    const auto take = [&](bool flag, const QDate& when) {
        if (flag) {
            received = true;
            date = when;
        }
    };
    take(qso.QSLReceQSLcc, qso.QSLRecDate);
    take(qso.LoTWRec, qso.LoTWRecDate);
    take(qso.QSLRec, qso.QSLRecDate);
    return received ? DateOrToday(date, today) : QString();
}

QString HertzText(const QString& band) {
    const double mhz = NormalizeFrequencyText(band).toDouble();
    const double hz = std::clamp(std::round(mhz * 1e6), 0.0, double(std::numeric_limits<qint64>::max()));
    return QStringLiteral("%1").arg(qint64(hz), 6, 10, QLatin1Char('0'));
}

} // namespace

QString MixwTextLog::Line(const QsoRecord& qso, const QString& ownCall, const QDate& today) {
    QStringList fields(kMixwFields);
    fields[0] = ownCall;
    fields[1] = qso.CallSign;
    fields[2] = MixwDate(qso.QSODate) + QString(qso.QSOTime).remove(QLatin1Char(':')) + QStringLiteral("00");
    fields[4] = SentDate(qso, today);
    fields[5] = ReceivedDate(qso, today);
    fields[6] = HertzText(qso.QSOBand);
    fields[7] = QStringLiteral("0");
    fields[9] = qso.QSOMode;
    fields[10] = ReportWord(qso.QSOReportSent, 0);
    fields[11] = ReportWord(qso.QSOReportRecived, 0);
    fields[12] = ReportWord(qso.QSOReportSent, 1);
    fields[13] = ReportWord(qso.QSOReportRecived, 1);
    fields[14] = qso.OMName;
    fields[15] = qso.OMQTH;
    fields[16] = qso.QSOAddInfo;
    fields[17] = qso.State;
    fields[18] = qso.QSLManager;
    fields[20] = qso.IOTA;
    fields[21] = qso.Grid;
    fields[22] = qso.QSLInfo;
    for (QString& field : fields)
        field = OneField(field);
    return fields.join(QLatin1Char(';'));
}

LogAdifExport::Outcome MixwTextLog::Export(const SqlExecutor& logs, const QString& table, const LogCondition& where,
                                           const QString& ownCall, const QDate& today, const QString& path,
                                           ProgressSink& progress, bool* abortRequested, QString* error) {
    using Outcome = LogAdifExport::Outcome;
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return Outcome::Failed;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(CannotWriteText(path, file.errorString()));
    try {
        LogTableCursor cursor(logs, table, where);
        const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
        progress.Progress(total, 1);
        QsoRecord qso;
        int done = 0;
        while (cursor.Next(qso)) {
            if (abortRequested && *abortRequested) {
                *abortRequested = false;
                file.cancelWriting();
                return Outcome::Cancelled;
            }
            const QByteArray line = (Line(qso, ownCall, today) + QStringLiteral("\r\n")).toUtf8();
            if (file.write(line) != line.size()) {
                file.cancelWriting();
                return fail(CannotWriteText(path, file.errorString()));
            }
            if (++done % kMixwProgressStep == 0)
                progress.Progress(total, done);
        }
        progress.Progress(total, total);
    } catch (const DatabaseError& e) {
        file.cancelWriting();
        return fail(e.Message());
    }
    return CommitSaveFile(file, error) ? Outcome::Written : Outcome::Failed;
}
