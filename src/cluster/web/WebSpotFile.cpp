#include "cluster/web/WebSpotFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

std::optional<WebSpot> WebSpotFile::ParseLine(const QString& line) {
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const QString freq = line.mid(13, 9);
    if (freq.size() != 9 || freq[7] != QLatin1Char('.'))
        return std::nullopt;
    bool number = false;
    freq.trimmed().toDouble(&number);
    if (!number)
        return std::nullopt;
    WebSpot spot;
    spot.de = line.left(12);
    if (const qsizetype at = spot.de.indexOf(QStringLiteral("-@")); at >= 0)
        spot.de.replace(at, 2, QStringLiteral("  "));
    spot.Freq = freq;
    spot.DX = line.mid(23, 12);
    spot.info = line.mid(36, 33);
    static const QRegularExpression time(QStringLiteral("[ ]\\d{4}[ ]"));
    const QRegularExpressionMatch match = time.match(line);
    spot.UTC = match.hasMatch() ? match.captured().trimmed() : QStringLiteral("0000");
    spot.Date = line.mid(75);
    return spot;
}

QList<WebSpot> WebSpotFile::ReadSpots(const QByteArray& bytes) {
    QStringList lines = TextCodec::Decode(bytes).text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the line end of the last line
    QList<WebSpot> spots;
    QHash<QString, qsizetype> rows; // DX and frequency text -> row
    int id = 0;
    for (auto line = lines.crbegin(); line != lines.crend(); ++line, ++id) {
        QString text = *line;
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        std::optional<WebSpot> spot = ParseLine(text);
        if (!spot)
            continue;
        spot->id = id;
        const QString key = spot->DX + QLatin1Char('\n') + spot->Freq;
        if (const auto found = rows.constFind(key); found != rows.constEnd()) {
            spots[found.value()] = *spot;
            continue;
        }
        rows.insert(key, spots.size());
        spots << *spot;
    }
    return spots;
}

bool WebSpotFile::Read(const QString& path, QList<WebSpot>& spots) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    spots = ReadSpots(file.readAll());
    return true;
}
