#include "logbook/formats/edi/EdiReport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/edi/EdiReportValues.h"
#include "platform/DataFolder.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QMap>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

constexpr int kEdiProgressStep = 2000;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

struct BandLines {
    QByteArray Records;
    qint64 Count = 0;
};

} // namespace

QString EdiReport::BandText(double band) {
    return QString::number(band, 'g', 12);
}

QString EdiReport::FileName(const QString& stationCall, double band) {
    return QString(stationCall.trimmed()).replace(QLatin1Char('/'), QLatin1Char('-')) + QLatin1Char(' ') +
           BandText(band) + QStringLiteral("MHz.edi");
}

QString EdiReport::ReportFolder(const QString& dataFolder, const QDate& today) {
    return QDir(dataFolder).filePath(QStringLiteral("EDI/Report") + today.toString(QStringLiteral("yyyyMMdd"))) +
           QLatin1Char('/');
}

QString EdiReport::QsoLine(const QsoRecord& qso, const QString& modeCode) {
    const EdiReportValues report = EdiReportValues::From(qso.QSOReportSent, qso.QSOReportRecived);
    const QStringList fields{ContestDate(qso.QSODate, true),
                             QString(qso.QSOTime).remove(QLatin1Char(':')),
                             qso.CallSign,
                             modeCode,
                             report.S1,
                             report.S2,
                             report.R1,
                             report.R2,
                             QString(),
                             report.R3,
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString()};
    return fields.join(QLatin1Char(';'));
}

EdiReport::Result EdiReport::Write(const SqlExecutor& logs, const QString& table, const QString& folder,
                                   ProgressSink& progress, bool* abortRequested) const {
    Result result;
    if (!DataFolder::MakePrivatePath(folder)) {
        result.Error = QStringLiteral("Cannot create ") + folder;
        return result;
    }
    // One walk in date order; each band's records wait in memory until the
    // count of its header line is known.
    QMap<double, BandLines> bands;
    LogTableCursor cursor(logs, table);
    const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
    progress.Progress(total, 1);
    QsoRecord qso;
    int done = 0;
    while (const QsoRowView* row = cursor.NextRow()) {
        ReadContestRowFields(*row, qso);
        if (qso.DigiBand > 0) {
            BandLines& band = bands[qso.DigiBand];
            band.Records += QsoLine(qso, modes_.Value(qso.QSOMode)).toUtf8() + kLineEnd;
            ++band.Count;
        } else {
            result.SkippedRows << qso.QSODate.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + qso.QSOTime +
                                      QLatin1Char(' ') + qso.CallSign;
        }
        if (++done % kEdiProgressStep == 0) {
            progress.Progress(total, done);
            if (abortRequested && *abortRequested) {
                *abortRequested = false;
                result.Cancelled = true;
                return result;
            }
        }
    }
    for (auto band = bands.cbegin(); band != bands.cend(); ++band) {
        EdiHeaderStore header = header_;
        header.SetValue(QStringLiteral("PBand"), BandText(band.key()) + QStringLiteral(" MHz"));
        QByteArray text = QByteArrayLiteral("[REG1TEST;1]") + kLineEnd;
        for (const EdiHeaderStore::Item& item : header.Items())
            text += (item.Name + QLatin1Char('=') + item.Value).toUtf8() + kLineEnd;
        text += QByteArrayLiteral("[Remarks]") + kLineEnd;
        text += "[QSORecords;" + QByteArray::number(band->Count) + "]" + kLineEnd;
        const QString path = folder + FileName(stationCall_, band.key());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
            file.write(band->Records) != band->Records.size()) {
            result.Error = CannotWriteText(path, file.errorString());
            return result;
        }
        if (!CommitSaveFile(file, &result.Error))
            return result;
        result.Files << path;
    }
    progress.Progress(total, total);
    return result;
}
