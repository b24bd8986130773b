#pragma once

#include "data/log/QslManagerList.h"
#include "data/log/QslManagerLookup.h"

#include <QDialog>
#include <QList>

#include <functional>

class OperatorDialogs;
class ProgressSink;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QWidget;
class SqlExecutor;
class QslManagerRowsModel;

// The QSL manager list: the rows of the manager table with a call search. Typing
// a call moves to the first row whose call starts with it (or, when none does,
// with its home call); OK or a double click chooses the row's manager. Opened
// on the table itself, it also edits the rows, imports a dBase table or the
// zipped list into the table and removes duplicate calls.
class TfmManager : public QDialog {
    Q_OBJECT
public:
    // A chooser over the rows given, without the tools that change the table.
    TfmManager(QList<QslManagerLookup::Row> rows, const QString& call, QWidget* parent = nullptr);
    // The table Amgr of `db`; the imports run as jobs of `progress`, which Esc
    // (`abortRequested`) stops.
    TfmManager(const SqlExecutor& db, ProgressSink& progress, bool& abortRequested, OperatorDialogs& dialogs,
               const QString& call, QWidget* parent = nullptr);
    ~TfmManager() override;

    QLineEdit* Callsign;
    QTableView* ManagerGrid;
    QToolBar* ToolBar = nullptr;
    QAction* AddManeger = nullptr;
    QAction* EditManeger = nullptr;
    QAction* DelManeger = nullptr;
    QAction* ToolButton8 = nullptr; // dBase import
    QAction* ToolButton9 = nullptr; // the zipped list
    QAction* ToolButton4 = nullptr; // "Delete all"
    QAction* ToolButton5 = nullptr; // "Update"
    QWidget* EditManagerPanel = nullptr;
    QLineEdit* EditCall = nullptr;
    QLineEdit* EditManager = nullptr;
    QLineEdit* EditYears = nullptr;
    QPlainTextEdit* EditNotes = nullptr;
    QLineEdit* EditAuthor = nullptr;
    QPushButton* EditOk = nullptr;
    QPushButton* EditCancel = nullptr;

    // Asks for a file to open with the filter given; empty when none was chosen.
    std::function<QString(const QString& filter)> ChooseFile;

    // The row the search found or the user chose; -1 for none.
    int CurrentRow() const;
    // The chosen row's manager; empty when no row is current.
    QString ChosenManager() const;

    void CallsignChange(const QString& text);
    void AddManegerExecute();
    void EditManegerExecute();
    void DelManegerExecute();
    void ToolButton4Click();
    void ToolButton5Click() { RemoveDuplicateManagers(); }
    void ToolButton8Click();
    void ToolButton9Click() { LoadManagerListZip(); }

    void ImportManagersDbf(const QString& path);
    void LoadManagerListZip();
    void ImportManagerListXml();
    void RemoveDuplicateManagers();

private:
    void Build(const QString& call);
    void BuildTools();
    // The first row whose call starts with the text; -1 when none does.
    int FirstRowStartingWith(const QString& text) const;
    // Reads the table again and keeps the row of `key` current where it still exists.
    void Reload(qint64 key = -1);
    void _Edit(bool editing);
    void PostEdit();
    // Runs `work` as the numbered progress job, then shows the table as it is.
    // work returns the rows it loaded, -1 when it loaded none; the operator is told how many.
    void RunImport(int job, const std::function<qsizetype()>& work);
    // Runs `work`; a failure is shown and the table shown as it is.
    void Reported(const std::function<void()>& work);

    const SqlExecutor* db_ = nullptr;
    ProgressSink* progress_ = nullptr;
    bool* abortRequested_ = nullptr;
    OperatorDialogs* dialogs_ = nullptr;
    QslManagerRowsModel* model_;
    qint64 editedKey_ = -1; // -1 while adding
};
