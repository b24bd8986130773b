#pragma once

#include "contest/BandModeLock.h"
#include "contest/ContestDupeCheck.h"
#include "contest/ContestEntryFlow.h"
#include "contest/ContestKeying.h"
#include "contest/ContestMacro.h"
#include "contest/ContestTour.h"
#include "contest/MasterCallList.h"
#include "data/contest/ContestDefinition.h"
#include "data/log/ContestSerialNumber.h"
#include "data/settings/TIni.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>

#include <array>
#include <functional>

class ContestCallPanel;
class ContestPluginHost;
class ContestWindowHost;
class FormStorage;
class TAdm;
class TCWtype;

// The contest window: keyboard entry for CW and phone contests. It keeps no
// contacts of its own; its calls, reports and saves go through the main
// window's entry panel (ContestWindowHost). The entry flow, the messages,
// the dupe check, the clock and the lock are classes of their own; the window
// shows them and carries out their steps.
class TfmContestNew : public QMainWindow, public ContestSerialNumber {
    Q_OBJECT
public:
    TfmContestNew(TAdm& adm, ContestWindowHost& host, TCWtype& keyer, ContestPluginHost& plugins,
                  FormStorage& storage, TIni& mainIni, QWidget* parent = nullptr);
    ~TfmContestNew() override;

    void ShowContestWindow();
    // The keyer chosen and the window's caption with the PTT port.
    void ConnectKeyer();

    // --- For the main window -----------------------------------------------------
    void UpdateSerialNumber() override;
    void SetReceivedNumber(const QString& number);
    // The number the call analysis expects (zone, prefix or the plug-in's);
    // a contact taken back by "Delete Last QSO" keeps its own.
    void SetAnalysedNumber(const QString& number);
    // The entry panel's call, when it differs.
    void SetCall(const QString& call);
    // The contact's moment for the save: mDate and LogTime.
    QDateTime ContactDateTime() const;
    // The main window's mode changed: CW keys, every other mode does not.
    void ModeChanged(const QString& mode, const QStringList& reports, const QString& report);
    // The main window's "Clear new QSO" while the window exists.
    void EmptyQSOExecute();
    // Reloads the contest rows (after the rules editor) and the plug-in.
    void ReloadContests();
    std::function<void()> OpenContestRules;
    std::function<void()> OpenPttSetup;
    // Runs the macro editor modally and gives its result.
    std::function<int(QDialog&)> ExecModal = [](QDialog& dialog) { return dialog.exec(); };
    std::function<void(const QString& fileName)> LoadPlugin; // the host's load, with the databases
    const ContestDefinition& Contest() const { return contest_; }

    // --- Controls the tests drive -------------------------------------------------
    QLineEdit TestName;
    QComboBox ContestCond;
    QTextEdit TXWindow;
    QTextEdit InfoMemo;
    QTableView DBGridEh1;
    QLabel CQ_FindL;
    QCheckBox UseRST;
    QLabel Label36;
    QLineEdit Callsign;
    QComboBox RSTrcvd;
    QLineEdit Number;
    ContestCallPanel* CallsignPanel = nullptr; // holds the three above; can be undocked
    QLabel Label17;
    QLabel ChangeMode;
    QLabel ChangeBand;
    std::array<QPushButton, 24> Buttons;
    QCheckBox OnCW;
    QCheckBox CQ_Find;
    QPushButton RzBitBtn1; // save
    QComboBox RSTSent;
    QLineEdit TextFirst;
    QLineEdit AutoincEdit;
    QLineEdit TextLast;
    QCheckBox CbReplacing_9_by_n;
    QCheckBox CbReplacing_0_by_t;
    QCheckBox CbReplacing_1_by_a;
    QDateEdit mDate;
    QTimeEdit LogTime;
    QTimeEdit DiffTime;
    QCheckBox PlusTime;
    QLineEdit ContestNumberText;
    QLineEdit SaveLogNumberText;
    QLineEdit Mode;
    QLineEdit Band;

    QAction SaveQSO;   // Alt+S
    QAction DeleteQSO; // Ctrl+D
    QAction EmptyQSO;  // NumLock, Ctrl+E on the menu
    QAction ClearQso;  // Shift+Alt+Backspace
    QAction EditQSO;
    QAction Addmembers;
    QAction ContestRules;
    QAction SpeedUP;   // PgUp
    QAction SpeedDown; // PgDn
    QAction Action1;   // Esc
    QAction IfCwType1;
    QAction PTTSetup1;

    // The key of the contact this window saved last; 0 for none.
    qint64 LastSavedKey() const { return lastSavedKey_; }
    ContestEntryFlow& Flow() { return flow_; }
    ContestKeying& Keying() { return keying_; }
    // The match list's lines as shown.
    const ContestMatches& Matches() const { return matches_; }
    bool IsDupe() const { return matches_.IsDupe; }
    // Runs the dupe check now instead of 500 ms after the last change.
    void MembersTimerTimer();
    // The clock's tick.
    void Timer1Timer();
    const BandModeLock& Lock() const { return lock_; }
    void BandTimerTimer();
    // Message n (1..24) expanded for sending.
    QString MacroText(int n) const;
    TIni& MacroFile() { return macros_; }
    QString SentMessages() const { return sent_; } // every text handed to the keying, "|"-ended

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildActions();
    void LoadButtons();
    void ChooseContest(const QString& name);
    void ApplyExchangeKind();
    void ShowRunMode();
    ContestMacroValues MacroValues() const;
    QString ReceivedExchange() const;
    ContestEntryView View() const;
    void Run(const ContestSteps& steps);
    void FunctionKey(int key);
    void SendMessage(int message);
    void SendContestText(const QString& text);
    void ShowKeyingProgress(int count);
    void DoSaveQso();
    void DeleteQSOExecute();
    void CallsignChange();
    void ClearCallField();
    void FocusNumber();
    void PaintCallField(bool dupe);
    void EditTemplate(const QString& column, const QString& label);
    void ShowSpeed();
    void ChangeSpeed(int step);
    void StoreContestRow();
    void LockEntry(bool lock);
    // Shows the system's offset of the moment while the operator has set no difference.
    void FollowSystemOffset();

    TAdm& adm_;
    ContestWindowHost& host_;
    TCWtype& keyer_;
    ContestPluginHost& plugins_;
    FormStorage& storage_;
    TIni& mainIni_;
    TIni macros_;
    OwnContestKeyer ownKeyer_;
    ContestKeying keying_;
    ContestEntryFlow flow_;
    MasterCallList masterList_;
    ContestMatches matches_;
    BandModeLock lock_;
    ContestTour tour_;
    QList<ContestDefinition> contests_;
    ContestDefinition contest_;
    QTimer membersTimer_;
    QTimer timer1_;
    QTimer bandTimer_;
    QWidget* lastEdit_ = nullptr;
    qint64 lastSavedKey_ = 0;
    bool settingCall_ = false;
    QString restoredCall_; // the call of the contact taken back, until the call changes
    bool entryLocked_ = false;
    // Only a difference the operator set is kept across a change of the system's zone and stored.
    bool differenceSetByOperator_ = false;
    QString sent_;
};
