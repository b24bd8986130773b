#include "logbook/formats/cabrillo/CabrilloExport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/cabrillo/CabrilloQsoLine.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kCabrilloProgressStep = 2000;
const QString kUnmappedMode = QStringLiteral("RY");

} // namespace

QString CabrilloExport::Result::Warning() const {
    QStringList lines;
    if (!UnmappedModes.isEmpty()) {
        lines << QStringLiteral("Modes without an entry in CabrilloMode.dat, written as \"RY\":");
        for (auto it = UnmappedModes.cbegin(); it != UnmappedModes.cend(); ++it)
            lines << QStringLiteral("  %1: %2 QSO").arg(it.key().isEmpty() ? QStringLiteral("(empty)") : it.key())
                         .arg(it.value());
    }
    if (!SkippedRows.isEmpty()) {
        lines << QStringLiteral("QSO left out, their frequency cannot be converted:");
        for (const QString& row : SkippedRows)
            lines << QStringLiteral("  ") + row;
    }
    return lines.join(QLatin1Char('\n'));
}

bool CabrilloExport::AddQso(const QsoRecord& qso, Result& result) const {
    using F = CabrilloTemplate;
    std::array<QString, F::kFields> values;
    const bool needsFrequency = layout_.Columns[F::FREQ].Visible;
    if (needsFrequency) {
        const std::optional<QString> frequency = CabrilloQsoLine::FrequencyText(qso.QSOBand, qso.DigiBand);
        if (!frequency) {
            result.SkippedRows << qso.QSODate.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                      qso.QSOTime + QLatin1Char(' ') + qso.CallSign + QStringLiteral(": \"") +
                                      qso.QSOBand + QLatin1Char('"');
            return false;
        }
        values[F::FREQ] = *frequency;
    }
    auto known = modeCache_.constFind(qso.QSOMode);
    if (known == modeCache_.cend())
        known = modeCache_.insert(qso.QSOMode, modes_.Value(qso.QSOMode));
    QString mode = *known;
    if (mode.isEmpty()) {
        mode = kUnmappedMode;
        ++result.UnmappedModes[qso.QSOMode.trimmed().toUpper()];
    }
    values[F::MODE] = mode;
    values[F::QSO_DATE] = ContestDate(qso.QSODate, false);
    values[F::TIME_ON] = QString(qso.QSOTime).remove(qso.QSOTime.indexOf(QLatin1Char(':')), 1);
    values[F::OPERATOR] = ownCall_;
    const QStringList sent = CabrilloQsoLine::ReportWords(qso.QSOReportSent);
    const QStringList received = CabrilloQsoLine::ReportWords(qso.QSOReportRecived);
    values[F::RST_SENT] = CabrilloQsoLine::RstOf(sent);
    values[F::STX] = CabrilloQsoLine::ExchangeOf(sent);
    values[F::CALL] = qso.CallSign;
    values[F::RST_RCVD] = CabrilloQsoLine::RstOf(received);
    values[F::SRX] = CabrilloQsoLine::ExchangeOf(received);
    values[F::NOTES] = qso.ShortNote;
    result.Lines << CabrilloQsoLine::Build(values, layout_);
    return true;
}

CabrilloExport::Result CabrilloExport::Walk(const SqlExecutor& logs, const QString& table, ProgressSink& progress,
                                            bool* abortRequested) const {
    Result result;
    LogTableCursor cursor(logs, table);
    const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
    result.Lines.reserve(qsizetype(cursor.Count()));
    progress.Progress(total, 1);
    QsoRecord qso;
    int done = 0;
    while (const QsoRowView* row = cursor.NextRow()) {
        ReadContestRowFields(*row, qso);
        AddQso(qso, result);
        if (++done % kCabrilloProgressStep == 0) {
            progress.Progress(total, done);
            if (abortRequested && *abortRequested) {
                *abortRequested = false;
                result.Cancelled = true;
                return result;
            }
        }
    }
    progress.Progress(total, total);
    return result;
}
