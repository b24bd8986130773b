/*
 * Works out, for a call, band and mode, the DXCC status and a mark that tells whether the log
 * holds such a contact and whether the newest is less than a day old. Both GetWorkedMark overloads
 * run StatusOf first and stop when it finds the input unusable. The newest date then comes from a
 * map read earlier by NewestOfCall, or from a query for just that band and mode. Both statements
 * are built on first use and kept for later calls.
 */
#include "data/log/WorkedMarkLookup.h"

#include "core/FrequencyConversion.h"
#include "data/DataLogging.h"
#include "data/log/DxccWorkedStatusSource.h"
#include "data/log/LogTableName.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"
#include "platform/CurrentExceptionText.h"

#include <QRegularExpression>

WorkedMarkLookup::WorkedMarkLookup(const SqlExecutor& logs, QString logTable, DxccWorkedStatusSource* status)
    : logs_(logs), logTable_(std::move(logTable)), status_(status) {}

// Deleting the kept statements needs the complete SqlStatement type, which is included here.
WorkedMarkLookup::~WorkedMarkLookup() = default;

bool WorkedMarkLookup::IsMaritimeMobile(const QString& call) {
    static const QRegularExpression separators(QStringLiteral("[/ ]"));
    const QStringList parts = call.split(separators);
    // Starts at 1 because a leading MM, as in "MM/A1B", is a prefix; "A1B/MM" does count.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("MM"))
            return true;
    }
    return false;
}

QString WorkedMarkLookup::MarkOf(const QDateTime& newest, const QDateTime& nowUtc) {
    if (!newest.isValid())
        return QString();
    // Seconds play no part in "less than a day".
    const QDateTime now(nowUtc.date(), QTime(nowUtc.time().hour(), nowUtc.time().minute()), Qt::UTC);
    // A contact at 12:00:30 still gives "*!" at 12:00:50 the next day: now is cut to 12:00, which
    // makes the age 23:59:30. A date later than now has a negative age and gives "*!" too.
    return newest.msecsTo(now) < qint64(24) * 60 * 60 * 1000 ? QStringLiteral("*!") : QStringLiteral("*");
}

// False means there is nothing to look up and the result keeps its defaults. On true, bandValue
// holds the band as the number that the log is searched by.
bool WorkedMarkLookup::StatusOf(const QString& Callsign, const QString& BandText, const QString& Mode, int& Info,
                                Result& result, double& bandValue) const {
    if (IsMaritimeMobile(Callsign))
        return false;

    bool converted = false;
    const QString band = FrequencyToDigiBand(BandText, &converted);
    if (!converted || band == QLatin1String("0") || band.trimmed().isEmpty() || Mode.trimmed().isEmpty())
        return false;

    // Without a source the status keeps its default, and the mark is still worked out.
    if (status_) {
        try {
            result.Status = status_->GetDxccWorkedStatus(band, Mode, Info, Callsign);
        } catch (...) {
            qCWarning(lcData, "The worked status of %s on %s %s could not be found: %s",
                      qUtf8Printable(Callsign), qUtf8Printable(band), qUtf8Printable(Mode),
                      qUtf8Printable(CurrentExceptionText()));
            // The exception ends here, so a failed status does not keep the caller from finding
            // the mark.
            result.Status = -1;
        }
    }
    bandValue = band.toDouble();
    return true;
}

QDateTime WorkedMarkLookup::ReadDate(const QString& text) {
    QDateTime worked = QDateTime::fromString(text, Qt::ISODate);
    // The first ten characters are the yyyy-MM-dd part, so a text with an unreadable time still
    // gives its day, at midnight.
    if (!worked.isValid())
        worked = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    // Relabels the clock time as UTC without shifting it; a text without an offset was parsed as
    // local time.
    worked.setTimeSpec(Qt::UTC);
    // A date that cannot be read still marks the call as worked.
    return worked.isValid() ? worked : QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// A table name cannot be bound like a value, so it passes this check before it is put into the SQL
// text.
QString WorkedMarkLookup::CheckedTable() const {
    return LogTableName::Checked(logs_, logTable_.trimmed());
}

// Storing and looking up must build the key alike. Twelve significant digits drop rounding noise,
// so 14 and 14.000000000000002 both give "14".
QString WorkedMarkLookup::NewestKey(double band, const QString& mode) {
    // Modes compare without case, as the log's text columns do.
    return QString::number(band, 'g', 12) + QLatin1Char('\n') + mode.toUpper();
}

// Reads one row per band and mode, so a single query serves many lookups of the same call.
WorkedMarkLookup::CallContacts WorkedMarkLookup::NewestOfCall(const QString& Callsign) const {
    CallContacts contacts;
    try {
        if (!ofCall_) {
            ofCall_ = std::make_unique<SqlStatement>(
                logs_, QStringLiteral("SELECT \"DigiBand\", \"QSOMode\", MAX(\"QSODate\") FROM %1 WHERE \"CallSign\" = "
                                      ":call GROUP BY \"DigiBand\", \"QSOMode\"")
                           .arg(CheckedTable()));
        }
        ofCall_->BindText(1, Callsign);
        while (ofCall_->Next()) {
            // MAX is null only when no contact of the group has a date; such a group is left out.
            if (!ofCall_->IsNull(2))
                contacts.insert(NewestKey(ofCall_->Double(0), ofCall_->Text(1)), ofCall_->Text(2));
        }
        ofCall_->Reset();
    } catch (const DatabaseError& error) {
        qCWarning(lcData, "The QSOs with %s in the log table %s could not be read: %s", qUtf8Printable(Callsign),
                  qUtf8Printable(logTable_), qUtf8Printable(error.Message()));
        // Rows read before the failure are dropped as well, so a partial read does not pass for
        // the full set.
        contacts.clear();
    }
    return contacts;
}

// Makes no log query of its own: contacts must come from NewestOfCall for the same Callsign, since
// the map does not record which call it belongs to.
WorkedMarkLookup::Result WorkedMarkLookup::GetWorkedMark(const QString& Callsign, const QString& BandText,
                                                         const QString& Mode, int& Info,
                                                         const CallContacts& contacts,
                                                         const QDateTime& nowUtc) const {
    Result result;
    double band = 0;
    if (!StatusOf(Callsign, BandText, Mode, Info, result, band))
        return result;
    const auto found = contacts.constFind(NewestKey(band, Mode));
    if (found == contacts.constEnd())
        return result;
    result.Newest = ReadDate(found.value());
    result.Mark = MarkOf(result.Newest, nowUtc);
    return result;
}

WorkedMarkLookup::Result WorkedMarkLookup::GetWorkedMark(const QString& Callsign, const QString& BandText,
                                                         const QString& Mode, int& Info,
                                                         const QDateTime& nowUtc) const {
    Result result;
    double band = 0;
    if (!StatusOf(Callsign, BandText, Mode, Info, result, band))
        return result;

    try {
        if (!newest_) {
            // The call's own index finds its few rows; the unary "+" keeps the
            // band and mode indexes, which hold a large share of the log each, out of the plan.
            newest_ = std::make_unique<SqlStatement>(
                logs_,
                QStringLiteral("SELECT \"QSODate\" FROM %1 WHERE \"CallSign\" = :call AND +\"DigiBand\" = "
                               ":band AND +\"QSOMode\" = :mode ORDER BY \"QSODate\" DESC LIMIT 1")
                    .arg(CheckedTable()));
        }
        // The numbers follow the order in which :call, :band and :mode appear in the SQL text.
        newest_->BindText(1, Callsign);
        newest_->BindDouble(2, band);
        newest_->BindText(3, Mode);
        const bool found = newest_->Next() && !newest_->IsNull(0);
        const QString text = found ? newest_->Text(0) : QString();
        // Reset stands before the early return, so the statement is ready for new values whether
        // or not a row was found.
        newest_->Reset();
        if (!found)
            return result;
        result.Newest = ReadDate(text);
        result.Mark = MarkOf(result.Newest, nowUtc);
    } catch (const DatabaseError& error) {
        // The mark stays as far as it got.
        qCWarning(lcData, "The last QSO with %s in the log table %s could not be read: %s",
                  qUtf8Printable(Callsign), qUtf8Printable(logTable_), qUtf8Printable(error.Message()));
    }
    return result;
}
