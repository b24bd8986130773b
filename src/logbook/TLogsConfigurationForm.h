#pragma once

#include "data/log/LogConfig.h"
#include "data/log/LogList.h"
#include "widgets/FormStorage.h"
#include "widgets/TDBrBitBtn.h"

#include <QDialog>

#include <functional>

class LogDetailsFields;
class LogListModel;
class LogServicesFields;
class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class SqlExecutor;
class TDataSetLink;

// "Logs configuration": every log of the log list, one at a time. The fields
// show the row chosen in the list; a change stays pending until Apply (or a
// move to another log) stores it, Undo drops it. Passwords go to the secret
// store through the log list, never into logs.mdb.
class TLogsConfigurationForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogsConfigurationForm(const SqlExecutor& logs, QWidget* parent = nullptr);

    QTableView* RxDBGrid1;
    QTabWidget* RzPageControl1;
    LogDetailsFields* Operator;
    LogServicesFields* Services;
    QPushButton* CloseButton;
    TDBrBitBtn* ApplyButton; // enabled while a change is pending
    TDBrBitBtn* UndoButton;
    QAction* De1; // "&Delete log"
    // Why the last Apply was refused; hidden when nothing is wrong.
    QLabel* ProblemHint;

    // Asked before a log leaves the list; a question box unless replaced.
    std::function<bool(const QString& question)> ConfirmDelete;

    // Moves to the log of that name (ignoring case); false when none has it.
    bool PositionOn(const QString& logName);
    const LogListModel& Logs() const { return *model_; }
    // The stored row under the cursor; empty when the list is empty.
    std::optional<LogConfig> CurrentRow() const;
    // A change waits for Apply or Undo.
    bool IsEditing() const { return editing_; }

    // Apply: stores the pending change. False, with the reason shown, when the
    // fields cannot be stored; the change then stays pending.
    bool ApplyClick();
    // Undo: the fields show the stored row again.
    void UndoClick();
    // "&Delete log": stores a pending change, then removes the log under the
    // cursor from the list after asking. The log's table stays in the file.
    void De1Click();
    // "..." beside the log set: stores a pending change and opens asets.dat in
    // the text editor; the list is read again when it is saved.
    void SpeedButton2Click();
    // Close and Esc: a pending change is dropped and the window stays open;
    // without one the window closes.
    void ExitFormExecute();

    void reject() override;
    void done(int result) override;

private:
    void ReadRows(qint64 keepIndex, int fallbackRow);
    void ShowRow(int row);
    void SetEditing(bool editing);
    void RowChosen(int row);
    void ShowProblem(const QString& text);
    void LogSetFileChanged();

    LogList list_;
    LogListModel* model_;
    TDataSetLink* link_ = nullptr; // the chosen log as the buttons' record set
    FormStorage storage_;
    int row_ = -1;
    bool editing_ = false;
};
