/*
 * Warns of a read-only log file and looks for damage in three databases on a worker thread. Start
 * collects the paths and launches the worker, which returns one report for each damaged file; the
 * watcher's finished signal then brings ShowDamage into this object's thread, where dialogs may be
 * opened. The atomic stop flag is shared by both threads.
 */
#include "app/DatabaseFileChecks.h"

#include "data/TAdm.h"
#include "data/schema/DatabaseQuickCheck.h"
#include "data/sql/DatabaseConnections.h"
#include "widgets/OperatorDialogs.h"

#include <QDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using File = DatabaseConnections::File;

} // namespace

DatabaseFileChecks::DatabaseFileChecks(TAdm& adm, OperatorDialogs& dialogs, QObject* parent)
    : QObject(parent), adm_(adm), dialogs_(dialogs) {
    connect(&check_, &QFutureWatcher<QStringList>::finished, this, &DatabaseFileChecks::ShowDamage);
}

DatabaseFileChecks::~DatabaseFileChecks() {
    // The worker reads stop_ through this object, so it must have ended before the members go.
    Stop();
}

void DatabaseFileChecks::Start() {
    if (adm_.LogFileIsReadOnly()) {
        const QString path = QDir::toNativeSeparators(DatabaseConnections::FilePath(File::Logs));
        // Shown once the start-up is through, over the window rather than the splash.
        QTimer::singleShot(0, this, [this, path] {
            dialogs_.ShowWarning(
                QStringLiteral("The log file \"%1\" is read-only: QSOs cannot be saved into it.").arg(path));
        });
    }
    // A second run would replace the watched future, and the reports of the first would be lost.
    if (check_.isRunning())
        return;
    // Stop leaves the flag set, so it is cleared before a new worker can read it.
    stop_ = false;
    QStringList paths;
    for (const File file : {File::Logs, File::Db, File::Awards})
        paths.append(DatabaseConnections::FilePath(file));
    check_.setFuture(QtConcurrent::run([this, paths] {
        QStringList reports;
        for (const QString& path : paths) {
            const QString report = DamageReport(path, DatabaseQuickCheck::Problems(path, stop_));
            if (!report.isEmpty())
                reports.append(report);
        }
        return reports;
    }));
}

void DatabaseFileChecks::Stop() {
    // Set before the wait, which would otherwise last until the files are read through.
    stop_ = true;
    check_.waitForFinished();
}

QString DatabaseFileChecks::DamageReport(const QString& path, const QStringList& problems) {
    if (problems.isEmpty())
        return {};
    return QStringLiteral(
               "The database \"%1\" is damaged:\n%2\n\"Compact and Repair Database\" (Operations with a "
               "Logbook) saves what can still be read.")
        .arg(QDir::toNativeSeparators(path), problems.join(QLatin1Char('\n')));
}

void DatabaseFileChecks::ShowDamage() {
    // The finished signal may still arrive after Stop; its reports may be incomplete and are
    // dropped.
    if (stop_ || check_.future().resultCount() == 0)
        return;
    const QStringList reports = check_.result();
    if (!reports.isEmpty())
        dialogs_.ShowError(reports.join(QStringLiteral("\n\n")));
}
