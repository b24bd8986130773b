#include "app/OutsideProgramCommands.h"

#include "app/AppLogging.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "core/AdifItems.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "widgets/FormStorage.h"

#include <QHash>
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
    NameItem(WSJTX1, "WSJTX1", QStringLiteral("WSJT-X (v1.1, r3496) or over"));
    NameItem(Mone1, "Mone1", QStringLiteral("None"));
    NameItem(DetDDEConnectBt, "DetDDEConnectBt", QStringLiteral("Connect"));
    NameItem(MixDDEConnectBt, "MixDDEConnectBt", QStringLiteral("Disconnect"));
    DetDDEConnectBt.setCheckable(true);
    FormStorage& storage = window.FormStorage1();
    for (QAction* item : {&WSJTX1, &Mone1}) {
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

void OutsideProgramCommands::DetDDEConnectBtClick() {
    DetDDEConnectBt.setChecked(false);
    if (WSJTX1.isChecked() &&
        wsjtx_->Listen(StoredAddress(QStringLiteral("WsjtxUdpAddress")),
                       StoredPort(QStringLiteral("WsjtxUdpPort"), WsjtxUdpLink::DefaultPort)))
        DetDDEConnectBt.setChecked(true);
}

void OutsideProgramCommands::MixDDEConnectBtClick() {
    wsjtx_->Close();
    DetDDEConnectBt.setChecked(false);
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
