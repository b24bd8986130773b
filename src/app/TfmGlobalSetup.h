#pragma once

#include "reference/AutoupdateFileModel.h"
#include "reference/AutoupdateRun.h"

#include <QAction>
#include <QDialog>
#include <QList>

#include <functional>

class FormStorage;
class LastModifiedProbe;
class OperatorDialogs;
class ProgressSink;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

// The global setup: which windows open at start, which update checks run at
// start, and the auto-update files. Created hidden at start and kept until
// exit, so the start-up fetch and the update checks find their choices;
// closing it in any way stores the choices and the list once.
class TfmGlobalSetup : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> Online;
        // The "Download" button beside an update check's box, by the box's name.
        std::function<void(const QString& updateSwitch)> DownloadNow;
        // Opens or closes the window a start-up box stands for, by its stored name.
        std::function<void(const QString& stored, bool show)> ApplyStartupWindow;
        // Shows a fetched file in the desktop's file manager.
        std::function<void(const QString& path)> ShowFile;
    };

    struct Choice {
        const char* Name; // the box
        QString Caption;
        const char* Stored; // the stored value of the main window, or the update check's switch
    };
    // The seven start-up boxes and the eight update-check boxes, in their order.
    static const QList<Choice>& StartupWindows();
    static const QList<Choice>& UpdateSwitches();

    TfmGlobalSetup(FormStorage& settings, OperatorDialogs& dialogs, LastModifiedProbe& probe, Hooks hooks,
                   QWidget* parent = nullptr, AutoupdateRun::Limits limits = {});
    ~TfmGlobalSetup() override;

    enum Page { StartupPage, InternetPage };
    void ShowPage(Page page);

    // The start-up fetch of the auto-update files; the list is written afterwards.
    void RunAutoupdateFiles(ProgressSink& progress);
    void SaveAutoupdateFiles();
    void LoadAutoupdateFiles();
    void RestoreUpdateSwitches();

    void ToolButton1Click(); // Save
    void ToolButton2Click(); // Cancel
    void DownloadSelectedFile();
    void AddAutoupdateFile();
    void EditAutoupdateFile();
    void DeleteAutoupdateFile();

    AutoupdateFileModel& Files() { return files_; }
    AutoupdateRun& Run() { return run_; }
    QCheckBox* Box(const char* name) const;

    QTabWidget* PageControl = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QTreeView* SrcList = nullptr;
    QProgressBar* ProgressDownload = nullptr;
    QAction actDownload;
    QAction actAddAutoupdateFile;
    QAction actEditAutoupdateFile;
    QAction actDeleteAutoupdateFile;

    static constexpr const char* DefaultTitle = "Setup";

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildStartupPage();
    QWidget* BuildInternetPage();
    void ApplyStartupChoices();
    void SaveUpdateSwitches();
    int SelectedRow() const;
    void OnFetchEnded(const TAutoupdateFileRecord& record, AutoupdateRun::Outcome outcome,
                      const QString& error);
    void OnProgress(qint64 written, qint64 total);

    FormStorage& settings_;
    OperatorDialogs& dialogs_;
    Hooks hooks_;
    AutoupdateFileModel files_;
    AutoupdateRun run_;
    QList<QCheckBox*> boxes_;
};
