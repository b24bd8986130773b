#include "platform/ZipArchive.h"

#include "platform/DataFolder.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <sys/stat.h>

namespace {

bool Failed(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Why a member may not be extracted; empty when it may.
QString Refusal(const QuaZipFileInfo64& info) {
    QString name = info.name;
    name.replace('\\', '/');
    if (name.startsWith('/') || (name.size() > 1 && name[1] == ':'))
        return QStringLiteral("an absolute path");
    if (name.split('/').contains(QStringLiteral("..")))
        return QStringLiteral("a path outside the folder (\"..\")");
    // Unix attributes sit in the high half of the external attributes.
    const quint32 mode = info.externalAttr >> 16;
    if ((mode & S_IFMT) == S_IFLNK)
        return QStringLiteral("a link");
    return {};
}

bool Wanted(const QString& name, const QStringList& members) {
    if (members.isEmpty())
        return true;
    const QString fileName = QFileInfo(name).fileName();
    for (const QString& member : members) {
        if (member.compare(name, Qt::CaseInsensitive) == 0 ||
            member.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace ZipArchive {

bool Extract(const QString& zipPath, const QString& destination, const QStringList& members,
             QStringList* written, QString* error, const MemberCheck& check) {
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return Failed(error, QStringLiteral("Cannot read the archive %1").arg(zipPath));
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    // Refuse a hostile archive before anything is written.
    for (const QuaZipFileInfo64& info : infos) {
        const QString refusal = Refusal(info);
        if (!refusal.isEmpty())
            return Failed(error,
                          QStringLiteral("The archive %1 holds %2: %3").arg(zipPath, refusal, info.name));
    }
    if (!QDir().mkpath(destination))
        return Failed(error, QStringLiteral("Cannot create %1").arg(destination));
    QTemporaryDir staging(QDir(destination).filePath(QStringLiteral(".staging-XXXXXX")));
    if (!staging.isValid())
        return Failed(error, QStringLiteral("Cannot create a staging folder in %1").arg(destination));

    QStringList names;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QString name = zip.getCurrentFileName();
        name.replace('\\', '/');
        if (name.endsWith('/') || !Wanted(name, members))
            continue;
        QuaZipFile member(&zip);
        if (!member.open(QIODevice::ReadOnly))
            return Failed(error, QStringLiteral("Cannot read %1 in %2").arg(name, zipPath));
        const QString stagedPath = staging.filePath(name);
        QDir().mkpath(QFileInfo(stagedPath).absolutePath());
        QFile staged(stagedPath);
        if (!staged.open(QIODevice::WriteOnly))
            return Failed(error, CannotWriteText(stagedPath, staged.errorString()));
        while (!member.atEnd()) {
            const QByteArray block = member.read(65536);
            if (block.isEmpty() && member.getZipError() != UNZ_OK)
                break;
            total += block.size();
            if (total > MaxExtractedBytes)
                return Failed(error, QStringLiteral("The archive %1 unpacks to more than %2 bytes")
                                         .arg(zipPath)
                                         .arg(MaxExtractedBytes));
            if (staged.write(block) != block.size())
                return Failed(error, CannotWriteText(stagedPath, staged.errorString()));
        }
        member.close();
        if (member.getZipError() != UNZ_OK)
            return Failed(error, QStringLiteral("%1 in %2 is damaged").arg(name, zipPath));
        if (!staged.flush())
            return Failed(error, CannotWriteText(stagedPath, staged.errorString()));
        names << name;
    }
    for (const QString& name : names) {
        const QString refusal = check ? check(name, staging.filePath(name)) : QString();
        if (!refusal.isEmpty())
            return Failed(error, QStringLiteral("%1 in %2 was not taken: %3").arg(name, zipPath, refusal));
    }
    // Every member is complete and sound: now they replace the old files.
    QStringList placed;
    for (const QString& name : names) {
        const QString target = DataFolder::Resolve(QDir(destination).absoluteFilePath(name));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::rename(staging.filePath(name), target))
            return Failed(error, CannotWriteText(target, QStringLiteral("the file cannot be replaced")));
        placed << target;
    }
    if (written)
        *written = placed;
    return true;
}

bool List(const QString& zipPath, QStringList* names, QString* error) {
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return Failed(error, QStringLiteral("Cannot read the archive %1").arg(zipPath));
    QStringList files;
    for (const QString& name : zip.getFileNameList()) {
        if (!name.endsWith('/'))
            files << name;
    }
    if (names)
        *names = files;
    return true;
}

bool Create(const QString& zipPath, const QList<Entry>& entries, QString* error) {
    // Written beside the old archive, which it replaces only when complete.
    const QString partPath = zipPath + QStringLiteral(".part");
    const auto failed = [&](const QString& text) {
        QFile::remove(partPath);
        return Failed(error, text);
    };
    {
        QuaZip zip(partPath);
        if (!zip.open(QuaZip::mdCreate))
            return failed(CannotWriteText(zipPath, QStringLiteral("zip error %1").arg(zip.getZipError())));
        for (const Entry& entry : entries) {
            QFile source(entry.SourcePath);
            if (!source.open(QIODevice::ReadOnly))
                return failed(
                    QStringLiteral("Cannot read %1: %2").arg(entry.SourcePath, source.errorString()));
            QuaZipFile member(&zip);
            if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.Name, entry.SourcePath)) ||
                member.write(source.readAll()) < 0)
                return failed(CannotWriteText(zipPath, QStringLiteral("cannot add %1").arg(entry.Name)));
            member.close();
            if (member.getZipError() != 0)
                return failed(CannotWriteText(zipPath, QStringLiteral("cannot add %1").arg(entry.Name)));
        }
        zip.close();
        if (zip.getZipError() != 0)
            return failed(CannotWriteText(zipPath, QStringLiteral("zip error %1").arg(zip.getZipError())));
    }
    QFile::remove(zipPath);
    if (!QFile::rename(partPath, zipPath))
        return failed(CannotWriteText(zipPath, QStringLiteral("the file cannot be replaced")));
    return true;
}

} // namespace ZipArchive
