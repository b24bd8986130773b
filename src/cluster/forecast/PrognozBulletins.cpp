#include "cluster/forecast/PrognozBulletins.h"

#include <algorithm>

namespace PrognozBulletins {

namespace {

const QColor kRed(Qt::red);
const QColor kBlue(Qt::blue);
// Rows of a 45-day block after its header: 9 lines of 5 date and value pairs.
constexpr int kForecastRows = 9;
constexpr int kForecastPairs = 5;
// The newest months of the observed indices are not final yet.
constexpr int kUnsettledMonths = 6;
// Predicted months drawn like the observed ones before the prediction turns blue.
constexpr int kNearPrediction = 6;

std::optional<int> Integer(const QString& word) {
    bool ok = false;
    const int value = word.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A value of a block; the message when it is not a number.
std::optional<double> Number(const QString& word, const QString& fileName, int lineNumber, QString* error) {
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (ok)
        return value;
    *error = QStringLiteral("%1, line %2: \"%3\" is not a number").arg(fileName).arg(lineNumber).arg(word);
    return std::nullopt;
}

// "03.2024 " from a line that starts "2024 03".
QString MonthLabel(const QString& line) {
    return Word(line, 2) + QLatin1Char('.') + Word(line, 1) + QLatin1Char(' ');
}

// The block under the last line beginning with `header`; false when a value stopped it.
bool ReadBlock(const QStringList& lines, const QString& header, const QString& fileName,
               QList<ChartPoint>& points, QString* error) {
    qsizetype headerAt = -1;
    for (qsizetype at = 0; at < lines.size(); ++at)
        if (lines[at].startsWith(header))
            headerAt = at;
    if (headerAt < 0)
        return true;
    double x = 0.0;
    for (qsizetype at = headerAt + 1; at <= headerAt + kForecastRows && at < lines.size(); ++at) {
        const QString& line = lines[at];
        if (IsComment(line))
            continue;
        for (int pair = 0; pair < kForecastPairs; ++pair) {
            const std::optional<double> value =
                Number(Word(line, pair * 2 + 2), fileName, int(at) + 1, error);
            if (!value)
                return false;
            points.append({++x, *value, Word(line, pair * 2 + 1) + QLatin1Char(' '), {}});
        }
    }
    return true;
}

} // namespace

QStringList Lines(const QByteArray& text) {
    QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString Word(const QString& line, int number) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return number >= 1 && number <= words.size() ? words[number - 1] : QString();
}

bool IsComment(const QString& line) {
    return line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(':'));
}

DailyReport ReadDailyReport(const QByteArray& text) {
    DailyReport report;
    for (QString line : Lines(text)) {
        // The sentences end in a full stop that would stick to the number before it.
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            line.remove(dot, 1);
        if (line.contains(QLatin1String(":Issued:")))
            report.Issued = QString(line).remove(QStringLiteral(":Issued:"));
        if (line.contains(QLatin1String("Solar flux"))) {
            report.SolarFluxLine = line;
            if (const std::optional<int> flux = Integer(Word(line, 3))) {
                report.SolarFlux = flux;
                if (const std::optional<int> a = Integer(Word(line, 8)))
                    report.AIndex = a;
            }
        }
        if (line.contains(QLatin1String("K-index"))) {
            report.KIndexLine = line;
            if (const std::optional<int> k = Integer(Word(line, 12)))
                report.KIndex = k;
        }
    }
    return report;
}

Forecast ReadForecast(const QByteArray& text, const QString& fileName) {
    Forecast forecast;
    const QStringList lines = Lines(text);
    if (ReadBlock(lines, QStringLiteral("45-DAY AP"), fileName, forecast.AIndex, &forecast.Error))
        ReadBlock(lines, QStringLiteral("45-DAY F10.7"), fileName, forecast.Flux, &forecast.Error);
    return forecast;
}

SolarCycle ReadSolarCycle(const std::optional<QByteArray>& recent, const QString& recentName,
                          const std::optional<QByteArray>& predict, const QString& predictName) {
    SolarCycle cycle;
    double x = 1.0;
    if (recent) {
        const QStringList lines = Lines(*recent);
        QString error;
        for (qsizetype at = 0; at < lines.size() - kUnsettledMonths; ++at) {
            if (IsComment(lines[at]))
                continue;
            const std::optional<double> value = Number(Word(lines[at], 7), recentName, int(at) + 1, &error);
            if (!value) {
                cycle.Errors.append(error);
                break;
            }
            cycle.Series1.append({++x, *value, MonthLabel(lines[at]), kRed});
        }
    }
    if (predict) {
        const QStringList lines = Lines(*predict);
        int predicted = 0;
        QString error;
        for (qsizetype at = 0; at < lines.size(); ++at) {
            const QString& line = lines[at];
            if (IsComment(line))
                continue;
            std::optional<double> values[3];
            for (int column = 0; column < 3; ++column)
                if (!(values[column] = Number(Word(line, column + 3), predictName, int(at) + 1, &error)))
                    break;
            if (!error.isEmpty()) {
                cycle.Errors.append(error);
                break;
            }
            ++x;
            const QString label = MonthLabel(line);
            cycle.Series1.append({x, *values[0], label, ++predicted <= kNearPrediction ? kRed : kBlue});
            cycle.Series2.append({x, *values[1], label, {}});
            cycle.Series3.append({x, *values[2], label, {}});
        }
    }
    return cycle;
}

QString Refusal(const QString& fileName, const QByteArray& text) {
    const QByteArray top = text.left(1024).trimmed().toLower();
    if (top.startsWith("<!doctype") || top.startsWith("<html") || top.contains("<html") || top.contains("<body"))
        return QStringLiteral("it is a web page, not the bulletin");
    if (fileName.compare(QLatin1String(DailyReportFile), Qt::CaseInsensitive) == 0) {
        const DailyReport report = ReadDailyReport(text);
        if (!report.Issued || !report.SolarFlux)
            return QStringLiteral("it has no \":Issued:\" line and no solar flux");
        return {};
    }
    if (fileName.compare(QLatin1String(ForecastFile), Qt::CaseInsensitive) == 0) {
        const Forecast forecast = ReadForecast(text, fileName);
        if (!forecast.Error.isEmpty())
            return forecast.Error;
        if (forecast.AIndex.isEmpty() || forecast.Flux.isEmpty())
            return QStringLiteral("it lacks the \"45-DAY AP\" or the \"45-DAY F10.7\" block");
        return {};
    }
    const bool predict = fileName.compare(QLatin1String(PredictFile), Qt::CaseInsensitive) == 0;
    if (predict || fileName.compare(QLatin1String(RecentIndicesFile), Qt::CaseInsensitive) == 0) {
        const SolarCycle cycle = predict ? ReadSolarCycle(std::nullopt, {}, text, fileName)
                                         : ReadSolarCycle(text, fileName, std::nullopt, {});
        if (!cycle.Errors.isEmpty())
            return cycle.Errors.constFirst();
        const QStringList lines = Lines(text);
        if (std::none_of(lines.begin(), lines.end(),
                         [](const QString& line) { return !line.trimmed().isEmpty() && !IsComment(line); }))
            return QStringLiteral("it holds no monthly values");
        return {};
    }
    return text.isEmpty() ? QStringLiteral("the file is empty") : QString();
}

} // namespace PrognozBulletins
