/*
 * Turns logged contacts into the ADIF text that TQSL signs, either in memory from a list or
 * streamed from the log table into a file. Both ways share the same header and contact writers,
 * and a per-file cache that converts band and mode texts. The header states the record count, so
 * the signable contacts are counted before the first one is written. A contact on no ADIF band is
 * left out and reported with a reason, and the keys handed back belong only to contacts that are
 * in the file.
 */
#include "logbook/services/lotw/LotwUploadFile.h"

#include "core/ProgressSink.h"
#include "core/AdifBandReading.h"
#include "core/adif/AdifBands.h"
#include "core/adif/AdifSubmodes.h"
#include "core/adif/AdifVersion.h"
#include "data/log/LogTableName.h"
#include "data/sql/SqlStatement.h"
#include "data/sql/SqlTransaction.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

// The length is counted in bytes of the encoded value, not in characters: BAND with 60M gives
// <BAND:3>60M. An empty value still writes the field, with length 0, and spacing after it is up to
// the caller.
void AppendItem(QByteArray& out, const char* name, QByteArrayView value) {
    out += '<';
    out += name;
    out += ':';
    out += QByteArray::number(value.size());
    out += '>';
    out += value;
}

// FREQ only where the value lies inside an ADIF band: a contact known by its
// band alone (17 m logged as "18") goes out with BAND and no FREQ.
QByteArray UploadFrequency(const QString& mhz) {
    bool number = false;
    const double value = mhz.toDouble(&number);
    if (!number || !AdifBands::Holding(value))
        return {};
    // Twelve significant digits without trailing zeros: "14.0740" goes out as 14.074.
    return QString::number(value, 'g', 12).toUtf8();
}

// A log holds a few band texts and modes over and over: each is converted once a file.
class ContactParts {
public:
    explicit ContactParts(const QHash<QString, QString>& adifModes) : adifModes_(adifModes) {}

    // BAND as TQSL names ADIF's bands ("60M"), empty for a contact on no
    // ADIF band, which TQSL cannot sign; and FREQ.
    const std::pair<QByteArray, QByteArray>& BandAndFrequency(const QString& band, double digiBand) {
        // The separator keeps the two parts apart, so band "7" with 14 and band "71" with 4 get
        // different keys.
        const QString key = band + QLatin1Char('\x1f') + QString::number(digiBand);
        auto it = bands_.find(key);
        if (it == bands_.end()) {
            const AdifBandReading reading = AdifBandReading::Of(band, digiBand);
            // A band text that gives no ADIF band is stored too, with an empty name, so it is also
            // converted only once.
            it = bands_.insert(key, {QByteArray(reading.Band.data(), reading.Band.size()).toUpper(),
                                     UploadFrequency(reading.Mhz)});
        }
        return *it;
    }
    bool Signable(const LotwUploadFile::Contact& contact) {
        return !BandAndFrequency(contact.QSOBand, contact.DigiBand).first.isEmpty();
    }
    const std::pair<QByteArray, QByteArray>& Mode(const QString& logged) {
        auto it = modes_.find(logged);
        if (it == modes_.end()) {
            // MODE and SUBMODE as ADIF 3.1.4 names them: the digital window's BPSK31 is PSK and PSK31.
            const AdifSubmodes::Pair pair = AdifSubmodes::ForLogged(logged, adifModes_.value(logged.toUpper()));
            it = modes_.insert(logged, {pair.Mode.toUtf8(), pair.Submode.toUtf8()});
        }
        return *it;
    }

private:
    // Held by reference: the caller's table must outlive this object.
    const QHash<QString, QString>& adifModes_;
    QHash<QString, std::pair<QByteArray, QByteArray>> bands_;
    QHash<QString, std::pair<QByteArray, QByteArray>> modes_;
};

LotwUploadFile::LeftOut LeftOutOf(const LotwUploadFile::Contact& contact) {
    const QString band = contact.QSOBand.trimmed();
    return {contact, band.isEmpty() ? QStringLiteral("no frequency or band")
                                    : QStringLiteral("%1 lies on no ADIF band").arg(band)};
}

// Appends the contact's line; false, appending nothing, for a contact TQSL cannot sign.
bool AppendContact(QByteArray& out, const LotwUploadFile::Contact& contact, ContactParts& parts) {
    // These references point into the band cache, where a later insert could move them. The Mode
    // call below fills a different hash, so they stay valid to the end of the function.
    const auto& [band, frequency] = parts.BandAndFrequency(contact.QSOBand, contact.DigiBand);
    if (band.isEmpty())
        return false;
    AppendItem(out, "CALL", contact.CallSign.toUtf8());
    out += ' ';
    const QDate& date = contact.QSODate;
    // 7 March 2024 becomes 20240000 + 300 + 7 = 20240307; the padding keeps eight digits for years
    // below 1000. An invalid date writes an empty field.
    AppendItem(out, "QSO_DATE",
               date.isValid() ? QByteArray::number(date.year() * 10000 + date.month() * 100 + date.day())
                                    .rightJustified(8, '0')
                              : QByteArray());
    QByteArray time = contact.QSOTime.toUtf8();
    // "14:05" becomes "1405".
    time.replace(":", "");
    AppendItem(out, "TIME_ON", time);
    AppendItem(out, "BAND", band);
    if (!frequency.isEmpty())
        AppendItem(out, "FREQ", frequency);
    out += ' ';
    const auto& [mode, submode] = parts.Mode(contact.QSOMode);
    AppendItem(out, "MODE", mode);
    if (!submode.isEmpty())
        AppendItem(out, "SUBMODE", submode);
    out += ' ';
    if (!contact.SatName.isEmpty()) {
        AppendItem(out, "SAT_NAME", contact.SatName.toUtf8());
        out += " <PROP_MODE:3>SAT ";
    }
    // No line end is added here; callers that write several contacts add it themselves.
    out += "<EOR>";
    return true;
}

// The text must not begin with '<', which in ADIF means that the file has no header; the '#' lines
// see to that. The C locale keeps the month name in English whatever the user's settings.
void AppendHeader(QByteArray& out, qint64 count, const QDateTime& localNow, const QString& version) {
    const QByteArray trimmedVersion = version.trimmed().toUtf8();
    out += "#\r\n#   Created:  ";
    out += QLocale::c().toString(localNow, QStringLiteral("dd-MMM-yyyy hh:mm:ss")).toUtf8();
    out += "\r\n# VORNIK log v.";
    out += trimmedVersion;
    out += "\r\n# Record count: ";
    out += QByteArray::number(count);
    out += "\r\n#\r\n";
    out += AdifVersionField().toLatin1();
    out += "\r\n";
    AppendItem(out, "PROGRAMID", "VORNIK log");
    out += "\r\n";
    AppendItem(out, "PROGRAMVERSION", trimmedVersion);
    out += "\r\n<EOH>\r\n\r\n";
}

// The file is written in blocks of this size; progress is told every so many rows.
constexpr qsizetype kWriteBlock = 1 << 16;
constexpr qsizetype kProgressRows = 1000;

} // namespace

// Only builds the name, for example LoTW_ADIF_20240307140509.adi; WriteUnsent creates the folder.
// Two calls within the same second give the same path.
QString LotwUploadFile::PathFor(const QString& dataFolder, const QDateTime& localNow) {
    return QDir(dataFolder).filePath(QStringLiteral("LoTW Logs/LoTW_ADIF_") +
                                     localNow.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".adi"));
}

QString LotwUploadFile::ContactLine(const Contact& contact, const QHash<QString, QString>& adifModes) {
    ContactParts parts(adifModes);
    QByteArray line;
    AppendContact(line, contact, parts);
    return QString::fromUtf8(line);
}

QByteArray LotwUploadFile::Text(const QList<Contact>& contacts, const QHash<QString, QString>& adifModes,
                                const QDateTime& localNow, const QString& version, QList<LeftOut>* leftOut) {
    // Shared by both passes: the count and the writing test the same cached band, so the header's
    // number matches the lines that follow.
    ContactParts parts(adifModes);
    qsizetype count = 0;
    for (const Contact& contact : contacts) {
        if (parts.Signable(contact))
            ++count;
        else if (leftOut)
            leftOut->append(LeftOutOf(contact));
    }
    QByteArray out;
    // About a hundred bytes a contact.
    out.reserve(512 + count * 112);
    AppendHeader(out, count, localNow, version);
    for (const Contact& contact : contacts) {
        if (AppendContact(out, contact, parts))
            out += "\r\n";
    }
    return out;
}

bool LotwUploadFile::WriteUnsent(const SqlExecutor& logs, const QString& table, const QString& path,
                                 const QHash<QString, QString>& adifModes, const QDateTime& localNow,
                                 const QString& version, QList<qint64>& keys, QList<LeftOut>& leftOut,
                                 ProgressSink& progress, QString* error) {
    keys.clear();
    leftOut.clear();
    const QString quoted = LogTableName::Checked(logs, table);
    // A flag that is NULL counts as not sent.
    const QString unsent = QStringLiteral(" FROM %1 WHERE COALESCE(\"LoTWSent\", 0) = 0").arg(quoted);
    // The count in the header and the rows come from one view of the log.
    SqlTransaction snapshot(logs);
    ContactParts parts(adifModes);
    // The header counts the contacts signed, known before the first is
    // written: a log holds few band texts.
    qint64 total = 0;
    // All unsent contacts, while total holds only the signable ones: 40 on 20 m and 3 without a
    // band give rows 43 and total 40.
    qint64 rows = 0;
    {
        SqlStatement bands(logs, QStringLiteral("SELECT \"QSOBand\", \"DigiBand\", COUNT(*)") + unsent +
                                     QStringLiteral(" GROUP BY 1, 2"));
        while (bands.Next()) {
            rows += bands.Int(2);
            if (!parts.BandAndFrequency(bands.Text(0), bands.Double(1)).first.isEmpty())
                total += bands.Int(2);
        }
    }
    // Nothing unsent is a success without a file; the caller can tell by the empty keys and
    // leftOut.
    if (rows == 0)
        return true;
    QSaveFile file(path);
    // When no contact can be signed, no folder or file is made, but the loop below still runs to
    // fill leftOut.
    if (total > 0) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = QStringLiteral("Cannot create the folder of %1").arg(path);
            return false;
        }
        if (!file.open(QIODevice::WriteOnly)) {
            *error = CannotWriteText(path, file.errorString());
            return false;
        }
    }
    keys.reserve(total);
    QByteArray out;
    AppendHeader(out, total, localNow, version);
    SqlStatement select(logs, QStringLiteral("SELECT \"UnUsedIndex\", \"CallSign\", \"QSODate\", \"QSOTime\", "
                                             "\"QSOBand\", \"QSOMode\", \"SAT_NAME\", \"DigiBand\"") +
                                  unsent + QStringLiteral(" ORDER BY \"QSODate\", \"UnUsedIndex\""));
    const int steps = int(std::min<qint64>(rows, std::numeric_limits<int>::max()));
    qint64 read = 0;
    while (read < rows && select.Next()) {
        ++read;
        // The values follow the column order of the SELECT. The band stays untrimmed, so it finds
        // the cache entry made from the grouped query.
        const Contact contact{select.Int(0),  select.Text(1).trimmed(), select.Date(2),
                              select.Text(3), select.Text(4),           select.Text(5).trimmed(),
                              select.Text(6).trimmed(), select.Double(7)};
        if (!AppendContact(out, contact, parts)) {
            leftOut.append(LeftOutOf(contact));
            continue;
        }
        out += "\r\n";
        keys.append(contact.Key);
        // The buffer goes out in blocks, so a large log is not held in memory whole. With total 0
        // it never grows past the header, so the unopened file is not written to. A short write
        // ends the loop and leaves the failure to the commit below.
        if (out.size() >= kWriteBlock) {
            if (file.write(out) != out.size())
                break;
            out.clear();
        }
        if (read % kProgressRows == 0)
            progress.Progress(steps, int(read * steps / rows));
    }
    if (total == 0)
        return true;
    // Writes what is left in the buffer, which for a small log is the whole file.
    if (file.error() == QFileDevice::NoError)
        file.write(out);
    // QSaveFile replaces the target only on commit, so a failure leaves an earlier file at that
    // path as it was. The keys are cleared because their contacts reached no file.
    if (!CommitSaveFile(file, error)) {
        keys.clear();
        return false;
    }
    return true;
}

// With 12 contacts left out and shown at 10, the text has the headline, ten contact lines and "...
// and 2 more".
QString LotwUploadFile::LeftOutText(const QList<LeftOut>& leftOut, qsizetype shown) {
    if (leftOut.isEmpty())
        return {};
    QString text = QStringLiteral("%1 QSOs were left out of the LoTW file: TQSL signs QSOs on ADIF's bands only.")
                       .arg(leftOut.size());
    for (qsizetype i = 0; i < std::min(shown, leftOut.size()); ++i) {
        const LeftOut& item = leftOut.at(i);
        // One arg call fills all four places at once, so a '%1' inside a logged text is not taken
        // for a placeholder.
        text += QStringLiteral("\n%1 %2 %3: %4")
                    .arg(item.Qso.CallSign, item.Qso.QSODate.toString(Qt::ISODate), item.Qso.QSOTime, item.Reason);
    }
    if (leftOut.size() > shown)
        text += QStringLiteral("\n... and %1 more").arg(leftOut.size() - shown);
    return text;
}
