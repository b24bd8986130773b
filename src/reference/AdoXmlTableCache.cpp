#include "reference/AdoXmlTableCache.h"

#include "platform/DataFolder.h"
#include "reference/AdoXmlTable.h"
#include "reference/ReferenceLogging.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Raised whenever the stream form of a table changes.
constexpr quint32 kMagic = 0x56544331; // "VTC1"
constexpr quint32 kFormat = 1;

QByteArray ContentHash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The copy: a header naming the XML by its hash, then the table in stream
// form with a hash of its own, so that a damaged copy is never parsed.
bool ReadCopy(const QString& cachePath, const QByteArray& hash, AdoXmlTable& table) {
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 format = 0;
    QByteArray storedHash;
    QByteArray payloadHash;
    QByteArray payload;
    in >> magic >> format;
    if (magic != kMagic || format != kFormat)
        return false;
    in >> storedHash >> payloadHash;
    if (in.status() != QDataStream::Ok || storedHash != hash)
        return false;
    in >> payload;
    if (in.status() != QDataStream::Ok || ContentHash(payload) != payloadHash)
        return false;
    QDataStream rows(payload);
    rows.setVersion(QDataStream::Qt_6_0);
    return table.ReadFrom(rows);
}

void WriteCopy(const QString& cachePath, const QByteArray& hash, const AdoXmlTable& table) {
    if (!DataFolder::MakePrivatePath(QFileInfo(cachePath).absolutePath()))
        return;
    QByteArray payload;
    {
        QDataStream rows(&payload, QIODevice::WriteOnly);
        rows.setVersion(QDataStream::Qt_6_0);
        table.WriteTo(rows);
    }
    QSaveFile file(cachePath);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kFormat << hash << ContentHash(payload) << payload;
        if (out.status() == QDataStream::Ok && file.commit())
            return;
    }
    qCWarning(lcReference, "The cached copy %s could not be written: %s", qUtf8Printable(cachePath),
              qUtf8Printable(file.errorString()));
}

} // namespace

QString AdoXmlTableCache::CachePath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Two folders may hold files of one name (the data folder's and the shipped copy).
    const QByteArray tag =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return DataFolder::Path() + QStringLiteral("cache/") + QFileInfo(path).fileName() + QLatin1Char('-') +
           QString::fromLatin1(tag) + QStringLiteral(".bin");
}

bool AdoXmlTableCache::Read(const QString& path, AdoXmlTable& table, QString* error) {
    // Only the data folder's own tables are kept; other files are read as they are.
    if (!QFileInfo(path).absoluteFilePath().startsWith(DataFolder::Path()))
        return table.Read(path, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray hash = ContentHash(bytes);
    const QString cachePath = CachePath(path);
    if (ReadCopy(cachePath, hash, table))
        return true;
    if (!table.ReadFromBytes(bytes, error))
        return false;
    WriteCopy(cachePath, hash, table);
    return true;
}
