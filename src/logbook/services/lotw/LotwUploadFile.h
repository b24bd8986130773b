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
        double DigiBand = 0; // the band number where QSOBand names no band
    };
    // A contact TQSL cannot sign, kept out of the file, and why.
    struct LeftOut {
        Contact Qso;
        QString Reason;
    };

    // "LoTW Logs/LoTW_ADIF_<yyyyMMddhhmmss>.adi" under the data folder.
    static QString PathFor(const QString& dataFolder, const QDateTime& localNow);

    // One contact's line, empty for a contact TQSL cannot sign; adifModes
    // gives the ADIF name of a logged mode (keyed in upper case). Bands,
    // modes and submodes are named as the ADIF export names them.
    static QString ContactLine(const Contact& contact, const QHash<QString, QString>& adifModes);
    // The whole text, lines ending in CR LF; the contacts TQSL cannot sign,
    // on no ADIF band, are left out and, with leftOut, listed there.
    static QByteArray Text(const QList<Contact>& contacts, const QHash<QString, QString>& adifModes,
                           const QDateTime& localNow, const QString& version, QList<LeftOut>* leftOut = nullptr);
    // Writes the log's contacts with LoTWSent not set, by date, into the file
    // at path (creating its folder) as they are read, whatever their number;
    // their keys, in the file's order, go to keys, the contacts left out to
    // leftOut, and the rows written to progress. No file when there is no
    // contact to sign. Throws DatabaseError; false with *error when the file
    // cannot be written (no file then).
    static bool WriteUnsent(const SqlExecutor& logs, const QString& table, const QString& path,
                            const QHash<QString, QString>& adifModes, const QDateTime& localNow,
                            const QString& version, QList<qint64>& keys, QList<LeftOut>& leftOut,
                            ProgressSink& progress, QString* error);
    // The operator's list of the contacts left out, at most the first
    // `shown` of them by name; empty when there are none.
    static QString LeftOutText(const QList<LeftOut>& leftOut, qsizetype shown = 20);
};
