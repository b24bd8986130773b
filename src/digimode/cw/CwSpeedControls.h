#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

class FormStorage;
class TCWtype;

// The digital window's CW group: speed, letter space, dash length and the
// sidetone of the own keyer, kept in the main window's settings, and the
// "Use CwType" choice. PgUp and PgDn step the speed.
class CwSpeedControls : public QGroupBox {
    Q_OBJECT
public:
    CwSpeedControls(FormStorage& storage, TCWtype& keyer, QWidget* parent = nullptr);

    QSpinBox seSpeed;
    QSpinBox seILS;
    QDoubleSpinBox seDash;
    QCheckBox CWifSound;
    QAction IfCwType1; // "Use CwType"
    QAction SpeedUP;   // PgUp
    QAction SpeedDown; // PgDn

    // Fills the controls from the stored values, which applies them to the keyer.
    void LoadStoredValues();
    bool UseCwType() const { return IfCwType1.isChecked(); }
    bool SoundOn() const { return CWifSound.isChecked(); }

    // " 60 LPM   12.0 WPM" for 60 characters a minute.
    static QString SpeedText(int charactersPerMinute);
    // The keyer's speed, stored and shown.
    int ShowCwSpeed();

signals:
    // The status panel's speed text; empty outside the rig mode CW.
    void SpeedShown(const QString& text);

private:
    FormStorage& storage_;
    TCWtype& keyer_;
};
