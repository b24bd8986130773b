/*
 * Connects the signals of the CW Skimmer link to the places that use them: routed lines go to the
 * telnet panel, spot lines to the spot table, calls to the entry field and socket errors to the
 * window title. The link itself does the receiving; the methods here only decide what may
 * overwrite what the operator sees. PrepareCwSkimmerIni and ConnectCwSkimmer use the same link
 * object, so the settings file gets the port stored in the link.
 */
#include "app/CwSkimmerCommands.h"

#include "app/ClusterSpotCommands.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "cluster/skimmer/SkimmerIni.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QMainWindow>

CwSkimmerCommands::CwSkimmerCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                     MainWindowControls& controls, TelnetPanel2& telnet,
                                     ClusterSpotCommands& spots)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), telnet_(telnet),
      link_(this) {
    setObjectName(QStringLiteral("CwSkimmerCommands"));
    connect(&link_, &SkimmerLink::LinesRouted, &telnet_, &TelnetPanel2::ShowRouted);
    connect(&link_, &SkimmerLink::SpotLinesReceived, &spots.Spots(),
            qOverload<const QStringList&>(&ClusterSpots::LoadToTelnetDxClaster));
    connect(&link_, &SkimmerLink::CallClicked, this, &CwSkimmerCommands::TakeClickedCall);
    connect(&link_, &SkimmerLink::CallSpotted, this, &CwSkimmerCommands::TakeSpottedCall);
    connect(&link_, &SkimmerLink::SocketError, &main_, [this](int code) {
        // The title is remembered only when it is not already an error text. With "Log" followed
        // by errors 1 and 2, the second error finds "Socket error (1)" and keeps "Log" as the
        // title to restore.
        if (errorTitle_.isEmpty() || main_.windowTitle() != errorTitle_)
            titleBeforeError_ = main_.windowTitle();
        errorTitle_ = QStringLiteral("Socket error (%1)").arg(code);
        main_.setWindowTitle(errorTitle_);
    });
    // Once CW Skimmer answers again the window's own title comes back.
    connect(&link_, &SkimmerLink::Connected, &main_, [this] {
        // A title that was set by something else in the meantime is left alone.
        if (!errorTitle_.isEmpty() && main_.windowTitle() == errorTitle_)
            main_.setWindowTitle(titleBeforeError_);
        errorTitle_.clear();
    });
    connect(&link_, &SkimmerLink::TextReceived, this, [this](const QString& text) {
        // Tested for each text, so switching the mode takes effect without a new connection.
        if (adm_.DeveloperMode)
            telnet_.AddTalkLine(text);
    });
}

QString CwSkimmerCommands::DefaultProgramPath() {
    return QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files (x86)/Afreet/CwSkimmer/CwSkimmer.exe");
}

void CwSkimmerCommands::PrepareCwSkimmerIni() {
    const QString program =
        host_.FormStorage1()
            .ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CwSkimmerPath"), DefaultProgramPath())
            .toString();
    // A blank stored path leaves the settings file untouched.
    if (!program.trimmed().isEmpty())
        SkimmerIni::PrepareCwSkimmerIni(program, link_.Port);
}

void CwSkimmerCommands::ConnectCwSkimmer() {
    link_.ConnectCwSkimmer(telnet_.StoredLogin());
}

void CwSkimmerCommands::TakeClickedCall(const QString& call) {
    NewQsoPanel* entry = controls_.NewQSOPanel;
    if (!entry || call.isEmpty())
        return;
    // The signal carries only the call, so the target is worked out from an assumed window class.
    switch (SkimmerSession::TargetOf(QLatin1String(SkimmerSession::AssumedWindowClass))) {
    case SkimmerSession::ClickTarget::Call:
        entry->Calling.setText(call);
        break;
    case SkimmerSession::ClickTarget::CallWhenEmpty:
        // A call already typed is kept.
        if (entry->Calling.text().isEmpty())
            entry->Calling.setText(call);
        break;
    case SkimmerSession::ClickTarget::SignalMenu:
    case SkimmerSession::ClickTarget::None:
        break;
    }
    // The focus moves to the call field even when its text was left as it was.
    entry->Calling.setFocus();
}

// Unlike a click, a spotted call fills only an empty field and does not move the focus, so typing
// elsewhere goes on undisturbed.
void CwSkimmerCommands::TakeSpottedCall(const QString& call) {
    NewQsoPanel* entry = controls_.NewQSOPanel;
    if (entry && entry->Calling.text().isEmpty())
        entry->Calling.setText(call);
}
