#pragma once

#include "station/rotator/RotatorSettings.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

// "Software for Antenna Rotators": the rotator program and where it listens.
class TfmSoftwareforAntennaRotators : public QDialog {
    Q_OBJECT
public:
    explicit TfmSoftwareforAntennaRotators(const RotatorSettings& settings, QWidget* parent = nullptr);

    QComboBox cbProgram; // "Remote programm:"
    QLineEdit ePort;
    QLineEdit eIP;

    RotatorSettings Settings() const;

private:
    void ShowProgram(const QString& program);
    void KeepEdits();
    // settings with the edits of the program shown; a port that is no number is its default.
    RotatorSettings WithEdits(RotatorSettings settings) const;

    RotatorSettings settings_;
    QString shown_;
};
