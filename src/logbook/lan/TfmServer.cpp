#include "logbook/lan/TfmServer.h"

#include "data/settings/SecretStore.h"
#include "logbook/lan/LanGroupSecret.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QString kServerWindow = QStringLiteral("TfmServer");

QStringList Texts(const QListWidget& list, bool selectedOnly) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (!selectedOnly || list.item(i)->isSelected())
            texts << list.item(i)->text();
    return texts;
}

} // namespace

TfmServer::TfmServer(FormStorage& storage, SecretStore& secrets, const QString& clientNamesFile, QWidget* parent)
    : QWidget(parent, Qt::Window), storage_(storage), clientNamesFile_(clientNamesFile),
      relay_([&secrets] { return secrets.Read(LanGroupSecret::StoreKey); }) {
    setObjectName(kServerWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VORNIK_Log_Server V.") + ShortVersion(QCoreApplication::applicationVersion()));
    RemoteHostMemo.setObjectName(QStringLiteral("RemoteHostMemo"));
    DstList.setObjectName(QStringLiteral("DstList"));
    for (QListWidget* list : {&RemoteHostMemo, &DstList}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSortingEnabled(true);
    }
    IncludeBtn.setText(QStringLiteral(">"));
    IncAllBtn.setText(QStringLiteral(">>"));
    ExcludeBtn.setText(QStringLiteral("<"));
    StartBtn.setText(QStringLiteral("Start"));
    StopBtn.setText(QStringLiteral("Stop"));
    StopBtn.setEnabled(false);
    MessageMemo.setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo.setReadOnly(true);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(&IncludeBtn);
    moves->addWidget(&IncAllBtn);
    moves->addWidget(&ExcludeBtn);
    moves->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Active connect:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Working Stations:")), 0, 2);
    lists->addWidget(&RemoteHostMemo, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(&DstList, 1, 2);
    edListenAddress.setObjectName(QStringLiteral("edListenAddress"));
    edListenAddress.setText(
        storage_.ReadValue(kServerWindow, QStringLiteral("ListenAddress"), QStringLiteral("127.0.0.1")).toString());
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Listen on")));
    controls->addWidget(&edListenAddress);
    controls->addWidget(&StartBtn);
    controls->addWidget(&StopBtn);
    controls->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(controls);
    layout->addWidget(&MessageMemo);

    connect(&IncludeBtn, &QPushButton::clicked, this,
            [this] { SetAdmitted(relay_.Admitted() + Texts(RemoteHostMemo, true)); });
    connect(&IncAllBtn, &QPushButton::clicked, this,
            [this] { SetAdmitted(relay_.Admitted() + Texts(RemoteHostMemo, false)); });
    connect(&ExcludeBtn, &QPushButton::clicked, this, [this] {
        QStringList kept = relay_.Admitted();
        for (const QString& name : Texts(DstList, true))
            kept.removeAll(name);
        SetAdmitted(kept);
    });
    connect(&StartBtn, &QPushButton::clicked, this, &TfmServer::StartBtnClick);
    connect(&StopBtn, &QPushButton::clicked, this, &TfmServer::StopBtnClick);
    connect(&relay_, &LanRelayHost::EventLine, this, &TfmServer::AddEvent);
    connect(&relay_, &LanRelayHost::EventLine, this, [this](const QString& line) {
        if (line.startsWith(QLatin1String("< a message is sent away")))
            TrimMessages();
    });
    connect(&relay_, &LanRelayHost::ConnectionsChanged, this, &TfmServer::ShowConnections);

    SetAdmitted(ReadClientNames(clientNamesFile_));
    storage_.RestoreGeometry(*this);
    StartBtnClick();
}

TfmServer::~TfmServer() = default;

QString TfmServer::ShortVersion(const QString& version) {
    QString text = version.size() < 2 ? QStringLiteral("0.0.0.0") : version;
    return text.remove(QStringLiteral("0."), Qt::CaseInsensitive);
}

QStringList TfmServer::ReadClientNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}

bool TfmServer::WriteClientNames(const QString& path, const QStringList& names) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const QString& name : names)
        file.write(name.toUtf8() + '\n');
    return file.commit();
}

void TfmServer::StartBtnClick() {
    const QString address = edListenAddress.text().trimmed();
    storage_.SaveValue(kServerWindow, QStringLiteral("ListenAddress"), address);
    const int port = storage_.ReadValue(kServerWindow, QStringLiteral("ListenPort"), LanRelay::DefaultPort).toInt();
    if (relay_.Start(QHostAddress(address), static_cast<quint16>(port))) {
        edListenAddress.setEnabled(false);
        StartBtn.setEnabled(false);
        StopBtn.setEnabled(true);
    }
}

void TfmServer::StopBtnClick() {
    relay_.Stop();
    edListenAddress.setEnabled(true);
    StartBtn.setEnabled(true);
    StopBtn.setEnabled(false);
}

void TfmServer::TrimMessages() {
    QTextDocument* document = MessageMemo.document();
    while (document->blockCount() > KeptEventLines) {
        QTextCursor last(document->lastBlock());
        last.select(QTextCursor::BlockUnderCursor);
        last.removeSelectedText();
    }
}

void TfmServer::closeEvent(QCloseEvent* event) {
    relay_.Stop();
    WriteClientNames(clientNamesFile_, relay_.Admitted());
    storage_.SaveGeometry(*this);
    event->accept();
}

void TfmServer::AddEvent(const QString& line) {
    QTextCursor top(MessageMemo.document());
    top.movePosition(QTextCursor::Start);
    if (!MessageMemo.document()->isEmpty()) {
        top.insertBlock();
        top.movePosition(QTextCursor::Start);
    }
    top.insertText(line);
    MessageMemo.moveCursor(QTextCursor::Start);
}

void TfmServer::ShowConnections() {
    RemoteHostMemo.clear();
    RemoteHostMemo.addItems(relay_.ActiveAddresses());
}

void TfmServer::SetAdmitted(const QStringList& names) {
    relay_.SetAdmitted(names);
    DstList.clear();
    DstList.addItems(relay_.Admitted());
}
