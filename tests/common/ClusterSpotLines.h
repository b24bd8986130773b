#pragma once

#include <QDateTime>
#include <QString>

// A node's "DX de" spot line timed now, in the columns the nodes write.
inline QString NodeSpotLine(const QString& spotter, const QString& freq, const QString& call) {
    QString line = QStringLiteral("DX de ") + spotter + QLatin1Char(':');
    line = line.leftJustified(24 - freq.size(), QLatin1Char(' ')) + freq;
    line = line.leftJustified(26, QLatin1Char(' ')) + call;
    line = line.leftJustified(39, QLatin1Char(' ')) + QStringLiteral("CQ");
    return line.leftJustified(70, QLatin1Char(' ')) +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")) + QLatin1Char('Z');
}

// A line of the web cluster's spot page.
inline QString WebSpotPageLine(const QString& dx, const QString& freq) {
    return QString(QStringLiteral("SP5XYZ").leftJustified(13, QLatin1Char(' ')) +
                   freq.rightJustified(9, QLatin1Char(' ')) + QLatin1Char(' ') + dx.leftJustified(12, QLatin1Char(' ')) +
                   QLatin1Char(' ') + QStringLiteral("CQ").leftJustified(33, QLatin1Char(' ')) +
                   QStringLiteral(" 1234 ") + QStringLiteral("15-Dec-2026\n"));
}
