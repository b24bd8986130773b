#include "digimode/transmit/TfmMMvariPTTSetup.h"
#include "digimode/transmit/TransmitStores.h"

#include "digimode/DigimodeLogging.h"
#include "digimode/ExtFskLibrary.h"
#include "digimode/MmvariEngine.h"
#include "digimode/transmit/PttPortList.h"
#include "digimode/window/EngineSettings.h"
#include "station/lines/PttSettings.h"
#include "station/lines/PttSwitch.h"
#include "widgets/ColorRef.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <exception>

namespace {

const QStringList kDataLines = {"NONE",     "D0(pin2)", "D1(pin3)", "D2(pin4)", "D3(pin5)",
                                "D4(pin6)", "D5(pin7)", "D6(pin8)", "D7(pin9)"};
const QStringList kSerialLines = {"NONE", "RTS", "DTR"};
const QStringList kFontSizes = {"6", "7", "8", "10", "11", "12", "14", "15"};

struct StatusColor {
    const char* stored;
    int defaultColor;
};
// In the order of the colour labels after the TX colour.
constexpr std::array<StatusColor, 4> kStatusColors{{{"NewcontryCBFontColor", 16711680},
                                                    {"NewcontryonbandormodeCBFontColor", 32768},
                                                    {"NewcallCBFontColor", 255},
                                                    {"NewCallonbandormodeCBFontColor", 4194432}}};

QColor LabelColor(const QLabel& label) {
    return label.palette().color(QPalette::WindowText);
}

void SetLabelColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

void Prepare(QComboBox& box, const char* name, const QStringList& items) {
    box.setObjectName(QString::fromLatin1(name));
    box.addItems(items);
}

void SetIndex(QComboBox& box, int index) {
    box.setCurrentIndex(index >= 0 && index < box.count() ? index : 0);
}

// After OK, Cancel or an error: the engine runs again and no line is left keyed.
class SetupEnd {
public:
    SetupEnd(MmvariEngine& engine, PttSwitch& lines, PttSetupHost& host) : engine_(engine), lines_(lines), host_(host) {}
    ~SetupEnd() {
        try {
            engine_.SetbActive(true);
            lines_.CloseSerial();
            lines_.LptPttOff();
            host_.HideAllChannels();
        } catch (const std::exception& e) {
            qCWarning(lcDigimode) << "PTT setup end:" << e.what();
        }
    }
    SetupEnd(const SetupEnd&) = delete;
    SetupEnd& operator=(const SetupEnd&) = delete;

private:
    MmvariEngine& engine_;
    PttSwitch& lines_;
    PttSetupHost& host_;
};

} // namespace

TfmMMvariPTTSetup::TfmMMvariPTTSetup(const QStringList& ports, ExtFskLibrary* extfsk, QWidget* parent)
    : QDialog(parent), extfsk_(extfsk) {
    setObjectName(QStringLiteral("fmMMvariPTTSetup"));
    setWindowTitle(QStringLiteral("MMvari PTT Setup"));
    PTTport.setObjectName(QStringLiteral("PTTport"));
    PTTport.setEditable(true);
    PTTport.addItems(ports);
    PTTport.setCurrentIndex(0);
    Prepare(cbPTT, "cbPTT", kSerialLines);
    Prepare(cbKey, "cbKey", kSerialLines);
    Prepare(LPT_PTT, "LPT_PTT", kDataLines);
    Prepare(LPT_KEY, "LPT_KEY", kDataLines);
    Prepare(LPT_Pover1, "LPT_Pover1", kDataLines);
    Prepare(LPT_Pover2, "LPT_Pover2", kDataLines);
    Prepare(RxWindowFontSize, "RxWindowFontSize", kFontSizes);
    RxWindowFontSize.setEditable(true);
    RxWindowFont.setFontFilters(QFontComboBox::MonospacedFonts | QFontComboBox::ProportionalFonts);
    PTTLock.setEnabled(false);
    FSKbtn.setCheckable(true);
    FSKbtn.setEnabled(extfsk_ != nullptr);
    AUTOCQTime.setRange(2, 20);
    DeltaTxCarrier.setRange(-3000, 3000);
    GroupBox3.setObjectName(QStringLiteral("GroupBox3"));
    ChooseColor = [this](const QColor& color) { return QColorDialog::getColor(color, this); };
    for (QLabel* label : ColorLabels()) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    BuildLayout();

    connect(&PTTport, &QComboBox::currentTextChanged, this, &TfmMMvariPTTSetup::PTTportChange);
    connect(&SaveToRxLog, &QCheckBox::toggled, this, &TfmMMvariPTTSetup::SaveToRxLogClick);
    connect(&RxWindowFont, &QFontComboBox::currentFontChanged, this, &TfmMMvariPTTSetup::UpdatePreview);
    connect(&FSKbtn, &QPushButton::clicked, this, [this](bool pressed) {
        if (!extfsk_)
            return;
        if (pressed)
            extfsk_->Open(0);
        else
            extfsk_->Close();
    });
    PTTportChange();
}

TfmMMvariPTTSetup::~TfmMMvariPTTSetup() {
    RemoveEventFilters(*this);
    // The library's own setup ends with the dialog.
    if (extfsk_)
        extfsk_->Close();
}

std::array<QLabel*, 5> TfmMMvariPTTSetup::ColorLabels() {
    return {&TxFontColorLabel, &NewcontryCB, &NewcontryonbandormodeCB, &NewcallCB, &NewCallonbandormodeCB};
}

void TfmMMvariPTTSetup::BuildLayout() {
    auto* ptt = new QFormLayout;
    ptt->addRow(QStringLiteral("PTT port"), &PTTport);
    ptt->addRow(&lbPTT, &cbPTT);
    ptt->addRow(&CW_KEYLabel, &cbKey);
    ptt->addRow(&PTTLock);
    auto* lpt = new QFormLayout(&GroupBox3);
    lpt->addRow(&LPT_PRAX);
    lpt->addRow(QStringLiteral("PTT:"), &LPT_PTT);
    lpt->addRow(QStringLiteral("KEY:"), &LPT_KEY);
    lpt->addRow(QStringLiteral("Power1:"), &LPT_Pover1);
    lpt->addRow(QStringLiteral("Power2:"), &LPT_Pover2);

    auto* fsk = new QFormLayout;
    fsk->addRow(&cbFSK, &FSKbtn);
    fsk->addRow(&cbUsePttPortInFsk);
    fsk->addRow(QStringLiteral("Auto CQ delay"), &AUTOCQTime);
    fsk->addRow(QStringLiteral("Tx prefix"), &TxPrefix);
    fsk->addRow(&SaveToRxLog);
    fsk->addRow(&ShowTransmittedTextOnRxWindow);
    auto* cat = new QGroupBox(QStringLiteral("Cat correction (Hz)"));
    auto* catForm = new QFormLayout(cat);
    catForm->addRow(QStringLiteral("TX to RX"), &DeltaTxCarrier);
    catForm->addRow(QStringLiteral("RTTY(Digi) ton in FSK"), &CatCorrectionDigi);
    fsk->addRow(cat);
    fsk->addRow(&cbManagementMode);

    auto* colors = new QVBoxLayout(&ColorGroupBox);
    for (QLabel* label : ColorLabels())
        colors->addWidget(label);
    auto* fonts = new QFormLayout;
    fonts->addRow(QStringLiteral("Font"), &RxWindowFont);
    fonts->addRow(QStringLiteral("Size"), &RxWindowFontSize);
    fonts->addRow(&ColorGroupBox);

    auto* grid = new QGridLayout;
    grid->addLayout(ptt, 0, 0);
    grid->addWidget(&GroupBox3, 1, 0);
    grid->addLayout(fsk, 0, 1, 2, 1);
    grid->addLayout(fonts, 0, 2, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void TfmMMvariPTTSetup::PTTportChange() {
    const bool lpt = PTTport.currentText().contains(QLatin1String("LPT"));
    lbPTT.setEnabled(!lpt);
    cbPTT.setEnabled(!lpt);
    GroupBox3.setEnabled(lpt);
}

void TfmMMvariPTTSetup::SaveToRxLogClick() {
    ShowTransmittedTextOnRxWindow.setEnabled(!SaveToRxLog.isChecked());
}

void TfmMMvariPTTSetup::UpdatePreview() {
    QFont font = RxWindowFont.currentFont();
    ColorGroupBox.setFont(font);
}

bool TfmMMvariPTTSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QLabel* label : ColorLabels())
            if (watched == label) {
                const QColor chosen = ChooseColor(LabelColor(*label));
                if (chosen.isValid())
                    SetLabelColor(*label, chosen);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmMMvariPTTSetup::Fill(const FormStorage& storage, const MmvariEngine& engine, const PttSetupHost& host) {
    const PttSettings ptt = PttSettings::Read(storage);
    PTTport.setCurrentText(ptt.Port);
    SetIndex(cbPTT, ptt.CwPttLines);
    SetIndex(cbKey, ptt.CwKey);
    SetIndex(LPT_PTT, ptt.Lpt.Ptt);
    SetIndex(LPT_KEY, ptt.Lpt.Key);
    SetIndex(LPT_Pover1, ptt.Lpt.Power1);
    SetIndex(LPT_Pover2, ptt.Lpt.Power2);
    LPT_PRAX.setChecked(ptt.Lpt.Prax);
    PTTLock.setChecked(engine.bPTTLock());
    cbFSK.setChecked(engine.bCOMFSK());
    cbUsePttPortInFsk.setChecked(storage.ReadValue(TransmitStores::Digital, QStringLiteral("UsePttPortInFsk"), false).toBool());
    const bool keyFree = !host.IfCwType();
    cbKey.setEnabled(keyFree);
    CW_KEYLabel.setEnabled(keyFree);
    AUTOCQTime.setValue(storage.ReadValue(TransmitStores::Digital, QStringLiteral("AUTOCQTime"), 10).toInt());
    TxPrefix.setText(storage.ReadValue(TransmitStores::Digital, QStringLiteral("TxPrefix"), QStringLiteral(".")).toString());
    SaveToRxLog.setChecked(storage.ReadValue(TransmitStores::Digital, QStringLiteral("SaveToRxLog"), false).toBool());
    ShowTransmittedTextOnRxWindow.setChecked(
        storage.ReadValue(TransmitStores::Digital, QStringLiteral("ShowTransmittedTextOnRxWindow"), true).toBool());
    SaveToRxLogClick();
    DeltaTxCarrier.setValue(storage.ReadValue(TransmitStores::Digital, QStringLiteral("DeltaTxCarrier"), 0).toInt());
    CatCorrectionDigi.setText(
        storage.ReadValue(TransmitStores::Digital, QStringLiteral("CatCorrectionDigi"), QStringLiteral("2125")).toString());
    cbManagementMode.setChecked(storage.ReadValue(TransmitStores::Digital, QStringLiteral("cbManagementMode"), false).toBool());
    RxWindowFont.setCurrentFont(QFont(host.RxWindowFontName()));
    RxWindowFontSize.setCurrentText(QString::number(host.RxWindowFontSize()));
    SetLabelColor(TxFontColorLabel, ColorFromColorRef(storage.ReadValue(TransmitStores::Digital, QStringLiteral("TxColor"), 255).toInt()));
    const std::array<QLabel*, 5> labels = ColorLabels();
    for (size_t i = 0; i < kStatusColors.size(); ++i)
        SetLabelColor(*labels[i + 1], ColorFromColorRef(storage
                                                            .ReadValue(TransmitStores::Digital, QString::fromLatin1(kStatusColors[i].stored),
                                                                       kStatusColors[i].defaultColor)
                                                            .toInt()));
    QPalette preview = ColorGroupBox.palette();
    preview.setColor(QPalette::Window, host.TxWindowColor());
    ColorGroupBox.setPalette(preview);
    ColorGroupBox.setAutoFillBackground(true);
    UpdatePreview();
    PTTportChange();
}

void TfmMMvariPTTSetup::Store(FormStorage& storage) const {
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("COMFSK"), cbFSK.isChecked());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("UsePttPortInFsk"), cbUsePttPortInFsk.isChecked());
    PttSettings ptt = PttSettings::Read(storage);
    ptt.Port = PttPortList::StoredPort(PTTport.currentText());
    ptt.CwPttLines = cbPTT.currentIndex();
    ptt.CwKey = cbKey.currentIndex();
    ptt.Lpt = {LPT_PTT.currentIndex(), LPT_KEY.currentIndex(), LPT_Pover1.currentIndex(), LPT_Pover2.currentIndex(),
               LPT_PRAX.isChecked()};
    ptt.Save(storage);
    auto* self = const_cast<TfmMMvariPTTSetup*>(this);
    const std::array<QLabel*, 5> labels = self->ColorLabels();
    for (size_t i = 0; i < kStatusColors.size(); ++i)
        storage.SaveValue(TransmitStores::Digital, QString::fromLatin1(kStatusColors[i].stored),
                          ColorRefFromColor(LabelColor(*labels[i + 1])));
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("ShowTransmittedTextOnRxWindow"),
                      ShowTransmittedTextOnRxWindow.isChecked());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("MMFontName"), RxWindowFont.currentFont().family());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("MMFontSize"), RxWindowFontSize.currentText().toInt());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("AUTOCQTime"), AUTOCQTime.value());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("TxPrefix"), TxPrefix.text());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("SaveToRxLog"), SaveToRxLog.isChecked());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("TxColor"), ColorRefFromColor(LabelColor(TxFontColorLabel)));
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("DeltaTxCarrier"), DeltaTxCarrier.value());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("cbManagementMode"), cbManagementMode.isChecked());
    storage.SaveValue(TransmitStores::Digital, QStringLiteral("CatCorrectionDigi"), CatCorrectionDigi.text());
}

bool TfmMMvariPTTSetup::Run(MmvariEngine& engine, FormStorage& storage, PttSwitch& lines, const QStringList& ports,
                            PttSetupHost& host, ExtFskLibrary* extfsk, QWidget* parent) {
    host.PrepareForSetup();
    const SetupEnd end(engine, lines, host);
    TfmMMvariPTTSetup dialog(ports, extfsk, parent);
    dialog.Fill(storage, engine, host);
    if (host.ExecModal(dialog) != QDialog::Accepted)
        return false;
    engine.SetbTX(false);
    engine.SetbActive(false);
    host.ResetView();
    engine.SetbCOMFSK(dialog.cbFSK.isChecked());
    dialog.Store(storage);
    const PttSettings ptt = PttSettings::Read(storage);
    engine.SetstrPTTPort(EngineSettings::StartPttPort(ptt.Port, dialog.cbFSK.isChecked()));
    engine.SetPTTLine(0, ptt.CwPttLines == PttSettings::RtsLine ? 1 : 0);
    engine.SetPTTLine(1, ptt.CwPttLines == PttSettings::DtrLine ? 1 : 0);
    engine.SetPTTLine(2, 0);
    // The program's one PTT switch keys from the same port from now on.
    lines.Apply(ptt);
    host.ClearRXwindow();
    host.ApplyWindowFont(storage.ReadValue(TransmitStores::Digital, QStringLiteral("MMFontName"), QStringLiteral("Courier New")).toString(),
                         storage.ReadValue(TransmitStores::Digital, QStringLiteral("MMFontSize"), 10).toInt());
    return true;
}
