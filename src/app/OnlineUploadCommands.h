#pragma once

#include "logbook/services/upload/OnlineUploads.h"
#include "logbook/services/upload/TfmSendToeQSL.h"
#include "logbook/services/upload/UploadQueue.h"

#include <QAction>
#include <QObject>
#include <QPointer>

struct CurrentLogInfo;
struct QsoRecord;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class QMainWindow;

// Uploads to eQSL, HRDLog and the UARL log: the log grid's "Export to
// eQSLcc" and "Export to  HRDLogNet", the range dialog's service choices and
// the copies of every saved contact the log's settings ask for. Each becomes
// an entry of the persistent upload queue, sent by OnlineUploads; the
// status window shows the ones the operator started.
class OnlineUploadCommands : public QObject {
    Q_OBJECT
public:
    OnlineUploadCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                         MainMenuItems& menuItems, const QString& queueFolder = UploadQueue::DefaultFolder());

    QAction ExporttoeQSLcc1;
    QAction HRDLogNet1;

    // The selected rows of the log grid, at most this many to HRDLog.
    static constexpr int HrdLogSelectionLimit = 51;

    void ExporttoeQSLcc1Click();
    void HRDLogNet1Click();
    // Checks (or, for the UARL log, asks) the login, then queues the text as
    // one upload of the kind. False when nothing was queued.
    bool StartOnlineUpload(UploadKind kind, const QString& text);
    // The copies of a saved contact.
    void QsoSaved(const QsoRecord& record, const CurrentLogInfo& log);

    OnlineUploads& Uploads() { return uploads_; }
    TfmSendToeQSL* StatusWindow() const { return status_; }

    // Where each service takes uploads: the settings EqslUploadAddress,
    // HrdLogUploadAddress and UarlUploadAddress of the main window's key,
    // HTTPS unless the address names http.
    UploadEndpoint Endpoint(UploadService service) const;
    UploadProxy Proxy() const;

private:
    std::optional<UploadCredentials> Credentials(UploadKind kind, qint64 logIndex) const;
    bool LoginPresent(UploadKind kind);
    bool AskUarlLogin();
    // The selected rows in the upload form, one record line each.
    QStringList SelectedRecords(int limit);
    void ShowStatusWindow(UploadKind kind);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    UploadQueue queue_;
    OnlineUploads uploads_;
    QPointer<TfmSendToeQSL> status_;
};
