#pragma once

#include "station/automation/AutomationBackend.h"
#include "station/automation/DBusServedObject.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

// The log's automation objects on a message bus: /Auto (the open log and
// the Refresh event), /QSO (the entry) and /Rig (accepted and ignored), under
// one well-known name. Refresh goes out on every bus the objects are on.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ServiceName = "org.vornik.VORNIK_Zur3";
    static constexpr const char* AutoInterface = "org.vornik.VORNIK_Zur3.IAuto";
    static constexpr const char* AutoEventsInterface = "org.vornik.VORNIK_Zur3.IAutoEvents";
    static constexpr const char* QsoInterface = "org.vornik.VORNIK_Zur3.IQSO";
    static constexpr const char* RigInterface = "org.vornik.VORNIK_Zur3.IRig";

    explicit AutomationServer(AutomationBackend& backend, QObject* parent = nullptr);
    ~AutomationServer() override;

    // Puts the objects on the bus and takes the name; false (and a warning)
    // when the bus is not there or another program holds the name.
    bool Publish(QDBusConnection connection);
    // The event Refresh(what) to every client listening.
    void Refresh(int what);

private:
    void BuildAuto();
    void BuildQso();
    void BuildRig();

    AutomationBackend& backend_;
    DBusServedObject auto_;
    DBusServedObject qso_;
    DBusServedObject rig_;
    QList<QDBusConnection> connections_;
};
