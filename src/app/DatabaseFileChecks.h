#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <atomic>

class OperatorDialogs;
class TAdm;

// Checks of the opened database files that the operator must hear of at
// start: a log file that cannot be written, and damage SQLite's quick check
// finds. The check reads every page, so it runs on a worker thread and the
// first window does not wait for it.
class DatabaseFileChecks : public QObject {
    Q_OBJECT
public:
    DatabaseFileChecks(TAdm& adm, OperatorDialogs& dialogs, QObject* parent = nullptr);
    ~DatabaseFileChecks() override;

    // Called once the databases are open; the reports come from the event loop.
    void Start();
    // Stops a check still at work and waits for it.
    void Stop();

    // "The database "…" is damaged: …", or empty when nothing was found.
    static QString DamageReport(const QString& path, const QStringList& problems);

private:
    void ShowDamage();

    TAdm& adm_;
    OperatorDialogs& dialogs_;
    std::atomic_bool stop_ = false;
    QFutureWatcher<QStringList> check_;
};
