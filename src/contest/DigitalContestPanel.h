#pragma once

#include "contest/DigitalContestExchange.h"
#include "contest/DigitalContestRepeats.h"
#include "contest/DigitalContestSerial.h"
#include "data/contest/ContestDefinition.h"
#include "digimode/window/ContestSide.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <functional>

class EntryPanelLink;
class FormStorage;
class SqlExecutor;

// The contest panel of the digital-mode window: the call and received number
// that feed the entry panel, the serial number and the two exchange texts
// built from the chosen contest's templates, the contest macro buttons, the
// band and mode change countdowns, and Save and Erase. The serial number
// advances when the main window saves a contact in contest mode.
class DigitalContestPanel : public QWidget {
    Q_OBJECT
public:
    DigitalContestPanel(EntryPanelLink& entry, FormStorage& storage, const SqlExecutor& db, QStringList& statusCache,
                        QWidget* parent = nullptr);
    ~DigitalContestPanel() override;

    // What the panel asks of the window and the program; each may stay empty.
    std::function<QString()> ChannelMode;
    std::function<CallCheckResult(const QString& call)> CheckCall;
    std::function<void(int tag)> RunMacro;
    std::function<void(int tag)> EditMacro;
    std::function<void()> StopAutoCQ;
    std::function<void(const QString& fileName)> LoadPlugin;
    std::function<void()> UnloadPlugin;
    // The rules dialog, modal, opened on the contest of that name.
    std::function<void(const QString& contest)> OpenRules;
    // The template editor: the edited text, or nothing on Cancel.
    std::function<std::optional<QString>(const QString& label, const QStringList& help, const QString& text)>
        EditTemplate;
    // The panel shown in place of the macro and QSO panels, or hidden.
    std::function<void(bool shown)> ShowPanel;

    QLineEdit Callsing;
    QLineEdit Number;
    QPushButton SpeedButton2{QStringLiteral("Erase")};
    QPushButton SpeedButton3{QStringLiteral("Save")};
    std::array<QPushButton, 14> RzBitBtn;
    QLineEdit ContestNumberText;
    QPushButton SpeedButton1{QStringLiteral("...")};
    QLineEdit SaveLogNumberText;
    QPushButton SaveToLogButton{QStringLiteral("...")};
    QComboBox RSTEdit;
    QCheckBox UseRST{QStringLiteral("<RST>")};
    QLineEdit TextFirst;
    QLineEdit AutoincEdit;
    QLineEdit TextLast;
    QLabel Label15{QStringLiteral("00:00")};
    QLabel ModeTime{QStringLiteral("00:00:00")};
    QLabel BandTime{QStringLiteral("00:00:00")};
    QComboBox ContestCond;
    QPushButton ContestRulesBt{QStringLiteral("Rules")};
    QTimer ContestTimer;

    bool ContestMode() const;
    DigitalContestRepeats& Judge() { return judge_; }
    const ContestDefinition& Contest() const { return contest_; }

    void UpdateContestNumber(bool advance);
    void SetReceivedNumber(const QString& number);
    QString NormalizeReceivedNumber(const QString& text) const;
    void LockEntryPanel(bool lock);
    // What the window's start, mode changes and close ask of the panel.
    ContestSide& Side() { return side_; }
    void ApplyExchangeKind();
    // The contests of the table, then the one of that name (the first when none is).
    void ReloadContests(const QString& choose);
    // "Contest Setup": the setup dialog, then the panel and plug-in as it says.
    void Contestsetup1Click();
    // Contest mode's call from received text, put into the call field.
    void PutCallsign(const QString& call);
    // A macro sends the exchange at this time ("hhmm"): both exchange texts
    // take it, and the logged one becomes the entry's report sent.
    void UseContestTime(const QString& time);
    // A contact was saved in the main window.
    void QsoSaved();
    // The call check of contest mode reports its result.
    void CallChecked(const QString& call, const CallCheckResult& result);
    void CallsingExit();
    void ContestTimerTimer();

    int FBandTimeLeft = 0;
    int FModeTimeLeft = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Wire();
    void ChooseContest(const QString& name);
    void StoreRow();
    void EditTemplateColumn(const QString& column, const QString& label);
    void ResetCountdowns();
    void ReloadPlugin();
    QString Mode() const;

    EntryPanelLink& entry_;
    FormStorage& storage_;
    const SqlExecutor& db_;
    QStringList& cache_;
    DigitalContestSerial serial_;
    DigitalContestRepeats judge_{nullptr};
    QList<ContestDefinition> contests_;
    ContestDefinition contest_;
    QTimer tourClock_;

    class PanelSide : public ContestSide {
    public:
        explicit PanelSide(DigitalContestPanel& panel) : panel_(panel) {}
        void UpdateContestNumber(bool force) override { panel_.UpdateContestNumber(force); }
        void LockEntryPanel(bool locked) override { panel_.LockEntryPanel(locked); }
        QString ContestCond() const override { return panel_.ContestCond.currentText(); }
        void Closing() override { panel_.LockEntryPanel(false); }

    private:
        DigitalContestPanel& panel_;
    };
    PanelSide side_{*this};
};
