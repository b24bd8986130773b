#include "logbook/formats/cabrillo/CabrilloExport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/OrderedRowChunks.h"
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
        lines << QStringLiteral("QSO left out of the log:");
        for (const QString& row : SkippedRows)
            lines << QStringLiteral("  ") + row;
    }
    return lines.join(QLatin1Char('\n'));
}

QString CabrilloExport::ValueFault(const std::array<QString, CabrilloTemplate::kFields>& values) {
    using F = CabrilloTemplate;
    // A blank splits a call into two fields of the line.
    for (const int field : {F::OPERATOR, F::CALL}) {
        if (values[std::size_t(field)].trimmed().contains(QLatin1Char(' ')))
            return QStringLiteral("a blank in the call \"%1\"").arg(values[std::size_t(field)]);
    }
    for (const QString& value : values) {
        if (!IsPrintableAscii(value))
            return QStringLiteral("a character outside ASCII in \"%1\"").arg(value);
    }
    return {};
}

bool CabrilloExport::AddQso(const QsoRecord& qso, Result& result) const {
    QHash<QString, QString> modeCache;
    return AddQso(qso, result, modeCache);
}

bool CabrilloExport::AddQso(const QsoRecord& qso, Result& result, QHash<QString, QString>& modeCache) const {
    using F = CabrilloTemplate;
    const auto skip = [&qso, &result](const QString& reason) {
        result.SkippedRows << ContestDate(qso.QSODate, false) + QLatin1Char(' ') + qso.QSOTime +
                                  QLatin1Char(' ') + qso.CallSign + QStringLiteral(": ") + reason;
        return false;
    };
    std::array<QString, F::kFields> values;
    const bool needsFrequency = layout_.Columns[F::FREQ].Visible;
    if (needsFrequency) {
        const std::optional<QString> frequency = CabrilloQsoLine::FrequencyText(qso.QSOBand, qso.DigiBand);
        if (!frequency)
            return skip(QStringLiteral("the frequency \"%1\" cannot be converted").arg(qso.QSOBand));
        values[F::FREQ] = *frequency;
    }
    auto known = modeCache.constFind(qso.QSOMode);
    if (known == modeCache.cend())
        known = modeCache.insert(qso.QSOMode, modes_.Value(qso.QSOMode));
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
    if (layout_.Columns[F::NOTES].Visible) // free text: Russian letters and accents written in Latin
        values[F::NOTES] = AsciiTransliteration(qso.ShortNote).value_or(qso.ShortNote);
    for (int field = 0; field < F::kFields; ++field) {
        if (!layout_.Columns[std::size_t(field)].Visible)
            values[std::size_t(field)].clear();
    }
    if (const QString fault = ValueFault(values); !fault.isEmpty())
        return skip(fault);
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
    // The lines are made on the thread pool while the rows are read.
    OrderedRowChunks<Result> chunks(
        [this](const std::vector<QsoRecord>& rows) {
            Result part;
            part.Lines.reserve(qsizetype(rows.size()));
            QHash<QString, QString> modeCache;
            for (const QsoRecord& qso : rows)
                AddQso(qso, part, modeCache);
            return part;
        },
        [&result](Result&& part) {
            result.Lines << part.Lines;
            result.SkippedRows << part.SkippedRows;
            for (auto it = part.UnmappedModes.cbegin(); it != part.UnmappedModes.cend(); ++it)
                result.UnmappedModes[it.key()] += it.value();
        });
    int done = 0;
    while (const QsoRowView* row = cursor.NextRow()) {
        chunks.Add(*row);
        if (++done % kCabrilloProgressStep == 0) {
            progress.Progress(total, done);
            if (abortRequested && *abortRequested) {
                *abortRequested = false;
                result.Cancelled = true;
                return result;
            }
        }
    }
    chunks.Finish();
    progress.Progress(total, total);
    return result;
}
