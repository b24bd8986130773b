#pragma once

#include "station/automation/AutomationBackend.h"

#include <QObject>

#include <memory>

class AutomationServer;
class QDBusConnection;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// The main window as outside programs drive it over the session bus: the
// entry's fields, its save and clearing as the operator's keys do them, and
// the Refresh event after each call analysis (1) and clearing (0), which the
// developer mode keeps quiet.
class AutomationCommands : public QObject, public AutomationBackend {
    Q_OBJECT
public:
    AutomationCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);
    ~AutomationCommands() override;

    // The objects on one more bus (the session bus is taken at creation).
    bool Publish(const QDBusConnection& connection);
    void NotifyAutomationClients(int what);

    QString MyCallSign() const override;
    QString AwardsConnection() const override;
    QString DbConnection() const override;
    QString LogConnection() const override;
    QString LogName() const override;
    void SetCallsign(const QString& call) override;
    QString FieldText(Field field) const override;
    void SetFieldText(Field field, const QString& text) override;
    void SaveQso() override;
    void ClearQso() override;

private:
    class NewQsoPanel& Panel() const;
    // The panel, refused while a box waits for the operator.
    class NewQsoPanel& PanelToChange() const;

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    std::unique_ptr<AutomationServer> server_;
};
