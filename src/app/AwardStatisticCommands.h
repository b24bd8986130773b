#pragma once

#include <QAction>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QScrollArea;
class ReferenceCommands;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class QMainWindow;
#include "awards/TfmAwardsUnitNew.h"
#include "lookup/TfmNewQSOawardsstatisticN.h"

// The award standing of the call on display in the main window: the
// "Statistic" page, its window, the requests from the entry panel (half a
// second after a change) and from the log row, and the log filter of a
// double-clicked cell.
class AwardStatisticCommands : public QObject {
    Q_OBJECT
public:
    // references opens the band table's editor for the awards manager.
    AwardStatisticCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                           MainMenuItems& menuItems, ReferenceCommands* references = nullptr);
    ~AwardStatisticCommands() override;

    QAction NewQSOawardsstatistic; // "To show statistics on the entered call-sign"
    QAction AwardsManager;         // "Awards manager"
    QTimer FindRDATimer;
    TfmNewQSOawardsstatisticN* Window() const { return statistic_; }
    TfmAwardsUnitNew* Manager() const { return manager_; }
    QWidget* TabSheetStatistic = nullptr; // the statistic's home page among the tabs
    QScrollArea* cbStatistic = nullptr;
    // A call picked outside the entry and the log (a spot): its standing on
    // the spot's band and mode; the entered call keeps the page while there is one.
    void ShowPickedCallStatistic(const QString& call, const QString& band, const QString& mode);

private:
    void NewQSOawardsstatisticExecute();
    void AwardsManagerExecute();
    void ShowFiltered(const LogCondition& condition);
    QString ChooseAwardDistrict(const QString& fieldName, const QString& dxccPrefix, const QString& current,
                                const QString& mainPrefix);
    void AddDistrictButtons();
    void ShowEntryStatistic();
    void ShowRowStatistic();
    QMap<QString, QString> Values(int source, const QString& call) const;
    QMap<QString, QString> PickedCallValues(const QString& call) const;
    void MarkMissingValue(const QString& field);
    void ClearMarks();

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    ReferenceCommands* references_;
    QPointer<TfmNewQSOawardsstatisticN> statistic_;
    QPointer<TfmAwardsUnitNew> manager_;
};
