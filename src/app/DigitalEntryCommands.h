#pragma once

#include "digimode/handover/EntryPanelLink.h"

#include <QObject>
#include <QPointer>

class ContestCommands;
class DigitalContestPanel;
class NewQsoPanel;
class RxHandOver;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
class MainWindowActions;
class QMainWindow;
class TfmMMvari;

// The main window's side of the digital-mode window's hand-over: its entry
// panel's fields, the call analysis, the save, the heard list, the band map,
// the spot sender and the PSK Reporter, answered for the window's call
// recognition, popup menu, QSO panel and contest panel, which it attaches to
// each window that opens.
class DigitalEntryCommands : public QObject, public EntryPanelLink {
    Q_OBJECT
public:
    DigitalEntryCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                         MainWindowState& windowState, MainWindowActions& windowActions,
                         ContestCommands* contest);
    ~DigitalEntryCommands() override;

    void Attach(TfmMMvari& window);
    RxHandOver* HandOver() const;
    DigitalContestPanel* ContestPanel() const;

    // EntryPanelLink
    QString Text(Field field) const override;
    void SetText(Field field, const QString& text) override;
    void HandOverCall(const QString& call) override;
    void ShowCallOnMap(const QString& call) override;
    QString BandText() const override;
    QString ModeText() const override;
    QDate QsoDate() const override;
    QDateTime QsoTime() const override;
    QString OwnCall() const override;
    QString OwnName() const override;
    QString OwnQth() const override;
    QString OwnGrid() const override;
    void SaveQso() override;
    void EmptyQso() override;
    void LockEntryPanel(bool lock) override;
    bool PskReporterOn() const override;
    void ReportToPskReporter(const QString& call, const QString& mode, const QString& hz) override;
    void SendTelnetSpot(const QString& ownCall, const QString& text, const QString& khz) override;
    void AddOwnSpot(const QString& call) override;
    bool CallsignListOpen() const override;
    void AddToCallsignList(const QString& call, bool locked) override;
    void ToggleCallsignList() override;
    int GridFontColor() const override;

    // A call picked outside the log grid (source names where) while no call is entered.
    void ShowMapCall(int source);

private:
    NewQsoPanel* Panel() const;

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainWindowActions& windowActions_;
    ContestCommands* contest_;
    QPointer<RxHandOver> handOver_;
    QPointer<DigitalContestPanel> contestPanel_;
    QPointer<NewQsoPanel> panel_;
    QString mapCall_;
};
