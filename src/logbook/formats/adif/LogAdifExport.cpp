#include "logbook/formats/adif/LogAdifExport.h"

#include "core/AdifItems.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kProgressStep = 1000;
// Encoded records are handed to the file in blocks of about this size.
constexpr qsizetype kWriteBlock = 1 << 16;

QString AdifDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString QslFlag(bool value) {
    return value ? QStringLiteral("Y") : QString();
}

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
    // Built in one buffer: an export writes a million of these.
    QString line;
    line.reserve(512);
    const auto add = [&line](QLatin1StringView name, const QString& text) {
        const QString value = text.trimmed();
        if (value.isEmpty())
            return;
        line += QLatin1Char('<');
        line += name;
        line += QLatin1Char(':');
        line += QString::number(value.size());
        line += QLatin1Char('>');
        line += value;
    };
    add("CALL"_L1, qso.CallSign);
    add("QSO_DATE"_L1, AdifDate(qso.QSODate));
    add("TIME_ON"_L1, QString(qso.QSOTime).remove(QLatin1Char(':')));
    bool isFrequency = false;
    const QString band = FrequencyToBandName(qso.QSOBand, &isFrequency);
    if (isFrequency && band != QLatin1String("0"))
        add("BAND"_L1, band.toLower());
    if (qso.DigiBand > 0)
        add("FREQ"_L1, QString::number(qso.DigiBand, 'f', 4));
    add("MODE"_L1, qso.QSOMode);
    add("RST_SENT"_L1, qso.QSOReportSent);
    add("RST_RCVD"_L1, qso.QSOReportRecived);
    add("NAME"_L1, qso.OMName);
    add("QTH"_L1, qso.OMQTH);
    add("STATE"_L1, qso.State);
    add("GRIDSQUARE"_L1, qso.Grid);
    add("IOTA"_L1, qso.IOTA);
    add("QSL_VIA"_L1, qso.QSLManager);
    add("QSLMSG"_L1, qso.QSLInfo);
    add("QSL_SENT"_L1, QslSentFlag(qso.QSLSentAdv));
    add("QSLSDATE"_L1, AdifDate(qso.QSLSentDate));
    add("QSL_RCVD"_L1, QslFlag(qso.QSLRec));
    add("QSLRDATE"_L1, AdifDate(qso.QSLRecDate));
    add("LOTW_QSL_RCVD"_L1, QslFlag(qso.LoTWRec));
    add("LOTW_QSLRDATE"_L1, AdifDate(qso.LoTWRecDate));
    add("LOTW_QSL_SENT"_L1, QslFlag(qso.LoTWSent));
    add("EQSL_QSL_RCVD"_L1, QslFlag(qso.QSLReceQSLcc));
    add("CQZ"_L1, qso.CQZone);
    add("ITUZ"_L1, qso.ITUZone);
    add("CONT"_L1, qso.Continent);
    add("DXCC"_L1, qso.DXCC);
    add("PFX"_L1, qso.WPX);
    add("COMMENT"_L1, qso.QSOAddInfo);
    add("PROP_MODE"_L1, qso.PROP_MODE);
    add("SAT_NAME"_L1, qso.SAT_NAME);
    add("SAT_MODE"_L1, qso.SAT_MODE);
    add("QSL_RCVD_VIA"_L1, qso.QSL_RCVD_VIA);
    add("QSL_SENT_VIA"_L1, qso.QSL_SENT_VIA);
    if (line.isEmpty())
        return {};
    line += QLatin1String("<EOR>");
    return line;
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
    QByteArray block;
    block.reserve(kWriteBlock + 4096);
    const auto write = [&](const QString& text) {
        block += utf8.encode(text);
        if (block.size() >= kWriteBlock) {
            file.write(block);
            block.clear();
        }
    };
    try {
        LogTableCursor cursor(logs, table);
        // At least one step, since 0 of 0 would close the progress window.
        const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
        write(QCoreApplication::applicationName() + QStringLiteral(" ADIF export\r\n") +
              MakeAdifField(QStringLiteral("ADIF_VER"), QStringLiteral("3.1.0")) +
              MakeAdifField(QStringLiteral("PROGRAMID"), QCoreApplication::applicationName()) +
              QStringLiteral("<EOH>\r\n"));
        progress.Progress(total, 1);
        QsoRecord qso;
        int done = 0;
        while (cursor.Next(qso)) {
            const QString record = AdifRecord(qso);
            if (!record.isEmpty()) {
                write(record);
                write(QStringLiteral("\r\n"));
            }
            if (++done % kProgressStep == 0)
                progress.Progress(total, done);
        }
        file.write(block);
        progress.Progress(total, total);
    } catch (const DatabaseError& e) {
        file.cancelWriting();
        return fail(e.Message());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
