/*
 * Builds a data folder once, marks it complete and copies it for each run. The constructor returns
 * at once when the mark exists; otherwise it clears the folder, builds the log and writes the mark
 * last. UseCopyIn then copies both subfolders and redirects the environment to the copies. Errors
 * of the build stay in error_, which is what Ready tests.
 */
#include "KeptLogFolder.h"

#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>

namespace {

// An empty file of this name in the kept folder says the build reached its end.
const char* const kCompleteMark = "complete";

// The root needs its closing slash, since the folder names are appended directly.
void PointAt(const QString& root) {
    qputenv("VORNIK_HOME", (root + "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
}

// Journal files belong to the copy they were written beside, never to another.
bool IsJournal(const QString& name) {
    return name.endsWith("-wal") || name.endsWith("-shm") || name.endsWith("-journal");
}

// Stops at the first file that fails and leaves those already copied. QFile::copy does not
// overwrite, so a target that already exists counts as a failure.
bool CopyTree(const QString& from, const QString& to, QString* error) {
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (IsJournal(path))
            continue;
        // The part below the source folder is kept: "home/a/b" copied from "home/" lands in "a/b"
        // under the target.
        const QString target = to + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(path, target)) {
            if (error)
                *error = QStringLiteral("Cannot copy %1 to %2").arg(path, target);
            return false;
        }
    }
    return true;
}

} // namespace

KeptLogFolder::KeptLogFolder(const QString& name, int qsos)
    : kept_(QStringLiteral("/tmp/vornik_bench_%1_%2/").arg(name).arg(qsos)) {
    if (QFile::exists(kept_ + kCompleteMark))
        return;
    // A build that was cut short is made again from nothing.
    QDir(kept_).removeRecursively();
    if (!QDir().mkpath(kept_))
        error_ = QStringLiteral("Cannot create %1").arg(kept_);
    else if (Build(qsos)) {
        // Written only after a successful build, so an interrupted or failed one leaves no mark
        // and is repeated.
        QFile mark(kept_ + kCompleteMark);
        if (!mark.open(QIODevice::WriteOnly))
            error_ = mark.errorString();
    }
}

bool KeptLogFolder::Build(int qsos) {
    PointAt(kept_);
    DataFolder::EnsureSeeded();
    TAdm adm({"vornik"});
    SetAdm(&adm);
    if (!adm.OpenDatabases("admin", "")) {
        error_ = adm.LastDatabaseError;
        SetAdm(nullptr);
        return false;
    }
    // A failure is turned into error_ here, so the databases are closed and the global pointer is
    // cleared on both paths.
    try {
        adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet, QSLInfo) "
                                "VALUES (:n, :t, 'UA3AAA', 'Bench', 'via bureau')",
                                {{"n", LogName()}, {"t", Table()}});
        adm.CreateLogTable(Table(), "Bench");
        QSqlDatabase logs = adm.LogConnection();
        LogGenerator::Fill(logs, Table(), qsos);
        std::fprintf(stderr, "Generated %d QSOs into %s\n", qsos, qPrintable(kept_));
    } catch (const std::exception& failure) {
        error_ = QString::fromUtf8(failure.what());
    }
    // Closing the last connection makes SQLite move the write-ahead log into the database file.
    // CopyTree leaves -wal files behind, so the data has to be in the main file by then.
    adm.CloseDatabases();
    SetAdm(nullptr);
    return error_.isEmpty();
}

bool KeptLogFolder::UseCopyIn(const QString& root, QString* error) const {
    // Accepts a root with or without the closing slash, such as the path of a QTemporaryDir.
    const QString base = root.endsWith('/') ? root : root + '/';
    if (!CopyTree(kept_ + "home/", base + "home/", error) ||
        !CopyTree(kept_ + "config/", base + "config/", error))
        return false;
    PointAt(base);
    return true;
}
