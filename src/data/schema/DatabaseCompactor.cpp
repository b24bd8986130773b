#include "data/schema/DatabaseCompactor.h"

#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteConnection.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

const QString kCopyPattern = QStringLiteral("mdbXXXXXX.tmp");
const QString kLockName = QStringLiteral("compact.lock");

// The lock of the compactions in a folder. A lock whose holder has died is
// stale and taken over, whatever its age.
std::unique_ptr<QLockFile> TryLockFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void Run(sqlite3* db, const char* sql, const QString& path) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("\"%1\": %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

void VacuumInto(sqlite3* db, const QString& source, const QString& target) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("\"%1\": %2").arg(source, QString::fromUtf8(sqlite3_errmsg(db))));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const QByteArray name = QFile::encodeName(target);
    sqlite3_bind_text(raw, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("\"%1\": %2").arg(source, QString::fromUtf8(sqlite3_errmsg(db))));
}

void CheckCopy(const QString& path) {
    const SqliteConnection copy(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(copy.Handle(), "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("The compacted copy \"%1\" cannot be checked").arg(path));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const bool ok = sqlite3_step(raw) == SQLITE_ROW &&
                    qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "ok") == 0;
    if (!ok)
        throw DatabaseError(QStringLiteral("The compacted copy \"%1\" is damaged").arg(path));
}

void SyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw DatabaseError(QStringLiteral("Cannot open \"%1\" to write it to disk").arg(path));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw DatabaseError(QStringLiteral("Cannot write \"%1\" to disk").arg(path));
}

// A name for the copy in the folder of the original, so the rename stays on one file system.
QString TemporaryBeside(const QString& fileName) {
    QTemporaryFile file(QFileInfo(fileName).absolutePath() + '/' + kCopyPattern);
    file.setAutoRemove(false);
    if (!file.open())
        throw DatabaseError(QStringLiteral("Cannot create a temporary file beside \"%1\"").arg(fileName));
    return file.fileName(); // left empty, which VACUUM INTO accepts
}

} // namespace

void DatabaseCompactor::CompactDatabase(const QString& fileName, const QString& destFileName) {
    if (!QFileInfo::exists(fileName))
        throw DatabaseError(QStringLiteral("The database \"%1\" does not exist").arg(fileName));
    DatabaseConnections::CheckSqliteFile(fileName);
    const std::unique_ptr<QLockFile> lock = TryLockFolder(QFileInfo(fileName).absolutePath());
    if (!lock)
        throw DatabaseError(QStringLiteral("\"%1\" is being compacted by another program").arg(fileName));

    const bool inPlace = destFileName.isEmpty();
    const QString target = inPlace ? TemporaryBeside(fileName) : destFileName;
    if (!inPlace && QFileInfo::exists(target) && !QFile::remove(target))
        throw DatabaseError(QStringLiteral("Cannot replace \"%1\"").arg(target));
    // VACUUM INTO accepts an empty file, which keeps the copy private to the user.
    if (!inPlace && !DataFolder::CreatePrivateFile(target))
        throw DatabaseError(QStringLiteral("Cannot create \"%1\"").arg(target));
    try {
        {
            const SqliteConnection source(fileName, SQLITE_OPEN_READWRITE);
            Run(source.Handle(), "PRAGMA wal_checkpoint(TRUNCATE)", fileName);
            VacuumInto(source.Handle(), fileName, target);
        }
        CheckCopy(target);
        SyncPath(target, O_RDONLY);
        if (inPlace) {
            // Changes left in a write-ahead log belong to the old file: never put
            // the copy under a log that another process still keeps open.
            const QFileInfo wal(fileName + QStringLiteral("-wal"));
            if (wal.exists() && wal.size() > 0)
                throw DatabaseError(
                    QStringLiteral("\"%1\" is still in use by another program").arg(fileName));
            QFile::setPermissions(target, QFile::permissions(fileName));
            if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(fileName).constData()) !=
                0)
                throw DatabaseError(
                    QStringLiteral("Cannot put the compacted copy in place of \"%1\"").arg(fileName));
            SyncPath(QFileInfo(fileName).absolutePath(), O_RDONLY | O_DIRECTORY);
        }
    } catch (...) {
        if (inPlace)
            QFile::remove(target);
        throw;
    }
}

bool DatabaseCompactor::IsCopyName(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral(R"(^mdb[A-Za-z0-9]{6}\.tmp(-journal|-wal|-shm)?$)"));
    return name.match(fileName).hasMatch();
}

int DatabaseCompactor::RemoveStaleCopies(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return 0;
    const std::unique_ptr<QLockFile> lock = TryLockFolder(folder);
    if (!lock)
        return 0; // a compaction is at work on its copy
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsCopyName(name) && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}
