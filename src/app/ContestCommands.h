#pragma once

#include "contest/ContestPluginHost.h"
#include "contest/ContestWindowHost.h"
#include "contest/TfmContestNew.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class MainWindowDesktop;
class StationModule;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;

// The contest functions of the main window: "Modules" > "Contest CW, SSB
// module" opens the contest window, "Settings" > "Contest Rules" the rules
// editor; the contest plug-in host; and the main window's side of the contest
// window (its entry panel, save, band and mode).
class ContestCommands : public QObject, public ContestWindowHost {
    Q_OBJECT
public:
    ContestCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                    MainMenuItems& menuItems, MainWindowActions& windowActions, StationModule* station);
    ~ContestCommands() override;

    QAction ContestCWmodule1; // "Contest CW, SSB  module"
    QAction ContestsRules;    // "Contest Rules"

    void ContestCWmodule1Click();
    void ContestsRulesClick();
    // The clear-entry keys and the CW keyboard program's number reach the open contest window.
    void PlugIntoDesktop(MainWindowDesktop& desktop);
    TfmContestNew* ContestWindow() const { return window_; }
    // At exit, while the main window still stands: the contest window closes
    // as the operator closes it, keeping its settings and the chosen contest.
    void CloseContestWindow();
    ContestPluginHost& Plugins() { return plugins_; }
    // The contest's plug-in with the three databases and the current log.
    void LoadContestPlugin(const QString& fileName);

    // --- ContestWindowHost ------------------------------------------------------------
    void SetCalling(const QString& call) override;
    void SetReportSent(const QString& text) override;
    void SetReportReceived(const QString& text) override;
    qint64 SaveQso() override;
    std::optional<QsoRecord> TakeBackQso(qint64 key) override;
    void EditQso() override;
    QString DigiBand() const override;
    QString BandText() const override;
    QString ModeText() const override;
    QStringList ReportItems() const override;
    QString ReportText() const override;
    QString MyCall() const override;
    void LockEntryPanel(bool lock) override;
    void EnableBandMode(bool band, bool mode) override;
    QAbstractItemModel* LogModel() override;
    void SetPtt(bool on) override;
    void StoreKeyerSpeed(int speed) override;

private:
    void PlugIntoMainWindow();
    void FillOwnStation();
    void RunContestRules();

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    StationModule* station_;
    ContestPluginHost plugins_;
    QPointer<TfmContestNew> window_;
    qint64 savedKey_ = 0;
    bool shuttingDown_ = false;
};
