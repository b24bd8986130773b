#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

class FormStorage;

// "MMVari Contest Setup": contest mode, which serial counter counts, the
// counters themselves, the band and mode change intervals and the automatic
// entry of received words. Loads from the registry store at creation; the
// caller stores in three steps, as the panel rebuilds between them.
class TfmMMVariContestSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfmMMVariContestSetup(FormStorage& storage, QWidget* parent = nullptr);

    QCheckBox ContestMode{QStringLiteral("Contest Mode")};
    QRadioButton ALLModeContestCheck{QStringLiteral("ALL modes and bands number")};
    QRadioButton CurrentModeContestCheck{QStringLiteral("Mode number")};
    QRadioButton CurrentBandContestCheck{QStringLiteral("Band Number")};
    QSpinBox ALLModeContestNumber;
    QSpinBox BPSKModeContestNumber;
    QSpinBox RTTYModeContestNumber;
    QSpinBox MFSKModeContestNumber;
    // 160, 80, 40, 20, 15 and 10 m.
    std::array<QSpinBox, 6> BandContestNumber;
    QSpinBox BandTimerinterval;
    QSpinBox ModeTimerinterval;
    QCheckBox ShowPointsOnRxWindow;
    QCheckBox ContestModeAutoCallsign{QStringLiteral("Enter calsign or number by double-clicking mouse")};
    QCheckBox ContestModeAutoFindCallsign{QStringLiteral("Auto find Callsign")};

    void StoreMode();
    void StoreCounters();
    void StoreRest();

private:
    void Load();

    FormStorage& storage_;
};
