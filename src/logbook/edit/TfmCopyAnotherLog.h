#pragma once

#include "data/log/LogConfig.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;
class TAdm;

// "Copy to another log": the operator picks one of the offered logs and the
// selected contacts of the source log are copied into it.
class TfmCopyAnotherLog : public QDialog {
    Q_OBJECT
public:
    // targets: the logs offered; sourceGrid: 1 the log grid, 2 the previous-contacts grid.
    TfmCopyAnotherLog(TAdm& adm, LogConfig source, QList<qint64> keys, QList<LogConfig> targets,
                      int sourceGrid, QWidget* parent = nullptr);

    int SourceGrid() const { return sourceGrid_; }
    const QList<LogConfig>& Targets() const { return targets_; }
    const QList<qint64>& Keys() const { return keys_; }
    int CopiedCount() const { return copied_; }

    QListWidget* ACONFIG; // one row per offered log
    QPushButton* CopyButton;
    QPushButton* CancelButton;

    // Copies into the chosen log and ends with OK; a failed copy adds nothing
    // and keeps the window open.
    void CopyClick();

private:
    void UpdateCopyButton();

    TAdm& adm_;
    LogConfig source_;
    QList<qint64> keys_;
    QList<LogConfig> targets_;
    int sourceGrid_;
    int copied_ = 0;
};
