#pragma once

#include "digimode/macros/MacroButtonBar.h"
#include "digimode/macros/MacroFieldProvider.h"
#include "digimode/macros/MacroRunner.h"
#include "digimode/macros/MacroTarget.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>

class MacroContestSide;
class MacroTransmit;
class DigitalWindowFrame;

// The digital window's macros: the button bar under the window's panels, the
// editor behind a right click and the interpreter behind a click. Entry and
// station values come from the window's host; the window adds its own mode,
// transmit prefix and contest values. Its owner ends it when the window
// closes; the buttons stay with the window.
class DigitalMacros : public QObject, public MacroTarget, public MacroFieldProvider {
    Q_OBJECT
public:
    explicit DigitalMacros(DigitalWindowFrame& window);
    ~DigitalMacros() override;

    MacroButtonBar& Buttons() { return *bar_; }
    // "Show the panel of additional macros", kept with the window.
    QAction showDopMacrosPanel1;
    MacroRunner& Runner() { return runner_; }
    // Null leaves macros without a transmit side: their text goes nowhere.
    void SetTransmit(MacroTransmit* transmit) { transmit_ = transmit; }
    // The contest panel's exchange values and actions; null leaves them to the entry panel.
    void SetContest(MacroContestSide* contest) { contest_ = contest; }
    MacroContestSide* Contest() const { return contest_; }
    // "SSB", "CW", "FM" or empty for an engine mode.
    std::function<QString()> RigModeText;
    // The split offset the operator types; the text as typed, the default when cancelled.
    std::function<QString(const QString& defaultText)> AskSplitText;

    // TfmMMvari.RunMacro.
    void RunMacro(const QString& text);
    // Reloads the buttons when the rig mode changes between CW and the engine modes.
    void ModeApplied(const QString& rigModeText);

    // MacroFieldProvider
    QString Text(MacroField field) const override;
    QTime LogTime() const override;
    int DxLocalHour() const override;
    bool ContestMode() const override;
    bool UseRst() const override;

    // MacroTarget
    void StopAutoCq() override;
    void SplitOff() override;
    void AskSplit() override;
    void SetCqCalled(bool called) override;
    void SetQslQueued() override;
    void SetNet(bool on) override;
    void ArmAutoCq(const QString& text) override;
    void ClearTxWindow() override;
    void SetClearRxPending() override;
    void SetSaveQsoPending() override;
    void FocusContestCall() override;
    void UseContestTime(const QString& time) override;
    void SetCwId(const QString& text) override;
    void ShiftRx(int hz) override;
    bool CatActive() const override;
    void SendCat(const QByteArray& command) override;
    void InsertText(const QString& text) override;
    void StartTransmission() override;

    // The last macro called CQ; call recognition reads and clears it.
    int FClickFreq = 0;

private:
    bool RigModeCw() const;
    QString ModeFamily() const;

    DigitalWindowFrame& window_;
    // Owned by the window's macro panel; it outlives this object.
    QPointer<MacroButtonBar> bar_;
    MacroRunner runner_;
    MacroTransmit* transmit_ = nullptr;
    MacroContestSide* contest_ = nullptr;
};
