/*
 * Turns one log table into an ADIF text file. ExportLog walks the table with a cursor, lets
 * AdifRecord make one line of tagged fields from each row and streams the lines as UTF-8 into a
 * QSaveFile, so the target path changes only when the final commit succeeds. A DatabaseError on
 * the way drops the half-written file, and both kinds of failure leave through the same helper,
 * which fills the optional error text. AutoFileName is independent of this path and only builds a
 * time-stamped name.
 */
#include "LogAdifExport.h"

#include "AdifItems.h"
#include "DatabaseError.h"
#include "FrequencyConversion.h"
#include "LogTableCursor.h"
#include "ProgressSink.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace {

constexpr int kProgressStep = 1000;

QString AdifDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString QslFlag(bool value) {
    return value ? QStringLiteral("Y") : QString();
}

// Maps the log's own sent codes to ADIF's: "T" gives "Y", "Q" stays "Q" and "N" gives "I". Case
// and outer blanks do not matter, so " t " also gives "Y"; other text gives an empty value.
QString QslSentFlag(const QString& sentAdv) {
    const QString flag = sentAdv.trimmed().toUpper();
    if (flag == QLatin1String("T"))
        return QStringLiteral("Y");
    if (flag == QLatin1String("Q"))
        return QStringLiteral("Q");
    if (flag == QLatin1String("N"))
        return QStringLiteral("I");
    return QString();
}

} // namespace

QString LogAdifExport::AutoFileName(const QDateTime& localTime, const QString& logName) {
    return QStringLiteral("all_auto_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) +
           QLatin1Char('_') + logName + QStringLiteral(".adi");
}

QString LogAdifExport::AdifRecord(const QsoRecord& qso) {
    QString line;
    const auto add = [&line](const char* name, const QString& value) {
        line += MakeAdifField(QString::fromLatin1(name), value);
    };
    add("CALL", qso.CallSign.trimmed());
    add("QSO_DATE", AdifDate(qso.QSODate));
    // ADIF times have no separators: "12:34" becomes "1234".
    add("TIME_ON", QString(qso.QSOTime).remove(QLatin1Char(':')));
    bool isFrequency = false;
    const QString band = FrequencyToBandName(qso.QSOBand, &isFrequency);
    // BAND is left out when the stored text is not recognised as a frequency or the conversion
    // answers "0".
    if (isFrequency && band != QLatin1String("0"))
        add("BAND", band.toLower());
    if (qso.DigiBand > 0)
        add("FREQ", QString::number(qso.DigiBand, 'f', 4));
    add("MODE", qso.QSOMode.trimmed());
    add("RST_SENT", qso.QSOReportSent.trimmed());
    add("RST_RCVD", qso.QSOReportRecived.trimmed());
    add("NAME", qso.OMName.trimmed());
    add("QTH", qso.OMQTH.trimmed());
    add("STATE", qso.State.trimmed());
    add("GRIDSQUARE", qso.Grid.trimmed());
    add("IOTA", qso.IOTA.trimmed());
    add("QSL_VIA", qso.QSLManager.trimmed());
    add("QSLMSG", qso.QSLInfo.trimmed());
    add("QSL_SENT", QslSentFlag(qso.QSLSentAdv));
    add("QSLSDATE", AdifDate(qso.QSLSentDate));
    add("QSL_RCVD", QslFlag(qso.QSLRec));
    add("QSLRDATE", AdifDate(qso.QSLRecDate));
    add("LOTW_QSL_RCVD", QslFlag(qso.LoTWRec));
    add("LOTW_QSLRDATE", AdifDate(qso.LoTWRecDate));
    add("LOTW_QSL_SENT", QslFlag(qso.LoTWSent));
    add("EQSL_QSL_RCVD", QslFlag(qso.QSLReceQSLcc));
    add("CQZ", qso.CQZone.trimmed());
    add("ITUZ", qso.ITUZone.trimmed());
    add("CONT", qso.Continent.trimmed());
    add("DXCC", qso.DXCC.trimmed());
    add("PFX", qso.WPX.trimmed());
    add("COMMENT", qso.QSOAddInfo.trimmed());
    add("PROP_MODE", qso.PROP_MODE.trimmed());
    add("SAT_NAME", qso.SAT_NAME.trimmed());
    add("SAT_MODE", qso.SAT_MODE.trimmed());
    add("QSL_RCVD_VIA", qso.QSL_RCVD_VIA.trimmed());
    add("QSL_SENT_VIA", qso.QSL_SENT_VIA.trimmed());
    // The end mark is added only when some field gave text; ExportLog skips an empty result
    // instead of writing a bare <EOR>.
    if (line.isEmpty())
        return {};
    return line + QStringLiteral("<EOR>");
}

bool LogAdifExport::ExportLog(const SqlExecutor& logs, const QString& table, const QString& path,
                              ProgressSink& progress, QString* error) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto write = [&](const QString& text) { file.write(utf8.encode(text)); };
    try {
        LogTableCursor cursor(logs, table);
        // At least one step, since 0 of 0 would close the progress window.
        const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
        // ADIF tells a header by a first character other than "<", so free text has to come before
        // the first tag.
        write(QCoreApplication::applicationName() + QStringLiteral(" ADIF export\r\n") +
              MakeAdifField(QStringLiteral("ADIF_VER"), QStringLiteral("3.1.0")) +
              MakeAdifField(QStringLiteral("PROGRAMID"), QCoreApplication::applicationName()) +
              QStringLiteral("<EOH>\r\n"));
        progress.Progress(total, 1);
        QsoRecord qso;
        int done = 0;
        while (cursor.Next(qso)) {
            const QString record = AdifRecord(qso);
            if (!record.isEmpty())
                write(record + QStringLiteral("\r\n"));
            // Rows without a record are counted too, which keeps done in step with the cursor's
            // row count. A log of 2500 rows reports at 1000 and 2000, and the call after the loop
            // completes it.
            if (++done % kProgressStep == 0)
                progress.Progress(total, done);
        }
        progress.Progress(total, total);
    } catch (const DatabaseError& e) {
        // Discards the temporary file; a file already at path keeps its old contents.
        file.cancelWriting();
        return fail(e.Message());
    }
    // QSaveFile remembers a failed write, so the unchecked writes above show up here, for example
    // when the disk is full.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
