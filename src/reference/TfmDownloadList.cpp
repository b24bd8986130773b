/*
 * Runs the download window of one reference list, with the list's spec deciding which widgets
 * exist. Typing in the address field resets the labels and restarts a short timer, whose timeout
 * asks the server for its date; the button hands the address and the chosen tables to download_.
 * That object's signals then drive the labels and the bar, and success runs the follow-up and
 * closes the window. Address and boxes are read from the settings at construction and written back
 * in done().
 */
#include "reference/TfmDownloadList.h"

#include "platform/CurrentExceptionText.h"
#include "platform/ProcessHelpers.h"
#include "widgets/FormStorage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfmDownloadList::TfmDownloadList(const ListDownloadSpec& spec, FormStorage& settings,
                                 LastModifiedProbe& probe, QWidget* parent)
    : QDialog(parent), settings_(settings), download_(spec, settings, probe, this) {
    // The object name is also the settings key of the boxes, so it has to be set before
    // RestoreBoxes() runs.
    setObjectName(spec.WindowName);
    setWindowTitle(spec.Caption.simplified());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edCoutryListURL = new QLineEdit(this);
    edCoutryListURL->setObjectName(QStringLiteral("edCoutryListURL"));
    edCoutryListURL->setMinimumWidth(420);
    form->addRow(QStringLiteral("URL"), edCoutryListURL);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    form->addRow(QStringLiteral("Date file on the server"), Label3);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    form->addRow(QStringLiteral("Last modified"), Label4);
    layout->addLayout(form);
    if (spec.List == ReferenceList::Country) {
        auto* group = new QGroupBox(QStringLiteral("Download:"), this);
        auto* boxes = new QVBoxLayout(group);
        cbCountry = new QCheckBox(QStringLiteral("Country"), group);
        cbCountry->setObjectName(QStringLiteral("cbCountry"));
        cbCountry->setChecked(true);
        cbCountry->setEnabled(false);
        cbUniqueCalls = new QCheckBox(QStringLiteral("Unique Calls"), group);
        cbUniqueCalls->setObjectName(QStringLiteral("cbUniqueCalls"));
        cbUniqueCalls->setChecked(true);
        cbAdministrativeSubdivision = new QCheckBox(QStringLiteral("Administrative Subdivision"), group);
        cbAdministrativeSubdivision->setObjectName(QStringLiteral("cbAdministrativeSubdivision"));
        cbAdministrativeSubdivision->setChecked(true);
        boxes->addWidget(cbCountry);
        boxes->addWidget(cbUniqueCalls);
        boxes->addWidget(cbAdministrativeSubdivision);
        layout->addWidget(group);
    }
    if (spec.HasAutoStart) {
        cbAutoStart = new QCheckBox(QStringLiteral("Autoloading"), this);
        cbAutoStart->setObjectName(QStringLiteral("cbAutoStart"));
        layout->addWidget(cbAutoStart);
    }
    LNew = new QLabel(this);
    LNew->setObjectName(QStringLiteral("LNew"));
    QFont bold = LNew->font();
    bold.setBold(true);
    LNew->setFont(bold);
    layout->addWidget(LNew);
    LProgressDownload = new QLabel(this);
    LProgressDownload->setObjectName(QStringLiteral("LProgressDownload"));
    layout->addWidget(LProgressDownload);
    ProgressDownload = new QProgressBar(this);
    ProgressDownload->setObjectName(QStringLiteral("ProgressDownload"));
    ProgressDownload->setValue(0);
    layout->addWidget(ProgressDownload);
    OkBitBtn1 = new QPushButton(spec.Caption, this);
    OkBitBtn1->setObjectName(QStringLiteral("OkBitBtn1"));
    layout->addWidget(OkBitBtn1);
    if (spec.List == ReferenceList::CtyDat) {
        btnRevisionHistory = new QPushButton(QStringLiteral("Country File Revision History"), this);
        btnRevisionHistory->setObjectName(QStringLiteral("btnRevisionHistory"));
        layout->addWidget(btnRevisionHistory);
        // OpenUrl is looked up at the press, not here, so the assignment below and a later
        // replacement both take effect.
        connect(btnRevisionHistory, &QPushButton::clicked, this,
                [this] { OpenUrl(QUrl(ListDownloadSpec::CountryFileHistoryPage())); });
    }
    OpenUrl = [](const QUrl& url) { OpenUrlInBrowser(url.toString()); };

    RestoreBoxes();
    // Starting a running timer restarts it, so a typed address is probed once 400 ms pass without
    // another change.
    probeDelay_.setSingleShot(true);
    probeDelay_.setInterval(400);
    connect(&probeDelay_, &QTimer::timeout, this, [this] { download_.ProbeServer(edCoutryListURL->text()); });
    connect(edCoutryListURL, &QLineEdit::textChanged, this, &TfmDownloadList::AddressChanged);
    connect(OkBitBtn1, &QPushButton::clicked, this, &TfmDownloadList::OkBitBtn1Click);
    connect(&download_, &ListDownload::ServerDateChanged, Label3, &QLabel::setText);
    connect(&download_, &ListDownload::Progress, this, &TfmDownloadList::OnProgress);
    connect(&download_, &ListDownload::Finished, this, &TfmDownloadList::OnFinished);
    connect(&download_, &ListDownload::Failed, this, &TfmDownloadList::OnFailed);
    showError_ = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };

    edCoutryListURL->setText(download_.StoredUrl());
    // setText() emits textChanged only when the text differs, so an empty stored address would
    // leave the labels unset without this direct call.
    AddressChanged();
    // The first probe goes out as the window opens; typing then waits for a pause.
    probeDelay_.stop();
    download_.ProbeServer(edCoutryListURL->text());
}

TfmDownloadList::~TfmDownloadList() = default;

// The boxes whose state is kept. Those this list lacks are null and left out, and so is cbCountry,
// which is locked.
QList<QCheckBox*> TfmDownloadList::StoredBoxes() const {
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : {cbAutoStart, cbUniqueCalls, cbAdministrativeSubdivision}) {
        if (box)
            boxes << box;
    }
    return boxes;
}

// Each list window keeps its boxes under its own key, named as its class is designed.
void TfmDownloadList::RestoreBoxes() {
    for (QCheckBox* box : StoredBoxes())
        box->setChecked(
            settings_
                .ReadValue(objectName(), box->objectName() + QStringLiteral("_Checked"), box->isChecked())
                .toBool());
}

void TfmDownloadList::SaveBoxes() {
    for (QCheckBox* box : StoredBoxes())
        settings_.SaveValue(objectName(), box->objectName() + QStringLiteral("_Checked"), box->isChecked());
}

// Sizes are in units of 1048576 bytes, with two decimals and then a literal 2: 1572864 of 3145728
// bytes ends in "(1.502Mb/3.002Mb)".
QString TfmDownloadList::ProgressText(qint64 written, qint64 total) {
    return QStringLiteral("Download %1 of %2, (%3Mb/%4Mb)")
        .arg(written)
        .arg(total)
        .arg(QString::number(written / 1048576.0, 'f', 2) + QLatin1Char('2'))
        .arg(QString::number(total / 1048576.0, 'f', 2) + QLatin1Char('2'));
}

// Drops what was shown for the previous address and postpones the probe. Label4 shows the stored
// date, not one for the address being typed.
void TfmDownloadList::AddressChanged() {
    LProgressDownload->setText(QStringLiteral("..."));
    LNew->setText(QStringLiteral("..."));
    Label3->clear();
    Label4->setText(download_.StoredLastModified());
    probeDelay_.start();
}

void TfmDownloadList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The click is queued so that the window finishes showing before the download begins. started_
    // keeps a hidden and reshown window from starting it again.
    if (autoStartRequested_ && cbAutoStart && cbAutoStart->isChecked() && !started_)
        QMetaObject::invokeMethod(this, &TfmDownloadList::OkBitBtn1Click, Qt::QueuedConnection);
}

QStringList TfmDownloadList::ChosenMembers() const {
    // No cbCountry means another list, which has no tables to choose; past this point the other
    // two boxes exist, as the three are created together.
    if (!cbCountry)
        return {};
    QStringList members;
    if (cbUniqueCalls->isChecked())
        members << QStringLiteral("UniqueCalls.xml");
    members << QStringLiteral("CountryDataEx.xml");
    if (cbAdministrativeSubdivision->isChecked())
        members << QStringLiteral("Province.xml");
    return members;
}

void TfmDownloadList::OkBitBtn1Click() {
    const QString url = edCoutryListURL->text().trimmed();
    if (url.isEmpty()) {
        showError_(QStringLiteral("Enter the address of the list"));
        return;
    }
    // A second press while the list is coming changes nothing.
    if (!download_.Start(url, ChosenMembers()))
        return;
    // Set once Start() has accepted, so an empty address or a refused start leaves the window as
    // it was.
    started_ = true;
    OkBitBtn1->setEnabled(false);
    LNew->setText(download_.Spec().DownloadName(url));
    ProgressDownload->setValue(0);
}

void TfmDownloadList::OnProgress(qint64 written, qint64 total) {
    LProgressDownload->setText(ProgressText(written, total));
    // The maximum goes first because QProgressBar ignores a value outside its range. Both numbers
    // are capped for its int: a total of 3221225472 becomes 2147483647, and the bar is full once
    // that many bytes are written.
    ProgressDownload->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
    ProgressDownload->setValue(static_cast<int>(qMin<qint64>(written, INT_MAX)));
}

// The button comes back for another try, but started_ stays true, so showing the window again does
// not restart the download by itself.
void TfmDownloadList::OnFailed(const QString& error) {
    OkBitBtn1->setEnabled(true);
    showError_(error.isEmpty() ? QStringLiteral("error") : QStringLiteral("error\n") + error);
}

void TfmDownloadList::OnFinished(const QStringList& files) {
    Label4->setText(download_.StoredLastModified());
    // Enabled ahead of the follow-up: if that throws, the window stays open and the download can
    // be repeated.
    OkBitBtn1->setEnabled(true);
    try {
        if (followUp_)
            followUp_(files);
    } catch (...) {
        showError_(CurrentExceptionText());
        return;
    }
    accept();
}

// accept(), reject() and closing the visible window end here, so the address and boxes are kept
// even when the user cancels. Destroying the window without closing it saves nothing.
void TfmDownloadList::done(int result) {
    download_.StoreUrl(edCoutryListURL->text());
    SaveBoxes();
    QDialog::done(result);
}
