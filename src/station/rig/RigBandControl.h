#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class FormStorage;
class TAdm;
class TfmOmniRig;

// The main window's side of the rig: a band picked in the entry panel's band
// field retunes the rig to that band's memory, once the field has settled.
class RigBandControl : public QObject {
    Q_OBJECT
public:
    RigBandControl(TfmOmniRig& panel, TAdm& adm, FormStorage& storage, QObject* parent = nullptr);

    QTimer BandTimer; // 100 ms, one shot
    // The band table's FrequencyToKhzText.
    std::function<QString(const QString&)> KhzTextOfMhz;

    // The operator picked a band text in the band field.
    void BandClick(const QString& bandText);
    void BandTimerTimer();
    // The frequency (Hz) a band text tunes the rig to: the band's memory, else
    // its lower edge; 0 for a text that is no band.
    int TargetHz(const QString& bandText) const;

private:
    TfmOmniRig& panel_;
    TAdm& adm_;
    FormStorage& storage_;
    QString bandText_;
};
