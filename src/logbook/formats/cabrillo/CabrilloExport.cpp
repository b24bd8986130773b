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
// The widest column of one exchange item in Cabrillo 3.0's QSO lines (a name).
constexpr int kExchangeWord = 10;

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

int CabrilloExport::ColumnWidth(int field, const CabrilloTemplate& layout) {
    using F = CabrilloTemplate;
    // The columns of Cabrillo 3.0's QSO line; the exchanges and the note are
    // bounded by the next field only.
    static constexpr int kPublished[F::kFields] = {5, 2, 10, 4, 13, 3, -1, 13, 3, -1, -1};
    const int start = F::StartColumn(layout.Columns[std::size_t(field)].Pos);
    int width = kPublished[field];
    for (const CabrilloColumn& other : layout.Columns) {
        const int next = F::StartColumn(other.Pos);
        if (other.Visible && next > start && (width < 0 || next - start - 1 < width))
            width = next - start - 1;
    }
    return width;
}

QString CabrilloExport::ValueFault(const std::array<QString, CabrilloTemplate::kFields>& values,
                                   const CabrilloTemplate& layout) {
    using F = CabrilloTemplate;
    // A blank splits a call into two fields of the line.
    for (const int field : {F::OPERATOR, F::CALL}) {
        if (values[std::size_t(field)].trimmed().contains(QLatin1Char(' ')))
            return QStringLiteral("a blank in the call \"%1\"").arg(values[std::size_t(field)]);
    }
    for (const QString& value : values) {
        if (const QString fault = CharacterFault(value); !fault.isEmpty())
            return fault;
    }
    // A value wider than its column runs into the next field, or the line
    // gains a field a reader cannot place. Every such value is named.
    QStringList wide;
    for (const int field : {F::STX, F::SRX}) {
        for (const QString& word : values[std::size_t(field)].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.size() > kExchangeWord)
                wide << QStringLiteral("%1 \"%2\" (%3 characters) is wider than an exchange column of %4")
                            .arg(F::FieldNames().at(field), word)
                            .arg(word.size())
                            .arg(kExchangeWord);
        }
    }
    for (int field = 0; field < F::kFields; ++field) {
        QStringView value(values[std::size_t(field)]);
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
        const int width = ColumnWidth(field, layout);
        if (layout.Columns[std::size_t(field)].Visible && width >= 0 && value.size() > width)
            wide << QStringLiteral("%1 \"%2\" (%3 characters) is wider than its column of %4")
                        .arg(F::FieldNames().at(field), value.toString())
                        .arg(value.size())
                        .arg(width);
    }
    return wide.join(QStringLiteral("; "));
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
    if (const QString fault = ValueFault(values, layout_); !fault.isEmpty())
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
