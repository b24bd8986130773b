#include "data/log/WorkedMarkLookup.h"

#include "core/FrequencyConversion.h"
#include "data/DataLogging.h"
#include "data/log/DxccWorkedStatusSource.h"
#include "data/log/LogTableName.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "platform/CurrentExceptionText.h"

#include <QRegularExpression>

WorkedMarkLookup::WorkedMarkLookup(const SqlExecutor& logs, QString logTable, DxccWorkedStatusSource* status)
    : logs_(logs), logTable_(std::move(logTable)), status_(status) {}

bool WorkedMarkLookup::IsMaritimeMobile(const QString& call) {
    static const QRegularExpression separators(QStringLiteral("[/ ]"));
    const QStringList parts = call.split(separators);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("MM"))
            return true;
    }
    return false;
}

WorkedMarkLookup::Result WorkedMarkLookup::GetWorkedMark(const QString& Callsign, const QString& BandText,
                                                         const QString& Mode, int& Info,
                                                         const QDateTime& nowUtc) const {
    Result result;
    if (IsMaritimeMobile(Callsign))
        return result;
    // Seconds play no part in "less than a day".
    const QDateTime now(nowUtc.date(), QTime(nowUtc.time().hour(), nowUtc.time().minute()), Qt::UTC);

    bool converted = false;
    const QString band = FrequencyToDigiBand(BandText, &converted);
    if (!converted || band == QLatin1String("0") || band.trimmed().isEmpty() || Mode.trimmed().isEmpty())
        return result;

    if (status_) {
        try {
            result.Status = status_->GetDxccWorkedStatus(band, Mode, Info, Callsign);
        } catch (...) {
            qCWarning(lcData, "The worked status of %s on %s %s could not be found: %s",
                      qUtf8Printable(Callsign), qUtf8Printable(band), qUtf8Printable(Mode),
                      qUtf8Printable(CurrentExceptionText()));
            result.Status = -1;
        }
    }

    try {
        const QString table = LogTableName::Checked(logs_, logTable_.trimmed());
        const QVariant newest = logs_.Scalar(
            QStringLiteral("SELECT \"QSODate\" FROM %1 WHERE \"CallSign\" = :call AND \"DigiBand\" = :band "
                           "AND \"QSOMode\" = :mode ORDER BY \"QSODate\" DESC LIMIT 1")
                .arg(table),
            {{QStringLiteral("call"), Callsign},
             {QStringLiteral("band"), band.toDouble()},
             {QStringLiteral("mode"), Mode}});
        if (newest.isNull() || !newest.isValid())
            return result;
        result.Mark = QStringLiteral("*");
        const QString text = newest.toString();
        QDateTime worked = QDateTime::fromString(text, Qt::ISODate);
        if (!worked.isValid())
            worked = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
        worked.setTimeSpec(Qt::UTC);
        if (worked.isValid() && worked.msecsTo(now) < qint64(24) * 60 * 60 * 1000)
            result.Mark = QStringLiteral("*!");
    } catch (const DatabaseError& error) {
        // The mark stays as far as it got.
        qCWarning(lcData, "The last QSO with %s in the log table %s could not be read: %s",
                  qUtf8Printable(Callsign), qUtf8Printable(logTable_), qUtf8Printable(error.Message()));
    }
    return result;
}
