#pragma once

#include "logbook/formats/adif/LogAdifExport.h"

#include <QAction>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct LogConfig;
class CurrentLogSession;
class FormStorage;
class LogGridView;
class OperatorDialogs;
class QTableView;
class TDXGridActionList;

// The log's way out: ADIF files of selected rows, of a date range or of the
// whole log, the logs of WSJT-X, JT65-HF-Comfort and MixW2, and spreadsheet copies of the log grids.
// The window's menus hold the actions; the work is in the logbook library.
class LogExportCommands {
public:
    // The windows the commands open; tests put their own in.
    struct Dialogs {
        // The file to save to, offering `proposed`; empty when cancelled.
        std::function<QString(const QString& proposed, const QString& filter, const QString& suffix)>
            ChooseSaveFile;
        // The folder to use, offering `proposed`; empty when cancelled.
        std::function<QString(const QString& title, const QString& proposed)> ChooseFolder;
        // Opens a written file in the desktop's program for it.
        std::function<void(const QString& path)> OpenFile;
        static Dialogs Standard(QWidget* parent);
    };

    // What the commands take from the window whose menus hold them.
    struct Window {
        QWidget& Widget; // dialogs open over it and take its colours
        OperatorDialogs& Dialogs;
        FormStorage& Storage;
        CurrentLogSession& Log;
        LogGridView& LogGrid;
        // The previous-contacts grid; null while it does not exist.
        std::function<QTableView*()> PreviousGrid;
        std::function<QDateTime()> Now;
        // No log is open: the log selector drops down instead.
        std::function<void()> DropDownLogSelector;
    };

    explicit LogExportCommands(Window window);
    ~LogExportCommands();

    QAction ExporttoAdif1;                // log grid: "Export to Adif"
    QAction Adinf1;                       // "ADIF, on eQSLcc or DXAtlas"
    QAction ExportlogtoWSJTXonlymodeJT91; // WSJT-X's log
    QAction ExportLogTojt65hfcomfort1;    // JT65-HF-Comfort's log (JT65 only)
    QAction ExporttoWixWLog1;             // "MixW2.log": the MixW2 text log
    QAction PrintSortonDate1;             // "Save to Excel  All"
    QAction SavetoExelselected1;          // "Save to Excel Selected"
    QAction SavetoExcel2;                 // log grid: "Save to Excel"
    QAction SavetoExcel1;                 // previous contacts: "Save to Excel"

    // Draws the stations of a date range on the world map (invalid dates where not set).
    std::function<void(const QDate& from, const QDate& to)> ShowRangeOnDxAtlas;

    void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The range dialog's eQSL (kind 1) and UARL (kind 3) choices hand their text here.
    std::function<void(int kind, const QString& text)> StartOnlineUpload;
    // The request's contacts as ADIF text, header included, written by the
    // progress window as a file is; empty when stopped or failed.
    std::optional<QString> ExportText(const AdifExportRequest& request) const;
    TDXGridActionList& LogGridSheet() { return *logSheet_; }
    TDXGridActionList& PreviousSheet() { return *previousSheet_; }

    // The selected rows of the log grid to a file.
    void ExporttoAdif1Click();
    // The range dialog and the file; `automatic` accepts it unseen.
    void ExportLogRange(bool automatic);
    void ExportlogtoWSJTXonlymodeJT91Click();
    // The JT65 contacts over the JT65-HF-Comfort log picked in the file
    // dialog: ADIF for ".adi", the text log for ".log".
    void ExportLogTojt65hfcomfort1Click();
    // Every contact to a MixW2 text log picked in the file dialog.
    void ExporttoWixWLog1Click();
    void SavetoExcel2Click();
    void SavetoExelselected1Click();
    void SavetoExcel1Click();

    // The request for a whole-log file of the open log: its own call as
    // OPERATOR, the mode table's ADIF names, the range header.
    AdifExportRequest RequestFor(const LogConfig& log) const;
    // The folder of the last range file, when it still exists; else empty.
    QString LastAdifFolder() const;

private:
    // Runs the work in the progress window (Esc stops it); a failure is shown.
    LogAdifExport::Outcome RunExport(const QString& caption,
                                     const std::function<LogAdifExport::Outcome(ProgressSink&, bool*)>& work,
                                     const QString& error) const;
    LogAdifExport::Outcome WriteAdifFile(const AdifExportRequest& request, const QString& path) const;
    void StoreAdifFolder(const QString& path);
    // Whether a log is open; else the log selector drops down.
    bool LogIsOpen() const;
    // The contacts that meet `where` over an outside program's ADIF log, kept aside first.
    LogAdifExport::Outcome WriteProgramAdif(const QString& path, const LogCondition& where) const;
    // The file JT65-HF-Comfort's station settings name as its log, when it exists here.
    QString Jt65hfStationLog() const;
    LogAdifExport::Outcome WriteMixwLog(const QString& path, const LogCondition& where) const;

    Window window_;
    Dialogs dialogs_;
    std::unique_ptr<TDXGridActionList> logSheet_;
    std::unique_ptr<TDXGridActionList> previousSheet_;
};
