#pragma once

#include "cluster/beacons/HamCapLink.h"
#include "core/GeoPosition.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class FormStorage;

// "Beacons": which NCDXF/IARU beacon is on the air on each of the five
// frequencies; the beacon on the chosen one is shown on the map and, with
// "Management a transceiver", the rig is kept on that frequency in CW and
// gets its own frequency and mode back when the window closes.
class TfmBeacon : public QWidget {
    Q_OBJECT
public:
    // What the window takes from the program; a hook not plugged does nothing.
    struct Hooks {
        std::function<QDateTime()> Utc;
        // The rig's frequency (Hz) and mode value as they are now.
        std::function<int()> RigFrequency;
        std::function<int()> RigMode;
        std::function<void(int)> SetRigMode;
        std::function<void(int)> SetRigFrequency; // Hz
        // The position of a call's country, nothing when unknown.
        std::function<std::optional<GeoPosition>(const QString&)> Locate;
        std::function<void(const QString&, const GeoPosition&)> ShowOnMap;
        // Sets the computer clock from the time server when the operator wants it.
        std::function<void()> SyncClock;
    };

    TfmBeacon(FormStorage& storage, Hooks hooks, std::unique_ptr<HamCapLink> hamCap = std::make_unique<HamCapLink>(),
              QWidget* parent = nullptr);
    ~TfmBeacon() override;

    std::array<QToolButton*, 5> SpeedButtons{}; // SpeedButton1 .. SpeedButton5
    std::array<QLabel*, 5> Labels{};            // Label1 .. Label5
    QProgressBar ProgressBar;
    QCheckBox cbTranceiver;
    QLabel ScheduleLink;
    QTimer Timer1;
    // The outside propagation program is in use.
    bool HamCapActive = false;

    int Band() const { return band_; }
    int Followed() const { return followed_; }
    void ChooseBand(int band);
    void Timer1Timer();
    // With "Management a transceiver": the rig's frequency and mode from before
    // the window took it, once; on closing and when the program ends.
    void GiveRigBack();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TuneRigToBand();
    void Follow(int beacon);

    FormStorage& storage_;
    Hooks hooks_;
    std::unique_ptr<HamCapLink> hamCap_;
    QButtonGroup bands_;
    int band_ = 0;
    int followed_ = -1;
    int savedFrequency_ = 0;
    int savedMode_ = 0;
};
