#include "logbook/formats/cabrillo/CabrilloQsoLine.h"

#include "core/FrequencyConversion.h"

#include <QRegularExpression>

#include <cmath>

namespace CabrilloQsoLine {

std::optional<QString> FrequencyText(const QString& qsoBand, double digiBand) {
    bool number = false;
    const double mhz = NormalizeFrequencyText(qsoBand).toDouble(&number);
    if (!number || mhz <= 0 || !std::isfinite(mhz))
        return std::nullopt;
    const double value = digiBand >= 50 ? mhz : mhz * 1000.0;
    // Halves go to the even neighbour, as every rounding of the program does.
    const QString text = QString::number(static_cast<qint64>(std::nearbyint(value)));
    return text.rightJustified(5, QLatin1Char(' '));
}

QStringList ReportWords(const QString& report) {
    static const QRegularExpression separators(QStringLiteral("[ -]"));
    return report.split(separators, Qt::SkipEmptyParts);
}

QString Rst(const QString& report) {
    const QStringList words = ReportWords(report);
    return words.isEmpty() ? QString() : words.constFirst();
}

QString Exchange(const QString& report) {
    const QStringList words = ReportWords(report);
    QStringList exchange;
    for (qsizetype i = 1; i < 4; ++i)
        exchange << (i < words.size() ? words.at(i) : QString());
    return exchange.join(QLatin1Char(' '));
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
