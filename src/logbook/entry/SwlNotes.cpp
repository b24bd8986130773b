/*
 * Loads and saves the listener's notes as a list of lines, finds the rows of an hour and turns a
 * selected number into a frequency.
 */
#include "logbook/entry/SwlNotes.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>

QList<int> SwlNotes::HourLines(const QStringList& lines, const QString& utcHour) {
    QList<int> rows;
    const QString hour = utcHour.left(2);
    // A shorter hour would match lines of that same short text, an empty one every empty line.
    if (hour.size() < 2)
        return rows;
    for (int row = 0; row < lines.size(); ++row) {
        if (lines[row].left(2) == hour)
            rows << row;
    }
    return rows;
}

std::optional<qint64> SwlNotes::SelectedFrequencyHz(const QString& selected) {
    // Twelve digits times 1000 still fit in 64 bits; "14074" gives 14074000.
    if (selected.size() <= 2 || selected.size() > 12)
        return std::nullopt;
    for (const QChar c : selected) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return selected.toLongLong() * 1000;
}

QStringList SwlNotes::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = TextCodec::Decode(file.readAll()).text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One final line break is taken off, the one Save adds, so a blank last note after others
    // survives.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool SwlNotes::Save(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty())
        text += QLatin1Char('\n');
    file.write(text.toUtf8());
    // The old file stays until commit, which also reports a failed write.
    return file.commit();
}
