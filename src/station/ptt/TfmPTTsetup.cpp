#include "station/ptt/TfmPTTsetup.h"

#include "station/lines/SerialInputLines.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

const QStringList kDataLines = {"NONE",     "D0(pin2)", "D1(pin3)", "D2(pin4)", "D3(pin5)",
                                "D4(pin6)", "D5(pin7)", "D6(pin8)", "D7(pin9)"};
const QStringList kSerialLines = {"NONE", "RTS", "DTR"};

void Fill(QComboBox& box, const char* name, const QStringList& items, int index) {
    box.setObjectName(QString::fromLatin1(name));
    box.addItems(items);
    box.setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
}

} // namespace

TfmPTTsetup::TfmPTTsetup(const PttSettings& settings, const QStringList& ports, QWidget* parent,
                         const QString& noPrinterPort)
    : QDialog(parent), ifCwType_(settings.IfCwType) {
    setObjectName(QStringLiteral("fmPTTsetup"));
    setWindowTitle(QStringLiteral("PTT Setup"));
    PTTport.setObjectName(QStringLiteral("PTTport"));
    PTTport.addItems(QStringList{PttSettings::NoPort, PttSettings::RigPort} + ports);
    if (PTTport.findText(settings.Port) < 0)
        PTTport.addItem(settings.Port); // a port not plugged in now keeps its setting
    PTTport.setCurrentIndex(PTTport.findText(settings.Port));

    LPT_PRAX.setObjectName(QStringLiteral("LPT_PRAX"));
    LPT_PRAX.setText(QStringLiteral("PRAX inteface"));
    LPT_PRAX.setChecked(settings.Lpt.Prax);
    Fill(LPT_PTT, "LPT_PTT", kDataLines, settings.Lpt.Ptt);
    Fill(LPT_KEY, "LPT_KEY", kDataLines, settings.Lpt.Key);
    Fill(LPT_Pover1, "LPT_Pover1", kDataLines, settings.Lpt.Power1);
    Fill(LPT_Pover2, "LPT_Pover2", kDataLines, settings.Lpt.Power2);
    Fill(cbKey, "cbKey", kSerialLines, settings.CwKey);
    Fill(cbPTT, "cbPTT", kSerialLines, settings.CwPttLines);
    lbKey.setText(QStringLiteral("CW KEY"));
    lbPTT.setText(QStringLiteral("PTT pins"));

    gbLpt.setObjectName(QStringLiteral("gbLpt"));
    gbLpt.setTitle(QStringLiteral("LPT"));
    auto* lpt = new QFormLayout(&gbLpt);
    lpt->addRow(&LPT_PRAX);
    lpt->addRow(QStringLiteral("PTT"), &LPT_PTT);
    lpt->addRow(QStringLiteral("KEY"), &LPT_KEY);
    lpt->addRow(QStringLiteral("Power 1"), &LPT_Pover1);
    lpt->addRow(QStringLiteral("Power 2"), &LPT_Pover2);
    lbNoPrinterPort.setObjectName(QStringLiteral("lbNoPrinterPort"));
    lbNoPrinterPort.setWordWrap(true);
    lbNoPrinterPort.setText(noPrinterPort.isEmpty() ? QString()
                                                    : QStringLiteral("No printer port is offered:\n") + noPrinterPort);
    lbNoPrinterPort.setVisible(!noPrinterPort.isEmpty());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), &PTTport);
    form->addRow(&lbPTT, &cbPTT);
    form->addRow(&lbKey, &cbKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(&gbLpt);
    // Outside the group, which is greyed while no printer port is chosen.
    layout->addWidget(&lbNoPrinterPort);
    layout->addWidget(buttons);

    connect(&PTTport, &QComboBox::currentTextChanged, this, &TfmPTTsetup::UpdateEnabled);
    UpdateEnabled();
}

QStringList TfmPTTsetup::SerialDevices() {
    return SerialDeviceNames();
}

void TfmPTTsetup::UpdateEnabled() {
    const bool lpt = PTTport.currentText().contains(QLatin1String("LPT"));
    lbPTT.setEnabled(!lpt);
    cbPTT.setEnabled(!lpt);
    gbLpt.setEnabled(lpt);
    lbKey.setEnabled(!ifCwType_);
    cbKey.setEnabled(!ifCwType_);
}

PttSettings TfmPTTsetup::Settings() const {
    PttSettings settings;
    settings.Port = PTTport.currentText();
    settings.CwPttLines = cbPTT.currentIndex();
    settings.CwKey = cbKey.currentIndex();
    settings.Lpt = {LPT_PTT.currentIndex(), LPT_KEY.currentIndex(), LPT_Pover1.currentIndex(),
                    LPT_Pover2.currentIndex(), LPT_PRAX.isChecked()};
    settings.IfCwType = ifCwType_;
    return settings;
}
