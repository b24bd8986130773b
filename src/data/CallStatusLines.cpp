/*
 * Writes and reads the text lines in which call status results are cached, and shortens the cache
 * when it grows too long.
 */
#include "data/CallStatusLines.h"

QString CallStatusLines::Name(const QString& call, const QString& band, const QString& mode) {
    return call + band + mode;
}

// The seven stored fields are followed by "@@@@": the first "@" ends Status and the other three
// end empty fields, which makes ten.
QString CallStatusLines::Line(const QString& name, const Fields& f) {
    const QChar at = QLatin1Char('@');
    return name + QLatin1Char('=') + f.Caption + at + QString::number(f.Color) + at + f.DxccPrefix + at +
           f.MainPrefix + at + f.Continent + at + QString::number(f.Worked) + at + QString::number(f.Status) +
           QLatin1String("@@@@");
}

std::optional<CallStatusLines::Fields> CallStatusLines::Find(const QStringList& cache, const QString& name) {
    for (const QString& line : cache) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Comparing the length first means a name that is only the beginning of a longer one does
        // not match.
        if (eq != name.size() || QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList parts = line.mid(eq + 1).split(QLatin1Char('@'));
        if (parts.size() < 7 || parts.first().isEmpty())
            return std::nullopt;
        Fields f;
        f.Caption = parts[0];
        bool ok = false;
        f.Color = parts[1].toInt(&ok);
        if (!ok)
            f.Color = -1;
        f.DxccPrefix = parts[2];
        f.MainPrefix = parts[3];
        f.Continent = parts[4];
        f.Worked = parts[5] == QLatin1String("1") ? 1 : 0;
        f.Status = parts[6].toInt();
        return f;
    }
    return std::nullopt;
}

void CallStatusLines::Thin(QStringList& cache) {
    if (cache.size() <= kMaxLines)
        return;
    for (qsizetype i = 0; i <= kMaxLines / 2 && i < cache.size(); ++i)
        cache.removeAt(i);
}
