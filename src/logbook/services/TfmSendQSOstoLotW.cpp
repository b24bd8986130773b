/*
 * Drives the window that uploads unsent QSOs to LoTW and fetches confirmations from LoTW and eQSL.
 * An upload writes a file, hands it to TQSL and marks the QSOs sent only when TqslEnded hears that
 * TQSL took it; uploadFile_ and uploading_ carry the file and its QSOs between the two steps. A
 * download runs through StartDownload and DownloadMessage, which calls the stored continuation on
 * success. LoTW needs one download, eQSL an inbox page and then the file it links to, and both end
 * in ReportDownloaded, which leaves checking and matching to the import job. An upload and a
 * download may run side by side, and IsBusy covers both.
 */
#include "logbook/services/TfmSendQSOstoLotW.h"

#include "core/FileHelpers.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/services/lotw/LotwSentMarks.h"
#include "logbook/services/lotw/LotwUploadFile.h"
#include "logbook/services/lotw/TqslRun.h"
#include "logbook/services/lotw/TqslStations.h"
#include "platform/DataFolder.h"
#include "platform/TDownloadUrl.h"
#include "widgets/BarProgress.h"
#include "widgets/FormStorage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// ServiceAddresses::Read looks under this same key for the service addresses.
const QString kLotwServicesWindowKey = QStringLiteral("TfmSendQSOstoLotW");
// The TQSL path is kept under the main window's key, not this window's.
const QString kLotwMainWindowKey = QStringLiteral("TfmEditNewQso");

QString ServiceName(ConfirmationSource source) {
    return source == ConfirmationSource::Lotw ? QStringLiteral("LoTW") : QStringLiteral("eQSL");
}

// The label after an answer the check refused; the box says more.
QString RefusedAnswerText(ConfirmationSource source, ConfirmationReport::Outcome outcome) {
    // The cut text comes first because it holds for either service; what remains is an answer of
    // another kind.
    if (outcome == ConfirmationReport::Outcome::Cut)
        return QStringLiteral("The %1 report was cut off before its end: nothing was kept.").arg(ServiceName(source));
    return source == ConfirmationSource::Lotw
               ? QStringLiteral("The LoTW answer was not a LoTW report: nothing was kept.")
               : QStringLiteral("The eQSL answer was not an eQSL report: nothing was kept.");
}

// The label after a transfer that failed. The address names the request, not
// a file, so the reason leaves it out.
QString FailedDownloadText(ConfirmationSource source, QString reason, const QString& address) {
    // The reason is a copy, so the caller can still show the full error text in its box.
    reason.replace(address, QStringLiteral("the answer"));
    if (reason.isEmpty())
        return QStringLiteral("The %1 download failed: nothing was kept.").arg(ServiceName(source));
    return QStringLiteral("The %1 download failed: %2; nothing was kept.").arg(ServiceName(source), reason);
}

QString BlankLoginText(const QString& service) {
    return service + QStringLiteral(" - Blank password or login\r\n    See Logs configuration");
}

} // namespace

// A total of zero or less means the length is not known, and only the received bytes are shown.
// With it, 1572864 of 3145728 bytes reads "(1.50Mb/3.00Mb)".
QString TfmSendQSOstoLotW::DownloadProgressText(qint64 received, qint64 total) {
    const auto mb = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 2); };
    if (total <= 0)
        return QStringLiteral("Download %1 bytes, (%2Mb)").arg(received).arg(mb(received));
    return QStringLiteral("Download %1 of %2, (%3Mb/%4Mb)").arg(received).arg(total).arg(mb(received), mb(total));
}

// The addresses are read once, here, so a changed setting counts from the next window on. The adm,
// storage and import objects are kept by reference and must outlive the window.
TfmSendQSOstoLotW::TfmSendQSOstoLotW(TAdm& adm, FormStorage& storage, ConfirmationImportJob& import, Hooks hooks,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), adm_(adm), storage_(storage), import_(import), hooks_(std::move(hooks)),
      addresses_(ServiceAddresses::Read(storage)), tqsl_(new TqslRun(this)) {
    setObjectName(kLotwServicesWindowKey);
    setWindowTitle(QStringLiteral("eQSL and LOTW"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);

    auto* upload = new QWidget(Pages);
    auto* uploadForm = new QFormLayout(upload);
    TQSLPath = new QLineEdit(upload);
    TQSLPath->setObjectName(QStringLiteral("TQSLPath"));
    TQSLPath->setPlaceholderText(QStringLiteral("tqsl on the PATH"));
    auto* choose = new QPushButton(QStringLiteral("..."), upload);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(TQSLPath);
    pathRow->addWidget(choose);
    uploadForm->addRow(QStringLiteral("TQSL program"), pathRow);
    edtTQSLStationLocationName = new QComboBox(upload);
    edtTQSLStationLocationName->setObjectName(QStringLiteral("edtTQSLStationLocationName"));
    // Editable, so a location that the TQSL station list does not name can still be typed or
    // restored.
    edtTQSLStationLocationName->setEditable(true);
    uploadForm->addRow(QStringLiteral("TQSL station location"), edtTQSLStationLocationName);
    cbNotSend = new QCheckBox(QStringLiteral("Only create the TQ8 file, do not send it to LoTW"), upload);
    cbNotSend->setObjectName(QStringLiteral("cbNotSend"));
    uploadForm->addRow(cbNotSend);
    btnDoLoTWUpdate = new QPushButton(QStringLiteral("Create LoTW Files"), upload);
    btnDoLoTWUpdate->setObjectName(QStringLiteral("btnDoLoTWUpdate"));
    uploadForm->addRow(btnDoLoTWUpdate);
    UploadProgress = new QProgressBar(upload);
    uploadForm->addRow(UploadProgress);
    UploadStatus = new WrappedLabel(upload);
    uploadForm->addRow(UploadStatus);
    Pages->addTab(upload, QStringLiteral("Upload to LoTW"));

    auto* download = new QWidget(Pages);
    auto* downloadForm = new QFormLayout(download);
    // The widgets are passed as references to the member pointers, which this fills in. Both rows
    // must therefore be built before the object names are set below. Inside, connect is the
    // button, not QObject::connect.
    const auto serviceRow = [download](QDateEdit*& date, QPushButton*& connect, QPushButton*& pick,
                                       const QString& caption) {
        date = new QDateEdit(QDate::currentDate(), download);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        connect = new QPushButton(caption, download);
        pick = new QPushButton(QStringLiteral("Import file..."), download);
        auto* row = new QHBoxLayout;
        row->addWidget(date);
        row->addWidget(connect);
        row->addWidget(pick);
        return row;
    };
    downloadForm->addRow(QStringLiteral("LoTW, since"),
                         serviceRow(LotWDate, btCheck1, SpeedButton1, QStringLiteral("Connect with LotW")));
    downloadForm->addRow(QStringLiteral("eQSL, since"),
                         serviceRow(eQSLDate, btCheck, SpeedButton2, QStringLiteral("Connect with eQSLcc")));
    LotWDate->setObjectName(QStringLiteral("LotWDate"));
    eQSLDate->setObjectName(QStringLiteral("eQSLDate"));
    btCheck1->setObjectName(QStringLiteral("btCheck1"));
    btCheck->setObjectName(QStringLiteral("btCheck"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    LProgressDownload = new QLabel(QStringLiteral("..."), download);
    LNew = new WrappedLabel(download);
    LNew->SetText(QStringLiteral("..."));
    DownloadProgress = new QProgressBar(download);
    downloadForm->addRow(LProgressDownload);
    downloadForm->addRow(DownloadProgress);
    downloadForm->addRow(LNew);
    Pages->addTab(download, QStringLiteral("Confirmations"));

    // Needs the window's layout to exist already, because the menu bar is attached to it.
    BuildMenu(this);
    layout->addWidget(Pages);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Stays off until UpdateCancel finds something running.
    btnCancel->setEnabled(false);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);

    connect(choose, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), TQSLPath->text());
        if (!file.isEmpty())
            TQSLPath->setText(file);
    });
    connect(btnDoLoTWUpdate, &QPushButton::clicked, this, &TfmSendQSOstoLotW::btnDoLoTWUpdateClick);
    connect(btCheck1, &QPushButton::clicked, this, &TfmSendQSOstoLotW::btCheck1Click);
    connect(btCheck, &QPushButton::clicked, this, &TfmSendQSOstoLotW::btCheckClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmSendQSOstoLotW::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfmSendQSOstoLotW::SpeedButton2Click);
    connect(btnCancel, &QPushButton::clicked, this, &TfmSendQSOstoLotW::btnCancelClick);
    connect(tqsl_, &TqslRun::Done, this, &TfmSendQSOstoLotW::TqslEnded);
    // Comes last because it writes into widgets of both pages.
    Restore();
}

// Defined here, where TDownloadUrl is a complete type, as destroying download_ requires.
TfmSendQSOstoLotW::~TfmSendQSOstoLotW() = default;

void TfmSendQSOstoLotW::BuildMenu(QWidget* owner) {
    auto* bar = new QMenuBar(owner);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QAction* lotw = file->addAction(QStringLiteral("Your Logbook of the World User Account Home Page"));
    lotw->setObjectName(QStringLiteral("mnuViewtheLoTWWebsite"));
    QAction* eqsl = file->addAction(QStringLiteral("Your Logbook of the eQSL User Account Home Page"));
    eqsl->setObjectName(QStringLiteral("YourLogbookoftheWorldUserAccountHomePage1"));
    connect(lotw, &QAction::triggered, this, &TfmSendQSOstoLotW::mnuViewtheLoTWWebsiteClick);
    connect(eqsl, &QAction::triggered, this, &TfmSendQSOstoLotW::YourLogbookoftheWorldUserAccountHomePage1Click);
    // The entry depends on the hook being set when the window is built; setting it later adds no
    // entry.
    if (hooks_.ExportLogRange) {
        QAction* exportRange = bar->addAction(QStringLiteral("Export information from a Logbook to..."));
        connect(exportRange, &QAction::triggered, this, [this] { hooks_.ExportLogRange(); });
    }
    auto* view = new QAction(QStringLiteral("&View the LoTW Web site"), this);
    connect(view, &QAction::triggered, this, &TfmSendQSOstoLotW::mnuViewtheLoTWWebsiteClick);
    addAction(view);
    // The right-click menu is made of the actions added to the window, here the single one above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Relies on the constructor having given the window a QVBoxLayout before BuildMenu is called.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void TfmSendQSOstoLotW::Restore() {
    TQSLPath->setText(storage_.ReadValue(kLotwMainWindowKey, QStringLiteral("TrustedQSLPatch"), QString()).toString());
    // The station names go in before the saved location, so that the saved one ends up as the
    // current text.
    edtTQSLStationLocationName->addItems(TqslStations::Names(TqslStations::DefaultFile()));
    const QString location =
        storage_.ReadValue(kLotwServicesWindowKey, QStringLiteral("edtTQSLStationLocationName_Text"), QString()).toString();
    if (!location.isEmpty())
        edtTQSLStationLocationName->setCurrentText(location);
    cbNotSend->setChecked(storage_.ReadValue(kLotwServicesWindowKey, QStringLiteral("cbNotSend_Checked"), false).toBool());
    const auto date = [this](const QString& name, QDateEdit* edit) {
        // A date that is absent or unreadable leaves the edit at today, the value it was created
        // with.
        const QDate stored = QDate::fromString(
            storage_.ReadValue(kLotwServicesWindowKey, name, QString()).toString(), Qt::ISODate);
        if (stored.isValid())
            edit->setDate(stored);
    };
    date(QStringLiteral("LotWDate"), LotWDate);
    date(QStringLiteral("eQSLDate"), eQSLDate);
}

// Writes back what Restore reads, under the same keys and names; a change to one needs the same
// change in the other. Besides closing, it runs before an upload and after a downloaded report was
// applied, so those settings do not depend on the window being closed.
void TfmSendQSOstoLotW::Save() const {
    storage_.SaveValue(kLotwMainWindowKey, QStringLiteral("TrustedQSLPatch"), TQSLPath->text().trimmed());
    storage_.SaveValue(kLotwServicesWindowKey, QStringLiteral("edtTQSLStationLocationName_Text"),
                       edtTQSLStationLocationName->currentText());
    storage_.SaveValue(kLotwServicesWindowKey, QStringLiteral("cbNotSend_Checked"), cbNotSend->isChecked());
    storage_.SaveValue(kLotwServicesWindowKey, QStringLiteral("LotWDate"), LotWDate->date().toString(Qt::ISODate));
    storage_.SaveValue(kLotwServicesWindowKey, QStringLiteral("eQSLDate"), eQSLDate->date().toString(Qt::ISODate));
}

// The settings are stored before the owner hears of the closing.
void TfmSendQSOstoLotW::closeEvent(QCloseEvent* event) {
    Save();
    QWidget::closeEvent(event);
    if (hooks_.Closed)
        hooks_.Closed();
}

void TfmSendQSOstoLotW::Error(const QString& text) const {
    if (hooks_.ShowError)
        hooks_.ShowError(text);
}

void TfmSendQSOstoLotW::Message(const QString& text) const {
    if (hooks_.ShowMessage)
        hooks_.ShowMessage(text);
}

QString TfmSendQSOstoLotW::DownloadFolder() const {
    return QDir(DataFolder::Path()).filePath(QStringLiteral("Download"));
}

// A download counts as running as long as download_ holds an object, so each path that ends one
// must empty it before asking here.
bool TfmSendQSOstoLotW::IsBusy() const {
    return tqsl_->IsRunning() || download_ != nullptr;
}

void TfmSendQSOstoLotW::btnDoLoTWUpdateClick() {
    const LogConfig& log = adm_.CurrentLog;
    // The user name is trimmed but the password is not, since blanks may belong to it.
    if (log.ELotWUserName.trimmed().isEmpty() || log.ELotWPassword.isEmpty()) {
        Error(BlankLoginText(QStringLiteral("LotW")));
        return;
    }
    // Only one upload fits into uploadFile_ and uploading_, so a second must not start before the
    // first has ended.
    if (tqsl_->IsRunning()) {
        UploadStatus->SetText(QStringLiteral("TQSL is already running. Cannot continue."));
        Error(UploadStatus->text());
        return;
    }
    Save();
    // Taken once, so the file name and the file's content carry the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString file = LotwUploadFile::PathFor(DataFolder::Path(), now);
    QList<qint64> keys;
    QList<LotwUploadFile::LeftOut> leftOut;
    // Off from here until TqslEnded; each early return below has to switch it on again itself.
    btnDoLoTWUpdate->setEnabled(false);
    UploadStatus->SetText(QStringLiteral("Writing the LoTW file..."));
    BarProgress bar(*UploadProgress, adm_.Progress(), true);
    // Clears the shared progress on every way out, including the returns inside the try block.
    const auto endBar = qScopeGuard([this] { adm_.Progress().Progress(0, 0); });
    try {
        QString error;
        // Two kinds of failure are told apart: a file that cannot be written gives false with a
        // text, a database failure throws. In both cases TQSL is not started and nothing is
        // marked.
        if (!LotwUploadFile::WriteUnsent(adm_.LogWorkQuery(), log.LogFileName.trimmed(), file,
                                         ModeTable::AdifNames(adm_.LogWorkQuery()), now, ProgramVersionText(),
                                         keys, leftOut, bar, &error)) {
            btnDoLoTWUpdate->setEnabled(true);
            UploadStatus->SetText(QStringLiteral("The LoTW file could not be written."));
            Error(QStringLiteral("The LoTW file could not be written: ") + error);
            return;
        }
    } catch (const DatabaseError& error) {
        btnDoLoTWUpdate->setEnabled(true);
        UploadStatus->SetText(QString());
        Error(error.Message());
        return;
    }
    // QSOs TQSL cannot sign are named, and stay unsent.
    const QString leftOutText = LotwUploadFile::LeftOutText(leftOut);
    // Without keys there is nothing to sign. If QSOs were left out, that is the reason and is
    // shown as an error; otherwise there was simply nothing unsent.
    if (keys.isEmpty()) {
        btnDoLoTWUpdate->setEnabled(true);
        UploadStatus->SetText(QString());
        if (leftOutText.isEmpty())
            Message(QStringLiteral("There is no data to send to LotW"));
        else
            Error(leftOutText);
        return;
    }
    // Some QSOs can go: the ones left out are named, and the upload continues with the rest.
    if (!leftOutText.isEmpty())
        Error(leftOutText);
    // Kept for TqslEnded, which must mark exactly the QSOs written into this file.
    uploadFile_ = file;
    uploading_ = std::move(keys);
    // A range from 0 to 0 shows a moving bar, as TQSL reports no progress here.
    UploadProgress->setRange(0, 0);
    UploadStatus->SetText(leftOut.isEmpty() ? QStringLiteral("TQSL is signing %1 QSOs...").arg(uploading_.size())
                                            : QStringLiteral("TQSL is signing %1 QSOs (%2 left out)...")
                                                  .arg(uploading_.size())
                                                  .arg(leftOut.size()));
    tqsl_->Start(TqslRun::Program(TQSLPath->text()), edtTQSLStationLocationName->currentText().trimmed(),
                 uploadFile_, cbNotSend->isChecked());
    UpdateCancel();
}

// Ends the upload begun by btnDoLoTWUpdateClick. Without TQSL's confirmation no QSO is marked, so
// they all stay unsent and the file remains for the operator.
void TfmSendQSOstoLotW::TqslEnded(const TqslRun::Outcome& outcome) {
    // TQSL has ended: nothing is left that Cancel could stop.
    btnCancel->setEnabled(false);
    // Takes the bar out of its moving state before anything else is shown.
    UploadProgress->setRange(0, 1);
    UploadProgress->setValue(0);
    bool marked = false;
    if (!outcome.Confirmed) {
        UploadStatus->SetText(QStringLiteral("Nothing was marked sent. The upload file stays in %1")
                                  .arg(QDir::toNativeSeparators(uploadFile_)));
        Error(outcome.Message);
    } else {
        // Marking a large log takes a while: the page says so and its bar follows.
        UploadStatus->SetText(QStringLiteral("TQSL took the file. Marking %1 QSOs as sent to LoTW...")
                                  .arg(uploading_.size()));
        // Downloads and file imports are held off while the marks are written. If a download is
        // already running, its buttons are off anyway and its own end switches them on, so they
        // are left alone here.
        const bool downloadsFree = !download_;
        if (downloadsFree)
            SetDownloadButtons(false);
        try {
            BarProgress bar(*UploadProgress, adm_.Progress(), true);
            const auto endBar = qScopeGuard([this] { adm_.Progress().Progress(0, 0); });
            const int count = MarkSentToLotw(adm_, uploading_, bar);
            // Reached only when the marking did not throw; UploadEnded passes it on.
            marked = true;
            UploadProgress->setValue(UploadProgress->maximum());
            const bool signOnly = cbNotSend->isChecked();
            UploadStatus->SetText(signOnly ? QStringLiteral("Signed file: %1; %2 QSOs marked sent")
                                                 .arg(QDir::toNativeSeparators(TqslRun::SignedFile(uploadFile_)))
                                                 .arg(count)
                                           : QStringLiteral("Uploaded to LoTW; %1 QSOs marked sent").arg(count));
            // After a real upload both files have served and go. When the operator asked only for
            // signing, the signed file is the result and stays. A failed marking jumps past this,
            // so the files stay then too.
            if (!signOnly) {
                QFile::remove(TqslRun::SignedFile(uploadFile_));
                QFile::remove(uploadFile_);
            }
        } catch (const DatabaseError& error) {
            UploadStatus->SetText(QStringLiteral("TQSL took the file, but the QSOs could not be marked sent."));
            Error(QStringLiteral("TQSL took the file, but the QSOs could not be marked sent: ") + error.Message());
        }
        // Asked again, so the buttons are not switched on under a download that is running now.
        if (downloadsFree && !download_)
            SetDownloadButtons(true);
    }
    btnDoLoTWUpdate->setEnabled(true);
    uploading_.clear();
    // Clearing a list may keep its memory, which for a large log is worth giving back.
    uploading_.squeeze();
    UpdateCancel();
    emit UploadEnded(marked);
}

// To be called after every start or end of an upload or download, since nothing else follows
// IsBusy.
void TfmSendQSOstoLotW::UpdateCancel() {
    btnCancel->setEnabled(IsBusy());
}

// Stops whatever is running, upload and download alike. The download is wound up entirely here,
// because after its deletion DownloadMessage is not called for it again.
void TfmSendQSOstoLotW::btnCancelClick() {
    if (tqsl_->IsRunning())
        tqsl_->Cancel();
    if (!download_)
        return;
    // Deleting the download aborts it; its queued messages die with it.
    download_.reset();
    // The continuation goes too, so nothing of the cancelled download is read or imported.
    downloaded_ = nullptr;
    LProgressDownload->setText(QStringLiteral("Download cancelled"));
    NothingKept(QStringLiteral("The %1 download was cancelled: nothing was kept.").arg(ServiceName(downloadSource_)));
    SetDownloadButtons(true);
    UpdateCancel();
    // DownloadMessage would normally send this, so the cancelled case has to send it itself.
    emit DownloadEnded();
}

void TfmSendQSOstoLotW::SetDownloadButtons(bool enabled) {
    btCheck1->setEnabled(enabled);
    btCheck->setEnabled(enabled);
    SpeedButton1->setEnabled(enabled);
    SpeedButton2->setEnabled(enabled);
}

// Expects that no download is running, as download_ and downloaded_ are overwritten. The
// continuation runs only after success, once the finished download has been let go, and may
// therefore start the next one.
void TfmSendQSOstoLotW::StartDownload(ConfirmationSource source, const QUrl& url, const QString& file,
                                      bool failIfNoLength, std::function<void()> downloaded) {
    SetDownloadButtons(false);
    downloaded_ = std::move(downloaded);
    downloadSource_ = source;
    // Fully encoded, so that escaped characters in a user name or password stay escaped.
    const QString address = url.toString(QUrl::FullyEncoded);
    // Kept in the form used for display, to be found and replaced in an error text by
    // FailedDownloadText.
    downloadAddress_ = TDownloadUrl::ShownAddress(address);
    download_ = std::make_unique<TDownloadUrl>(address, file, failIfNoLength);
    // Connected before the start, so no message can be missed.
    connect(download_.get(), &TDownloadUrl::DownloadMessage, this, &TfmSendQSOstoLotW::DownloadMessage);
    download_->Start();
    UpdateCancel();
}

// The first parameter has two uses: it is either one of the end codes or the number of bytes
// received, with the total in the second. The end codes are tested first for that reason.
void TfmSendQSOstoLotW::DownloadMessage(qint64 wParam, qint64 lParam) {
    if (wParam != TDownloadUrl::Finished && wParam != TDownloadUrl::Failed) {
        LProgressDownload->setText(DownloadProgressText(wParam, lParam));
        // A reply without its length moves the bar to and fro until it ends.
        DownloadProgress->setRange(0, lParam > 0 ? 1000 : 0);
        // The bar counts in thousandths, which keeps large sizes within int: 3000000 of 4000000
        // bytes gives 750. The smaller value is taken so that a reply longer than announced stops
        // at 1000.
        if (lParam > 0)
            DownloadProgress->setValue(int(std::min(wParam, lParam) * 1000 / lParam));
        return;
    }
    const bool ok = wParam == TDownloadUrl::Finished;
    // Copied while the download is still held; the pointer is empty after the next step.
    const QString error = download_->ErrorText();
    // The download is released after its own signal has returned.
    download_.release()->deleteLater();
    DownloadProgress->setRange(0, 1);
    DownloadProgress->setValue(ok ? 1 : 0);
    // The buttons and Cancel return to rest before the continuation runs. If that starts another
    // download, StartDownload sets them anew, and doing this afterwards would undo it.
    SetDownloadButtons(true);
    UpdateCancel();
    // Moved into a local first: the continuation may call StartDownload, which assigns
    // downloaded_, and a function must not be replaced while it runs.
    auto downloaded = std::move(downloaded_);
    // A moved-from function has no defined content, so it is emptied explicitly.
    downloaded_ = nullptr;
    if (ok) {
        if (downloaded)
            downloaded();
    } else {
        LProgressDownload->setText(QStringLiteral("error"));
        NothingKept(FailedDownloadText(downloadSource_, error, downloadAddress_));
        Error(error);
    }
    // Skipped when the continuation has started another download. For eQSL the signal thus comes
    // once, after the report, and not after the inbox page.
    if (!download_)
        emit DownloadEnded();
}

// Also resets the bar, so a failed, cancelled or refused answer does not look complete.
void TfmSendQSOstoLotW::NothingKept(const QString& label) {
    LNew->SetText(label);
    DownloadProgress->setRange(0, 1);
    DownloadProgress->setValue(0);
}

// Only checks the login and builds the request; the transfer and the import follow in
// StartReportDownload and ReportDownloaded.
void TfmSendQSOstoLotW::btCheck1Click() {
    LProgressDownload->setText(QStringLiteral("..."));
    LNew->SetText(QStringLiteral("..."));
    const LogConfig& log = adm_.CurrentLog;
    if (log.ELotWUserName.trimmed().isEmpty() || log.ELotWPassword.isEmpty()) {
        Error(BlankLoginText(QStringLiteral("LotW")));
        return;
    }
    if (download_)
        return;
    LNew->SetText(QStringLiteral("lotwreport.adi"));
    // Asks from one day before the date shown: for the 10th, from the 9th. Confirmations fetched
    // twice do no harm, as a QSO already confirmed is not changed again.
    const QUrl url = addresses_.LotwReport(log.ELotWUserName.trimmed(), log.ELotWPassword, LotWDate->date().addDays(-1));
    StartReportDownload(ConfirmationSource::Lotw, url, false);
}

// With failIfNoLength a reply that does not state its length is treated as a failure. LoTW passes
// false, since its end mark shows whether the report is whole; eQSL files have no such mark, so
// they pass true.
void TfmSendQSOstoLotW::StartReportDownload(ConfirmationSource source, const QUrl& url, bool failIfNoLength) {
    const QString stem = source == ConfirmationSource::Lotw ? QStringLiteral("updateLotW") : QStringLiteral("updateeQSLcc");
    const QDir folder(DownloadFolder());
    const QString path = folder.filePath(stem + QStringLiteral(".adi"));
    // The download replaces the last report only once it has proved to be one.
    const QString staged = folder.filePath(stem + QStringLiteral(".part1"));
    // Removes what an earlier attempt may have left, so the check cannot meet an old file.
    QFile::remove(staged);
    // The paths are captured by value because the locals are gone when the download ends.
    StartDownload(source, url, staged, failIfNoLength, [this, source, path, staged] {
        ReportDownloaded(source, ConfirmationReport::PutInPlace(staged, path, source));
    });
}

// First of two steps: this fetches the inbox page, and InboxRead then requests the file the page
// names. The page may come without a length, as it is only searched for a link.
void TfmSendQSOstoLotW::btCheckClick() {
    LProgressDownload->setText(QStringLiteral("..."));
    LNew->SetText(QStringLiteral("..."));
    const LogConfig& log = adm_.CurrentLog;
    if (log.EQSLUserName.trimmed().isEmpty() || log.EQSLPassword.isEmpty()) {
        Error(BlankLoginText(QStringLiteral("eQSLcc")));
        return;
    }
    if (download_)
        return;
    const QString page = QDir(DownloadFolder()).filePath(QStringLiteral("eQSLinbox.htm"));
    const QUrl url = addresses_.EqslInbox(log.EQSLUserName.trimmed(), log.EQSLPassword, eQSLDate->date().addDays(-1));
    StartDownload(ConfirmationSource::Eqsl, url, page, false, [this, page] {
        QFile file(page);
        // A page that cannot be read counts as empty, which InboxRead reports as an answer without
        // a file.
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        file.close();
        // The page is only a step on the way and is deleted once its text is in memory.
        QFile::remove(page);
        InboxRead(text);
    });
}

void TfmSendQSOstoLotW::InboxRead(const QString& page) {
    const EqslInboxAnswer answer = EqslInboxAnswer::Parse(page);
    if (answer.Link.isEmpty()) {
        LNew->SetText(answer.Heading);
        // The heading for no new entries is a normal answer and gets a plain message; any other
        // heading, or none, is shown as an error.
        if (answer.Heading == EqslInboxAnswer::NoEntriesText())
            Message(answer.Heading);
        else
            Error(answer.Heading.isEmpty() ? QStringLiteral("eQSL answered without a file of confirmations.")
                                           : QStringLiteral("eQSL: ") + answer.Heading);
        return;
    }
    const QUrl file = addresses_.EqslFile(answer.Link);
    // An empty address means that EqslFile refused the link, so no second request is sent.
    if (file.isEmpty()) {
        Error(QStringLiteral("The eQSL inbox named a file this program does not fetch: it is not a path on the "
                             "eQSL server."));
        return;
    }
    LNew->SetText(answer.Link);
    // Runs inside the continuation of the first download, which DownloadMessage has already
    // released, so download_ is free for this one.
    StartReportDownload(ConfirmationSource::Eqsl, file, true);
}

// Common end of both services' downloads. The path is the report's own place when PutInPlace moved
// it there, and otherwise the staged file, which the import then judges.
void TfmSendQSOstoLotW::ReportDownloaded(ConfirmationSource source, const QString& path) {
    LNew->SetText(QStringLiteral("Reading the downloaded file ") + QDir::toNativeSeparators(path));
    // Before any box tells the outcome, the label names the file kept where it
    // lies (a web page is renamed), or says why nothing was: a refused answer
    // is of no use and goes.
    const auto placed = [this, source] {
        // Empty when the refused answer was removed; LastOutcome then supplies the reason for the
        // label.
        const QString kept = import_.LastReportFile();
        if (kept.isEmpty())
            NothingKept(RefusedAnswerText(source, import_.LastOutcome()));
        else
            LNew->SetText(QStringLiteral("Downloaded file ") + QDir::toNativeSeparators(kept));
    };
    // Removed applies because the file was fetched, not chosen by the operator. The callback lets
    // the label change before the import opens its boxes.
    const bool applied = import_.Import(source, path, ConfirmationImportJob::Refused::Removed, placed);
    placed();
    // The next query starts from today only when this report was applied whole.
    if (!applied)
        return;
    (source == ConfirmationSource::Lotw ? LotWDate : eQSLDate)->setDate(QDate::currentDate());
    // Stored at once, so the new start date does not depend on the window being closed properly.
    Save();
}

// For a file chosen by hand the refusal rule stays at its default, Shown. The result is not used,
// so the date of the next query does not move: such a file says nothing about what was downloaded.
void TfmSendQSOstoLotW::SpeedButton1Click() {
    const QString file = hooks_.ChooseReport ? hooks_.ChooseReport(DownloadFolder()) : QString();
    if (!file.isEmpty())
        import_.Import(ConfirmationSource::Lotw, file);
}

// Same as for LoTW, but the file is checked against the eQSL marker. A cancelled choice, or no
// hook, gives an empty name and does nothing.
void TfmSendQSOstoLotW::SpeedButton2Click() {
    const QString file = hooks_.ChooseReport ? hooks_.ChooseReport(DownloadFolder()) : QString();
    if (!file.isEmpty())
        import_.Import(ConfirmationSource::Eqsl, file);
}

void TfmSendQSOstoLotW::mnuViewtheLoTWWebsiteClick() {
    if (hooks_.OpenUrl)
        hooks_.OpenUrl(addresses_.LotwAccountPage());
}

// Despite its name this opens the eQSL account page; the LoTW page belongs to the method above.
void TfmSendQSOstoLotW::YourLogbookoftheWorldUserAccountHomePage1Click() {
    if (hooks_.OpenUrl)
        hooks_.OpenUrl(addresses_.EqslAccountPage());
}
