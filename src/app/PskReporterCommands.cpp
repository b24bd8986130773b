/*
 * Puts the reporting switch and the map command into the Tools menu and sets up the reporter
 * behind them. The constructor restores the switch and the collector's address from the form
 * storage, connects the two actions and hands the reporter to the main window's actions. The
 * reporter learns the station's data through hooks that ask the host when they are called. A click
 * on the switch changes the reporter and the stored value together, so the next start finds the
 * same state.
 */
#include "app/PskReporterCommands.h"

#include "app/MainWindowActions.h"
#include "app/MainWindowHost.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "core/FileHelpers.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "platform/HttpHelpers.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kPskWindow = QStringLiteral("TfmEditNewQso");
const QString kSwitch = QStringLiteral("PSKAutomaticPropagationReporter2_Checked");

PskReporter::Hooks ReporterHooks(MainWindowHost& host) {
    PskReporter::Hooks hooks;
    hooks.Online = [] { return IsInternetConnected(); };
    const QString program = PskReporter::ProgramText(ProgramVersionText());
    // The log is read at each call, so a log opened later is picked up without building the
    // reporter again; with no log open, call and locator stay empty. The program text is fixed
    // once and copied in. The host is held by reference and must outlive the hooks.
    hooks.Receiver = [&host, program] {
        PskReceiverInfo receiver;
        if (const std::optional<LogConfig>& log = host.CurrentLog().Current()) {
            receiver.Callsign = log->CallSign.trimmed();
            receiver.Locator = log->Grid.trimmed();
        }
        receiver.DecodingSoftware = program;
        receiver.Antenna = QStringLiteral(" ");
        return receiver;
    };
    return hooks;
}

} // namespace

PskReporterCommands::PskReporterCommands(QMainWindow& window, MainWindowHost& host,
                                         MainWindowActions& windowActions)
    : QObject(&window), window_(window), host_(host), windowActions_(windowActions),
      reporter_(ReporterHooks(host)) {
    PSKAutomaticPropagationReporter2.setObjectName(QStringLiteral("PSKAutomaticPropagationReporter2"));
    PSKAutomaticPropagationReporter2.setText(QStringLiteral("PSK Automatic Propagation Reporter"));
    PSKAutomaticPropagationReporter2.setCheckable(true);
    OpenPskReporterMap.setObjectName(QStringLiteral("OpenPskReporterMap"));
    OpenPskReporterMap.setText(QStringLiteral("PSK Reporter map of my call"));
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    FormStorage& storage = host.FormStorage1();
    PSKAutomaticPropagationReporter2.setChecked(storage.ReadValue(kPskWindow, kSwitch, false).toBool());
    // setChecked does not emit triggered, so the restored state has to be passed to the reporter
    // here.
    reporter_.SetEnabled(PSKAutomaticPropagationReporter2.isChecked());
    const QString collector =
        storage.ReadValue(kPskWindow, QStringLiteral("PskReporterCollector"), QString::fromLatin1(PskReporter::CollectorHost))
            .toString()
            .trimmed();
    const int port = storage.ReadValue(kPskWindow, QStringLiteral("PskReporterPort"), int(PskReporter::CollectorPort)).toInt();
    // The range is checked before the cast, as quint16 would wrap a stored 70000 to 4464. Zero,
    // negative and too large values, and text that is no number (toInt gives 0), fall back to the
    // default port.
    reporter_.SetCollector(collector, static_cast<quint16>(port > 0 && port < 65536 ? port : PskReporter::CollectorPort));
    if (auto* tools = window.menuBar()->findChild<QMenu*>(QStringLiteral("Tools1"))) {
        tools->addSeparator();
        tools->addActions({&PSKAutomaticPropagationReporter2, &OpenPskReporterMap});
    }
    connect(&PSKAutomaticPropagationReporter2, &QAction::triggered, this,
            &PskReporterCommands::PSKAutomaticPropagationReporter2Click);
    connect(&OpenPskReporterMap, &QAction::triggered, this, &PskReporterCommands::OpenPskReporterMapClick);
    // A plain pointer to a member of this object, valid as long as this object lives.
    windowActions.SetPskReporter(&reporter_);
    // The developer sees each report in the cluster window's text.
    if (const TAdm* adm = Adm(); adm && adm->DeveloperMode) {
        connect(&reporter_, &PskReporter::Reported, this,
                [&window](const QString& call, const QString& mode, const QString& freq) {
                    // The panel is looked up at each report, so it may be missing or be created
                    // later.
                    if (auto* telnet = window.findChild<TelnetPanel2*>())
                        telnet->TelnetMemo.appendPlainText(call + QLatin1Char(' ') + mode + QLatin1Char(' ') + freq);
                });
    }
}

PskReporterCommands::~PskReporterCommands() = default;

void PskReporterCommands::PSKAutomaticPropagationReporter2Click() {
    // The action toggled itself; the history stays for when it is on again.
    const bool on = PSKAutomaticPropagationReporter2.isChecked();
    reporter_.SetEnabled(on);
    host_.FormStorage1().SaveValue(kPskWindow, kSwitch, on);
}

void PskReporterCommands::OpenPskReporterMapClick() {
    const std::optional<LogConfig>& log = host_.CurrentLog().Current();
    if (OpenUrl)
        OpenUrl(PskReporter::MapPage(log ? log->CallSign : QString()));
}
