#pragma once

#include "awards/AwardSubmission.h"
#include "awards/SubmissionReportModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QWidget>

#include <functional>

class FormStorage;
class SqlExecutor;

// "Awards Submissiont": for the award chosen from a definition file, the best
// contact of the ticked logs for every value; the operator fixes contacts as
// submitted (a mark behind the value in the file), changes them, or takes the
// marks back.
class TfmAdwardsReport : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString ProgramDir;
        QStringList Bands; // MHz texts of the band list
        QStringList Modes;
        QList<SubmissionLog> Logs; // those of the current log set ticked
        std::function<void(const SubmissionQso&)> LocateLog;
        // Runs the report's build as a long job with progress (at once when
        // unset); StopRequested is asked now and then whether to stop it.
        std::function<void(const std::function<void()>& routine)> RunJob;
        AwardSubmission::StopCheck StopRequested;
    };

    TfmAdwardsReport(const SqlExecutor& logs, FormStorage& storage, Setup setup, QWidget* parent = nullptr);
    ~TfmAdwardsReport() override;

    QButtonGroup rgFileName;
    QLabel StaticText;
    QComboBox AwdCombo;
    QListWidget clbBands;
    QListWidget clbModes;
    QListWidget cbFininlog;
    QTableView DBGrid1;
    QAction Refresh;
    QAction Delete;
    QAction Change;
    QAction SaveOneRecord;
    QAction UndoSaveOneRecord;
    QAction SaveAll;
    QAction UndoSaveAll;
    QAction ExportToSpreadsheet;

    void LoadAwardsFile(const QString& fileName);
    void BuildReport();
    QString FileName() const { return fileName_; }
    SubmissionReportModel& Model() { return model_; }
    void SelectRow(int row);

    void SaveOneRecordExecute();
    void UndoSaveOneRecordExecute();
    void SaveAllExecute();
    void UndoSaveAllExecute();
    void DeleteExecute();
    void ChangeExecute();
    void ExportExecute();

    // Picks one of the contacts for a value; tests answer it.
    std::function<std::optional<int>(const QString& caption, const QList<SubmissionQso>& candidates)> PickContact;
    std::function<bool(const QString& question)> Confirm;
    std::function<QString(const QString& current)> AskOtherFile;
    std::function<QString(const QString& proposed)> AskSpreadsheetFile;
    std::function<void(const QString& message)> ShowMessage;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ChooseFile(int choice);
    void StoreFlags(const QString& key, const QListWidget& list);
    void UpdateMenu();
    void ShowSummary();
    QList<SubmissionLog> Logs() const;
    AwardDefinition CurrentAward() const;
    int FocusedRow() const;
    QList<SubmissionRow*> AllRows();
    bool WriteFile(const std::function<void(IniDocument&)>& change);

    const SqlExecutor& logs_;
    FormStorage& storage_;
    Setup setup_;
    SubmissionReportModel model_;
    QString fileName_;
    bool filling_ = false;
};
