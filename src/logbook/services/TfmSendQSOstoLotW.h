#pragma once

#include "logbook/services/ConfirmationReport.h"
#include "logbook/services/ServiceAddresses.h"
#include "logbook/services/lotw/TqslRun.h"
#include "widgets/WrappedLabel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ConfirmationImportJob;
class FormStorage;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TAdm;
class TDownloadUrl;

// The eQSL and LoTW services window: the first page writes the current log's
// contacts not yet sent to LoTW into an upload file and has TQSL sign and
// upload it, marking the contacts sent once TQSL confirms; the second page
// downloads the confirmations since a day from LoTW and the eQSL inbox (or
// takes a report chosen by hand) and hands them to the confirmation import.
class TfmSendQSOstoLotW : public QWidget {
    Q_OBJECT
public:
    // What the window asks of the program; empty hooks do nothing.
    struct Hooks {
        std::function<void(const QString&)> ShowMessage;
        std::function<void(const QString&)> ShowError;
        std::function<void(const QUrl&)> OpenUrl;
        // A file chosen by hand for the import; empty when cancelled.
        std::function<QString(const QString& folder)> ChooseReport;
        // "Export information from a Logbook to..."
        std::function<void()> ExportLogRange;
        // Closing the window clears the entry.
        std::function<void()> Closed;
    };

    TfmSendQSOstoLotW(TAdm& adm, FormStorage& storage, ConfirmationImportJob& import, Hooks hooks,
                      QWidget* parent = nullptr);
    ~TfmSendQSOstoLotW() override;

    QTabWidget* Pages;
    QLineEdit* TQSLPath;
    QComboBox* edtTQSLStationLocationName;
    QCheckBox* cbNotSend;
    QPushButton* btnDoLoTWUpdate;
    QProgressBar* UploadProgress;
    WrappedLabel* UploadStatus;
    QDateEdit* LotWDate;
    QDateEdit* eQSLDate;
    QPushButton* btCheck1; // "Connect with LotW"
    QPushButton* btCheck;  // "Connect with eQSLcc"
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QLabel* LProgressDownload;
    WrappedLabel* LNew;
    QProgressBar* DownloadProgress;
    // Stops the running TQSL or download.
    QPushButton* btnCancel;

    // "Download" in the data folder.
    QString DownloadFolder() const;
    bool IsBusy() const;
    // The download line: bytes received of the whole, or only received when the reply gave no length.
    static QString DownloadProgressText(qint64 received, qint64 total);
    TqslRun& Tqsl() { return *tqsl_; }

    void btnDoLoTWUpdateClick();
    void btCheck1Click();
    void btCheckClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btnCancelClick();
    void mnuViewtheLoTWWebsiteClick();
    void YourLogbookoftheWorldUserAccountHomePage1Click();

signals:
    // A TQSL run or a download ended (the import, when one followed, is done).
    void UploadEnded(bool marked);
    void DownloadEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu(QWidget* page);
    void Restore();
    void Save() const;
    void Error(const QString& text) const;
    void Message(const QString& text) const;
    void SetDownloadButtons(bool enabled);
    void UpdateCancel();
    void TqslEnded(const TqslRun::Outcome& outcome);
    // downloaded runs once the file is complete; a failed transfer keeps nothing.
    void StartDownload(ConfirmationSource source, const QUrl& url, const QString& file, bool failIfNoLength,
                       std::function<void()> downloaded);
    // A service's report into "Download": update<kind>.adi, kept until a report replaces it.
    void StartReportDownload(ConfirmationSource source, const QUrl& url, bool failIfNoLength);
    void DownloadMessage(qint64 wParam, qint64 lParam);
    void ReportDownloaded(ConfirmationSource source, const QString& path);
    // A download that kept nothing: the label says why and names no file, and
    // the bar does not show it complete.
    void NothingKept(const QString& label);
    void InboxRead(const QString& page);

    TAdm& adm_;
    FormStorage& storage_;
    ConfirmationImportJob& import_;
    Hooks hooks_;
    ServiceAddresses addresses_;
    std::unique_ptr<TDownloadUrl> download_;
    std::function<void()> downloaded_;
    ConfirmationSource downloadSource_ = ConfirmationSource::Lotw;
    QString downloadAddress_; // as error texts show it
    TqslRun* tqsl_;
    QList<qint64> uploading_;
    QString uploadFile_;
};
