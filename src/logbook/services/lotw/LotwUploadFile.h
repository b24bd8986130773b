#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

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

    // The log's contacts with LoTWSent not set, by date. Throws DatabaseError.
    static QList<Contact> Unsent(const SqlExecutor& logs, const QString& table);

    // "LoTW Logs/LoTW_ADIF_<yyyyMMddhhmmss>.adi" under the data folder.
    static QString PathFor(const QString& dataFolder, const QDateTime& localNow);

    // One contact's line; modeOfAdif gives the ADIF name of a logged mode
    // (keyed in upper case).
    static QString ContactLine(const Contact& contact, const QHash<QString, QString>& adifModes);
    // The whole text, lines ending in CR LF.
    static QByteArray Text(const QList<Contact>& contacts, const QHash<QString, QString>& adifModes,
                           const QDateTime& localNow, const QString& version);
    // Writes the text to path (creating its folder); false with *error on failure.
    static bool Write(const QString& path, const QByteArray& text, QString* error);
};
