#pragma once

#include "data/log/LogConfig.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class SqlExecutor;

// "New log": the operator describes a new log (name, own call, station data,
// log set) and Create stores it in the log list. The log's table is made the
// first time the log is opened.
class TNewLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewLogForm(const SqlExecutor& logs, QWidget* parent = nullptr);

    QLineEdit* LogName; // description
    QLineEdit* CallSign;
    QLineEdit* OMName;
    QLineEdit* QTH;
    QLineEdit* Grid;
    QLineEdit* Latitude;  // north positive
    QLineEdit* Longitude; // west positive, as the log list keeps it
    QLineEdit* ITUZone;
    QLineEdit* CQZone;
    QLineEdit* QSLInfo;
    QLineEdit* LogSet;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
    // "Field "Log description" must be filled" for the first required field
    // still blank; hidden once all are filled.
    QLabel* RequiredHint;

    // Leaving the locator field fills the position from the locator.
    void GridExit();
    // Stores the log and ends with OK; offered only with a name and a log set.
    // Without them nothing is stored and the missing field takes the focus.
    void CreateClick();

    // The stored row after Create, with its table name.
    const std::optional<LogConfig>& CreatedLog() const { return created_; }

    // The row as the fields describe it (no table name yet).
    LogConfig FieldsConfig() const;

private:
    void UpdateCreateButton();
    QLineEdit* FirstMissingField() const;

    const SqlExecutor& logs_;
    std::optional<LogConfig> created_;
};
