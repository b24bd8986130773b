#pragma once

#include "widgets/TUsedAction.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class GridColumnsDialog;
class QAction;
class QIcon;
class QWidget;

// The grid commands of a list window, one action each, bound to one grid: a
// QTableView is a data grid (export, selection, layouts, summary), a QTreeView
// a tree list (expand, collapse). The grid's layout store is its
// GridRegistryLayout. Qt's views have no group panel and no column bands, so
// those two actions stay disabled. Index 0 is an outside refresh action.
class TDXGridActionList : public QObject {
    Q_OBJECT
public:
    // The questions and windows of the commands; tests put their own in.
    struct UserDialogs {
        // The file to export to, or an empty text when the user cancels.
        std::function<QString(QWidget* parent, const QString& proposed)> ChooseExportFile;
        std::function<void(const QString& fileName)> OpenFile;
        std::function<bool(QWidget* parent, const QString& question)> Confirm;
        std::function<void(QWidget* parent, const QString& text)> Inform;
        std::function<void(QWidget* parent, const QString& text)> ShowError;
        static UserDialogs Standard();
    };

    explicit TDXGridActionList(QObject* parent = nullptr);

    QAbstractItemView* Grid() const { return grid_; }
    void SetGrid(QAbstractItemView* grid);

    QAction* RefreshAction() const { return refreshAction_; }
    void SetRefreshAction(QAction* action);

    QString ExcelFileName() const { return excelFileName_; }
    void SetExcelFileName(const QString& fileName);
    bool AddPrintInfoToExcelFileName() const { return addPrintInfo_; }
    void SetAddPrintInfoToExcelFileName(bool add);
    // The proposed export file, fixed when the two properties above were last set.
    QString EffectiveExcelFileName() const { return effectiveFileName_; }
    // fileName without its extension + " (напечатано dd-mm-yy hh-nn-ss computer).xlsx".
    static QString PrintInfoFileName(const QString& fileName, const QDateTime& at, const QString& computer);
    // fileName with the spreadsheet extension ".xlsx" in place of its own.
    static QString SpreadsheetFileName(const QString& fileName);

    // The widget under the grid that shows its totals; the summary command shows or hides it.
    void SetSummaryFooter(QWidget* footer) { summaryFooter_ = footer; }

    void SetUserDialogs(UserDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The action of a command, 0..12; 0 is the refresh action and may be null.
    QAction* Action(int index) const;
    static QString Caption(int index);
    static QIcon Glyph(int index);

signals:
    void RefreshActionChanged(QAction* action);

private:
    using RowRanges = std::vector<std::pair<int, int>>;

    void Execute(int index);
    void Columns();
    void Expand(bool expand);
    void Export(bool allRows);
    void SelectAll();
    void SaveLayout();
    void RestoreLayout();
    void ClearLayout();
    void Summary();
    bool IsDataGrid() const;
    QWidget* DialogParent() const;
    RowRanges SelectedRowRanges() const;
    void RebuildEffectiveFileName();

    QPointer<QAbstractItemView> grid_;
    QPointer<QAction> refreshAction_;
    QPointer<QWidget> summaryFooter_;
    QPointer<GridColumnsDialog> columnsDialog_;
    std::array<QAction*, kUsedActionCount> actions_{};
    QString excelFileName_;
    bool addPrintInfo_ = true;
    QString effectiveFileName_;
    UserDialogs dialogs_;
};
