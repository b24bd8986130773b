#pragma once

#include "data/awards/AwardTable.h"
#include "reference/ReferenceTableFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>

class FormStorage;
class QButtonGroup;
class SqlExecutor;
class TerritoryFinder;

// "Awards list": the database awards with their items and auto credits, the
// award exchange files (.stc1) in and out, and the DXCC filter built from the
// items' countries. The form shows the selected award; "Post" stores it.
class TfmAwardsList : public QDialog {
    Q_OBJECT
public:
    TfmAwardsList(const SqlExecutor& awards, const QString& programDir, const TerritoryFinder& finder,
                  FormStorage& storage, QWidget* parent = nullptr);
    ~TfmAwardsList() override;

    QTabWidget RzPageControl1;
    QTableWidget GridAwardsList;
    QLineEdit FindText1;
    QLineEdit eName;
    QLineEdit DBEdit4;
    QLineEdit dxDBHyperLinkEdit1;
    QLineEdit dxDBHyperLinkEdit2;
    QComboBox RxDBComboBox1;
    QSpinBox RzDBSpinEdit1;
    QCheckBox DBCheckBox1;
    QCheckBox DBCheckBox2;
    QCheckBox DBCheckBox3;
    QCheckBox DBCheckBox4;
    QComboBox DBComboBox1;
    QLineEdit dxQSLRecDate;
    QLineEdit dxDBDateEdit1;
    QComboBox DBRadioGroup1;
    QListWidget ValidDXCCList;
    QLineEdit NewDxccPrefix;
    QListWidget ValidPrefixIist;
    QLineEdit NewPrefix;
    QPushButton* btUpdateFiler = nullptr;
    QPushButton* btClearFilter = nullptr;
    QTableWidget DBGrid1;    // items
    QLineEdit FindText3;     // finds an item by AKey
    QLineEdit FindText2;     // finds an item by Description
    QTableWidget dxDBGrid1;  // auto credits
    QPushButton* btImport = nullptr;
    QPushButton* btExport = nullptr;

    std::optional<qint64> CurrentAward() const;
    void SelectAward(qint64 id);
    // Stores the form into the selected award (or a new one while inserting).
    bool Post();
    void Insert();
    void DeleteAward();
    void StoreItems();
    // The exchange file of the selected award into path; false on a write error.
    bool ExportAward(const QString& path);
    // Imports the file; the message of a failure, empty on success.
    QString ImportAwardFile(const QString& path);
    // The import run as the progress job that Esc stops; a stopped import changes nothing.
    QString ImportAsJob(const QString& path);
    // Before the operator's import: checks the file and asks before it replaces
    // an award's items; false when declined or refused (then *error says why).
    bool AgreedToReplace(const QString& path, QString* error);
    // Adds an item row and starts editing its key.
    void InsertItem();
    // Rebuilds the DXCC list from the items; the error list goes to the data folder.
    void UpdateAwardFilter();
    void ClearFilter();

    // Questions and messages; tests answer them.
    std::function<bool(const QString& question)> Confirm;
    std::function<void(const QString& message)> ShowMessage;
    std::function<QString(const QString& folder, const QString& proposed)> AskExportPath;
    std::function<QString(const QString& folder)> AskImportPath;
    // False when no program took the file.
    std::function<bool(const QString& path)> OpenInEditor;
    // Runs a long routine as the numbered progress job; by default it runs at once.
    std::function<void(int job, const std::function<void()>& routine)> RunJob;
    // Reports a running job's progress; true when the operator asked it to stop.
    std::function<bool(int done, int total)> StopRequested;
    // Shows a country or province picker modally; tests answer it.
    std::function<int(QDialog& picker)> RunPicker;

private:
    QWidget* BuildAwardPage();
    QWidget* BuildItemsPage();
    QWidget* BuildCreditsPage();
    void LoadAwards();
    void ShowAward();
    void ShowItems();
    void ShowCredits();
    void ExportClick();
    void ImportClick();
    void DeleteCredit();
    AwardTable::Values FormValues() const;
    // The prefix of the country (its DXCC prefix) or province the operator picks.
    std::optional<QString> PickPrefix(ReferenceTableKind kind);
    void FindItem(int column, const QString& text);
    // The folder of the award file dialogs.
    QString AwardsFolder() const;

    const SqlExecutor& db_;
    AwardTable table_;
    QString programDir_;
    const TerritoryFinder& finder_;
    FormStorage& storage_;
    QList<AwardTable::Award> awards_;
    bool inserting_ = false;
    std::unique_ptr<ReferenceTableFile> countries_;
    std::unique_ptr<ReferenceTableFile> provinces_;
};
