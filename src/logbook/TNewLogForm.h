#pragma once

#include "data/log/LogConfig.h"
#include "widgets/FormStorage.h"

#include <QDialog>

#include <optional>

class LogDetailsFields;
class QLabel;
class QPushButton;
class SqlExecutor;

// "New log": the operator describes a new log (description, log set, own
// call, station data) and Create stores it in the log list. The log's table is
// made the first time the log is opened. The station data typed last time is
// offered again.
class TNewLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewLogForm(const SqlExecutor& logs, QWidget* parent = nullptr);

    LogDetailsFields* Fields;
    QPushButton* CreateButton;
    QPushButton* CloseButton;
    // Names the first field that keeps the log from being made; hidden when none.
    QLabel* RequiredHint;

    // The description follows the call sign, "/" written as "_", until the
    // operator writes a description of his own: that one is kept.
    void ECallChange();
    // "...": asets.dat in the text editor; the list is read again when it is saved.
    void SpeedButton1Click();
    // Stores the log and ends with OK. With a field missing or wrong, or when
    // the log list refuses the row, nothing is stored, the dialog stays open
    // and says why.
    void BitBtn1Click();

    // The stored row after Create, with its table name.
    const std::optional<LogConfig>& CreatedLog() const { return created_; }
    // The row as the fields describe it (no table name yet).
    LogConfig FieldsConfig() const;

    void done(int result) override;

private:
    void UpdateCreateButton();
    void ReloadLogSets();
    void ShowProblem(const QString& text);

    const SqlExecutor& logs_;
    FormStorage storage_;
    std::optional<LogConfig> created_;
    QString loadError_; // why asets.dat could not be read
    QString proposed_;  // the description last taken from the call sign
};
