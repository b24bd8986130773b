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

// Raised whenever the form of the copy changes.
constexpr quint32 kMagic = 0x56544331; // "VTC1"
constexpr quint32 kFormat = 2;

// Tells changed bytes apart; no defence against a crafted file is needed, the
// copy lives in the user's own data folder.
QByteArray ContentHash(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The copy: a header naming the XML by its hash, then the table in binary
// form with a hash of its own, so that a damaged copy is never parsed.
bool ReadCopy(const QString& cachePath, const QByteArray& hash, AdoXmlTable& table) {
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 format = 0;
    QByteArray storedHash;
    QByteArray payloadHash;
    quint32 payloadSize = 0;
    in >> magic >> format;
    if (magic != kMagic || format != kFormat)
        return false;
    in >> storedHash >> payloadHash >> payloadSize;
    if (in.status() != QDataStream::Ok || storedHash != hash)
        return false;
    const qsizetype header = in.device()->pos();
    if (bytes.size() - header != qsizetype(payloadSize))
        return false;
    const QByteArrayView payload = QByteArrayView(bytes).sliced(header);
    return ContentHash(payload) == payloadHash && table.ReadBinary(payload);
}

void WriteCopy(const QString& cachePath, const QByteArray& hash, const AdoXmlTable& table) {
    if (!DataFolder::MakePrivatePath(QFileInfo(cachePath).absolutePath()))
        return;
    const QByteArray payload = table.ToBinary();
    QSaveFile file(cachePath);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kFormat << hash << ContentHash(payload) << quint32(payload.size());
        out.writeRawData(payload.constData(), int(payload.size()));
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
