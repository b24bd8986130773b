#pragma once

#include "widgets/AwardCodePictures.h"
#include "awards/AwardCrossTabModel.h"
#include "awards/AwardManagerStatistics.h"
#include "data/log/LogCondition.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <array>
#include <functional>
#include <optional>

class FormStorage;
class ProgressSink;
class SqlExecutor;

// "Awards manager": how far the operator has come with one award, item by
// band over one log, the log set or all logs, with the items worked and
// confirmed in all and per band; a double click shows the contacts of the
// current log behind a cell in the log grid.
class TfmAwardsUnitNew : public QWidget {
    Q_OBJECT
public:
    // logs reaches the award file as "awards".
    TfmAwardsUnitNew(const SqlExecutor& logs, const SqlExecutor& awards, FormStorage& storage,
                     QString currentTable, const QString& statisticIni, QWidget* parent = nullptr);
    ~TfmAwardsUnitNew() override;

    void RefreshStatistic();
    void SaveColumnWidths();
    // Chooses the award with this description; false when there is none.
    bool ChooseAward(const QString& description);
    void DrillDown(const QModelIndex& index);
    // The cross-tab as a spreadsheet file "ShFile_yymmddhhnn.xlsx" in the data
    // folder; its path, or empty when no cross-tab is open or writing failed.
    QString ExportCrossTab(const QDateTime& now);
    // The award application of the last refresh as "Zayavka_yymmddhhnn.xlsx"
    // in the data folder; its path, or empty when no award's cross-tab is
    // open or writing failed.
    QString ExportAwardApplication(const QDateTime& now, ProgressSink& progress);
    // Where the application export reports; without one it runs unwatched.
    void SetProgress(ProgressSink* progress) { progress_ = progress; }
    // The legend boxes and the grid take the stored code colours; the
    // pictures show in the new design, the boxes in the old one.
    void ApplyLegend();
    // The print preview of the cross-tab.
    void PrintCrossTab();

    // The colour dialog and the modal run of a dialog; tests answer them.
    std::function<std::optional<QColor>(const QColor& current)> ChooseColor;
    std::function<int(QDialog& dialog)> ExecDialog;

    QComboBox RxDBLookupCombo1;
    QCheckBox CBStatisticfor{QStringLiteral("Statistic for")};
    QCheckBox cbAll{QStringLiteral("All/Only completed")};
    QComboBox rgLogs;
    QCheckBox cbUseeQSL{QStringLiteral("CFM with QSL card")};
    QCheckBox cbUseeLotW{QStringLiteral("CFM with LoTW")};
    QCheckBox cbUseeQSLcc{QStringLiteral("CFM with eQSL.cc")};
    QComboBox rgShowValidDX;
    QCheckBox cbDetail{QStringLiteral("Detail")};
    QListWidget CBActivecolumns;
    QListWidget clbModes;
    QListWidget clbContinent;
    QLineEdit edFind;
    QPushButton SpeedButton1{QStringLiteral("Refresh")};
    QPushButton RzBitBtn2{QStringLiteral("Excel")};
    QPushButton BitBtn1{QStringLiteral("Application for Diploma")};
    QPushButton BitBtn2{QStringLiteral("Bands manager")};
    QPushButton RzBitBtn1{QStringLiteral("Print")};
    QCheckBox DizainStatistic{QStringLiteral("New design")};
    // The legend boxes of "Wkd", "Wkd.", "Cfm" and "Cfm." in the old design.
    std::array<QLineEdit, 4> LegendBoxes;
    // The pictures of "Cfm", "Cfm.", "Wkd", "Wkd." and "Auto" in the new design.
    std::array<QLabel, 5> LegendPictures;
    QMenu PopupMenu1;
    QAction* background1 = nullptr;
    QAction* Fontcolor1 = nullptr;
    QTableView DBGrid1;
    QTableWidget DBGridEh1;
    QLabel WkdLbl{QStringLiteral("0")};
    QLabel CfmLbl{QStringLiteral("0")};
    QLabel ListedLbl{QStringLiteral("0")};
    AwardCrossTabModel& Model() { return model_; }

signals:
    // The log grid shows these contacts of the current log.
    void FilterLog(const LogCondition& condition);
    // A spreadsheet file was written for the operator to open.
    void SheetWritten(const QString& path);
    // A refresh was refused with this message.
    void Refused(const QString& message);
    // The operator asked for the band table's editor.
    void OpenBandsManager();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    qint64 CurrentAwardId() const;
    void ShowAwardFlags();
    void StoreAwardFlags();
    void FindRow(const QString& text);
    QStringList Ticked(const QListWidget& list) const;
    QWidget* BuildLegend();
    void EditLegendColour(bool background);

    const SqlExecutor& logs_;
    const SqlExecutor& awards_;
    FormStorage& storage_;
    QString currentTable_;
    QString statisticIni_;
    AwardCrossTabModel model_;
    QStringList bandList_;
    // The choice the open cross-tab was computed from.
    std::optional<AwardManagerChoice> refreshed_;
    ProgressSink* progress_ = nullptr;
    AwardCodeDelegate* codeDelegate_ = nullptr; // owned by the grid
    int FLegendBox = 0; // the legend box (1 to 4) the popup menu works on
};
