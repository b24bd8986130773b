#include "app/TfmSyncNetTime.h"

#include "platform/ClockSync.h"
#include "widgets/FormStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtConcurrent>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");
const char* const kServers[] = {"pool.ntp.org",
                                "0.pool.ntp.org",
                                "1.pool.ntp.org",
                                "2.pool.ntp.org",
                                "3.pool.ntp.org",
                                "europe.pool.ntp.org",
                                "north-america.pool.ntp.org",
                                "asia.pool.ntp.org",
                                "ntp.ubuntu.com",
                                "time.cloudflare.com",
                                "time.google.com",
                                "time.nist.gov"};

} // namespace

TfmSyncNetTime::TfmSyncNetTime(FormStorage& storage, QWidget* parent) : QDialog(parent), storage_(storage) {
    setObjectName(QStringLiteral("fmSyncNetTime"));
    setWindowTitle(QStringLiteral("Synchronization of time"));
    auto* grid = new QGridLayout(this);
    ImageYes = new QLabel(this);
    ImageYes->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16));
    ImageNo = new QLabel(this);
    ImageNo->setPixmap(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16));
    ImageYes->hide();
    ImageNo->hide();
    TimeServer = new QComboBox(this);
    TimeServer->setObjectName(QStringLiteral("TimeServer"));
    TimeServer->setEditable(true);
    TimeServer->setInsertPolicy(QComboBox::NoInsert);
    TimeServer->setMaxVisibleItems(20);
    QStringList servers;
    for (const char* server : kServers)
        servers << QString::fromLatin1(server);
    servers.sort();
    TimeServer->addItems(servers);
    Button1 = new QPushButton(QStringLiteral("Test"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    OffsetLabel = new QLabel(this);
    OffsetLabel->setObjectName(QStringLiteral("OffsetLabel"));
    cbSynchronization = new QCheckBox(QStringLiteral("Synchronization of time"), this);
    cbSynchronization->setObjectName(QStringLiteral("cbSynchronization"));
    auto* note = new QLabel(QStringLiteral("The clock itself is set by the system's time service."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(ImageYes, 0, 0);
    grid->addWidget(ImageNo, 0, 0);
    grid->addWidget(TimeServer, 0, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(OffsetLabel, 1, 1, 1, 2);
    grid->addWidget(cbSynchronization, 2, 1, 1, 2);
    grid->addWidget(note, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(Button1, &QPushButton::clicked, this, &TfmSyncNetTime::Button1Click);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        BitBtn2Click();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        BitBtn1Click();
        reject();
    });
    connect(&test_, &QFutureWatcher<std::optional<qint64>>::finished, this,
            [this] { ShowResult(test_.result()); });
    Reload();
}

TfmSyncNetTime::~TfmSyncNetTime() {
    test_.waitForFinished();
}

void TfmSyncNetTime::Reload() {
    cbSynchronization->setChecked(storage_.ReadValue(kWindow, QStringLiteral("NetTime"), false).toBool());
    TimeServer->setCurrentText(
        storage_.ReadValue(kWindow, QStringLiteral("SyncNetTime"), QString::fromLatin1(DefaultServer))
            .toString());
}

std::optional<qint64> TfmSyncNetTime::MeasureOffset(const QString& server, int timeoutMs) {
    QString host = server.trimmed();
    quint16 port = 123;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint parsed = host.mid(colon + 1).toUInt(&ok);
        if (!ok || parsed == 0 || parsed > 65535)
            return std::nullopt;
        port = quint16(parsed);
        host = host.left(colon);
    }
    const std::optional<QDateTime> serverTime = QuerySntpTime(host, port, timeoutMs);
    if (!serverTime)
        return std::nullopt;
    return serverTime->toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
}

QString TfmSyncNetTime::OffsetText(qint64 ms) {
    return QStringLiteral("The computer's clock is %1 s %2 the server's")
        .arg(QString::number(std::abs(ms) / 1000.0, 'f', 3),
             ms > 0 ? QStringLiteral("behind") : QStringLiteral("ahead of"));
}

void TfmSyncNetTime::Button1Click() {
    if (test_.isRunning())
        return;
    ImageYes->hide();
    ImageNo->hide();
    OffsetLabel->setText(QStringLiteral("..."));
    Button1->setEnabled(false);
    const QString server = TimeServer->currentText();
    test_.setFuture(QtConcurrent::run([server] { return MeasureOffset(server, SntpTimeoutMs * 2); }));
}

void TfmSyncNetTime::ShowResult(std::optional<qint64> offset) {
    Button1->setEnabled(true);
    ImageYes->setVisible(offset.has_value());
    ImageNo->setVisible(!offset.has_value());
    cbSynchronization->setChecked(offset.has_value());
    OffsetLabel->setText(offset ? OffsetText(*offset) : QStringLiteral("No answer from the time server"));
    emit TestFinished(offset.has_value());
}

void TfmSyncNetTime::BitBtn2Click() {
    storage_.SaveValue(kWindow, QStringLiteral("NetTime"), cbSynchronization->isChecked());
    // Stored as typed, also a server that is not in the list.
    storage_.SaveValue(kWindow, QStringLiteral("SyncNetTime"), TimeServer->currentText().trimmed());
}

void TfmSyncNetTime::BitBtn1Click() {
    Reload();
}

void TfmSyncNetTime::done(int result) {
    // Every way of closing stores what the controls show (after Cancel: the stored values again).
    BitBtn2Click();
    QDialog::done(result);
}
