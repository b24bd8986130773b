#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class ProgressSink;
class SqlExecutor;

// The file of the current log's contacts not yet sent to LoTW, in the layout
// TQSL signs: a "#" comment block, the ADIF header, then one contact a line.
class LotwUploadFile {
public:
    struct Contact {
        qint64 Key = 0; // UnUsedIndex
        QString CallSign;
        QDate QSODate;
        QString QSOTime;
        QString QSOBand;
        QString QSOMode;
        QString SatName;
    };

    // "LoTW Logs/LoTW_ADIF_<yyyyMMddhhmmss>.adi" under the data folder.
    static QString PathFor(const QString& dataFolder, const QDateTime& localNow);

    // One contact's line; modeOfAdif gives the ADIF name of a logged mode
    // (keyed in upper case).
    static QString ContactLine(const Contact& contact, const QHash<QString, QString>& adifModes);
    // The whole text, lines ending in CR LF.
    static QByteArray Text(const QList<Contact>& contacts, const QHash<QString, QString>& adifModes,
                           const QDateTime& localNow, const QString& version);
    // Writes the log's contacts with LoTWSent not set, by date, into the file
    // at path (creating its folder) as they are read, whatever their number;
    // their keys, in the file's order, go to keys, and the rows written to
    // progress. No file when there is no such contact. Throws DatabaseError;
    // false with *error when the file cannot be written (no file then).
    static bool WriteUnsent(const SqlExecutor& logs, const QString& table, const QString& path,
                            const QHash<QString, QString>& adifModes, const QDateTime& localNow,
                            const QString& version, QList<qint64>& keys, ProgressSink& progress, QString* error);
};
