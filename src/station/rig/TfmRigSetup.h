#pragma once

#include "station/rig/RigSettings.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <array>

class FormStorage;

// The rigs' setup: for Rig1 and Rig2 a Hamlib model (the list comes from
// Hamlib), its port and serial speed. "NET rigctl" reaches a rigctld at
// "host:port" (127.0.0.1:4532 unless told otherwise).
class TfmRigSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfmRigSetup(FormStorage& storage, QWidget* parent = nullptr);

    struct RigFields {
        QComboBox* Model = nullptr;
        QLineEdit* Port = nullptr;
        QComboBox* Speed = nullptr;
    };
    std::array<RigFields, 2> Rigs;

    // The settings as the fields hold them; rig: 1 or 2.
    RigSettings Settings(int rig) const;
    // Stores both rigs' settings; called by OK.
    void Save();

private:
    void Show(int rig, const RigSettings& settings);

    FormStorage& storage_;
};
