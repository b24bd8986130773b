#include "logbook/services/lotw/LotwUploadFile.h"

#include "core/FrequencyConversion.h"
#include "data/log/LogTableName.h"
#include "data/sql/SqlStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

QString UploadItem(const char* name, const QString& value) {
    return QStringLiteral("<%1:%2>%3").arg(QLatin1String(name)).arg(value.toUtf8().size()).arg(value);
}

QString UploadFrequency(const QString& band) {
    const QString mhz = NormalizeFrequencyText(band);
    bool number = false;
    const double value = mhz.toDouble(&number);
    return number ? QString::number(value, 'g', 12) : mhz;
}

} // namespace

QList<LotwUploadFile::Contact> LotwUploadFile::Unsent(const SqlExecutor& logs, const QString& table) {
    SqlStatement select(logs, QStringLiteral("SELECT \"UnUsedIndex\", \"CallSign\", \"QSODate\", \"QSOTime\", "
                                             "\"QSOBand\", \"QSOMode\", \"SAT_NAME\" FROM %1 "
                                             "WHERE COALESCE(\"LoTWSent\", 0) = 0 ORDER BY \"QSODate\", \"UnUsedIndex\"")
                                  .arg(LogTableName::Checked(logs, table)));
    QList<Contact> contacts;
    while (select.Next())
        contacts.append({select.Int(0), select.Text(1).trimmed(), select.Date(2), select.Text(3), select.Text(4),
                         select.Text(5).trimmed(), select.Text(6).trimmed()});
    return contacts;
}

QString LotwUploadFile::PathFor(const QString& dataFolder, const QDateTime& localNow) {
    return QDir(dataFolder).filePath(QStringLiteral("LoTW Logs/LoTW_ADIF_") +
                                     localNow.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".adi"));
}

QString LotwUploadFile::ContactLine(const Contact& contact, const QHash<QString, QString>& adifModes) {
    QString mode = contact.QSOMode;
    const QString adif = adifModes.value(mode.toUpper()).trimmed();
    if (!adif.isEmpty())
        mode = adif;
    QString time = contact.QSOTime;
    time.remove(QLatin1Char(':'));
    QString line = UploadItem("CALL", contact.CallSign) + QLatin1Char(' ') +
                   UploadItem("QSO_DATE", contact.QSODate.toString(QStringLiteral("yyyyMMdd"))) +
                   UploadItem("TIME_ON", time) + UploadItem("BAND", FrequencyToBandName(contact.QSOBand)) +
                   UploadItem("FREQ", UploadFrequency(contact.QSOBand)) + QLatin1Char(' ') + UploadItem("MODE", mode) +
                   QLatin1Char(' ');
    if (!contact.SatName.isEmpty())
        line += UploadItem("SAT_NAME", contact.SatName) + QStringLiteral(" <PROP_MODE:3>SAT ");
    return line + QStringLiteral("<EOR>");
}

QByteArray LotwUploadFile::Text(const QList<Contact>& contacts, const QHash<QString, QString>& adifModes,
                                const QDateTime& localNow, const QString& version) {
    const QString trimmedVersion = version.trimmed();
    QStringList lines{
        QStringLiteral("#"),
        QStringLiteral("#   Created:  ") + QLocale::c().toString(localNow, QStringLiteral("dd-MMM-yyyy hh:mm:ss")),
        QStringLiteral("# VORNIK log v.") + trimmedVersion,
        QStringLiteral("# Record count: %1").arg(contacts.size()),
        QStringLiteral("#"),
        QStringLiteral("<ADIF_VERS:3>2.0"),
        UploadItem("PROGRAMID", QStringLiteral("VORNIK log")),
        UploadItem("PROGRAMVERSION", trimmedVersion),
        QStringLiteral("<EOH>"),
        QString()};
    for (const Contact& contact : contacts)
        lines << ContactLine(contact, adifModes);
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool LotwUploadFile::Write(const QString& path, const QByteArray& text, QString* error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
