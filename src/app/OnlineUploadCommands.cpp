/*
 * Turns contacts into entries of the persistent upload queue. They come from the two log grid
 * actions, from text given through the StartOnlineUpload hook of the export commands, and from the
 * log's QsoSaved signal. An entry carries its kind, the log's index and the text; login, address
 * and proxy stay out of it, and OnlineUploads gets them through the hooks given in the
 * constructor. Uploads the operator starts pass through StartOnlineUpload, which needs an open
 * log, then a login, and only then queues. Copies of saved contacts go to the queue without the
 * status window.
 */
#include "app/OnlineUploadCommands.h"

#include "app/LogExportCommands.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/settings/SecretStore.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/LogbookModule.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/services/upload/TfmSendToeQSL.h"
#include "logbook/services/upload/UploadAdif.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QUrl>

namespace {

// The FormStorage window name under which the service addresses and the proxy are read; the UARL
// login is kept in SecretStore instead.
const QString kUploadWindow = QStringLiteral("TfmEditNewQso");
const QString kUarlUser = QStringLiteral("Uarl\\UserName");
const QString kUarlPassword = QStringLiteral("Uarl\\Password");

// A service's setting name with the address used when nothing is stored or the stored text names
// no host.
struct ServiceSetting {
    const char* Key;
    const char* Default;
};

ServiceSetting SettingOf(UploadService service) {
    switch (service) {
    case UploadService::Eqsl:
        return {"EqslUploadAddress", "https://www.eqsl.cc"};
    case UploadService::Uarl:
        return {"UarlUploadAddress", "https://www.uarl.com.ua"};
    case UploadService::HrdLog:
        return {"HrdLogUploadAddress", "https://robot.hrdlog.net"};
    }
    return {"", ""};
}

// Has no branch for the UARL log: such a kind would get the eQSL pair, so Credentials and
// LoginPresent both deal with it before they call this.
UploadCredentials LogLogin(UploadKind kind, const LogConfig& log) {
    if (ServiceOf(kind) == UploadService::HrdLog)
        return {log.HRDUserName, log.HRDPassword};
    return {log.EQSLUserName, log.EQSLPassword};
}

} // namespace

// uploads_ is built from queue_, so queue_ has to stay declared ahead of it. The hooks read
// settings and logins when they are called, so a changed setting needs no restart.
OnlineUploadCommands::OnlineUploadCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                           MainWindowControls& controls, MainMenuItems& menuItems,
                                           const QString& queueFolder)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      queue_(queueFolder),
      uploads_(queue_,
               OnlineUploads::Hooks{
                   [this](UploadKind kind, qint64 log) { return Credentials(kind, log); },
                   [this](UploadService service) { return Endpoint(service); },
                   [this] { return Proxy(); },
               },
               this) {
    ExporttoeQSLcc1.setObjectName(QStringLiteral("ExporttoeQSLcc1"));
    ExporttoeQSLcc1.setText(QStringLiteral("Export to eQSLcc"));
    HRDLogNet1.setObjectName(QStringLiteral("HRDLogNet1"));
    HRDLogNet1.setText(QStringLiteral("Export to  HRDLogNet"));
    LogGridView& grid = *controls.DBGrid1;
    // After "Export to Adif", with the other ways out of the log.
    const QList<QAction*> items = grid.actions();
    const qsizetype adif = items.indexOf(&host.Exports().ExporttoAdif1);
    // A null position makes insertActions append. With "Export to Adif" at index 3 of 5 items the
    // new ones go before item 4; as the last item, or missing (index -1), it sends them to the
    // end.
    grid.insertActions(adif >= 0 && adif + 1 < items.size() ? items.at(adif + 1) : nullptr,
                       {&ExporttoeQSLcc1, &HRDLogNet1});
    connect(&ExporttoeQSLcc1, &QAction::triggered, this, &OnlineUploadCommands::ExporttoeQSLcc1Click);
    connect(&HRDLogNet1, &QAction::triggered, this, &OnlineUploadCommands::HRDLogNet1Click);
    // The kind arrives as a plain number and is cast unchecked, so the caller must pass a value of
    // UploadKind. The result is dropped, since StartOnlineUpload itself tells the operator of a
    // blank login or a failed queueing.
    host.Exports().StartOnlineUpload = [this](int kind, const QString& text) {
        StartOnlineUpload(static_cast<UploadKind>(kind), text);
    };
    connect(&host.Logbook(), &LogbookModule::QsoSaved, this, &OnlineUploadCommands::QsoSaved);
    // What an earlier run left waiting goes out once a log is open, when the logins can be read.
    queue_.Load();
    connect(&host.Logbook(), &LogbookModule::LogOpened, &uploads_, &OnlineUploads::Kick);
}

UploadEndpoint OnlineUploadCommands::Endpoint(UploadService service) const {
    const ServiceSetting setting = SettingOf(service);
    const QString address =
        host_.FormStorage1()
            .ReadValue(kUploadWindow, QString::fromLatin1(setting.Key), QString::fromLatin1(setting.Default))
            .toString()
            .trimmed();
    QUrl url = QUrl::fromUserInput(address);
    // A local path, for one, parses as a valid URL but has no host, hence the second test before
    // falling back to the default.
    if (!url.isValid() || url.host().isEmpty())
        url = QUrl(QString::fromLatin1(setting.Default));
    UploadEndpoint endpoint;
    // Only the scheme http turns HTTPS off; the choice must come before the port, whose default of
    // 443 or 80 depends on it.
    endpoint.Https = url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0;
    endpoint.Host = url.host();
    endpoint.Port = static_cast<quint16>(url.port(endpoint.Https ? 443 : 80));
    return endpoint;
}

UploadProxy OnlineUploadCommands::Proxy() const {
    const FormStorage& storage = host_.FormStorage1();
    UploadProxy proxy;
    proxy.Host = storage.ReadValue(kUploadWindow, QStringLiteral("ProxyServerEd"), QString()).toString().trimmed();
    bool number = false;
    const int port = storage.ReadValue(kUploadWindow, QStringLiteral("ProxyPortEd"), QString()).toString().trimmed().toInt(&number);
    // Only 1 to 65535 is taken: "8080" gives 8080, while an empty field, "abc", "0" or "70000"
    // gives 80.
    proxy.Port = number && port > 0 && port < 65536 ? static_cast<quint16>(port) : 80;
    return proxy;
}

// The UARL login is one for all logs, so logIndex matters only to the other services. Those look
// the log up by index because a queued entry may belong to a log other than the open one; nullopt
// means that log was not found.
std::optional<UploadCredentials> OnlineUploadCommands::Credentials(UploadKind kind, qint64 logIndex) const {
    if (ServiceOf(kind) == UploadService::Uarl) {
        const SecretStore secrets;
        return UploadCredentials{secrets.Read(kUarlUser), secrets.Read(kUarlPassword)};
    }
    const std::optional<LogConfig> log = LogList(adm_.LogWorkQuery()).FindByIndex(logIndex);
    if (!log)
        return std::nullopt;
    return LogLogin(kind, *log);
}

bool OnlineUploadCommands::AskUarlLogin() {
    SecretStore secrets;
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("UarlLogin"));
    dialog.setWindowTitle(QStringLiteral("Login in Ext Log"));
    auto* user = new QLineEdit(secrets.Read(kUarlUser), &dialog);
    user->setObjectName(QStringLiteral("UserName"));
    // The stored user name is filled in, the stored password is not.
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("Password"));
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("User name"), user);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(buttons);
    // Both values are written on OK only. Cancel leaves the stored pair as it was, and through
    // LoginPresent keeps the upload from being queued.
    if (host_.Dialogs().ExecModal(dialog) != QDialog::Accepted)
        return false;
    secrets.Write(kUarlUser, user->text());
    secrets.Write(kUarlPassword, password->text());
    return true;
}

// Asks for the UARL login at each upload and checks the others in the open log. When that login is
// blank it opens the logs configuration and still returns false, so the operator has to start the
// upload again after filling it in.
bool OnlineUploadCommands::LoginPresent(UploadKind kind) {
    if (kind == UploadKind::Uarl)
        return AskUarlLogin();
    // The open log's row holds its logins since it was selected.
    const std::optional<LogConfig>& log = host_.CurrentLog().Current();
    if (log && !LogLogin(kind, *log).Blank())
        return true;
    host_.Dialogs().ShowMessage(Endpoint(ServiceOf(kind)).Host +
                                QStringLiteral(" - blank password or login") +
                                QStringLiteral("\r\n    See Logs configuration"));
    menuItems_.LogsConfiguration1.trigger();
    return false;
}

// HasTable comes first because the current log is dereferenced further down. The status window is
// prepared before the entry is queued, so it is there from the start of the upload.
bool OnlineUploadCommands::StartOnlineUpload(UploadKind kind, const QString& text) {
    if (!host_.CurrentLog().HasTable() || !LoginPresent(kind))
        return false;
    if (ShowsStatusWindow(kind))
        ShowStatusWindow(kind);
    if (!uploads_.Enqueue(kind, host_.CurrentLog().Current()->Index, text)) {
        host_.Dialogs().ShowError(QStringLiteral("The upload cannot be kept in ") + queue_.Folder());
        return false;
    }
    return true;
}

void OnlineUploadCommands::ShowStatusWindow(UploadKind kind) {
    // The window is made at first use and then reused; the QPointer turns null if it has been
    // deleted, and the next upload makes a new one.
    if (!status_) {
        status_ = new TfmSendToeQSL(uploads_, &window_);
        status_->setPalette(window_.palette());
    }
    const UploadEndpoint endpoint = Endpoint(ServiceOf(kind));
    const UploadProxy proxy = Proxy();
    status_->Prepare(proxy.Used() ? proxy.Host + QLatin1Char(':') + QString::number(proxy.Port)
                                  : endpoint.Host + QLatin1Char(':') + QString::number(endpoint.Port));
    status_->show();
    status_->raise();
}

// A limit of 0 means no limit; with 51, a selection of 60 rows is cut to its first 51 keys.
// Callers must have checked HasTable, as the current log is dereferenced here. An empty list means
// no selection or no exported text.
QStringList OnlineUploadCommands::SelectedRecords(int limit) {
    LogGridView& grid = *controls_.DBGrid1;
    QList<qint64> keys = grid.SelectedKeys();
    if (limit > 0 && keys.size() > limit)
        keys = keys.mid(0, limit);
    if (keys.isEmpty())
        return {};
    AdifExportRequest request = host_.Exports().RequestFor(*host_.CurrentLog().Current());
    request.Header = AdifFileHeader::Selected;
    request.Keys = keys;
    request.Style.Form = AdifRecordForm::Upload;
    const std::optional<QString> text = host_.Exports().ExportText(request);
    // The keys are already copied into the request, so the selection can go; it is cleared even
    // when the export gave no text.
    grid.clearSelection();
    return text ? UploadAdif::Split(*text).Records : QStringList();
}

void OnlineUploadCommands::ExporttoeQSLcc1Click() {
    if (!host_.CurrentLog().HasTable())
        return;
    // All selected rows travel as one eQSL text and so make a single queue entry, unlike HRDLog
    // with one entry per record.
    const QStringList records = SelectedRecords(0);
    if (!records.isEmpty())
        StartOnlineUpload(UploadKind::Eqsl, UploadAdif::EqslText(records));
}

void OnlineUploadCommands::HRDLogNet1Click() {
    if (!host_.CurrentLog().HasTable())
        return;
    // Only the first record goes through StartOnlineUpload, with its login check and window; if
    // that fails, none of the others is queued. A full selection of 51 gives one HrdLog entry and
    // 50 HrdLogQueued ones.
    const QStringList records = SelectedRecords(HrdLogSelectionLimit);
    if (records.isEmpty() || !StartOnlineUpload(UploadKind::HrdLog, records.constFirst()))
        return;
    const qint64 log = host_.CurrentLog().Current()->Index;
    for (qsizetype i = 1; i < records.size(); ++i)
        uploads_.Enqueue(UploadKind::HrdLogQueued, log, records.at(i));
}

void OnlineUploadCommands::QsoSaved(const QsoRecord& record, const CurrentLogInfo&) {
    const std::optional<LogConfig>& log = host_.CurrentLog().Current();
    if (!log || (!log->AddHRDlognet && !log->AddeQSLlog))
        return;
    const QString line = UploadAdif::RecordLine(record, log->CallSign);
    // Each service has its own switch and login check, so a blank eQSL login does not hold back
    // the HRDLog copy.
    if (log->AddeQSLlog && LoginPresent(UploadKind::EqslQueued))
        uploads_.Enqueue(UploadKind::EqslQueued, log->Index, UploadAdif::EqslText({line}));
    if (log->AddHRDlognet && LoginPresent(UploadKind::HrdLogQueued))
        uploads_.Enqueue(UploadKind::HrdLogQueued, log->Index, line);
}
