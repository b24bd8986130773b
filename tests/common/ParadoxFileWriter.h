#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <utility>

// Writes a Paradox table of text fields through pxlib's own writer, texts in
// the given code page, which the table's header declares by its number.
inline bool WriteParadoxFile(const QString& path, const QList<std::pair<QString, int>>& fields,
                             const QList<QStringList>& records, const char* codePage, int codePageNumber) {
    QFile::remove(path);
    pxdoc_t* px = PX_new();
    if (!px)
        return false;
    // pxlib keeps the field list and frees it with the document.
    auto* list = static_cast<pxfield_t*>(px->malloc(px, fields.size() * sizeof(pxfield_t), "fields"));
    int recordSize = 0;
    for (int field = 0; field < fields.size(); ++field) {
        list[field].px_fname = PX_strdup(px, fields[field].first.toLatin1().constData());
        list[field].px_ftype = pxfAlpha;
        list[field].px_flen = fields[field].second;
        list[field].px_fdc = 0;
        recordSize += fields[field].second;
    }
    if (PX_create_file(px, list, int(fields.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(px);
        return false;
    }
    PX_set_value(px, "codepage", float(codePageNumber));
    QStringEncoder encoder(codePage);
    bool written = true;
    for (const QStringList& record : records) {
        QByteArray data(recordSize, '\0');
        int offset = 0;
        for (int field = 0; field < fields.size(); ++field) {
            QByteArray bytes = encoder.encode(record.value(field));
            PX_put_data_alpha(px, data.data() + offset, fields[field].second, bytes.data());
            offset += fields[field].second;
        }
        written = PX_put_record(px, data.data()) >= 0 && written;
    }
    PX_close(px);
    PX_delete(px);
    return written;
}
