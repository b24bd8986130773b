/*
 * Parses "Name=Value" text into a map and looks values up by name. Names are trimmed and
 * upper-cased both when stored and when asked for, so the two sides must stay alike.
 */
#include "logbook/formats/NameValueMap.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>

NameValueMap NameValueMap::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromText(TextCodec::Decode(file.readAll()).text);
}

NameValueMap NameValueMap::FromText(const QString& text) {
    NameValueMap map;
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineEnds, Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Also skips a line that begins with "=", which has no name.
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed().toUpper();
        // The first "=" divides, so "usb = A=B" stores "A=B" under "USB".
        if (!name.isEmpty() && !map.values_.contains(name))
            map.values_.insert(name, line.mid(equals + 1).trimmed());
    }
    return map;
}

QString NameValueMap::Value(const QString& name) const {
    return values_.value(name.trimmed().toUpper());
}

bool NameValueMap::Contains(const QString& name) const {
    return values_.contains(name.trimmed().toUpper());
}
