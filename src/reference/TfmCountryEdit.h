#pragma once

#include "reference/ReferenceRecordDialog.h"
#include "reference/ReferenceTableFile.h"

#include <QAction>
#include <QMainWindow>
#include <array>

class OperatorDialogs;
class QDateEdit;
class QLineEdit;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class ReferenceTableModel;

// The reference-table editor: the unique calls, the administrative
// subdivisions and the countries in three tabs. It works on its own copy of
// each table file; a row stored through its dialog is written to the file at
// once and that table's look-up list reloaded, so the next look-up already
// uses it. Deletions reach the file with the next save of their table.
class TfmCountryEdit : public QMainWindow {
    Q_OBJECT
public:
    TfmCountryEdit(OperatorDialogs& dialogs, bool toolsUnlocked, QWidget* parent = nullptr);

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
    // Moves to the row the tab's call sign resolves to and shows it.
    void Find(ReferenceTableKind kind);
    // The "add" dialog with only the call of the unique-calls tab filled; true
    // when stored, with the call it stored in savedCall.
    bool AddUniqueCall(QString* savedCall = nullptr);
    // Removes unique calls that the country table resolves to the same DXCC and prefix.
    void RemoveRedundantUniqueCalls();
    // Reports every DXCC prefix that resolves to nothing.
    void CheckDxccPrefixes();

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
    QAction ToolButton31; // maintenance: redundant unique calls
    QAction ToolButton33; // maintenance: DXCC prefix check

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
    };
    static int Index(ReferenceTableKind kind) { return static_cast<int>(kind); }
    QWidget* BuildTab(Tab& tab, const QString& findKey, const std::array<QAction*, 5>& commands);
    void FindByText(ReferenceTableKind kind, const QString& column, const QString& text);
    void Refresh(ReferenceTableKind kind);

    OperatorDialogs& dialogs_;
    std::array<Tab, 3> tabs_{Tab(ReferenceTableKind::Country), Tab(ReferenceTableKind::UniqueCalls),
                             Tab(ReferenceTableKind::Province)};
    ReferenceDialogContext context_;
};
