#pragma once

#include "lookup/callbook/QrzCdFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// The record line a QRZ CD fixture holds for a call in display form: 15 fields.
inline QByteArray QrzCdLine(const QByteArray& displayCall) {
    return displayCall + ",LAST,,FIRST,,,,,1 MAIN ST,CITY" + displayCall + ",ST,12345,E,,\n";
}

// A QRZ CD fixture: lines sorted by the index key, one index entry per block
// of blockLength bytes naming the first call that starts in the block.
class QrzCdFixture {
public:
    explicit QrzCdFixture(const QString& folderName = QStringLiteral("callbk"),
                          const QString& idxName = QStringLiteral("callbkc.idx"),
                          const QString& datName = QStringLiteral("callbkc.dat")) {
        QDir(dir_.path()).mkpath(folderName);
        folder_ = dir_.path() + '/' + folderName + '/';
        idx_ = folder_ + idxName;
        dat_ = folder_ + datName;
    }
    QString Root() const { return dir_.path(); }

    void Write(QList<QByteArray> calls, int blockLength) {
        std::sort(calls.begin(), calls.end(), [](const QByteArray& a, const QByteArray& b) {
            return QrzCdFiles::QrzIndexKey(QString::fromLatin1(a)) <
                   QrzCdFiles::QrzIndexKey(QString::fromLatin1(b));
        });
        QByteArray data;
        QByteArray entries;
        for (const QByteArray& call : calls) {
            const QByteArray line = QrzCdLine(call);
            if (data.size() / blockLength >= entries.size() / 6)
                entries += call.leftJustified(6, ' ', true);
            data += line;
        }
        WriteFiles(QByteArray(16, ' ') + QByteArray::number(blockLength).rightJustified(8, '0') +
                       QByteArray(24, ' ') + entries,
                   data);
    }
    void WriteFiles(const QByteArray& index, const QByteArray& data) {
        QFile i(idx_), d(dat_);
        ASSERT_TRUE(i.open(QIODevice::WriteOnly));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        i.write(index);
        d.write(data);
    }

private:
    QTemporaryDir dir_;
    QString folder_, idx_, dat_;
};
