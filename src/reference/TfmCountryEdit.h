#pragma once

#include "reference/ReferenceRecordDialog.h"
#include "reference/ReferenceTableFile.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class FormStorage;
class OperatorDialogs;
class QDateEdit;
class QDialog;
class QLineEdit;
class QProgressDialog;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class ReferenceTableModel;
class TDXGridActionList;
class TimeZoneService;

// The reference-table editor: the unique calls, the administrative
// subdivisions and the countries in three tabs. It works on its own copy of
// each table file; a row stored through its dialog is written to the file at
// once and that table's look-up list reloaded, so the next look-up already
// uses it. Deletions reach the file with the next save of their table. A
// file replaced while the editor is open (a download) is read again as soon
// as it changes and before every command that writes, so an edit always
// goes into the newest table; unsaved deletions of the old copy go with it.
class TfmCountryEdit : public QMainWindow {
    Q_OBJECT
public:
    TfmCountryEdit(OperatorDialogs& dialogs, bool toolsUnlocked, QWidget* parent = nullptr);
    ~TfmCountryEdit() override;

    // The time-zone service of the time differences (its address and account).
    void SetTimeZoneService(const QString& url, const QString& userName);
    // The three grids take the main log grid's colours and font.
    void TakeGridLook(const QWidget& logGrid);
    // Where the bulk-edit dialog keeps its boxes and place; none by default.
    void SetFormStorage(FormStorage* storage) { storage_ = storage; }

    ReferenceTableFile& Table(ReferenceTableKind kind) { return tabs_[Index(kind)].Table; }
    QTableView* Grid(ReferenceTableKind kind) const { return tabs_[Index(kind)].Grid; }
    // The table row the tab's grid stands on; -1 when none.
    int CurrentRow(ReferenceTableKind kind) const;
    void SetCurrentRow(ReferenceTableKind kind, int row);

    // Fills the three call-sign fields and date pickers.
    void SetCallAndDate(const QString& callsign, const QDate& date);

    // Edit or Insert through the record dialog; true when a row was stored.
    bool EditRow(ReferenceTableKind kind, bool insert);
    void DeleteRow(ReferenceTableKind kind);
    // Writes the table's file and reloads its look-up list; errors are shown.
    bool SaveTable(ReferenceTableKind kind);
    // Reads the table again when its file was replaced, keeping the grid on
    // the same record where it still exists; true when it was read again.
    bool ReloadIfChanged(ReferenceTableKind kind);
    // Moves to the row the tab's call sign resolves to and shows it.
    void Find(ReferenceTableKind kind);
    // The "add" dialog with only the call of the unique-calls tab filled; true
    // when stored, with the call it stored in savedCall.
    bool AddUniqueCall(QString* savedCall = nullptr);
    // Removes unique calls that the country table resolves to the same DXCC and prefix.
    void RemoveRedundantUniqueCalls();
    // Reports every DXCC prefix that resolves to nothing.
    void CheckDxccPrefixes();
    // Fills the time difference of every country from its position, one
    // request after the other; the first request the network fails stops the
    // run, and what was filled until then is saved.
    void UpdateTimeDiffs();
    bool TimeDiffsRunning() const;
    // Offers the unique-call dialog for each call sign of the clipboard text.
    void NewGroup();
    // Writes the checked columns into the selected unique calls (more than one).
    void GlobalEditExecute();
    // The spreadsheet export of the shown tab, with all its rows.
    void PrintCountryExecute();
    // The grid commands (column chooser, export) of a tab.
    TDXGridActionList* GridActions(ReferenceTableKind kind) const { return tabs_[Index(kind)].Actions; }

    // "test.php?call=..&year=yyyy&month=mm&day=dd" of the on-line call-sign tester.
    static QUrl CallsignTesterUrl(const QString& callsign, const QDate& date);

    // The last text copied while the window was shown; "New group" reads it.
    QString FClipboardText;
    // Puts a call into the main window's call-sign field.
    std::function<void(const QString& callsign)> SetCalling;
    // Opens a page in the browser; tests put their own in.
    std::function<void(const QUrl& url)> OpenUrl;

    QTabWidget* Tabs = nullptr;
    QLineEdit* Callsign1 = nullptr; // country
    QLineEdit* Callsign2 = nullptr; // unique calls
    QLineEdit* Callsign3 = nullptr; // subdivisions
    QDateEdit* mDate1 = nullptr;
    QDateEdit* mDate2 = nullptr;
    QDateEdit* mDate3 = nullptr;
    QLineEdit* eContry1 = nullptr;
    QLineEdit* eContry2 = nullptr;
    QLineEdit* eContry3 = nullptr;
    QLineEdit* fUniqueCalls = nullptr;
    QLineEdit* fPrefix = nullptr;
    QLineEdit* fARRLPrefix = nullptr;

    QAction SaveUniqueCalls, AsSave, SaveCountry;
    QAction EditUniqueCalls, ASEdit, EditCountry;
    QAction InsertUniqueCalls, ASinsert, InsertCountry;
    QAction DeleteUniqueCalls, ASDelete, DeleteCountry;
    QAction Find_UniqueCalls, AsFind, FindCounrty;
    QAction UniqueCallsColumnsCustomizing, ASColumnsCustomizing, CountryColumnsCustomizing;
    QAction PrintCountry;                  // spreadsheet export of the shown tab
    QAction GlobalEdit;                    // bulk edit of the selected unique calls
    QAction actOpenthectydatfile;          // "Get info from CTY.dat"
    QAction actCountryFileRevisionHistory; // the country file's history page
    QAction ToolButton43;                  // DXpedition calendar page
    QAction ToolButton44;                  // on-line call-sign tester
    QAction ToolButton31;                  // maintenance: redundant unique calls
    QAction ToolButton33;                  // maintenance: DXCC prefix check
    QAction btn1;                          // maintenance: time differences of all countries
    QAction Newgroup1;                     // maintenance: unique calls from the clipboard

    // The dialog context the record dialogs get (tests may set the input box).
    ReferenceDialogContext& DialogContext() { return context_; }

private:
    struct Tab {
        explicit Tab(ReferenceTableKind kind) : Table(kind) {}
        ReferenceTableFile Table;
        ReferenceTableModel* Model = nullptr;
        QSortFilterProxyModel* Sorted = nullptr;
        QTableView* Grid = nullptr;
        QLineEdit* FindBox = nullptr;
        QLineEdit* Callsign = nullptr;
        QDateEdit* Date = nullptr;
        QLineEdit* Result = nullptr;
        TDXGridActionList* Actions = nullptr;
        QWidget* Page = nullptr;
    };
    static int Index(ReferenceTableKind kind) { return static_cast<int>(kind); }
    QWidget* BuildTab(Tab& tab, const QString& findKey, const std::array<QAction*, 5>& commands);
    void FindByText(ReferenceTableKind kind, const QString& column, const QString& text);
    void Refresh(ReferenceTableKind kind);
    void WatchTableFiles();
    // Shows a dialog that works on rows; no reload comes while it is open.
    bool ExecRowDialog(QDialog& dialog);
    void TimeDiffRow(int row);
    void FinishTimeDiffs(const QString& stopped);

    OperatorDialogs& dialogs_;
    std::array<Tab, 3> tabs_{Tab(ReferenceTableKind::Country), Tab(ReferenceTableKind::UniqueCalls),
                             Tab(ReferenceTableKind::Province)};
    ReferenceDialogContext context_;
    FormStorage* storage_ = nullptr;
    std::unique_ptr<TimeZoneService> timeZone_;
    QPointer<QProgressDialog> timeDiffProgress_;
    // Set while a dialog of the editor works on rows: a reload waits for its end.
    bool dialogOpen_ = false;
    QStringList timeDiffFailed_;
};
