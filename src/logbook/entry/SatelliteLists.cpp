/*
 * Supplies the entries of the propagation and satellite boxes, one list fixed in the code and the
 * others read from text files. Each starts with an empty entry, so entry number 0 stands for no
 * choice.
 */
#include "logbook/entry/SatelliteLists.h"

#include <QFile>
#include <QTextStream>

QStringList SatelliteLists::PropagationModes() {
    return {QString(),
            QStringLiteral("AUR"),
            QStringLiteral("AUE"),
            QStringLiteral("BS"),
            QStringLiteral("ECH"),
            QStringLiteral("EME"),
            QStringLiteral("ES"),
            QStringLiteral("FAI"),
            QStringLiteral("F2"),
            QStringLiteral("INTERNET"),
            QStringLiteral("ION"),
            QStringLiteral("IRL"),
            QStringLiteral("MS"),
            QStringLiteral("RPT"),
            QStringLiteral("RS"),
            QStringLiteral("SAT"),
            QStringLiteral("TEP"),
            QStringLiteral("TR")};
}

QStringList SatelliteLists::ReadList(const QString& path) {
    QStringList items{QString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return items;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        // Trimmed before the test, so a line of blanks is skipped like an empty one.
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty())
            items << line;
    }
    return items;
}
