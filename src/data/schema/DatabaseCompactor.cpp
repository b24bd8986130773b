/*
 * Builds a compacted copy with VACUUM INTO or, when SQLite reports damage, fills the copy by
 * recovery instead; either way the copy is checked and synced before it may replace the original.
 * In place, the order matters: look for a write-ahead log still in use, link the damaged file
 * under its kept name if rows were lost, carry over the permissions, rename, then sync the folder.
 * The folder's lock is held throughout, and the removal of stale copies takes the same lock, so it
 * cannot delete a copy that is being written.
 */
#include "data/schema/DatabaseCompactor.h"

#include "data/schema/DatabaseRecovery.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteConnection.h"
#include "platform/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// QTemporaryFile replaces the six X's. IsCopyName recognises the resulting names, so the two must
// change together or copies of killed runs stay behind.
const QString kCopyPattern = QStringLiteral("mdbXXXXXX.tmp");
const QString kLockName = QStringLiteral("compact.lock");

// The lock of the compactions in a folder. A lock whose holder has died is
// stale and taken over, whatever its age.
std::unique_ptr<QLockFile> TryLockFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    lock->setStaleLockTime(0);
    // A wait of 0 answers at once. Null means the lock was not obtained: CompactDatabase turns
    // that into an error, RemoveStaleCopies into doing nothing.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void Run(sqlite3* db, const char* sql, const QString& path) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("\"%1\": %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

// False when the source is damaged; throws for every other failure.
bool VacuumInto(sqlite3* db, const QString& source, const QString& target) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("\"%1\": %2").arg(source, QString::fromUtf8(sqlite3_errmsg(db))));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const QByteArray name = QFile::encodeName(target);
    sqlite3_bind_text(raw, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) == SQLITE_DONE)
        return true;
    // The test reads the connection's last error, so no other call on this connection may come
    // between the failed step and it.
    if (DatabaseRecovery::IsDamage(db))
        return false;
    throw DatabaseError(QStringLiteral("\"%1\": %2").arg(source, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Empties the copy a failed VACUUM INTO left, keeping its owner-only mode.
void Empty(const QString& path) {
    QFile file(path);
    if (!file.resize(0))
        throw DatabaseError(QStringLiteral("Cannot empty \"%1\": %2").arg(path, file.errorString()));
}

// Saves what can be read of the damaged file into the copy; what was done, for the user.
QString Repair(const QString& fileName, const QString& target, bool* rowsLost) {
    // Recovery creates its tables in this file, so pages left by the failed VACUUM have to go
    // first.
    Empty(target);
    const DatabaseRecovery::Result result = DatabaseRecovery::Recover(fileName, target);
    *rowsLost = result.RowsLost();
    if (!result.RowsLost())
        return QStringLiteral(
                   "\"%1\" was damaged in its indexes only: they were built anew, and all %2 rows of "
                   "its tables were kept.")
            .arg(fileName)
            .arg(result.RowsSaved);
    QStringList tables;
    for (const DatabaseRecovery::DamagedTable& table : result.DamagedTables)
        tables.append(QStringLiteral("%1 rows of %2").arg(table.RowsSaved).arg(table.Name));
    return QStringLiteral("\"%1\" was damaged: the rows that could still be read were saved into a new file, "
                          "%2 rows in all. Rows on the damaged pages could not be read; saved of the damaged "
                          "tables: %3.")
        .arg(fileName)
        .arg(result.RowsSaved)
        .arg(tables.join(QStringLiteral(", ")));
}

// A second name for the damaged file, so it stays beside the saved one.
QString KeepDamaged(const QString& fileName) {
    const QString kept = DatabaseCompactor::DamagedFileName(fileName, QDateTime::currentDateTime());
    // A hard link copies no data and fails if the name is taken, so an earlier kept file is not
    // overwritten. It has to exist before the rename, which takes the original name away from the
    // damaged file.
    if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(kept).constData()) != 0)
        throw DatabaseError(QStringLiteral("Cannot keep the damaged file \"%1\" as \"%2\": %3")
                                .arg(fileName, kept, qt_error_string(errno)));
    return kept;
}

void CheckCopy(const QString& path) {
    const SqliteConnection copy(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(copy.Handle(), "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("The compacted copy \"%1\" cannot be checked").arg(path));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    // A sound file yields the single row "ok"; a problem text or a failed step both count as
    // damage, so the first row is enough.
    const bool ok = sqlite3_step(raw) == SQLITE_ROW &&
                    qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "ok") == 0;
    if (!ok)
        throw DatabaseError(QStringLiteral("The compacted copy \"%1\" is damaged").arg(path));
}

void SyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw DatabaseError(QStringLiteral("Cannot open \"%1\" to write it to disk").arg(path));
    // The result is kept until the descriptor is closed, so that the throw below does not leak it.
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw DatabaseError(QStringLiteral("Cannot write \"%1\" to disk").arg(path));
}

// A name for the copy in the folder of the original, so the rename stays on one file system.
QString TemporaryBeside(const QString& fileName) {
    QTemporaryFile file(QFileInfo(fileName).absolutePath() + '/' + kCopyPattern);
    // The file must outlive this object: it reserves the unique name until VACUUM INTO or the
    // recovery fills it.
    file.setAutoRemove(false);
    if (!file.open())
        throw DatabaseError(QStringLiteral("Cannot create a temporary file beside \"%1\"").arg(fileName));
    return file.fileName(); // left empty, which VACUUM INTO accepts
}

} // namespace

QString DatabaseCompactor::DamagedFileName(const QString& fileName, const QDateTime& when) {
    // completeBaseName cuts at the last dot only: "my.logs.mdb" gives "my.logs-damaged-" and the
    // time, then ".mdb". DamagedFilePattern splits the name the same way, so its pattern finds
    // these files.
    const QFileInfo info(fileName);
    return info.absoluteDir().filePath(
        QStringLiteral("%1-damaged-%2.%3")
            .arg(info.completeBaseName(), when.toString(QStringLiteral("yyyyMMdd-HHmmss")), info.suffix()));
}

QString DatabaseCompactor::DamagedFilePattern(const QString& fileName) {
    const QFileInfo info(fileName);
    return QStringLiteral("%1-damaged-*.%2").arg(info.completeBaseName(), info.suffix());
}

QString DatabaseCompactor::CompactDatabase(const QString& fileName, const QString& destFileName) {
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
    QString repair;
    bool rowsLost = false;
    try {
        bool damaged = false;
        {
            const SqliteConnection source(fileName, SQLITE_OPEN_READWRITE);
            // Moves the changes of the write-ahead log into the main file and cuts the log to zero
            // length. A log that has content again at the later size check therefore points to
            // another user of the file. The inner block ends this connection before the repair and
            // the rename.
            Run(source.Handle(), "PRAGMA wal_checkpoint(TRUNCATE)", fileName);
            damaged = !VacuumInto(source.Handle(), fileName, target);
        }
        if (damaged)
            repair = Repair(fileName, target, &rowsLost);
        CheckCopy(target);
        // The contents must be on disk before the rename; otherwise a power cut could leave the
        // original name on an incomplete file.
        SyncPath(target, O_RDONLY);
        if (inPlace) {
            // Changes left in a write-ahead log belong to the old file: never put
            // the copy under a log that another process still keeps open.
            const QFileInfo wal(fileName + QStringLiteral("-wal"));
            if (wal.exists() && wal.size() > 0)
                throw DatabaseError(
                    QStringLiteral("\"%1\" is still in use by another program").arg(fileName));
            if (rowsLost)
                repair += QStringLiteral(" The damaged file is kept as \"%1\".").arg(KeepDamaged(fileName));
            // The rename brings the copy's own mode along, which is owner-only for a temporary
            // file, so the original's permissions are set first.
            QFile::setPermissions(target, QFile::permissions(fileName));
            if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(fileName).constData()) !=
                0)
                throw DatabaseError(
                    QStringLiteral("Cannot put the compacted copy in place of \"%1\"").arg(fileName));
            // The rename is an entry in the folder, so the folder itself is synced to make the new
            // entry last through a power cut.
            SyncPath(QFileInfo(fileName).absolutePath(), O_RDONLY | O_DIRECTORY);
        }
    } catch (...) {
        // Only the temporary copy is removed here. If the failure came after the rename, this name
        // no longer exists and the call changes nothing.
        if (inPlace)
            QFile::remove(target);
        throw;
    }
    return repair;
}

bool DatabaseCompactor::IsCopyName(const QString& fileName) {
    // The anchors make the whole name count: "mdbA1b2C3.tmp-wal" matches, "mdbA1b2C3.tmp.bak" and
    // "logs.mdb" do not.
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
