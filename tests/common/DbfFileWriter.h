#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <shapefil.h>

#include <utility>

// Writes a dBase file of text fields as old Windows and DOS programs left
// them, texts in the given code page; the way tests make call-book files.
inline bool WriteDbfFile(const QString& path, const QList<std::pair<QString, int>>& fields,
                         const QList<QStringList>& records, const char* codePage) {
    QFile::remove(path);
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    if (!dbf)
        return false;
    for (const auto& [name, width] : fields)
        DBFAddField(dbf, name.toLatin1().constData(), FTString, width, 0);
    QStringEncoder encoder(codePage);
    for (int record = 0; record < records.size(); ++record) {
        for (int field = 0; field < records[record].size(); ++field) {
            const QByteArray bytes = encoder.encode(records[record][field]);
            DBFWriteStringAttribute(dbf, record, field, bytes.constData());
        }
    }
    DBFClose(dbf);
    return true;
}
