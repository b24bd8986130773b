#include "logbook/services/lotw/LotwUploadFile.h"

#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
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
QByteArray UploadFrequency(const QString& band) {
    const QString mhz = NormalizeFrequencyText(band);
    bool number = false;
    const double value = mhz.toDouble(&number);
    if (!number || !AdifBands::Holding(value))
        return {};
    return QString::number(value, 'g', 12).toUtf8();
}


// A log holds a few band texts and modes over and over: each is converted once a file.
class ContactParts {
public:
    explicit ContactParts(const QHash<QString, QString>& adifModes) : adifModes_(adifModes) {}

    const std::pair<QByteArray, QByteArray>& BandAndFrequency(const QString& band) {
        auto it = bands_.find(band);
        if (it == bands_.end())
            it = bands_.insert(band, {FrequencyToBandName(band).toUtf8(), UploadFrequency(band)});
        return *it;
    }
    const std::pair<QByteArray, QByteArray>& Mode(const QString& logged) {
        auto it = modes_.find(logged);
        if (it == modes_.end()) {
            const QString adif = adifModes_.value(logged.toUpper()).trimmed();
            // MODE and SUBMODE as ADIF 3.1.4 names them: the digital window's BPSK31 is PSK and PSK31.
            const AdifSubmodes::Pair pair = AdifSubmodes::Written(adif.isEmpty() ? logged : adif);
            it = modes_.insert(logged, {pair.Mode.toUtf8(), pair.Submode.toUtf8()});
        }
        return *it;
    }

private:
    const QHash<QString, QString>& adifModes_;
    QHash<QString, std::pair<QByteArray, QByteArray>> bands_;
    QHash<QString, std::pair<QByteArray, QByteArray>> modes_;
};

void AppendContact(QByteArray& out, const LotwUploadFile::Contact& contact, ContactParts& parts) {
    AppendItem(out, "CALL", contact.CallSign.toUtf8());
    out += ' ';
    const QDate& date = contact.QSODate;
    AppendItem(out, "QSO_DATE",
               date.isValid() ? QByteArray::number(date.year() * 10000 + date.month() * 100 + date.day())
                                    .rightJustified(8, '0')
                              : QByteArray());
    QByteArray time = contact.QSOTime.toUtf8();
    time.replace(":", "");
    AppendItem(out, "TIME_ON", time);
    const auto& [band, frequency] = parts.BandAndFrequency(contact.QSOBand);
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
    out += "<EOR>";
}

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
                                const QDateTime& localNow, const QString& version) {
    QByteArray out;
    // About a hundred bytes a contact.
    out.reserve(512 + contacts.size() * 112);
    AppendHeader(out, contacts.size(), localNow, version);
    ContactParts parts(adifModes);
    for (const Contact& contact : contacts) {
        AppendContact(out, contact, parts);
        out += "\r\n";
    }
    return out;
}

bool LotwUploadFile::WriteUnsent(const SqlExecutor& logs, const QString& table, const QString& path,
                                 const QHash<QString, QString>& adifModes, const QDateTime& localNow,
                                 const QString& version, QList<qint64>& keys, ProgressSink& progress,
                                 QString* error) {
    keys.clear();
    const QString quoted = LogTableName::Checked(logs, table);
    const QString unsent = QStringLiteral(" FROM %1 WHERE COALESCE(\"LoTWSent\", 0) = 0").arg(quoted);
    // The count in the header and the rows come from one view of the log.
    SqlTransaction snapshot(logs);
    SqlStatement count(logs, QStringLiteral("SELECT COUNT(*)") + unsent);
    const qint64 total = count.Next() ? count.Int(0) : 0;
    count.Reset();
    if (total == 0)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = CannotWriteText(path, file.errorString());
        return false;
    }
    keys.reserve(total);
    QByteArray out;
    AppendHeader(out, total, localNow, version);
    ContactParts parts(adifModes);
    SqlStatement select(logs, QStringLiteral("SELECT \"UnUsedIndex\", \"CallSign\", \"QSODate\", \"QSOTime\", "
                                             "\"QSOBand\", \"QSOMode\", \"SAT_NAME\"") +
                                  unsent + QStringLiteral(" ORDER BY \"QSODate\", \"UnUsedIndex\""));
    const int steps = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    while (select.Next() && keys.size() < total) {
        const Contact contact{select.Int(0),  select.Text(1).trimmed(), select.Date(2),           select.Text(3),
                              select.Text(4), select.Text(5).trimmed(), select.Text(6).trimmed()};
        AppendContact(out, contact, parts);
        out += "\r\n";
        keys.append(contact.Key);
        if (out.size() >= kWriteBlock) {
            if (file.write(out) != out.size())
                break;
            out.clear();
        }
        if (keys.size() % kProgressRows == 0)
            progress.Progress(steps, int(keys.size() * steps / total));
    }
    if (file.error() == QFileDevice::NoError)
        file.write(out);
    if (!CommitSaveFile(file, error)) {
        keys.clear();
        return false;
    }
    return true;
}
