#include "logbook/lan/TfmSocketClient.h"

#include "data/settings/SecretStore.h"
#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanRelay.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QString kClientWindow = QStringLiteral("TfmSocketClient");

QColor ColourOf(LanClient::LineKind kind) {
    switch (kind) {
    case LanClient::LineKind::Event:
        return Qt::white;
    case LanClient::LineKind::Received:
        return Qt::yellow;
    case LanClient::LineKind::Sent:
    case LanClient::LineKind::Error:
        break;
    }
    return Qt::red;
}

} // namespace

TfmSocketClient::TfmSocketClient(FormStorage& storage, SecretStore& secrets, OperatorDialogs& dialogs,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), storage_(storage), secrets_(secrets), dialogs_(dialogs),
      client_([&secrets] { return secrets.Read(LanGroupSecret::StoreKey); }) {
    setObjectName(kClientWindow);
    setWindowTitle(QStringLiteral("LAN Client"));
    setFixedWidth(304);
    edHost.setObjectName(QStringLiteral("edHost"));
    edPort.setObjectName(QStringLiteral("edPort"));
    edSecret.setObjectName(QStringLiteral("edSecret"));
    edSecret.setEchoMode(QLineEdit::Password);
    edSecret.setPlaceholderText(QStringLiteral("the group's secret"));
    edHost.setText(storage_.ReadValue(kClientWindow, QStringLiteral("edHost_Text"), QStringLiteral("localHost")).toString());
    edPort.setText(storage_.ReadValue(kClientWindow, QStringLiteral("edPort_Text"), QString::number(LanRelay::DefaultPort))
                       .toString());
    edSecret.setText(secrets_.Read(LanGroupSecret::StoreKey));
    btNewSecret.setObjectName(QStringLiteral("btNewSecret"));
    btNewSecret.setText(QStringLiteral("Generate"));
    btNewSecret.setToolTip(QStringLiteral("A new random secret for the group, to copy to every station"));
    cbAutoClearMsg.setObjectName(QStringLiteral("cbAutoClearMsg"));
    cbAutoClearMsg.setText(QStringLiteral("Automatically to clear the window of message"));
    cbAutoClearMsg.setChecked(storage_.ReadValue(kClientWindow, QStringLiteral("cbAutoClearMsg_Checked"), false).toBool());
    rLog.setObjectName(QStringLiteral("rLog"));
    rLog.setReadOnly(true);
    rLog.setStyleSheet(QStringLiteral("QTextEdit { background: black; }"));
    edSend.setObjectName(QStringLiteral("edSend"));
    edSend.setPlaceholderText(QStringLiteral("Message for the dispatch (Ctrl+Enter)"));
    edSend.setMaximumHeight(60);
    edSend.installEventFilter(this);
    ProgressBar1.hide();
    sbInfo.setSizeGripEnabled(false);

    actConnect.setObjectName(QStringLiteral("actConnect"));
    actConnect.setText(QStringLiteral("Connection"));
    actSend.setObjectName(QStringLiteral("actSend"));
    actSend.setText(QStringLiteral("Send"));
    actClear.setObjectName(QStringLiteral("actClear"));
    actClear.setText(QStringLiteral("Clear"));
    actDisconnect.setObjectName(QStringLiteral("actDisconnect"));
    actDisconnect.setText(QStringLiteral("Disconnect"));
    btConnect.setDefaultAction(&actConnect);
    btConnect.setCheckable(true);
    btSend.setDefaultAction(&actSend);
    btClear.setDefaultAction(&actClear);
    connect(&actConnect, &QAction::triggered, this, &TfmSocketClient::actConnectExecute);
    connect(&actSend, &QAction::triggered, this, &TfmSocketClient::actSendExecute);
    connect(&actClear, &QAction::triggered, &rLog, &QTextEdit::clear);
    connect(&actDisconnect, &QAction::triggered, this, &TfmSocketClient::CheckStatus);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Close"), this, &QWidget::close);
    QMenu* socket = menus->addMenu(QStringLiteral("Socket"));
    socket->addAction(&actConnect);
    socket->addAction(&actSend);
    QMenu* log = menus->addMenu(QStringLiteral("Log"));
    log->addAction(&actClear);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&btConnect);
    buttons->addWidget(&btSend);
    buttons->addWidget(&btClear);
    buttons->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Host"), &edHost);
    fields->addRow(QStringLiteral("Port"), &edPort);
    auto* secretRow = new QHBoxLayout;
    secretRow->addWidget(&edSecret, 1);
    secretRow->addWidget(&btNewSecret);
    fields->addRow(QStringLiteral("Secret"), secretRow);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addWidget(&rLog, 1);
    layout->addWidget(&ProgressBar1);
    layout->addWidget(&edSend);
    layout->addWidget(&cbAutoClearMsg);
    layout->addWidget(&sbInfo);

    // Typing a new address or port ends the connection to the old one.
    for (QLineEdit* edit : {&edHost, &edPort})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (client_.IsActive())
                client_.Disconnect();
        });
    connect(&edSecret, &QLineEdit::editingFinished, this, &TfmSocketClient::StoreSecret);
    connect(&btNewSecret, &QToolButton::clicked, this, &TfmSocketClient::NewSecretClick);
    connect(&client_, &LanClient::LogLine, this,
            [this](const QString& text, LanClient::LineKind kind) { addLog(text, ColourOf(kind)); });
    connect(&client_, &LanClient::MessageReceived, this,
            [this](const QString& text) { addLog(text, Qt::yellow); });
    connect(&client_, &LanClient::StateChanged, this, &TfmSocketClient::CheckStatus);
    storage_.RestoreGeometry(*this);
    CheckStatus();
}

// Settings are stored by SaveSettings: the store may be gone when the window is.
TfmSocketClient::~TfmSocketClient() {
    RemoveEventFilters(*this);
}

void TfmSocketClient::SaveSettings() {
    storage_.SaveValue(kClientWindow, QStringLiteral("edHost_Text"), edHost.text());
    storage_.SaveValue(kClientWindow, QStringLiteral("edPort_Text"), edPort.text());
    storage_.SaveValue(kClientWindow, QStringLiteral("cbAutoClearMsg_Checked"), cbAutoClearMsg.isChecked());
    storage_.SaveGeometry(*this);
}

void TfmSocketClient::actConnectExecute() {
    StoreSecret();
    client_.Toggle(edHost.text(), edPort.text());
    CheckStatus();
}

void TfmSocketClient::NewSecretClick() {
    if (!edSecret.text().isEmpty() &&
        !dialogs_.Confirm(QStringLiteral("Replace the group secret? Every station of the group and the relay "
                                         "must then be given the new one.")))
        return;
    edSecret.setText(LanGroupSecret::Generate());
    edSecret.setEchoMode(QLineEdit::Normal);
    edSecret.setFocus();
    edSecret.selectAll();
    StoreSecret();
    addLog(QStringLiteral("A new group secret was made: copy it to every station of the group"), Qt::white);
}

void TfmSocketClient::StoreSecret() {
    if (edSecret.text() != secrets_.Read(LanGroupSecret::StoreKey))
        secrets_.Write(LanGroupSecret::StoreKey, edSecret.text());
}

void TfmSocketClient::actSendExecute() {
    if (!client_.IsConnected() || edSend.toPlainText().isEmpty())
        return;
    client_.SendMessage(edSend.toPlainText());
    if (cbAutoClearMsg.isChecked())
        edSend.clear();
}

void TfmSocketClient::Disconnect() {
    client_.Disconnect();
    CheckStatus();
}

void TfmSocketClient::addLog(const QString& text, const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor cursor(rLog.document());
    cursor.movePosition(QTextCursor::End);
    if (!rLog.document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" | ")), format);
    while (rLog.document()->blockCount() > MaxLogLines) {
        QTextCursor first(rLog.document()->firstBlock());
        first.select(QTextCursor::BlockUnderCursor);
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    rLog.verticalScrollBar()->setValue(rLog.verticalScrollBar()->maximum());
}

void TfmSocketClient::CheckStatus() {
    const bool active = client_.IsActive();
    btConnect.setChecked(active);
    actSend.setEnabled(client_.IsConnected());
    sbInfo.showMessage(active ? QStringLiteral("Connected to %1").arg(client_.PeerText())
                              : QStringLiteral("Not connected"));
    emit ConnectionChanged(active);
}

void TfmSocketClient::ShowApplyProgress(int done, int total) {
    if (total <= ProgressFromLines)
        return;
    if (done >= total) {
        ProgressBar1.hide();
        return;
    }
    ProgressBar1.setMaximum(total);
    ProgressBar1.setValue(done);
    ProgressBar1.show();
    // Painted now: the batch is applied without returning to the event loop.
    if (done % 100 == 0)
        ProgressBar1.repaint();
}

void TfmSocketClient::closeEvent(QCloseEvent* event) {
    event->ignore();
    edSecret.setEchoMode(QLineEdit::Password);
    SaveSettings();
    hide();
    emit Hidden();
}

bool TfmSocketClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &edSend && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            actSendExecute();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
