/*
 * Answers the calls of outside programs by reading and changing the entry panel of the main
 * window, and tells those programs when the entry was analysed or emptied. Reads go through Panel,
 * while changes go through PanelToChange, which also refuses while a modal window is open.
 * Refusals and failed saves leave as exceptions whose text says why. The server is given this
 * object as its backend and calls it back.
 */
#include "app/AutomationCommands.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/PanelAnalysisHost.h"
#include "data/TAdm.h"
#include "logbook/entry/EntryPanelEvents.h"
#include "logbook/grid/LogGridModel.h"
#include "station/automation/AutomationServer.h"
#include "widgets/MessageDisplay.h"

#include <QApplication>

#include <QDBusConnection>
#include <QMainWindow>
#include <QPointer>
#include <QSqlDatabase>

#include <stdexcept>

// The entry panel must exist by now: Panel throws without it, and the notifications are hooked to
// it here.
AutomationCommands::AutomationCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                       MainWindowControls& controls)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls),
      server_(std::make_unique<AutomationServer>(*this)) {
    server_->Publish(QDBusConnection::sessionBus());
    NewQsoPanel& panel = Panel();
    // The panel's host keeps this function and may outlive this object; the guarded pointer turns
    // a late call into nothing.
    panel.AnalysisHost().NotifyAutomation = [self = QPointer<AutomationCommands>(this)](int what) {
        if (self)
            self->NotifyAutomationClients(what);
    };
    connect(&panel.Events(), &EntryPanelEvents::QsoEmptied, this, [this] { NotifyAutomationClients(0); });
}

// Defined here because the header only forward-declares AutomationServer, and the unique_ptr needs
// the full type to delete it.
AutomationCommands::~AutomationCommands() = default;

bool AutomationCommands::Publish(const QDBusConnection& connection) {
    return server_->Publish(connection);
}

void AutomationCommands::NotifyAutomationClients(int what) {
    if (!adm_.DeveloperMode)
        server_->Refresh(what);
}

NewQsoPanel& AutomationCommands::Panel() const {
    if (controls_.NewQSOPanel == nullptr)
        throw std::runtime_error("The entry panel is not there");
    return *controls_.NewQSOPanel;
}

NewQsoPanel& AutomationCommands::PanelToChange() const {
    // A box's own event loop runs these calls too: the entry it is about stays as it is.
    if (QApplication::activeModalWidget() != nullptr)
        throw std::runtime_error("The log waits for its operator to close a window; the entry was not changed");
    return Panel();
}

QString AutomationCommands::MyCallSign() const {
    // The current log's fields are used only while a log is open; otherwise the caller gets an
    // empty string.
    return host_.LogModel().IsOpen() ? adm_.CurrentLog.CallSign : QString();
}

QString AutomationCommands::AwardsConnection() const {
    return adm_.AwardsConnection().databaseName();
}

QString AutomationCommands::DbConnection() const {
    return adm_.Connection().databaseName();
}

QString AutomationCommands::LogConnection() const {
    return adm_.LogConnection().databaseName();
}

QString AutomationCommands::LogName() const {
    return host_.LogModel().IsOpen() ? adm_.CurrentLog.LogFileName.trimmed() : QString();
}

void AutomationCommands::SetCallsign(const QString& call) {
    PanelToChange().TypeCall(call);
}

namespace {

QLineEdit* LineField(NewQsoPanel& panel, AutomationBackend::Field field) {
    using Field = AutomationBackend::Field;
    switch (field) {
    case Field::Name: return &panel.Name;
    case Field::Qth: return &panel.QTH;
    case Field::State: return &panel.State;
    case Field::Grid: return &panel.mGrid;
    case Field::Iota: return &panel.IOTA;
    // Null means the field is not a line edit; callers then turn to ReportField.
    default: return nullptr;
    }
}

QComboBox& ReportField(NewQsoPanel& panel, AutomationBackend::Field field) {
    // Everything but ReportReceived lands on the sent report, so LineField has to be tried first.
    return field == AutomationBackend::Field::ReportReceived ? panel.Reportrcvd : panel.Reportsent;
}

} // namespace

QString AutomationCommands::FieldText(Field field) const {
    NewQsoPanel& panel = Panel();
    if (QLineEdit* line = LineField(panel, field))
        return line->text();
    return ReportField(panel, field).currentText();
}

void AutomationCommands::SetFieldText(Field field, const QString& text) {
    NewQsoPanel& panel = PanelToChange();
    if (QLineEdit* line = LineField(panel, field))
        line->setText(text);
    else
        ReportField(panel, field).setCurrentText(text);
}

void AutomationCommands::SaveQso() {
    // What the save would have shown the operator goes back to the caller.
    struct Kept : MessageDisplay {
        void ShowMessage(const QString& message) override {
            // Only the first message is kept: if "A" is followed by "B", the caller gets "A".
            if (Text.isEmpty())
                Text = message;
        }
        QString Text;
    } kept;
    using Outcome = QsoSaveController::Outcome;
    switch (PanelToChange().SaveQsoTo(&kept)) {
    case Outcome::Saved:
        return;
    case Outcome::NothingToSave:
        throw std::runtime_error("Field \"Callsign\" must be filled");
    case Outcome::Busy:
        throw std::runtime_error("Another QSO is being saved; this one was not");
    case Outcome::Rejected:
    case Outcome::Failed:
        // Both outcomes share the throw below, which passes on the kept message, or a general one
        // when the save gave none.
        break;
    }
    throw std::runtime_error(kept.Text.isEmpty() ? std::string("The QSO was not saved") : kept.Text.toStdString());
}

void AutomationCommands::ClearQso() {
    // Triggers the panel's own action, so a call from outside takes the same path as the
    // operator's command.
    PanelToChange().EmptyQSO.trigger();
}
