#include "logbook/formats/edi/EdiReport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/OrderedRowChunks.h"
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

QString EdiReport::BandLabel(double band) {
    struct Named {
        double Low, High;
        const char* Label;
    };
    static constexpr Named kBands[] = {
        {50, 54, "50 MHz"},          {70, 71, "70 MHz"},          {144, 148, "145 MHz"},
        {420, 450, "435 MHz"},       {1240, 1300, "1,3 GHz"},     {2300, 2450, "2,3 GHz"},
        {3300, 3500, "3,4 GHz"},     {5650, 5850, "5,7 GHz"},     {10000, 10500, "10 GHz"},
        {24000, 24250, "24 GHz"},    {47000, 47200, "47 GHz"},    {75500, 81000, "76 GHz"},
        {122250, 123000, "122 GHz"}, {134000, 141000, "134 GHz"}, {241000, 250000, "248 GHz"},
    };
    for (const Named& named : kBands) {
        if (band >= named.Low && band <= named.High)
            return QString::fromLatin1(named.Label);
    }
    // The 23 cm row of the band table starts at 1200 MHz.
    if (band >= 1200 && band < 1240)
        return QStringLiteral("1,3 GHz");
    return BandText(band) + QStringLiteral(" MHz");
}

QString EdiReport::FileName(const QString& stationCall, double band) {
    return QString(stationCall.trimmed()).replace(QLatin1Char('/'), QLatin1Char('-')) + QLatin1Char(' ') +
           BandText(band) + QStringLiteral("MHz.edi");
}

QString EdiReport::ReportFolder(const QString& dataFolder, const QDate& today) {
    return QDir(dataFolder).filePath(QStringLiteral("EDI/Report") + today.toString(QStringLiteral("yyyyMMdd"))) +
           QLatin1Char('/');
}

EdiHeaderStore EdiReport::BandHeader(const EdiHeaderStore& header, double band, qint64 records) {
    EdiHeaderStore own = header;
    own.SetValue(QStringLiteral("PBand"), BandLabel(band));
    // "records;band multiplier": the multiplier stays as the operator set it.
    const QString counted = own.Value(QStringLiteral("CQSOs"));
    const qsizetype separator = counted.indexOf(QLatin1Char(';'));
    own.SetValue(QStringLiteral("CQSOs"),
                 QString::number(records) + (separator < 0 ? QStringLiteral(";1") : counted.mid(separator)));
    return own;
}

QString EdiReport::QsoLine(const QsoRecord& qso, const QString& modeCode) {
    return QsoFields(qso, modeCode).join(QLatin1Char(';'));
}

QString EdiReport::RecordFault(const QStringList& fields) {
    struct Field {
        const char* Name;
        qsizetype Width;
    };
    // The fields of a REG1TEST QSO record and the characters each may hold.
    static constexpr Field kFields[] = {{"date", 6},         {"time", 4},
                                        {"call", 14},        {"mode code", 1},
                                        {"sent RST", 3},     {"sent number", 4},
                                        {"received RST", 3}, {"received number", 4},
                                        {"exchange", 6},     {"received locator", 6},
                                        {"points", 6},       {"new exchange", 1},
                                        {"new locator", 1},  {"new DXCC", 1},
                                        {"duplicate", 1}};
    // Every field that cannot stand in the record is named.
    QStringList faults;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        if (field.contains(QLatin1Char(';')))
            faults << QStringLiteral("\";\" in \"%1\"").arg(field);
        else if (const QString fault = CharacterFault(field); !fault.isEmpty())
            faults << fault;
        else if (i < qsizetype(std::size(kFields)) && field.size() > kFields[i].Width)
            faults << QStringLiteral("the %1 \"%2\" (%3 characters) is wider than its field of %4")
                          .arg(QLatin1StringView(kFields[i].Name), field)
                          .arg(field.size())
                          .arg(kFields[i].Width);
    }
    return faults.join(QStringLiteral("; "));
}

QStringList EdiReport::QsoFields(const QsoRecord& qso, const QString& modeCode) {
    const EdiReportValues report = EdiReportValues::From(qso.QSOReportSent, qso.QSOReportRecived);
    return QStringList{ContestDate(qso.QSODate, true),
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
}

EdiReport::Result EdiReport::Write(const SqlExecutor& logs, const QString& table, const QString& folder,
                                   ProgressSink& progress, bool* abortRequested) const {
    Result result;
    EdiHeaderStore own = header_;
    if (own.Value(QStringLiteral("PCall")).trimmed().isEmpty())
        own.SetValue(QStringLiteral("PCall"), stationCall_);
    EdiHeaderStore asciiHeader = own;
    for (const EdiHeaderStore::Item& item : own.Items()) {
        const std::optional<QString> ascii = AsciiTransliteration(item.Value);
        if (!ascii) {
            result.Error = QStringLiteral("The header item %1 holds \"%2\", which an EDI file cannot hold.")
                               .arg(item.Name, item.Value);
            return result;
        }
        asciiHeader.SetValue(item.Name, *ascii);
    }
    if (!DataFolder::MakePrivatePath(folder)) {
        result.Error = QStringLiteral("Cannot create ") + folder;
        return result;
    }
    // One walk in date order; each band's records wait in memory until the
    // count of its header line is known. The records are made on the thread
    // pool while the rows are read.
    struct Part {
        QMap<double, BandLines> Bands;
        QStringList SkippedRows;
    };
    QMap<double, BandLines> bands;
    OrderedRowChunks<Part> chunks(
        [this](const std::vector<QsoRecord>& rows) {
            Part part;
            for (const QsoRecord& qso : rows) {
                const auto row = [&qso] {
                    return QStringLiteral("%1 %2 %3: ")
                        .arg(ContestDate(qso.QSODate, false), qso.QSOTime, qso.CallSign);
                };
                if (qso.DigiBand <= 0) {
                    part.SkippedRows << row() + QStringLiteral("no band");
                    continue;
                }
                const QStringList fields = QsoFields(qso, modes_.Value(qso.QSOMode));
                if (const QString fault = RecordFault(fields); !fault.isEmpty()) {
                    part.SkippedRows << row() + fault;
                    continue;
                }
                BandLines& band = part.Bands[qso.DigiBand];
                band.Records += fields.join(QLatin1Char(';')).toLatin1() + kLineEnd;
                ++band.Count;
            }
            return part;
        },
        [&bands, &result](Part&& part) {
            for (auto band = part.Bands.cbegin(); band != part.Bands.cend(); ++band) {
                BandLines& all = bands[band.key()];
                all.Records += band->Records;
                all.Count += band->Count;
            }
            result.SkippedRows << part.SkippedRows;
        });
    LogTableCursor cursor(logs, table);
    const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
    progress.Progress(total, 1);
    int done = 0;
    while (const QsoRowView* row = cursor.NextRow()) {
        chunks.Add(*row);
        if (++done % kEdiProgressStep == 0) {
            progress.Progress(total, done);
            if (abortRequested && *abortRequested) {
                *abortRequested = false;
                result.Cancelled = true;
                return result;
            }
        }
    }
    chunks.Finish();
    for (auto band = bands.cbegin(); band != bands.cend(); ++band) {
        const EdiHeaderStore header = BandHeader(asciiHeader, band.key(), band->Count);
        QByteArray text = QByteArrayLiteral("[REG1TEST;1]") + kLineEnd;
        for (const EdiHeaderStore::Item& item : header.Items())
            text += (item.Name + QLatin1Char('=') + item.Value).toLatin1() + kLineEnd;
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
