#pragma once

#include "lookup/callbook/CallbookTableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>

class SqlExecutor;

// "Internal reference books": the local call book in a grid with fields that
// edit the current row, a search by the beginning of a call, and "Update",
// which removes duplicate calls keeping the newest row. Typing in a field
// starts an edit; Post writes it, Cancel drops it, and moving to another row
// or closing the window posts it.
class TfmInternalbook : public QDialog {
    Q_OBJECT
public:
    // enteredCall: the main window's entered call, searched at once.
    TfmInternalbook(const SqlExecutor& db, const QString& enteredCall, QWidget* parent = nullptr);

    QLineEdit FindCallsign;
    QTableView DBGrid1;
    QLineEdit DBEditCall;
    QLineEdit DBEditName;
    QLineEdit DBEditQTH;
    QLineEdit DBEditManager;
    QLineEdit DBEditGrid;
    QLineEdit DBEditState;
    QPlainTextEdit DBMemoNote;
    QCheckBox DBCheckBoxChecked{QStringLiteral("Checked")};
    QAction InsertAction{QStringLiteral("Insert")};
    QAction EditAction{QStringLiteral("Edit")};
    QAction CancelAction{QStringLiteral("Cancel")};
    QAction PostAction{QStringLiteral("Post")};
    QAction DeleteAction{QStringLiteral("Delete")};
    QAction UpdateButton{QStringLiteral("Update")};

    CallbookTableModel& Model() { return model_; }
    bool IsEditing() const { return editing_; }
    // Key of the row the fields show; 0 while a new row is inserted or none is there.
    qint64 CurrentKey() const { return currentKey_; }

    void FindCallsignChange();
    void Insert();
    void Edit();
    // False (and the error shown) when the row could not be written.
    bool Post();
    void Cancel();
    void Delete();
    // Removes duplicate calls, then finds the searched call again.
    void UpdateClick();

    // Where errors go and what confirms a delete; message boxes by default.
    std::function<void(const QString&)> ShowError;
    std::function<bool(const QString&)> Confirm;

    void done(int result) override;

private:
    void BuildLayout();
    void ConnectFields();
    void SelectRow(int row);
    void ShowRow(int row);
    void CurrentRowChanged(int row);
    LocalCallbook::Row RowFromFields() const;
    void Reload(qint64 keepKey);
    // Runs a database action; an error it throws is shown. Returns whether it succeeded.
    bool Guarded(const std::function<void()>& action);

    CallbookTableModel model_;
    qint64 currentKey_ = 0;
    QString currentMark_;
    bool editing_ = false;
    bool showing_ = false; // fields being filled from a row: no edit starts
};
