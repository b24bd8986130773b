#pragma once

#include <QList>
#include <QString>

// The rig models this Hamlib knows, read from Hamlib itself.
struct HamlibModel {
    int Model = 0;
    QString Manufacturer;
    QString Name;

    // "Icom IC-7300", as the model list shows it.
    QString Caption() const;
};

// Every model, sorted by manufacturer and name; Hamlib's network model
// (rigctld over TCP, "NET rigctl") is among them.
QList<HamlibModel> HamlibModels();

// Hamlib's model of a rigctld reached over the network.
int NetRigctlModel();
// Hamlib's dummy rig, which answers without hardware.
int DummyRigModel();
