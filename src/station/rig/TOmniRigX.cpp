/*
 * Joins two rigs into one source of events by chaining their signals to its own; both rigs use the
 * same signals, told apart by the rig number that each RigX puts in.
 */
#include "station/rig/TOmniRigX.h"

TOmniRigX::TOmniRigX(QObject* parent) : QObject(parent), Rig1(1), Rig2(2) {
    for (RigX* rig : {&Rig1, &Rig2}) {
        connect(rig, &RigX::RigTypeChange, this, &TOmniRigX::OnRigTypeChange);
        connect(rig, &RigX::StatusChange, this, &TOmniRigX::OnStatusChange);
        connect(rig, &RigX::ParamsChange, this, &TOmniRigX::OnParamsChange);
        connect(rig, &RigX::CustomReply, this, &TOmniRigX::OnCustomReply);
    }
}

void TOmniRigX::Connect(const RigSettings& rig1, const RigSettings& rig2) {
    connected_ = true;
    Rig1.Start(rig1);
    Rig2.Start(rig2);
}

void TOmniRigX::Disconnect() {
    connected_ = false;
    Rig1.Stop();
    Rig2.Stop();
}
