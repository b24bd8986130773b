/*
 * Reads entity records from a cty.dat file and adds the DXCC number found in a CSV file. Read
 * loads both files, maps prefixes to numbers, then matches the records with one regular expression
 * and passes each comma-separated token to ParseToken, which splits off the overrides. Longitudes
 * and time offsets change sign on the way in, for entities and tokens alike. The entity list is
 * emptied first, so a failed Read leaves none.
 */
#include "CtyDatReader.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// An empty text stands for failure, which is what Read tests for; an empty file therefore counts
// as a failure too.
QString ReadAll(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return {};
    }
    return QString::fromLatin1(f.readAll());
}

} // namespace

// "=K1ABC(4)[7]" gives Exact, the text "K1ABC", CQ zone 4 and ITU zone 7. Overrides may come in
// any order, and what is not given keeps its default, which means the entity's own value.
CtyToken CtyDatReader::ParseToken(const QString& text) {
    CtyToken t;
    QString s = text.trimmed();
    if (s.startsWith('=')) {
        t.Exact = true;
        s = s.mid(1);
    }
    static const QRegularExpression overrides(QStringLiteral("\\((\\d+)\\)|\\[(\\d+)\\]|<([-\\d.]+)/([-\\d.]+)>|\\{(\\w+)\\}|~([-\\d.]+)~"));
    // The first opening mark ends the call text; everything from there on is overrides.
    const qsizetype first = s.indexOf(QRegularExpression(QStringLiteral("[\\(\\[<{~]")));
    t.Text = first < 0 ? s : s.left(first);
    if (first < 0)
        return t;
    auto it = overrides.globalMatch(s.mid(first));
    while (it.hasNext()) {
        const auto m = it.next();
        // Each match fills the group or groups of one alternative only, so the first group that is
        // not empty tells which override it is.
        if (!m.captured(1).isEmpty())
            t.CQZone = m.captured(1).toInt();
        else if (!m.captured(2).isEmpty())
            t.ITUZone = m.captured(2).toInt();
        else if (!m.captured(3).isEmpty()) {
            t.HasPosition = true;
            t.Latitude = m.captured(3).toDouble();
            t.Longitude = -m.captured(4).toDouble();
        } else if (!m.captured(5).isEmpty())
            t.Continent = m.captured(5);
        else if (!m.captured(6).isEmpty()) {
            t.HasTimeOffset = true;
            t.TimeDiff = -m.captured(6).toDouble();
        }
    }
    return t;
}

bool CtyDatReader::Read(const QString& ctyDatPath, const QString& ctyCsvPath, QString* error) {
    entities_.clear();
    const QString csv = ReadAll(ctyCsvPath, error);
    const QString dat = ReadAll(ctyDatPath, error);
    if (csv.isEmpty() || dat.isEmpty())
        return false;
    QHash<QString, int> dxccByPrefix;
    for (const QString& line : csv.split('\n')) {
        const QStringList f = line.split(',');
        // The prefix is the first column and the number the third; shorter lines are skipped.
        if (f.size() > 3)
            dxccByPrefix.insert(f[0].trimmed(), f[2].toInt());
    }
    // Name: CQ: ITU: Cont: Lat: Lon: TZ: Prefix: then tokens up to ";".
    static const QRegularExpression record(QStringLiteral(
        "([^:\\n]+):\\s*(\\d+):\\s*(\\d+):\\s*(\\w+):\\s*([-\\d.]+):\\s*([-\\d.]+):\\s*([-\\d.]+):\\s*(\\S+):\\s*\\n([^;]*);"));
    // The token part of a record runs to the next ";" and may span several lines. Text that does
    // not fit the pattern is passed over without a message.
    auto it = record.globalMatch(dat);
    while (it.hasNext()) {
        const auto m = it.next();
        CtyEntity e;
        e.Name = m.captured(1).trimmed();
        e.CQZone = m.captured(2).toInt();
        e.ITUZone = m.captured(3).toInt();
        e.Continent = m.captured(4);
        e.Latitude = m.captured(5).toDouble();
        e.Longitude = -m.captured(6).toDouble();
        e.TimeDiff = -m.captured(7).toDouble();
        const QString primary = m.captured(8);
        e.WaeOnly = primary.startsWith('*');
        e.Prefix = e.WaeOnly ? primary.mid(1) : primary;
        // Looked up with the "*" still in front, because the keys are stored as the CSV writes
        // them. An unknown prefix gets 0.
        e.DXCC = dxccByPrefix.value(primary, 0);
        for (const QString& token : m.captured(9).split(',')) {
            if (!token.trimmed().isEmpty())
                e.Tokens.append(ParseToken(token));
        }
        entities_.append(e);
    }
    if (entities_.isEmpty()) {
        if (error)
            *error = QStringLiteral("No entities in %1").arg(ctyDatPath);
        return false;
    }
    return true;
}
