#include "logbook/services/lotw/TqslStations.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

QString TqslStations::DefaultFile() {
    const QString folder = qEnvironmentVariableIsEmpty("TQSLDIR") ? QDir::home().filePath(QStringLiteral(".tqsl"))
                                                                   : qEnvironmentVariable("TQSLDIR");
    return QDir(folder).filePath(QStringLiteral("station_data"));
}

QStringList TqslStations::Names(const QString& stationDataFile) {
    QFile file(stationDataFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("StationData"))
            continue;
        const QString name = xml.attributes().value(QLatin1String("name")).toString().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
