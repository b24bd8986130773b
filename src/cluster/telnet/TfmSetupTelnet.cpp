#include "cluster/telnet/TfmSetupTelnet.h"

#include "cluster/ClusterLogging.h"
#include "core/FrequencyConversion.h"
#include "reference/BandTableStore.h"
#include "widgets/ColorRef.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

TfmSetupTelnet::TfmSetupTelnet(TIni& ini, FormStorage& storage, SecretStore& secrets, QWidget* parent)
    : QDialog(parent), ini_(ini), storage_(storage), secrets_(secrets) {
    setObjectName(QStringLiteral("TfmSetupTelnet"));
    setWindowTitle(QStringLiteral("Configure"));
    const auto name = [](QObject& object, const char* text) { object.setObjectName(QLatin1String(text)); };
    name(PageControl1, "PageControl1");
    name(PageControl2, "PageControl2");
    name(TelnetBand, "TelnetBand");
    name(WWW_DX_CW, "WWW_DX_CW");
    name(WWW_DX_Phone, "WWW_DX_Phone");
    name(WWW_DX_Other, "WWW_DX_Other");
    name(CWMode, "CWMode");
    name(PhoneMode, "PhoneMode");
    name(OtherMode, "OtherMode");
    name(DeleteSpotsOlder, "DeleteSpotsOlder");
    name(TelnetLogin, "TelnetLogin");
    name(TelnetPassword, "TelnetPassword");
    name(DxSpot, "DxSpot");
    name(SpotCount, "SpotCount");
    name(cbTypeOfSpots, "cbTypeOfSpots");
    name(AutoDisconnectDialUp, "AutoDisconnectDialUp");
    name(CloseButton, "CloseButton");
    name(SaveButton, "SaveButton");
    name(ResetButton, "ResetButton");
    name(BandsManager, "BandsManager");
    name(TestButton, "TestButton");

    PageControl2.addTab(BuildFilterPage(), QStringLiteral("Filter"));
    telnetPage_ = BuildTelnetPage();
    PageControl2.addTab(telnetPage_, QStringLiteral("Telnet"));
    PageControl2.addTab(BuildWebPage(), QStringLiteral("www Dx cluster"));
    PageControl1.addTab(&PageControl2, QStringLiteral("DX Cluster"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&SaveButton);
    buttons->addWidget(&ResetButton);
    buttons->addWidget(&CloseButton);
    layout->addLayout(buttons);
    SaveButton.setDefault(true);

    OpenUrl = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
    connect(&CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&SaveButton, &QPushButton::clicked, this, [this] {
        SaveSettings();
        LoadSettings();
    });
    connect(&ResetButton, &QPushButton::clicked, this, &TfmSetupTelnet::LoadSettings);
    connect(&BandsManager, &QPushButton::clicked, this, [this] {
        if (OpenBandsManager)
            OpenBandsManager();
        FillBands();
    });
    connect(&TestButton, &QPushButton::clicked, this, [this] { OpenUrl(DxSpot.text().trimmed()); });
    LoadSettings();
}

QWidget* TfmSetupTelnet::BuildFilterPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(&TelnetBand);
    auto* right = new QVBoxLayout;
    auto* modes = new QGroupBox(QStringLiteral("Show modes"), page);
    auto* form = new QFormLayout(modes);
    form->addRow(&WWW_DX_CW, &CWMode);
    form->addRow(&WWW_DX_Phone, &PhoneMode);
    form->addRow(&WWW_DX_Other, &OtherMode);
    right->addWidget(modes);
    auto* age = new QHBoxLayout;
    age->addWidget(new QLabel(QStringLiteral("Delete spots older then"), page));
    DeleteSpotsOlder.setRange(1, 100);
    age->addWidget(&DeleteSpotsOlder);
    age->addWidget(new QLabel(QStringLiteral("Minutes"), page));
    age->addStretch(1);
    right->addLayout(age);
    right->addWidget(&BandsManager, 0, Qt::AlignLeft);
    right->addStretch(1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TfmSetupTelnet::BuildTelnetPage() {
    auto* page = new QWidget;
    auto* box = new QGroupBox(QStringLiteral("Telnet connect parameter"), page);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Login"), &TelnetLogin);
    TelnetPassword.setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password"), &TelnetPassword);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* TfmSetupTelnet::BuildWebPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("To receive DX spot data from:"), page));
    auto* address = new QHBoxLayout;
    address->addWidget(&DxSpot, 1);
    address->addWidget(&TestButton);
    layout->addLayout(address);
    layout->addWidget(new QLabel(QStringLiteral("The desired number of DX spots to retrieve:"), page));
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("count:"), page));
    SpotCount.setRange(25, 150);
    count->addWidget(&SpotCount);
    count->addStretch(1);
    layout->addLayout(count);
    layout->addWidget(new QLabel(QStringLiteral("A code which specifies what type of spots to retrieve:"), page));
    for (const WebClusterAddress::SpotKind& kind : WebClusterAddress::SpotKinds())
        cbTypeOfSpots.addItem(kind.Text, kind.RangeCode);
    layout->addWidget(&cbTypeOfSpots);
    auto* dialUp = new QHBoxLayout;
    dialUp->addWidget(new QLabel(QStringLiteral("Auto disconnect DialUp for DX cluster:"), page));
    dialUp->addWidget(&AutoDisconnectDialUp);
    dialUp->addStretch(1);
    layout->addLayout(dialUp);
    auto* home = new QLabel(page);
    home->setObjectName(QStringLiteral("WebClusterHome"));
    home->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(ClusterSettings::DefaultWebAddress().section(
        QLatin1Char('/'), 0, 2)));
    home->setOpenExternalLinks(true);
    layout->addWidget(home);
    layout->addStretch(1);
    return page;
}

void TfmSetupTelnet::FillBands() {
    TelnetBand.clear();
    for (int row = 1; row <= TBandTable::RowCount; ++row) {
        const TBandRecord& band = ProgramBandTable().Row(row);
        auto* item = new QListWidgetItem(band.MhzText, &TelnetBand);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(band.Telnet == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void TfmSetupTelnet::LoadSettings() {
    FillBands();
    loaded_ = ClusterSettings::Read(ini_, storage_, secrets_, ColorRefFromColor(palette().color(QPalette::WindowText)));
    TelnetLogin.setText(loaded_.TelnetLogin);
    TelnetPassword.setText(loaded_.TelnetPassword);
    CWMode.setText(loaded_.CWMode);
    PhoneMode.setText(loaded_.PhoneMode);
    OtherMode.setText(loaded_.OtherMode);
    WWW_DX_CW.setChecked(loaded_.WWW_DX_CW);
    WWW_DX_Phone.setChecked(loaded_.WWW_DX_Phone);
    WWW_DX_Other.setChecked(loaded_.WWW_DX_Other);
    DeleteSpotsOlder.setValue(loaded_.DeleteSpotsOlder);
    AutoDisconnectDialUp.setChecked(loaded_.AutoDisconnectDialUp);
    DxSpot.setText(loaded_.HttpDxClasterNew);
    const WebClusterAddress::Parts parts = WebClusterAddress::Parse(loaded_.HttpDxClasterNew);
    if (parts.Count)
        SpotCount.setValue(*parts.Count);
    if (parts.KindRow)
        cbTypeOfSpots.setCurrentIndex(*parts.KindRow);
}

bool TfmSetupTelnet::SaveSettings() {
    ClusterSettings s = loaded_;
    s.TelnetLogin = TelnetLogin.text();
    s.TelnetPassword = TelnetPassword.text();
    s.CWMode = CWMode.text();
    s.PhoneMode = PhoneMode.text();
    s.OtherMode = OtherMode.text();
    s.WWW_DX_CW = WWW_DX_CW.isChecked();
    s.WWW_DX_Phone = WWW_DX_Phone.isChecked();
    s.WWW_DX_Other = WWW_DX_Other.isChecked();
    s.DeleteSpotsOlder = DeleteSpotsOlder.value();
    s.AutoDisconnectDialUp = AutoDisconnectDialUp.isChecked();
    s.HttpDxClasterNew =
        WebClusterAddress::Build(SpotCount.value(), cbTypeOfSpots.currentData().toInt(), DxSpot.text());
    bool ok = s.Write(ini_, storage_, secrets_);
    for (int row = 1; row <= TBandTable::RowCount && row <= TelnetBand.count(); ++row)
        ProgramBandTable().Row(row).Telnet = TelnetBand.item(row - 1)->checkState() == Qt::Checked ? 1 : 0;
    QString error;
    if (!BandTableStore::SaveBandTable(&error)) {
        qCWarning(lcCluster) << "band table:" << error;
        ok = false;
    }
    loaded_ = s;
    return ok;
}

void TfmSetupTelnet::ShowFirstPage() {
    PageControl1.setCurrentIndex(0);
    PageControl2.setCurrentIndex(0);
}

void TfmSetupTelnet::ShowLoginPage() {
    PageControl1.setCurrentIndex(0);
    PageControl2.setCurrentWidget(telnetPage_);
}

void TfmSetupTelnet::done(int result) {
    SaveSettings();
    QDialog::done(result);
}
