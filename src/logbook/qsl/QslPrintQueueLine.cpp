#include "logbook/qsl/QslPrintQueueLine.h"

#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"

#include <cmath>

QString QslPrintQueueLine::Clean(const QString& value) {
    QString clean = value;
    for (QChar& c : clean) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(',');
    }
    return clean;
}

QString QslPrintQueueLine::DateField(const QDate& date, const QString& time) {
    QString clock = time;
    clock.remove(QLatin1Char(':'));
    return date.toString(QStringLiteral("yyyyMMdd")) + clock + QStringLiteral("00");
}

QString QslPrintQueueLine::HzField(const QString& band) {
    bool ok = false;
    const double mhz = NormalizeFrequencyText(band).toDouble(&ok);
    if (!ok || mhz <= 0.0)
        return {};
    const double hz = std::nearbyint(mhz * 1000000.0);
    return QStringLiteral("%1").arg(qint64(hz), 6, 10, QLatin1Char('0'));
}

QStringList QslPrintQueueLine::Fields(const QsoRecord& qso, const Context& context) {
    const QString hz = HzField(qso.QSOBand);
    if (hz.isEmpty())
        return {};
    const QString today = qso.QSLRec ? context.Today.toString(QStringLiteral("yyyyMMdd")) : QString();
    const QString manager = qso.QSLManager.trimmed();
    // The contact's own call names its country; its stored main prefix may be one
    // letter ("R"), which as a call would read as another country.
    QString country;
    if (context.Country) {
        country = context.Country(!manager.isEmpty() ? manager : qso.CallSign.trimmed());
        if (country.isEmpty() && manager.isEmpty())
            country = context.Country(qso.MainPrefix);
    }
    QStringList fields{
        context.Operator,
        qso.CallSign.trimmed(),
        DateField(qso.QSODate, qso.QSOTime),
        QString(),
        today,
        today,
        hz,
        QStringLiteral("0"),
        QString(),
        qso.QSOMode,
        qso.QSOReportSent,
        qso.QSOReportRecived,
        QString(),
        QString(),
        qso.OMName,
        qso.OMQTH,
        qso.QSLRec ? context.MessageCard : context.MessageNoCard,
        qso.State,
        qso.QSLManager,
        country,
        qso.IOTA,
        qso.Grid,
        qso.QSLInfo,
    };
    for (QString& field : fields)
        field = Clean(field);
    return fields;
}

QString QslPrintQueueLine::Join(QStringList fields) {
    while (fields.size() < LineFields)
        fields.append(QString());
    return fields.join(QLatin1Char(';'));
}

QString QslPrintQueueLine::Line(const QsoRecord& qso, const Context& context) {
    const QStringList fields = Fields(qso, context);
    return fields.isEmpty() ? QString() : Join(fields);
}

QStringList QslPrintQueueLine::Split(const QString& line) {
    return line.split(QLatin1Char(';'));
}
