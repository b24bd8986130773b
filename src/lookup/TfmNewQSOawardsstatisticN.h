#pragma once

#include "data/log/LogCondition.h"
#include "lookup/AwardStatisticBlocks.h"
#include "lookup/TDownloadStatisticHread.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class FormStorage;
class QTableWidget;
class QGroupBox;
class SqlExecutor;

// Where the entered call (or a log row, a spot) stands for each award: one
// titled block per award with a grid of modes by bands. The blocks live on
// Panel, which shows in this stay-on-top window or, while it is hidden, in
// the main window's statistic page.
class TfmNewQSOawardsstatisticN : public QWidget {
    Q_OBJECT
public:
    enum Source { EntryPanel = 0, LogRow = 1, Other = 2 };

    // What the main window answers for a request.
    struct Host {
        // The call field's text.
        std::function<QString()> EnteredCall;
        // The contact's values for a source (empty map: nothing to show).
        std::function<QMap<QString, QString>(int source, const QString& call)> Values;
        // The open log's table; empty while no log is open.
        std::function<QString()> CurrentTable;
        // MHz texts of the statistics bands in band-table order.
        std::function<QStringList()> BandColumns;
    };

    // logs reaches the award file as "awards"; the worker opens the files at the paths.
    TfmNewQSOawardsstatisticN(const SqlExecutor& logs, const SqlExecutor& awards, FormStorage& storage,
                              const QString& logsPath, const QString& awardsPath, Host host,
                              QWidget* parent = nullptr);
    ~TfmNewQSOawardsstatisticN() override;

    // The main window's page that shows Panel while this window is hidden.
    void SetHostArea(QScrollArea* area);
    void ShowStatistic(int source, const QString& call, const QString& band, const QString& mode);
    // Once more for the request on display.
    void Repeat();

    QWidget* Panel = nullptr;
    QAction Showforalltypesofmodulations1;
    QAction Showonlycurrentmode2;
    QAction cbUseeQSL;
    QAction cbUseeLotW;
    QAction cbUseeQSLcc;
    QMenu PopupMenu1;
    QAction ExitForm;

    // The blocks on show, for the main window and the tests.
    QList<QGroupBox*> Blocks() const;
    QStringList ResultLines() const { return FResultLines; }
    QString LastMode() const { return FLastMode; }

signals:
    // A district or IOTA award lacks the entered value: the entry field of this column turns yellow.
    void MissingValue(const QString& field);
    // The log grid shows the contacts behind a cell.
    void FilterLog(const LogCondition& condition);
    // A result was shown.
    void StatisticShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void WMStatisticDone(qint64 generation, const QStringList& lines);
    void ClearBlocks();
    void AddBlock(const AwardStatisticBlock& block);
    void AwardGridDblClick(QTableWidget* grid, int row, int column);
    void PopupAt(QTableWidget* grid, const QPoint& global);
    void SaveAwardCredits(qint64 awardId);
    bool CanBeSeen() const;
    int Setting(const QString& name, int defaultValue) const;

    const SqlExecutor& logs_;
    const SqlExecutor& awards_;
    FormStorage& storage_;
    Host host_;
    TDownloadStatisticHread worker_;
    QScrollArea ownArea_;
    QPointer<QScrollArea> hostArea_;
    QStringList FResultLines;
    QString FLastCall, FLastBand, FLastMode;
    int FLastSource = EntryPanel;
    QStringList FBandColumns;
    QMap<QGroupBox*, AwardStatisticBlock> blocks_;
    qint64 menuAward_ = 0;
};
