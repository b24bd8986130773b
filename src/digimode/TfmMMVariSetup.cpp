/*
 * Lets the operator choose sound devices, mixer lines, levels and Icom power, and hands them to
 * the engine, the mixers, the rig and the store. The constructor builds and connects the widgets;
 * Fill must follow, and Finish comes after the dialog has closed. Device choices, mixer levels,
 * the transmit offset and RF power act while the dialog is open, and the remaining fields wait for
 * OK in Finish. Since many Qt signals also fire when code sets a widget, loading_ and signal
 * blockers keep filling apart from the operator's own changes.
 */
#include "digimode/TfmMMVariSetup.h"

#include "digimode/MmvariEngine.h"
#include "digimode/sound/MixerProgram.h"
#include "digimode/sound/QtSoundPorts.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/WindowPlacement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The first argument of each store access. Changing one of these strings cuts the dialog off from
// the values saved under it.
const QString kMain = QStringLiteral("TfmEditNewQso");
const QString kMMvari = QStringLiteral("MMvari1");
const QString kRig = QStringLiteral("TfmOmniRig");
const QString kSetup = QStringLiteral("TfmMMVariSetup");

// Stacks up to three widgets in a new box and skips the null ones. The box has no parent yet, so
// the caller must put it into a layout that takes ownership.
QGroupBox* Group(const QString& title, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : {a, b, c})
        if (w)
            layout->addWidget(w);
    return box;
}

} // namespace

// Keeps references only: the engine, the store and the host must outlive the dialog. Open meets
// this for the host by handing its ownership to the dialog.
TfmMMVariSetup::TfmMMVariSetup(MmvariEngine& engine, FormStorage& storage, SoundSetupHost& host, QWidget* parent)
    : QDialog(parent), engine_(engine), storage_(storage), host_(host)
{
    setObjectName(QStringLiteral("TfmMMVariSetup"));
    // The caption names the window; the stored device text ("-1" for the default devices) shows in its field.
    setWindowTitle(QStringLiteral("Sound device settings"));
    Build();
}

void TfmMMVariSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    WindowPlacement::FitInto(*this, WindowPlacement::AvailableArea(*this));
}

void TfmMMVariSetup::Build()
{
    // Ranges and start values are set before any signal is connected, so none of them reaches a
    // mixer, the rig or the store.
    InputValue.setRange(0, 65535);
    OutputWaveValue.setRange(0, 65535);
    // The operator can't drag this slider: it follows the master slider and shows the level read
    // from the chosen line.
    OutputWaveValue.setEnabled(false);
    OutputMasterValue.setRange(0, 65535);
    RFPowerCW_SSB.setRange(0, 255);
    RFPowerCW_SSB.setValue(25);
    RFPower.setRange(0, 255);
    RFPower.setValue(25);
    SpeedButton1.setEnabled(false);
    SpeedButton2.setEnabled(false);
    // Editable, because the list offers single numbers only, while a pair such as 0,1 or part of a
    // device name has to be typed.
    DeviceID.setEditable(true);
    DeviceID.addItem(QStringLiteral("-1"));
    for (int i = 0; i <= 15; ++i)
        DeviceID.addItem(QString::number(i));
    DeviceID.setEditText(QStringLiteral("0"));
    DeviceHelp.setReadOnly(true);
    DeviceHelp.setPlainText(QStringLiteral(
        "-1: the system's default sound devices.\n0: the first sound device, 1: the second, and so on.\n"
        "Two numbers with a comma choose different devices for receiving and sending: 0,1 receives on the "
        "first and sends on the second.\nAny other text chooses the device whose name contains it."));
    dblSampleFreq.setRange(6000, 48000);
    dblSampleFreq.setDecimals(2);
    dblTxOffset.setRange(-1000, 1000);
    dblTxOffset.setDecimals(2);
    // The hidden box still carries the stored ShowICOM value from Fill to Finish, which writes it
    // back on OK.
    ShowICOM.setVisible(false);
    SndVolBitBtn.setEnabled(MixerProgram().Installed());

    // The layouts make these member widgets children of one another. Members are destroyed in
    // reverse order of declaration, so a container must be declared before its contents: they then
    // leave it before it deletes its remaining children. The other order would destroy a member
    // twice.
    auto* rx = new QFormLayout(&SoundPanel);
    rx->addRow(QStringLiteral("Sound device RX"), &DriverBox);
    auto* rxLevels = new QVBoxLayout(&GroupBox4);
    rxLevels->addWidget(&VolumeControlInputChanel);
    rxLevels->addWidget(&InputValue);
    rx->addRow(&GroupBox4);
    rx->addRow(&SndVolBitBtn);

    auto* tx = new QFormLayout(&SoundPanel1);
    tx->addRow(QStringLiteral("Sound device TX"), &DriverBoxTX);
    auto* txLevels = new QGroupBox(QStringLiteral("TX channel volume:"));
    auto* txGrid = new QFormLayout(txLevels);
    txGrid->addRow(&VolumeControlOutputChanel);
    txGrid->addRow(&Panel1);
    txGrid->addRow(&OutputWaveValueLabel, &OutputWaveValue);
    txGrid->addRow(&OutputMasterValueLabel, &OutputMasterValue);
    tx->addRow(txLevels);
    tx->addRow(Group(QString(), &CheckBox1, &SpeedButton1, &SpeedButton2));

    auto* id = new QVBoxLayout(&SoundcartPanel);
    id->addWidget(&DeviceID);
    id->addWidget(&DeviceHelp);

    auto* channels = new QGroupBox(QStringLiteral("Sound input channel"));
    auto* channelRow = new QHBoxLayout(channels);
    // The position in this list becomes the button's id and is the engine's wSoundCH value: 0
    // monaural, 1 left, 2 right. Reordering the names would change the meaning of stored channels.
    const QStringList channelNames{QStringLiteral("Monaural"), QStringLiteral("Left"), QStringLiteral("Right")};
    for (int i = 0; i < channelNames.size(); ++i) {
        auto* button = new QRadioButton(channelNames[i]);
        Soundinputchannel.addButton(button, i);
        channelRow->addWidget(button);
    }
    auto* rate = new QGroupBox(QStringLiteral("Sample Freq"));
    auto* rateForm = new QFormLayout(rate);
    rateForm->addRow(QStringLiteral("Hz"), &dblSampleFreq);
    rateForm->addRow(QStringLiteral("TxOffset"), &dblTxOffset);
    rateForm->addRow(&bLoopExternal);
    (new QVBoxLayout(&RFPowerCW_SSBGroup))->addWidget(&RFPowerCW_SSB);
    (new QVBoxLayout(&RFPowerGroup))->addWidget(&RFPower);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&RigIDLabel);
    buttons->addWidget(&RigID);
    buttons->addWidget(&ShowICOM);
    buttons->addStretch();
    buttons->addWidget(&OkButton);
    buttons->addWidget(&CancelButton);

    // The settings scroll on a screen lower than they are; OK and Cancel stay in sight.
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : std::initializer_list<QWidget*>{&Activatesoundpanel, &SoundPanel, &SoundPanel1,
                                                         &SoundcartPanel, channels, rate, &RFPowerCW_SSBGroup,
                                                         &RFPowerGroup})
        fieldsLayout->addWidget(part);
    QScrollArea* scroll = WindowPlacement::ScrollingFields(fields, this);
    scroll->setObjectName(QStringLiteral("FieldsScroll"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    // The size hint comes from the finished layout, so this has to follow the last addition to it.
    resize(sizeHint().width(), WindowPlacement::HeightWithoutScrolling(*this, *scroll));

    connect(&OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after OK and Cancel alike, so the device choice is kept either way. Open connects its
    // call of Finish later, and Qt calls slots in the order of connection, so the engine has the
    // device text before it starts again.
    connect(this, &QDialog::finished, this, [this] { StoreSoundDriver(); });
    connect(&Activatesoundpanel, &QCheckBox::clicked, this, [this] { ActivatesoundpanelClick(); });
    // currentIndexChanged also fires when code moves the selection and refreshes the mixer fields;
    // activated fires only for the operator's choice and is the one that stores it.
    connect(&DriverBox, &QComboBox::currentIndexChanged, this, [this] { DriverBoxChange(); });
    connect(&DriverBox, &QComboBox::activated, this, [this] { StoreSoundDriver(); });
    connect(&DriverBoxTX, &QComboBox::currentIndexChanged, this, [this] { DriverBoxTXChange(); });
    connect(&DriverBoxTX, &QComboBox::activated, this, [this] { StoreSoundDriver(); });
    // Fires for each edit, so typing 0,1 stores "0", "0," and "0,1" in turn. The loading_ test
    // keeps LoadSoundDriver from storing the text it has just read.
    connect(&DeviceID, &QComboBox::editTextChanged, this, [this] {
        if (!loading_)
            StoreSoundDriver();
    });
    connect(&VolumeControlInputChanel, &QComboBox::currentIndexChanged, this, [this] { InputLineChange(); });
    connect(&InputValue, &QSlider::valueChanged, this, [this] { InputValueChange(); });
    connect(&VolumeControlOutputChanel, &QComboBox::currentIndexChanged, this, [this] { OutputLineChange(); });
    connect(&OutputWaveValue, &QSlider::valueChanged, this, [this] { OutputWaveValueChange(); });
    connect(&OutputMasterValue, &QSlider::valueChanged, this, [this] { OutputMasterValueChange(); });
    // The offset reaches the engine at once, so it can be tuned by ear or eye, and it stays in the
    // engine after Cancel.
    connect(&dblTxOffset, &QDoubleSpinBox::valueChanged, this, [this](double hz) {
        if (!loading_)
            engine_.SetdblTxOffset(hz);
    });
    connect(&RFPower, &QSlider::valueChanged, this, [this] { RFPowerChange(); });
    connect(&RFPowerCW_SSB, &QSlider::valueChanged, this, [this] { RFPowerCW_SSBChange(); });
    connect(&CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(&SpeedButton1, &QPushButton::clicked, this, [this] { SaveMinClick(); });
    connect(&SpeedButton2, &QPushButton::clicked, this, [this] { SaveMaxClick(); });
    connect(&ShowICOM, &QCheckBox::toggled, this, [this](bool on) { EnableIcom(on); });
    connect(&SndVolBitBtn, &QPushButton::clicked, this,
            [] { MixerProgram().Start(MixerProgram::Page::Recording); });
}

// Blocks until the dialog closes. The dialog lives on the stack, so the host needs to last only
// for this call.
bool TfmMMVariSetup::Run(MmvariEngine& engine, FormStorage& storage, SoundSetupHost& host, OperatorDialogs& dialogs,
                         QWidget* parent)
{
    TfmMMVariSetup dialog(engine, storage, host, parent);
    dialog.Fill();
    const bool accepted = dialogs.ExecModal(dialog) == QDialog::Accepted;
    // Called after Cancel too, because Finish also sets the engine active again.
    dialog.Finish(accepted);
    return accepted;
}

// The host must not be null. The returned pointer is good only until the dialog closes, since the
// dialog then deletes itself.
TfmMMVariSetup* TfmMMVariSetup::Open(MmvariEngine& engine, FormStorage& storage, std::unique_ptr<SoundSetupHost> host,
                                     QWidget* parent)
{
    auto* dialog = new TfmMMVariSetup(engine, storage, *host, parent);
    // Moving the pointer leaves the host object where it is, so the reference taken by the
    // constructor stays valid.
    dialog->ownedHost_ = std::move(host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Fill();
    connect(dialog, &QDialog::finished, dialog, [dialog](int result) { dialog->Finish(result == QDialog::Accepted); });
    dialog->open();
    return dialog;
}

void TfmMMVariSetup::Fill()
{
    // While this is set, the handlers for RF power, offset and device changes return early;
    // otherwise loading the stored values would send power to the rig and open mixers.
    loading_ = true;
    const bool icom = storage_.ReadValue(kRig, QStringLiteral("ShowICOM"), false).toBool();
    ShowICOM.setChecked(icom);
    // Setting an unchecked box to false emits no toggled signal, so the Icom fields would stay
    // enabled without this direct call.
    EnableIcom(icom);
    RigID.setText(storage_.ReadValue(kRig, QStringLiteral("RigID"), QStringLiteral("5E")).toString());
    RFPower.setValue(storage_.ReadValue(kMMvari, QStringLiteral("RFPower"), 0).toInt());
    RFPowerCW_SSB.setValue(storage_.ReadValue(kMain, QStringLiteral("RFPowerCW_SSB"), 0).toInt());
    // A channel outside 0 to 2 has no button. None is then checked, checkedId gives -1, and Finish
    // turns that into 0, monaural.
    if (QAbstractButton* b = Soundinputchannel.button(engine_.wSoundCH()))
        b->setChecked(true);
    dblSampleFreq.setValue(engine_.dblSampleFreq());
    dblTxOffset.setValue(engine_.dblTxOffset());
    bLoopExternal.setChecked(engine_.bLoopExternal());
    {
        // The first item added to an empty combo box becomes the current one and would signal a
        // change. The items are appended, so a second Fill on the same dialog would list the
        // devices twice.
        const QSignalBlocker tx(DriverBoxTX);
        const QSignalBlocker rx(DriverBox);
        DriverBoxTX.addItems(QtSoundPorts::PlaybackDeviceNames());
        DriverBox.addItems(QtSoundPorts::RecordingDeviceNames());
    }
    Activatesoundpanel.setChecked(
        storage_.ReadValue(kMain, QStringLiteral("AutoSetVolumeControl"), true).toBool());
    // Has to be cleared before the two calls below, which do nothing while it is set.
    loading_ = false;
    if (Activatesoundpanel.isChecked()) {
        DriverBoxChange();
        DriverBoxTXChange();
    }
    LoadSoundDriver();
    // setChecked emits no clicked signal, so the panels are switched here. It must come after
    // DriverBoxChange, since the number of input lines decides what is shown.
    ActivatesoundpanelClick();
}

void TfmMMVariSetup::Finish(bool accepted)
{
    if (accepted) {
        storage_.SaveValue(kRig, QStringLiteral("ShowICOM"), ShowICOM.isChecked());
        // Transmission and the engine are stopped before the sample rate and channel change; the
        // engine takes them up at the start below.
        engine_.SetbTX(false);
        engine_.SetbActive(false);
        storage_.SaveValue(kRig, QStringLiteral("RigID"), RigID.text());
        host_.SetCivAddress(RigID.text());
        engine_.SetdblSampleFreq(dblSampleFreq.value());
        engine_.SetdblTxOffset(dblTxOffset.value());
        engine_.SetbLoopExternal(bLoopExternal.isChecked());
        // Stores what the engine reports after the change rather than the state of the box.
        storage_.SaveValue(kMain, QStringLiteral("bLoopExternal"), engine_.bLoopExternal());
        const int channel = std::max(0, Soundinputchannel.checkedId());
        engine_.SetwSoundCH(channel);
        storage_.SaveValue(kMMvari, QStringLiteral("Soundinputchannel"), channel);
        const bool levels = Activatesoundpanel.isChecked();
        storage_.SaveValue(kMain, QStringLiteral("AutoSetVolumeControl"), levels);
        // With the sound panel off, the mixer lists may never have been filled and the sliders may
        // still stand at 0; saving them would overwrite good levels.
        if (levels) {
            storage_.SaveValue(kMain, QStringLiteral("VolumeControlOutputChanel"),
                              VolumeControlOutputChanel.currentIndex());
            storage_.SaveValue(kMain, QStringLiteral("VolumeControlInputChanel"),
                              VolumeControlInputChanel.count() > 0
                                  ? VolumeControlInputChanel.currentIndex()
                                  : -1);
            storage_.SaveValue(kMain, QStringLiteral("OutputWaveValue"), OutputWaveValue.value());
            storage_.SaveValue(kMain, QStringLiteral("OutputMasterValue"), OutputMasterValue.value());
            storage_.SaveValue(kMain, QStringLiteral("InputValue"), InputValue.value());
        }
        storage_.SaveValue(kMMvari, QStringLiteral("RFPower"), RFPower.value());
        storage_.SaveValue(kMain, QStringLiteral("RFPowerCW_SSB"), RFPowerCW_SSB.value());
    }
    // The engine starts again with the new devices, sample rate and channel.
    engine_.SetbActive(true);
    // An output list without a selection saves -1 above. It becomes 0 here, the playback
    // destination itself; the input index may stay at -1.
    if (storage_.ReadValue(kMain, QStringLiteral("VolumeControlOutputChanel"), 1).toInt() < 0)
        storage_.SaveValue(kMain, QStringLiteral("VolumeControlOutputChanel"), 0);
}

// Puts the stored device text into both the lists and the text field, whichever of them is in
// view.
void TfmMMVariSetup::LoadSoundDriver()
{
    const QString text = storage_.ReadValue(kMain, QStringLiteral("SoundDriver"), QStringLiteral("-1")).toString();
    const SoundSettings::DeviceChoice choice = SoundSettings::LoadSoundDriver(text);
    loading_ = true;
    // An index beyond the list, such as 3 with two devices present, selects nothing.
    // StoreSoundDriver then writes "-1" when the sound panel is on.
    DriverBox.setCurrentIndex(choice.recording < DriverBox.count() ? choice.recording : -1);
    DriverBoxTX.setCurrentIndex(choice.playback < DriverBoxTX.count() ? choice.playback : -1);
    DeviceID.setEditText(text);
    loading_ = false;
}

// The visible half of the dialog decides the source: the two lists with the sound panel on, the
// typed text with it off. Both lists need a selection; one alone gives the default devices.
void TfmMMVariSetup::StoreSoundDriver()
{
    QString text;
    if (Activatesoundpanel.isChecked()) {
        const int recording = DriverBox.currentIndex();
        const int playback = DriverBoxTX.currentIndex();
        // No device chosen in a list: the default devices.
        text = recording < 0 || playback < 0 ? QStringLiteral("-1")
                                             : SoundSettings::StoreSoundDriver({recording, playback});
    } else {
        text = DeviceID.currentText();
    }
    storage_.SaveValue(kMain, QStringLiteral("SoundDriver"), text);
    engine_.SetstrSoundID(text);
}

void TfmMMVariSetup::ActivatesoundpanelClick()
{
    const bool on = Activatesoundpanel.isChecked();
    GroupBox4.setVisible(VolumeControlInputChanel.count() > 0);
    // isHidden tells whether the box was hidden explicitly. isVisible would be false for both
    // cases here during Fill, as the dialog isn't on screen yet.
    SndVolBitBtn.setVisible(GroupBox4.isHidden());
    SoundPanel.setVisible(on);
    SoundPanel1.setVisible(on);
    SoundcartPanel.setVisible(!on);
    // Reloads the text stored last, so a device typed by hand is looked up in the lists after the
    // switch, and the other way round.
    LoadSoundDriver();
}

// Opens the mixer of the selected recording device, lists its lines and brings back the stored
// line and level.
void TfmMMVariSetup::DriverBoxChange()
{
    if (loading_)
        return;
    Mixer.Open(AlsaMixer::ControlFor(DriverBox.currentText()));
    {
        const QSignalBlocker block(VolumeControlInputChanel);
        VolumeControlInputChanel.clear();
        if (Mixer.IsOpen() && !Mixer.DestinationName(1).isEmpty())
            VolumeControlInputChanel.addItems(QStringList{Mixer.DestinationName(1)} + Mixer.LineNames(1));
    }
    if (VolumeControlInputChanel.count() > 0) {
        VolumeControlInputChanel.setCurrentIndex(0);
        // Entry 0 became current while signals were blocked, so setting it again signals nothing
        // and the handler is called directly.
        InputLineChange();
    }
    const int stored = storage_.ReadValue(kMain, QStringLiteral("VolumeControlInputChanel"), 7).toInt();
    // The line has to be selected before the level is set, because InputValueChange writes to the
    // line selected at that moment. A stored 7 in a list of four leaves no selection.
    VolumeControlInputChanel.setCurrentIndex(stored < VolumeControlInputChanel.count() ? stored : -1);
    InputValue.setValue(storage_.ReadValue(kMain, QStringLiteral("InputValue"), 0).toInt());
    InputLineChange();
}

void TfmMMVariSetup::InputLineChange()
{
    const int i = VolumeControlInputChanel.currentIndex();
    // Without a readable volume the slider keeps its position.
    if (const std::optional<int> volume = Mixer.Volume(1, i - 1)) {
        InputValue.setEnabled(true);
        // Blocked so that showing the level doesn't write it before the line is switched on;
        // InputValueChange writes it once at the end.
        const QSignalBlocker block(InputValue);
        InputValue.setValue(*volume);
    }
    if (i >= 0)
        Mixer.SetLineOn(1, i - 1, true);
    InputValueChange();
}

void TfmMMVariSetup::InputValueChange()
{
    const int i = VolumeControlInputChanel.currentIndex();
    if (i >= 0)
        Mixer.SetVolume(1, i - 1, InputValue.value(), -1, false);
}

void TfmMMVariSetup::DriverBoxTXChange()
{
    if (loading_)
        return;
    MixerTX.Open(AlsaMixer::ControlFor(DriverBoxTX.currentText()));
    {
        const QSignalBlocker block(VolumeControlOutputChanel);
        VolumeControlOutputChanel.clear();
        if (MixerTX.IsOpen() && !MixerTX.DestinationName(0).isEmpty())
            VolumeControlOutputChanel.addItems(QStringList{MixerTX.DestinationName(0)} + MixerTX.LineNames(0));
    }
    if (VolumeControlOutputChanel.count() > 0)
        VolumeControlOutputChanel.setCurrentIndex(0);
    // A negative stored line is replaced by 0 before it is read again, so an earlier empty
    // selection falls back to the destination.
    if (storage_.ReadValue(kMain, QStringLiteral("VolumeControlOutputChanel"), 1).toInt() < 0)
        storage_.SaveValue(kMain, QStringLiteral("VolumeControlOutputChanel"), 0);
    const int stored = storage_.ReadValue(kMain, QStringLiteral("VolumeControlOutputChanel"), 1).toInt();
    {
        // Blocked so that OutputLineChange runs once, at the end, after the stored levels have
        // gone out.
        const QSignalBlocker block(VolumeControlOutputChanel);
        VolumeControlOutputChanel.setCurrentIndex(stored < VolumeControlOutputChanel.count() ? stored : -1);
    }
    Panel1.setText(VolumeControlOutputChanel.itemText(0));
    OutputWaveValue.setValue(storage_.ReadValue(kMain, QStringLiteral("OutputWaveValue"), 0).toInt());
    // Moving the master slider takes the wave slider along. With 20000 and 50000 stored and the
    // master at 0, the line first gets 20000, then 50000.
    OutputMasterValue.setValue(storage_.ReadValue(kMain, QStringLiteral("OutputMasterValue"), 0).toInt());
    OutputLineChange();
}

void TfmMMVariSetup::OutputLineChange()
{
    const int i = VolumeControlOutputChanel.currentIndex();
    if (const std::optional<int> volume = MixerTX.Volume(0, i - 1)) {
        // Only shows the mixer's level: unlike InputLineChange, nothing is written back to the
        // line.
        const QSignalBlocker block(OutputWaveValue);
        OutputWaveValue.setValue(*volume);
    }
    if (i >= 0)
        MixerTX.SetLineOn(0, i - 1, true);
}

QString TfmMMVariSetup::Percent(const QSlider& slider)
{
    // Integer division rounds down and the result is padded to two digits: 3000 of 65535 gives
    // "04", the full range "100". The largest product, 6553500, fits an int.
    return QStringLiteral("%1").arg(slider.value() * 100 / std::max(1, slider.maximum()), 2, 10, QLatin1Char('0'));
}

void TfmMMVariSetup::OutputWaveValueChange()
{
    const int i = VolumeControlOutputChanel.currentIndex();
    if (i < 0)
        return;
    MixerTX.SetVolume(0, i - 1, OutputWaveValue.value(), -1, false);
    OutputWaveValueLabel.setText(Percent(OutputWaveValue));
}

void TfmMMVariSetup::OutputMasterValueChange()
{
    const int position = OutputMasterValue.value();
    MixerTX.SetVolume(0, -1, position, position, false);
    // The wave slider's handler then writes the same level to the selected line, or does nothing
    // when no line is selected.
    OutputWaveValue.setValue(position);
    OutputMasterValueLabel.setText(Percent(OutputMasterValue));
}

// Read anew for each move of the RF slider, so a calibration saved a moment ago already counts.
SoundSettings::IcomCalibration TfmMMVariSetup::Calibration() const
{
    SoundSettings::IcomCalibration c;
    c.RFPowerMin = storage_.ReadValue(kSetup, QStringLiteral("RFPowerMin"), 25).toInt();
    c.RFPowerMax = storage_.ReadValue(kSetup, QStringLiteral("RFPowerMax"), 255).toInt();
    c.Value_RFPowerMin = storage_.ReadValue(kSetup, QStringLiteral("Value_RFPowerMin"), 0).toInt();
    c.Value_RFPowerMax = storage_.ReadValue(kSetup, QStringLiteral("Value_RFPowerMax"), 0).toInt();
    return c;
}

bool TfmMMVariSetup::IcomActive() const
{
    // Goes by the stored setting rather than the box in the dialog, and needs a running CAT
    // connection as well.
    return host_.CatActive() && storage_.ReadValue(kRig, QStringLiteral("ShowICOM"), false).toBool();
}

void TfmMMVariSetup::EnableIcom(bool on)
{
    RFPower.setEnabled(on);
    RFPowerCW_SSB.setEnabled(on);
    RigIDLabel.setEnabled(on);
    RigID.setEnabled(on);
}

void TfmMMVariSetup::SendPower()
{
    // Either slider's handler ends up here, so moving the one for the other mode sends the active
    // mode's power again.
    host_.SetIcomPower(host_.RigModeActive() ? RFPowerCW_SSB.value() : RFPower.value());
}

void TfmMMVariSetup::RFPowerChange()
{
    if (loading_ || !IcomActive())
        return;
    const int position = RFPower.value();
    UpdateSaveButtons();
    // Moves the playback level to suit the new power through the master slider's handler, before
    // the rig gets that power.
    OutputMasterValue.setValue(SoundSettings::OutputLevelForPower(Calibration(), position, OutputMasterValue.value()));
    SendPower();
    // Position 128 of 255 is 50.2 percent and shows as 50.
    RFPowerGroup.setTitle(QStringLiteral("RF Power Digi %1% (only Icom)")
                              .arg(std::nearbyint(position * 100.0 / RFPower.maximum())));
}

void TfmMMVariSetup::RFPowerCW_SSBChange()
{
    if (loading_ || !IcomActive())
        return;
    SendPower();
    RFPowerCW_SSBGroup.setTitle(QStringLiteral("RF Power CW,SSB %1% (only Icom)")
                                    .arg(std::nearbyint(RFPowerCW_SSB.value() * 100.0 / RFPowerCW_SSB.maximum())));
}

void TfmMMVariSetup::CheckBox1Click()
{
    if (!IcomActive())
        CheckBox1.setChecked(false);
    UpdateSaveButtons();
}

void TfmMMVariSetup::UpdateSaveButtons()
{
    // The minimum is saved only from below half power and the maximum only at
    // full power, so the two calibration powers always differ.
    const int position = RFPower.value();
    // Half of 255 is 127 in integers, so the minimum can be saved from 0 to 126 and the maximum at
    // 255 only.
    SpeedButton1.setEnabled(CheckBox1.isChecked() && position < RFPower.maximum() / 2);
    SpeedButton2.setEnabled(CheckBox1.isChecked() && position == RFPower.maximum());
}

void TfmMMVariSetup::SaveMinClick()
{
    storage_.SaveValue(kSetup, QStringLiteral("RFPowerMin"), RFPower.value());
    // The full power is written along with the minimum, so the stored power range is complete even
    // if the maximum is never saved.
    storage_.SaveValue(kSetup, QStringLiteral("RFPowerMax"), RFPower.maximum());
    storage_.SaveValue(kSetup, QStringLiteral("Value_RFPowerMin"), OutputMasterValue.value());
    // One tick allows one save. setChecked emits no clicked signal, so the buttons have to be
    // updated by hand.
    CheckBox1.setChecked(false);
    UpdateSaveButtons();
}

void TfmMMVariSetup::SaveMaxClick()
{
    {
        // Without the blocker, a move to full power would run RFPowerChange, which recalculates
        // the playback level about to be saved.
        const QSignalBlocker block(RFPower);
        RFPower.setValue(RFPower.maximum());
    }
    storage_.SaveValue(kSetup, QStringLiteral("RFPowerMax"), RFPower.maximum());
    storage_.SaveValue(kSetup, QStringLiteral("Value_RFPowerMax"), OutputMasterValue.value());
    CheckBox1.setChecked(false);
    UpdateSaveButtons();
}
