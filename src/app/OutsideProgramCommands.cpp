#include "app/OutsideProgramCommands.h"

#include "app/AppLogging.h"
#include "app/CwSkimmerCommands.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideClipboardCommands.h"
#include "app/TfmEditNewQso.h"
#include "core/AdifItems.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "platform/ProcessHelpers.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kOutsideLinksWindow = QStringLiteral("TfmEditNewQso");

void NameItem(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

} // namespace

OutsideProgramCommands::OutsideProgramCommands(TAdm& adm, TfmEditNewQso& window)
    : QObject(&window), Programs(this), adm_(adm), window_(window),
      entry_(*window.NewQSOPanel, [&window] { return window.CurrentLog().HasTable(); }),
      handOver_(entry_, adm.CurrentModeText) {
    wsjtx_ = std::make_unique<WsjtxUdpLink>(entry_, adm.CurrentModeText);
    NameItem(CwSkimmer1, "CwSkimmer1", QStringLiteral("CwSkimmer"));
    NameItem(WSJTX1, "WSJTX1", QStringLiteral("WSJT-X (v1.1, r3496) or over"));
    NameItem(ROS, "ROS", QStringLiteral("ROS v.6.6.8"));
    NameItem(Mone1, "Mone1", QStringLiteral("None"));
    NameItem(DetDDEConnectBt, "DetDDEConnectBt", QStringLiteral("Connect"));
    NameItem(MixDDEConnectBt, "MixDDEConnectBt", QStringLiteral("Disconnect"));
    DetDDEConnectBt.setCheckable(true);
    FormStorage& storage = window.FormStorage1();
    for (QAction* item : {&CwSkimmer1, &WSJTX1, &ROS, &Mone1}) {
        item->setCheckable(true);
        Programs.addAction(item);
        ExtProgrammMenu.addAction(item);
        item->setChecked(
            storage.ReadValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), item == &Mone1).toBool());
        connect(item, &QAction::triggered, this, [&storage, item] {
            storage.SaveValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), true);
        });
    }
    for (QAction* item : Programs.actions())
        connect(item, &QAction::toggled, this, [&storage, item](bool on) {
            if (!on)
                storage.SaveValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), false);
        });
    ExtProgrammMenu.setObjectName(QStringLiteral("ExtProgrammMenu"));
    DetDDEConnectBt.setMenu(&ExtProgrammMenu);

    auto* bar = new QToolBar(QStringLiteral("Outside programs"), &window);
    bar->setObjectName(QStringLiteral("OutsideProgramsToolBar"));
    bar->addAction(&DetDDEConnectBt);
    bar->addAction(&MixDDEConnectBt);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(&DetDDEConnectBt)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    window.addToolBar(bar);

    connect(&DetDDEConnectBt, &QAction::triggered, this, &OutsideProgramCommands::DetDDEConnectBtClick);
    connect(&MixDDEConnectBt, &QAction::triggered, this, &OutsideProgramCommands::MixDDEConnectBtClick);
    connect(&window.Fldigi2, &QAction::triggered, this, &OutsideProgramCommands::Fldigi2Click);
    window.Fldigi2.setCheckable(true);
    connect(&fldigi_, &FldigiLogServer::RecordLogged, this, &OutsideProgramCommands::FldigiLogQso);
    connect(wsjtx_.get(), &WsjtxUdpLink::Problem, this, &OutsideProgramCommands::ShowProblem);
    connect(&fldigi_, &FldigiLogServer::Problem, this, &OutsideProgramCommands::ShowProblem);
    connect(&commandPort_, &UdpCommandPort::Problem, this, &OutsideProgramCommands::ShowProblem);
    connect(wsjtx_.get(), &WsjtxUdpLink::Heard, this, [this] { DetDDEConnectBt.setChecked(true); });

    RosLink::Entry rosEntry;
    NewQsoPanel* panel = window.NewQSOPanel;
    rosEntry.Mode = [panel] { return panel->Mode.currentText(); };
    rosEntry.SetMode = [panel](const QString& mode) { panel->SetMode(mode); };
    rosEntry.SaveMode = [&adm](const QString& mode) { adm.CurrentModeText = mode; };
    rosEntry.SetConnectButton = [this](bool down) { DetDDEConnectBt.setChecked(down); };
    rosEntry.RefreshFromRig = [&window] {
        if (auto* rig = window.findChild<TfmOmniRig*>())
            rig->RefreshRig();
    };
    ros_ = std::make_unique<RosLink>(std::move(rosEntry));
    new OutsideClipboardCommands(adm, window, entry_, ROS, DetDDEConnectBt, this);
    ExtProgramTimer.setInterval(1000);
    connect(&ExtProgramTimer, &QTimer::timeout, this, &OutsideProgramCommands::ExtProgramTimerTimer);

    connect(&commandPort_, &UdpCommandPort::SaveRequested, this,
            [this] { window_.NewQSOPanel->SaveQso.trigger(); });
    commandPort_.Listen(StoredAddress(QStringLiteral("UdpCommandAddress")),
                        StoredPort(QStringLiteral("UdpCommandPort"), UdpCommandPort::DefaultPort));
}

OutsideProgramCommands::~OutsideProgramCommands() = default;

QHostAddress OutsideProgramCommands::StoredAddress(const QString& name) const {
    const QString text =
        window_.FormStorage1().ReadValue(kOutsideLinksWindow, name, QStringLiteral("127.0.0.1")).toString().trimmed();
    const QHostAddress address(text);
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

quint16 OutsideProgramCommands::StoredPort(const QString& name, quint16 byDefault) const {
    const int port = window_.FormStorage1().ReadValue(kOutsideLinksWindow, name, int(byDefault)).toInt();
    return port >= 0 && port <= 65535 ? quint16(port) : byDefault;
}

void OutsideProgramCommands::ShowProblem(const QString& text) {
    qCWarning(lcApp).noquote() << text;
    // A permanent part of the status bar: a passing message would hide the bar's other notices.
    if (!problem_) {
        problem_ = new QLabel(&window_);
        problem_->setObjectName(QStringLiteral("OutsideLinkProblem"));
        problem_->setStyleSheet(QStringLiteral("QLabel { color: darkred; }"));
        window_.statusBar()->addPermanentWidget(problem_);
    }
    problem_->setText(text);
    problem_->setToolTip(text);
    problem_->show();
}

QString OutsideProgramCommands::StoredPath(const QString& name, const QString& defaultPath) const {
    QString path = window_.FormStorage1().ReadValue(kOutsideLinksWindow, name, defaultPath).toString().trimmed();
    path.remove(QLatin1Char('"'));
    return path;
}

void OutsideProgramCommands::StartIfNotRunning(const QString& pathSetting, const QString& defaultPath) {
    const QString path = StoredPath(pathSetting, defaultPath);
    if (path.isEmpty() || IsProgramRunning(QFileInfo(path).fileName()))
        return;
    // A program that cannot be started gives no message; the button stays up.
    QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void OutsideProgramCommands::DetDDEConnectBtClick() {
    DetDDEConnectBt.setChecked(false);
    ExtProgramTimer.start();
    if (WSJTX1.isChecked()) {
        StartIfNotRunning(QStringLiteral("WsjtxPath"), QString());
        if (wsjtx_->Listen(StoredAddress(QStringLiteral("WsjtxUdpAddress")),
                           StoredPort(QStringLiteral("WsjtxUdpPort"), WsjtxUdpLink::DefaultPort)))
            DetDDEConnectBt.setChecked(true);
    } else if (CwSkimmer1.isChecked()) {
        if (auto* skimmer = window_.findChild<CwSkimmerCommands*>()) {
            skimmer->PrepareCwSkimmerIni();
            StartIfNotRunning(QStringLiteral("CwSkimmerPath"), CwSkimmerCommands::DefaultProgramPath());
            skimmer->ConnectCwSkimmer();
        }
    } else if (ROS.isChecked()) {
        StartIfNotRunning(QStringLiteral("ROSPath"), QString());
    }
}

void OutsideProgramCommands::MixDDEConnectBtClick() {
    ExtProgramTimer.stop();
    wsjtx_->Close();
    if (auto* skimmer = window_.findChild<CwSkimmerCommands*>())
        skimmer->Link().Close();
    DetDDEConnectBt.setChecked(false);
}

void OutsideProgramCommands::ExtProgramTimerTimer() {
    if (ROS.isChecked())
        ros_->PollRos(StoredPath(QStringLiteral("ROSPath"), QString()));
    else if (CwSkimmer1.isChecked())
        if (auto* skimmer = window_.findChild<CwSkimmerCommands*>())
            DetDDEConnectBt.setChecked(skimmer->Link().IsConnected());
}

void OutsideProgramCommands::Fldigi2Click() {
    if (window_.Fldigi2.isChecked()) {
        if (!fldigi_.Listen(StoredAddress(QStringLiteral("FldigiLogAddress")),
                            StoredPort(QStringLiteral("FldigiLogPort"), FldigiLogServer::DefaultPort)))
            window_.Fldigi2.setChecked(false);
    } else {
        fldigi_.Close();
    }
}

void OutsideProgramCommands::FldigiLogQso(const QString& adif) {
    QHash<QString, QString> fields;
    for (const QString& line : ParseAdifRecord(adif)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            fields.insert(line.left(equals).toUpper(), line.mid(equals + 1));
    }
    if (handOver_.LogContact(fields))
        return;
    // A record without a call still asks for the save, which then says what is missing.
    window_.NewQSOPanel->Calling.clear();
    window_.NewQSOPanel->SaveQso.trigger();
}
