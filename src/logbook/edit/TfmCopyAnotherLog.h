#pragma once

#include "data/log/LogConfig.h"
#include "logbook/edit/LogCopy.h"

#include <QDialog>
#include <QList>
#include <functional>

class QListWidget;
class QProgressBar;
class QPushButton;
class TAdm;

// "Copy to another log": the operator picks one of the offered logs and the
// selected contacts are copied into it after a question asked twice. The
// copy runs in batches with progress and Esc (LogCopy); contacts that could
// not be copied are reported by call and reason.
class TfmCopyAnotherLog : public QDialog {
    Q_OBJECT
public:
    // contacts: each with the log that holds it; targets: the logs offered;
    // sourceGrid: 1 the log grid, 2 the previous-contacts grid.
    TfmCopyAnotherLog(TAdm& adm, QList<LogCopy::Contact> contacts, QList<LogConfig> targets, int sourceGrid,
                      QWidget* parent = nullptr);

    int SourceGrid() const { return sourceGrid_; }
    const QList<LogConfig>& Targets() const { return targets_; }
    const QList<LogCopy::Contact>& Contacts() const { return contacts_; }
    int CopiedCount() const { return copied_; }
    // The copies' keys in the target log.
    const QList<qint64>& NewKeys() const { return newKeys_; }
    // The log copied into; empty before a copy.
    const LogConfig& CopiedInto() const { return copiedInto_; }

    // A question with Yes and No; a message box unless the caller replaces it.
    std::function<bool(const QString& question)> Confirm;
    // Shows the report of the contacts that were not copied.
    std::function<void(const QString& report)> ShowReport;

    QListWidget* ACONFIG; // one row per offered log
    QPushButton* CopyButton;
    QPushButton* CancelButton;
    QProgressBar* ProgressBar1;

    // Asks twice, copies into the chosen log and ends with OK; No to either
    // question copies nothing, and a batch that cannot be committed keeps the
    // window open.
    void CopyClick();

private:
    void UpdateCopyButton();

    TAdm& adm_;
    QList<LogCopy::Contact> contacts_;
    QList<LogConfig> targets_;
    int sourceGrid_;
    int copied_ = 0;
    QList<qint64> newKeys_;
    LogConfig copiedInto_;
};
