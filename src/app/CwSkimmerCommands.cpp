#include "app/CwSkimmerCommands.h"

#include "app/ClusterSpotCommands.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "cluster/skimmer/SkimmerIni.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "widgets/FormStorage.h"

#include <QDir>

CwSkimmerCommands::CwSkimmerCommands(TAdm& adm, TfmEditNewQso& window, TelnetPanel2& telnet,
                                     ClusterSpotCommands& spots)
    : QObject(&window), adm_(adm), main_(window), telnet_(telnet), link_(this) {
    setObjectName(QStringLiteral("CwSkimmerCommands"));
    connect(&link_, &SkimmerLink::LinesRouted, &telnet_, &TelnetPanel2::ShowRouted);
    connect(&link_, &SkimmerLink::SpotLinesReceived, &spots.Spots(),
            qOverload<const QStringList&>(&ClusterSpots::LoadToTelnetDxClaster));
    connect(&link_, &SkimmerLink::CallClicked, this, &CwSkimmerCommands::TakeClickedCall);
    connect(&link_, &SkimmerLink::CallSpotted, this, &CwSkimmerCommands::TakeSpottedCall);
    connect(&link_, &SkimmerLink::SocketError, &main_, [this](int code) {
        main_.setWindowTitle(QStringLiteral("Socket error (%1)").arg(code));
    });
    connect(&link_, &SkimmerLink::TextReceived, this, [this](const QString& text) {
        if (adm_.DeveloperMode)
            telnet_.TelnetMemoTalk.appendPlainText(text);
    });
}

QString CwSkimmerCommands::DefaultProgramPath() {
    return QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files (x86)/Afreet/CwSkimmer/CwSkimmer.exe");
}

void CwSkimmerCommands::PrepareCwSkimmerIni() {
    const QString program =
        main_.FormStorage1()
            .ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CwSkimmerPath"), DefaultProgramPath())
            .toString();
    if (!program.trimmed().isEmpty())
        SkimmerIni::PrepareCwSkimmerIni(program, link_.Port);
}

void CwSkimmerCommands::ConnectCwSkimmer() {
    link_.ConnectCwSkimmer(telnet_.StoredLogin());
}

void CwSkimmerCommands::TakeClickedCall(const QString& call) {
    NewQsoPanel* entry = main_.NewQSOPanel;
    if (!entry || call.isEmpty())
        return;
    switch (SkimmerSession::TargetOf(QLatin1String(SkimmerSession::AssumedWindowClass))) {
    case SkimmerSession::ClickTarget::Call:
        entry->Calling.setText(call);
        break;
    case SkimmerSession::ClickTarget::CallWhenEmpty:
        if (entry->Calling.text().isEmpty())
            entry->Calling.setText(call);
        break;
    case SkimmerSession::ClickTarget::SignalMenu:
    case SkimmerSession::ClickTarget::None:
        break;
    }
    entry->Calling.setFocus();
}

void CwSkimmerCommands::TakeSpottedCall(const QString& call) {
    NewQsoPanel* entry = main_.NewQSOPanel;
    if (entry && entry->Calling.text().isEmpty())
        entry->Calling.setText(call);
}
