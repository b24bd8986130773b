/*
 * Looks up a call in the country file as it is typed and shows the entity's data in a memo. Open()
 * keeps a single shared window and sets its call; the changed text triggers ShowInfo(), which
 * fills the memo and the search text from InfoText(). A second after construction, and when Update
 * is pressed, the window turns to CtyUpdateService to compare dates or to open the download
 * window.
 */
#include "reference/TfmGetInfoFromCTY.h"

#include "reference/CtyResolver.h"
#include "reference/CtyUpdateService.h"
#include "reference/UpperCaseValidator.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Becomes null by itself when the window is deleted, so Instance() does not return a dangling
// pointer. Windows built directly, without Open(), are not recorded here.
QPointer<TfmGetInfoFromCTY> TfmGetInfoFromCTY::instance_;

TfmGetInfoFromCTY::TfmGetInfoFromCTY(const CtyResolver& resolver, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), resolver_(resolver) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Get info from CTY.dat"));
    if (owner)
        setPalette(owner->window()->palette()); // the main window's colour

    Calling = new QLineEdit(this);
    Calling->setObjectName(QStringLiteral("Calling"));
    Calling->setValidator(new UpperCaseValidator(Calling));
    CallingButton = new QToolButton(this);
    CallingButton->setText(QStringLiteral("..."));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("cty.dat"));
    SpeedButton1->setToolTip(QStringLiteral("Open the cty.dat file"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral("Update"));
    SpeedButton2->setToolTip(QStringLiteral("Update the  Cty.dat from the Internet"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); // labels align in columns

    auto* top = new QHBoxLayout;
    top->addWidget(Calling, 1);
    top->addWidget(CallingButton);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1);

    connect(Calling, &QLineEdit::textChanged, this, &TfmGetInfoFromCTY::ShowInfo);
    connect(CallingButton, &QToolButton::clicked, this, &TfmGetInfoFromCTY::ShowInfo);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfmGetInfoFromCTY::OpenCtyFile);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfmGetInfoFromCTY::UpdateCtyFile);

    // One look at the server a second after opening.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfmGetInfoFromCTY::Timer1Timer);
    Timer1->start();

    // The field is still empty and has emitted nothing, so the memo needs this first fill.
    ShowInfo();
}

TfmGetInfoFromCTY* TfmGetInfoFromCTY::Instance() {
    return instance_.data();
}

// An open window is reused: it keeps its first owner and receives the new call. If the call is the
// one already in the field, no textChanged comes and the memo stays as it is.
TfmGetInfoFromCTY* TfmGetInfoFromCTY::Open(QWidget* owner, const QString& callsign) {
    if (!instance_)
        instance_ = new TfmGetInfoFromCTY(CtyRecords(), owner); // frees itself on close
    instance_->Calling->setText(callsign.trimmed().toUpper());
    instance_->show();
    instance_->raise();
    return instance_.data();
}

QString TfmGetInfoFromCTY::InfoText(const CtyResolver& resolver, const QString& callsign,
                                    QString* searchText) {
    // Cleared before the look-up, so a call without an answer does not keep the search text of the
    // previous one.
    if (searchText)
        searchText->clear();
    TFindTerritory territory;
    if (!resolver.FindTerritoryInCty(callsign, territory))
        return {};
    // A space, the prefix and a colon: prefix UR gives " UR:".
    if (searchText)
        *searchText = ' ' + territory.Prefix + ':';
    // Each label is padded to 11 characters, which lines the values up in the memo's fixed-width
    // font.
    return QStringLiteral("Country    ") + territory.Country + '\n' + QStringLiteral("Continent  ") +
           territory.Continent + '\n' + QStringLiteral("DXCC       ") + territory.Prefix + '\n' +
           QStringLiteral("CQ         ") + territory.CQZone + '\n' + QStringLiteral("ITU        ") +
           territory.ITUZone + '\n' + QStringLiteral("TimeDiff   ") + QString::number(territory.TimeDiff);
}

void TfmGetInfoFromCTY::ShowInfo() {
    Memo1->setPlainText(InfoText(resolver_, Calling->text(), &searchText_));
}

void TfmGetInfoFromCTY::OpenCtyFile() {
    // The desktop's text editor; it cannot be told where to scroll, so the
    // entity's search text stays available in SearchText().
    QDesktopServices::openUrl(QUrl::fromLocalFile(CtyResolver::FilePath()));
}

void TfmGetInfoFromCTY::UpdateCtyFile() {
    CtyUpdateService::Current().OpenDownloadWindow(this);
}

// Offers the download when the server's date differs from the stored one. An empty answer opens
// nothing, while with no stored date yet a non-empty answer does.
void TfmGetInfoFromCTY::Timer1Timer() {
    CtyUpdateService& service = CtyUpdateService::Current();
    const QString stored = service.StoredLastModified();
    // The window stays in use while the server answers; a window closed meanwhile offers nothing.
    service.AskServerLastModified(service.StoredUrl(),
                                  [guard = QPointer<TfmGetInfoFromCTY>(this), stored](const QString& server) {
                                      if (guard && !server.isEmpty() && server != stored)
                                          CtyUpdateService::Current().OpenDownloadWindow(guard);
                                  });
}
