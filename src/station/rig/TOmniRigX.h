#pragma once

#include "station/rig/RigSettings.h"
#include "station/rig/RigX.h"

#include <QObject>

// The rig server of the program: two rigs, each polled on its own thread
// through Hamlib, and their change events with the rig's number (1 or 2).
class TOmniRigX : public QObject {
    Q_OBJECT
public:
    explicit TOmniRigX(QObject* parent = nullptr);

    RigX Rig1;
    RigX Rig2;
    RigX& Rig(int number) { return number == 2 ? Rig2 : Rig1; }

    // Starts both rigs from their settings; a rig without a model stays "not configured".
    void Connect(const RigSettings& rig1, const RigSettings& rig2);
    void Disconnect();
    bool IsConnected() const { return connected_; }

signals:
    void OnRigTypeChange(int rig);
    void OnStatusChange(int rig);
    void OnParamsChange(int rig, int params);
    void OnCustomReply(int rig, const QByteArray& command, const QByteArray& reply);

private:
    bool connected_ = false;
};
