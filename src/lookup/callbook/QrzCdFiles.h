#pragma once

#include "lookup/callbook/QrzCdBook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The QRZ CD-ROM's two files, callbk/callbkc.idx and callbk/callbkc.dat. The
// index names one call per block of the data file and is kept sorted by
// suffix, call-area digit and prefix; a call is found by a binary search of
// the index, then by reading its block (and the 10000 bytes before it) from
// the data file. The index is read once per CD folder. Offsets are kept
// inside the data file, so a damaged index cannot read past its end.
class QrzCdFiles : public QrzCdBook {
public:
    // folders: where a folder "callbk" is looked for, in order (the folder the
    // operator set first, then the mount points of removable media).
    explicit QrzCdFiles(std::function<QStringList()> folders);

    // Throws std::runtime_error when the index or the data file cannot be read.
    QString QrzCdLookup(const QString& call) override;

    // The "callbk" folder holding both files, trailing '/'; empty when none.
    QString FindQrzCdFolder() const;

    // The call as the CD writes it: a one-letter prefix before a digit gets a blank.
    static QString QrzDisplayCall(const QString& call);
    // The index's sort key of a text: suffix, call-area digit, prefix.
    static QByteArray QrzIndexKey(const QString& text);
    // Where the folder "callbk" is looked for on this machine: the folder the
    // operator set, then /media/$USER/*, /run/media/$USER/*, /mnt/*.
    static QStringList DefaultSearchFolders(const QString& operatorFolder);

private:
    struct Index {
        QString folder;
        qint64 blockLength = 0;
        QList<QByteArray> keys; // key form of every entry, in file order
    };
    void LoadIndex(const QString& folder);

    std::function<QStringList()> folders_;
    Index index_;
};
