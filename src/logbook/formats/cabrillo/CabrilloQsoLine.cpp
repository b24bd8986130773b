#include "logbook/formats/cabrillo/CabrilloQsoLine.h"

#include "core/FrequencyConversion.h"


#include <cmath>

namespace CabrilloQsoLine {

std::optional<QString> FrequencyText(const QString& qsoBand, double digiBand) {
    const std::optional<double> mhz = FrequencyMhz(qsoBand);
    if (!mhz || *mhz <= 0 || !std::isfinite(*mhz))
        return std::nullopt;
    const double value = digiBand >= 50 ? *mhz : *mhz * 1000.0;
    // Halves go to the even neighbour, as every rounding of the program does.
    const QString text = QString::number(static_cast<qint64>(std::nearbyint(value)));
    return text.rightJustified(5, QLatin1Char(' '));
}

QStringList ReportWords(const QString& report) {
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= report.size(); ++i) {
        if (i < report.size() && report.at(i) != QLatin1Char(' ') && report.at(i) != QLatin1Char('-'))
            continue;
        if (i > start)
            words << report.mid(start, i - start);
        start = i + 1;
    }
    return words;
}

QString Rst(const QString& report) {
    return RstOf(ReportWords(report));
}

QString Exchange(const QString& report) {
    return ExchangeOf(ReportWords(report));
}

QString RstOf(const QStringList& words) {
    return words.isEmpty() ? QString() : words.constFirst();
}

QString ExchangeOf(const QStringList& words) {
    QString exchange;
    for (qsizetype i = 1; i < 4; ++i) {
        if (i > 1)
            exchange += QLatin1Char(' ');
        if (i < words.size())
            exchange += words.at(i);
    }
    return exchange;
}

QString Build(const std::array<QString, CabrilloTemplate::kFields>& values, const CabrilloTemplate& layout) {
    QString line = QStringLiteral("QSO:") + QString(200, QLatin1Char(' '));
    for (int i = 0; i < CabrilloTemplate::kFields; ++i) {
        const CabrilloColumn& column = layout.Columns[i];
        const QString& value = values[i];
        if (!column.Visible || value.trimmed().isEmpty())
            continue;
        const qsizetype start = CabrilloTemplate::StartColumn(column.Pos) - 1;
        if (line.size() < start + value.size())
            line.resize(start + value.size(), QLatin1Char(' '));
        line.replace(start, value.size(), value);
    }
    return line.trimmed();
}

} // namespace CabrilloQsoLine
