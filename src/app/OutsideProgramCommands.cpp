/*
 * Links the log to one outside program, chosen in an exclusive action group, with the Connect
 * button held down as the sign of a live link. Connecting starts the program if needed and opens
 * its link; from then on ExtProgramTimer polls the ticked program every second and corrects the
 * button. DDETimer retries every five seconds, for CwSkimmer alone. The program links work on the
 * new-QSO panel through the shared entry_. The fldigi log server and the UDP command port run
 * beside all this, whichever program is ticked.
 */
#include "app/OutsideProgramCommands.h"

#include "app/AppLogging.h"
#include "app/CwSkimmerCommands.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideClipboardCommands.h"
#include "app/TfmExternalPrograms.h"
#include "core/StepPlace.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "platform/ProcessHelpers.h"
#include "station/outside/ConnectPictures.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kOutsideLinksWindow = QStringLiteral("TfmEditNewQso");

// The chosen program is linked once the current log is open: the start-up
// lets events run while it loads, and a poll before then would hand the
// program's call to an analysis without its tables.
constexpr StepPlace kOutsideProgramLink{StepFlow::Startup, 4450, "outside program link", StepGuard::Guarded};

// The object name is more than a label: with "_Checked" added it is the key of the stored choice,
// and it also picks the Connect button's picture. Changing one loses the operator's stored choice.
void NameItem(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

} // namespace

// The new-QSO panel must exist already, since entry_ is built on a reference to it. The log is
// asked for through a callback because it may be opened or changed later.
OutsideProgramCommands::OutsideProgramCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                               MainWindowControls& controls, MainMenuItems& menuItems)
    : QObject(&window), Programs(this), adm_(adm), window_(window), host_(host), controls_(controls),
      menuItems_(menuItems), entry_(*controls.NewQSOPanel, [&host] { return host.CurrentLog().HasTable(); }),
      handOver_(entry_, adm.CurrentModeText) {
    wsjtx_ = std::make_unique<WsjtxUdpLink>(entry_, adm.CurrentModeText);
    NameItem(TrueTTy1, "TrueTTy1", QStringLiteral("TrueTTY"));
    NameItem(CwSkimmer1, "CwSkimmer1", QStringLiteral("CwSkimmer"));
    NameItem(WSJTX1, "WSJTX1", QStringLiteral("WSJT-X (v1.1, r3496) or over"));
    NameItem(wsjt61, "wsjt61", QStringLiteral("WSJT 6,7,9 (In test mode)"));
    NameItem(ROS, "ROS", QStringLiteral("ROS v.6.6.8"));
    NameItem(Mone1, "Mone1", QStringLiteral("None"));
    NameItem(DetDDEConnectBt, "DetDDEConnectBt", QStringLiteral("Connect"));
    NameItem(MixDDEConnectBt, "MixDDEConnectBt", QStringLiteral("Disconnect"));
    DetDDEConnectBt.setCheckable(true);
    FormStorage& storage = host.FormStorage1();
    for (QAction* item : {&TrueTTy1, &CwSkimmer1, &WSJTX1, &wsjt61, &ROS, &Mone1}) {
        item->setCheckable(true);
        Programs.addAction(item);
        ExtProgrammMenu.addAction(item);
        // With nothing stored only "None" is ticked. The group is exclusive, so ticking one item
        // here unticks the one ticked before it.
        item->setChecked(
            storage.ReadValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), item == &Mone1).toBool());
        connect(item, &QAction::triggered, this, [&storage, item] {
            storage.SaveValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), true);
        });
    }
    // Connected only after all items are restored, as the unticking during the restore would
    // otherwise be saved as a choice. Later, going from "None" to ROS saves ROS_Checked as true
    // through triggered and Mone1_Checked as false through toggled.
    for (QAction* item : Programs.actions())
        connect(item, &QAction::toggled, this, [&storage, item](bool on) {
            if (!on)
                storage.SaveValue(kOutsideLinksWindow, item->objectName() + QStringLiteral("_Checked"), false);
        });
    ExtProgrammMenu.setObjectName(QStringLiteral("ExtProgrammMenu"));
    NameItem(Externalprograms1, "Externalprograms1", QStringLiteral("External programs"));
    ExtProgrammMenu.addSeparator();
    ExtProgrammMenu.addAction(&Externalprograms1);
    // The same action sits in the Settings menu as well, if the window has that menu.
    if (auto* settings = window.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&Externalprograms1);
    connect(&Externalprograms1, &QAction::triggered, this, &OutsideProgramCommands::Externalprograms1Click);
    DetDDEConnectBt.setMenu(&ExtProgrammMenu);

    auto* bar = new QToolBar(QStringLiteral("Outside programs"), &window);
    bar->setObjectName(QStringLiteral("OutsideProgramsToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MixDDEConnectBt.setIcon(QIcon(ConnectPictures::Disconnect()));
    SetExternalProgramImage();
    connect(&Programs, &QActionGroup::triggered, this, &OutsideProgramCommands::SetExternalProgramImage);
    bar->addAction(&DetDDEConnectBt);
    bar->addAction(&MixDDEConnectBt);
    // A click on the button itself connects; only its arrow opens the list of programs.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(&DetDDEConnectBt)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    window.addToolBar(bar);

    connect(&DetDDEConnectBt, &QAction::triggered, this, &OutsideProgramCommands::DetDDEConnectBtClick);
    connect(&MixDDEConnectBt, &QAction::triggered, this, &OutsideProgramCommands::MixDDEConnectBtClick);
    connect(&menuItems.Fldigi2, &QAction::triggered, this, &OutsideProgramCommands::Fldigi2Click);
    menuItems.Fldigi2.setCheckable(true);
    connect(&fldigi_, &FldigiLogServer::RecordLogged, this, &OutsideProgramCommands::FldigiLogQso);
    connect(wsjtx_.get(), &WsjtxUdpLink::Problem, this, &OutsideProgramCommands::ShowProblem);
    connect(&fldigi_, &FldigiLogServer::Problem, this, &OutsideProgramCommands::ShowProblem);
    connect(&commandPort_, &UdpCommandPort::Problem, this, &OutsideProgramCommands::CommandPortTaken);
    connect(wsjtx_.get(), &WsjtxUdpLink::Heard, this, [this] { DetDDEConnectBt.setChecked(true); });

    // RosLink reaches the panel, the stored mode and the button only through these callbacks. They
    // hold the panel's bare pointer, so the panel has to outlive the link's use.
    RosLink::Entry rosEntry;
    NewQsoPanel* panel = controls.NewQSOPanel;
    rosEntry.Mode = [panel] { return panel->Mode.currentText(); };
    rosEntry.SetMode = [panel](const QString& mode) { panel->SetMode(mode); };
    rosEntry.SaveMode = [&adm](const QString& mode) { adm.CurrentModeText = mode; };
    rosEntry.SetConnectButton = [this](bool down) { DetDDEConnectBt.setChecked(down); };
    rosEntry.RefreshFromRig = [this] { RefreshFromRig(); };
    ros_ = std::make_unique<RosLink>(std::move(rosEntry));
    new OutsideClipboardCommands(adm, window, controls, entry_, ROS, DetDDEConnectBt, this);
    BridgeWindow bridgeWindow;
    bridgeWindow.SetConnectButton = [this](bool down) { DetDDEConnectBt.setChecked(down); };
    bridgeWindow.RefreshFromRig = [this] { RefreshFromRig(); };
    bridgeWindow.IsRunning = [](const QString& program) { return IsProgramRunning(program); };
    // Takes SavedContacts from the UDP link, so wsjtx_ has to be made before this. Both file
    // bridges get the same window callbacks.
    wsjtxFiles_ =
        std::make_unique<WsjtxFileBridge>(entry_, adm.CurrentModeText, wsjtx_->SavedContacts(), bridgeWindow);
    wsjt6_ = std::make_unique<Wsjt6FileBridge>(entry_, adm.CurrentModeText, bridgeWindow);
    // Both timers are only set up here; ConnectExternalProgram starts this one, the Connect button
    // or a dropped CwSkimmer link starts DDETimer.
    ExtProgramTimer.setInterval(1000);
    connect(&ExtProgramTimer, &QTimer::timeout, this, &OutsideProgramCommands::ExtProgramTimerTimer);
    DDETimer.setInterval(5000);
    connect(&DDETimer, &QTimer::timeout, this, &OutsideProgramCommands::DDETimerTimer);

    // A save asked for over UDP triggers the same action as the operator's own save.
    connect(&commandPort_, &UdpCommandPort::SaveRequested, this,
            [this] { controls_.NewQSOPanel->SaveQso.trigger(); });
    // Listening starts with the program, whichever outside program is chosen. It comes after the
    // Problem signal is connected, so that a port already taken is reported at once.
    commandPort_.Listen(StoredAddress(QStringLiteral("UdpCommandAddress")),
                        StoredPort(QStringLiteral("UdpCommandPort"), UdpCommandPort::DefaultPort));
}

OutsideProgramCommands::~OutsideProgramCommands() = default;

void OutsideProgramCommands::SetExternalProgramImage() {
    const QAction* ticked = Programs.checkedAction();
    DetDDEConnectBt.setIcon(QIcon(ConnectPictures::ForProgram(ticked ? ticked->objectName() : QString())));
}

// Takes numeric addresses only: a host name such as "localhost" does not parse and falls back to
// the loopback address, as does an empty text.
QHostAddress OutsideProgramCommands::StoredAddress(const QString& name) const {
    const QString text = host_.FormStorage1()
                             .ReadValue(kOutsideLinksWindow, name, QStringLiteral("127.0.0.1"))
                             .toString()
                             .trimmed();
    const QHostAddress address(text);
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

// Values outside 0 to 65535 give the default, so 70000 and -1 are refused while 0 is passed on.
quint16 OutsideProgramCommands::StoredPort(const QString& name, quint16 byDefault) const {
    const int port = host_.FormStorage1().ReadValue(kOutsideLinksWindow, name, int(byDefault)).toInt();
    return port >= 0 && port <= 65535 ? quint16(port) : byDefault;
}

// One label serves all problems: it is made at the first one, and a later text replaces the
// earlier.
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

void OutsideProgramCommands::CommandPortTaken(const QString& text) {
    qCWarning(lcApp).noquote() << text;
    // Every start of a second log on this computer meets the port taken: said once, short enough
    // for the status bar, with the setting that chooses another.
    QString file = host_.FormStorage1().Store().FilePath();
    // The slash at the end keeps a folder that merely begins alike from matching: with home
    // "/home/op", "/home/op/a.ini" becomes "~/a.ini" and "/home/op2/a.ini" stays whole.
    const QString home = QDir::homePath() + QLatin1Char('/');
    if (file.startsWith(home))
        file = QStringLiteral("~/") + file.mid(home.size());
    const quint16 port = StoredPort(QStringLiteral("UdpCommandPort"), UdpCommandPort::DefaultPort);
    // The last two texts go in with a single arg call, so a percent sign with a digit in the first
    // is not taken for the place of the second.
    window_.statusBar()->showMessage(
        QStringLiteral("UDP port %1 is taken: \"ADD\" datagrams are not heard. Another port: UdpCommandPort in [%2] of %3")
            .arg(port)
            .arg(FormStorage::KeyPath(kOutsideLinksWindow), file));
}

QString OutsideProgramCommands::StoredPath(const QString& name) const {
    return TfmExternalPrograms::StoredPath(host_.FormStorage1(), name);
}

// Read afresh for each poll, so a path changed in the settings counts from the next tick. The
// status file lies in the temporary folder, the other two in the data folder.
WsjtxFileBridge::Files OutsideProgramCommands::StoredWsjtxFiles() const {
    const QDir data(StoredPath(QStringLiteral("WsjtxDataFolder")));
    WsjtxFileBridge::Files files;
    files.Program = StoredPath(QStringLiteral("WsjtxPath"));
    files.SettingsFile = StoredPath(QStringLiteral("WsjtxSettingsFile"));
    files.StatusFile = QDir(StoredPath(QStringLiteral("WsjtxTempFolder"))).filePath(QStringLiteral("wsjtx_status.txt"));
    files.AllTxt = data.filePath(QStringLiteral("ALL.TXT"));
    files.LogFile = data.filePath(QStringLiteral("wsjtx_log.adi"));
    return files;
}

// Compares the file name only, so a copy running from another folder counts as running and no
// second one is started. The program gets its own folder as working directory.
void OutsideProgramCommands::StartIfNotRunning(const QString& pathSetting) {
    const QString path = StoredPath(pathSetting);
    if (path.isEmpty() || IsProgramRunning(QFileInfo(path).fileName()))
        return;
    // A program that cannot be started gives no message; the button stays up.
    QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

// Does nothing while the window has no TfmOmniRig.
void OutsideProgramCommands::RefreshFromRig() {
    if (auto* rig = window_.findChild<TfmOmniRig*>())
        rig->RefreshRig();
}

void OutsideProgramCommands::AddSteps(StepRegistry& steps) {
    // Only registers the step; the link is made when the start-up flow reaches it. Unlike the
    // Connect button it does not start DDETimer, so retries begin only after a CwSkimmer link has
    // dropped.
    steps.Add(kOutsideProgramLink, [this] {
        if (TfmExternalPrograms::AutoStart(host_.FormStorage1()))
            ConnectExternalProgram(true);
    });
}

void OutsideProgramCommands::Externalprograms1Click() {
    TfmExternalPrograms dialog(host_.FormStorage1(), &window_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &dialog);
    host_.Dialogs().ExecModal(dialog);
}

// The retry timer starts before the attempt, so that a connection opened during the call can stop
// it again in DdeClientConv1Open. For the other programs the first timeout stops it.
void OutsideProgramCommands::DetDDEConnectBtClick() {
    DDETimer.start();
    ConnectExternalProgram(true);
}

// Raises the button first, so that it goes down only for a link that is really made. "None"
// matches no branch and leaves it up. ROS, TrueTTY and WSJT are just started here; their polls set
// the button within about a second.
void OutsideProgramCommands::ConnectExternalProgram(bool startIfNeeded) {
    DetDDEConnectBt.setChecked(false);
    ExtProgramTimer.start();
    // The program's own path names it; only a running program is linked, and
    // one that is not running is started once its path is set.
    const auto start = [this, startIfNeeded](const char* pathSetting) {
        if (startIfNeeded)
            StartIfNotRunning(QString::fromLatin1(pathSetting));
    };
    if (WSJTX1.isChecked()) {
        start("WsjtxPath");
        // A successful Listen counts as connected, though no datagram has come yet.
        if (wsjtx_->Listen(StoredAddress(QStringLiteral("WsjtxUdpAddress")),
                           StoredPort(QStringLiteral("WsjtxUdpPort"), WsjtxUdpLink::DefaultPort)))
            DetDDEConnectBt.setChecked(true);
    } else if (CwSkimmer1.isChecked()) {
        if (auto* skimmer = window_.findChild<CwSkimmerCommands*>()) {
            // This code runs again at each retry; without UniqueConnection every attempt would add
            // another connection, and one signal would call the slots several times.
            connect(&skimmer->Link(), &SkimmerLink::Connected, this, &OutsideProgramCommands::DdeClientConv1Open,
                    Qt::UniqueConnection);
            connect(&skimmer->Link(), &SkimmerLink::Dropped, this, &OutsideProgramCommands::LinkDropped,
                    Qt::UniqueConnection);
            // The ini is prepared before the program is started, so a fresh start finds it in
            // place.
            if (startIfNeeded)
                skimmer->PrepareCwSkimmerIni();
            start("CwSkimmerPath");
            skimmer->ConnectCwSkimmer();
        }
    } else if (ROS.isChecked()) {
        start("ROSPath");
    } else if (TrueTTy1.isChecked()) {
        start("TrueTTyPath");
    } else if (wsjt61.isChecked()) {
        start("Wsjt6Path");
    }
}

// Ends the retries; the poll goes on and follows the link's state.
void OutsideProgramCommands::DdeClientConv1Open() {
    DetDDEConnectBt.setEnabled(true);
    DetDDEConnectBt.setChecked(true);
    DDETimer.stop();
}

// A running timer is left alone, since start() would begin its five seconds anew. A drop after the
// operator has ticked another program brings no retry.
void OutsideProgramCommands::LinkDropped() {
    if (CwSkimmer1.isChecked() && !DDETimer.isActive())
        DDETimer.start();
}

void OutsideProgramCommands::DDETimerTimer() {
    // Only a link that opens a connection is retried; the polled ones and
    // "None" need no retry.
    if (!CwSkimmer1.isChecked()) {
        DDETimer.stop();
        return;
    }
    // If the link opens within this call, DdeClientConv1Open has stopped the timer, and the test
    // below ends the retry without a beep.
    ConnectExternalProgram(true);
    adm_.CurrentModeText = controls_.NewQSOPanel->Mode.currentText();
    if (!DDETimer.isActive())
        return;
    // Two beeps a third of the retry apart, while the window goes on working.
    QApplication::beep();
    // 5000 / 3 gives 1666 ms. The timer is tested again then, because the link may have opened or
    // Disconnect been clicked in between.
    QTimer::singleShot(DDETimer.interval() / 3, this, [this] {
        if (!DDETimer.isActive())
            return;
        QApplication::beep();
        DetDDEConnectBt.setChecked(true);
    });
}

// The count tells a poll still under way that the operator disconnected, so its guard does not
// start the timer again. The fldigi server and the command port stay open.
void OutsideProgramCommands::MixDDEConnectBtClick() {
    ++disconnects_;
    ExtProgramTimer.stop();
    DDETimer.stop();
    wsjtx_->Close();
    if (auto* skimmer = window_.findChild<CwSkimmerCommands*>())
        skimmer->Link().Close();
    DetDDEConnectBt.setChecked(false);
}

// The running process is the only sign of a link here. While it is missing, the panel is refreshed
// from the rig instead.
void OutsideProgramCommands::PollTrueTty() {
    const bool running = IsProgramRunning(QStringLiteral("TrueTTy.exe"));
    DetDDEConnectBt.setChecked(running);
    if (!running)
        RefreshFromRig();
}

void OutsideProgramCommands::ExtProgramTimerTimer() {
    // Off while the polls run; a failing poll ends only this tick.
    ExtProgramTimer.stop();
    const quint64 disconnects = disconnects_;
    // Runs on each way out, also after an exception. If the count was 3 at the start and a
    // Disconnect handled during the poll made it 4, the timer stays off; a plain flag would have
    // to be reset somewhere.
    const auto again = qScopeGuard([this, disconnects] {
        if (disconnects_ == disconnects)
            ExtProgramTimer.start();
    });
    try {
        // The group is exclusive, so at most one branch applies; with "None" the tick does nothing
        // and the timer still goes on.
        if (ROS.isChecked())
            ros_->PollRos(StoredPath(QStringLiteral("ROSPath")));
        else if (WSJTX1.isChecked())
            wsjtxFiles_->PollWsjtx(StoredWsjtxFiles());
        else if (wsjt61.isChecked())
            wsjt6_->PollWsjt6(StoredPath(QStringLiteral("Wsjt6Path")));
        else if (TrueTTy1.isChecked())
            PollTrueTty();
        else if (CwSkimmer1.isChecked())
            if (auto* skimmer = window_.findChild<CwSkimmerCommands*>())
                DetDDEConnectBt.setChecked(skimmer->Link().IsConnected());
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "Polling the outside program failed:" << error.what();
    }
}

void OutsideProgramCommands::Fldigi2Click() {
    // The tick has already changed when triggered arrives, so it shows what the operator wants.
    // When the port cannot be opened it is taken back; setChecked does not emit triggered, so this
    // handler is not entered again.
    if (menuItems_.Fldigi2.isChecked()) {
        if (!fldigi_.Listen(StoredAddress(QStringLiteral("FldigiLogAddress")),
                            StoredPort(QStringLiteral("FldigiLogPort"), FldigiLogServer::DefaultPort)))
            menuItems_.Fldigi2.setChecked(false);
    } else {
        fldigi_.Close();
    }
}

// The call field is cleared only if LogContact refuses the record, so that a call already standing
// in the panel is not saved in the record's place.
void OutsideProgramCommands::FldigiLogQso(const QString& adif) {
    if (handOver_.LogContact(EntryHandOver::AdifRecordFields(adif)))
        return;
    // A record without a call still asks for the save, which then says what is missing.
    controls_.NewQSOPanel->Calling.clear();
    controls_.NewQSOPanel->SaveQso.trigger();
}
