#pragma once

#include "logbook/qsl/QslQueueFileModel.h"

#include <QWidget>

class FormStorage;
class OperatorDialogs;
class QDataWidgetMapper;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

// "Editing files of print queue": reads a queue file into a grid, lets the
// operator correct it (a field copied into every row, the QSL manager looked
// up in the manager table) and saves it back.
class TfmQSLEdit : public QWidget {
    Q_OBJECT
public:
    // folder: the queue folder. dialogs runs the manager list and shows
    // errors; storage keeps the window's place and the grid's columns.
    TfmQSLEdit(const QString& folder, OperatorDialogs& dialogs, FormStorage& storage, QWidget* parent = nullptr);
    ~TfmQSLEdit() override;

    QListWidget* FileListBox;
    QTableView* DBGrid1;
    QLineEdit* eQSLinfo;
    QLineEdit* eQSLManager;
    QLineEdit* eNotes;
    QPushButton* btQSLinfoAll;
    QPushButton* btQSLManagerAll;
    QPushButton* btManagerLookup; // shown while a log is open
    QPushButton* btNotesAll;
    QPushButton* btSave;
    QPushButton* btClose;

    QslQueueFileModel& Model() { return model_; }
    QString CurrentFile() const { return file_; }

    // Lists the folder's queue files again.
    void RefreshFiles();
    void LoadFile(const QString& name);
    void btSaveClick();
    // The field's value of the current row into every row.
    void ApplyToAll(const QString& field);
    void ManagerLookupClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString PathOf(const QString& name) const;
    int CurrentRow() const;

    QString folder_;
    OperatorDialogs& dialogs_;
    FormStorage& storage_;
    QslQueueFileModel model_;
    QDataWidgetMapper* mapper_;
    QString file_;
};
