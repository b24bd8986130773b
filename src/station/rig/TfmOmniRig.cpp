/*
 * Shows the selected rig in a small tool window and turns clicks, wheel turns and the input lines
 * of a serial port into rig commands. Rig events lead to RigTypeChange, StatusChange and
 * ParamsChange; the last calls RefreshRig, which interprets the snapshot and writes it to the
 * widgets and to the shared state in adm_. Commands go the other way through SetRigParam,
 * SetRigFrequency and SendCustomCommand to SelectedRig. adm_.CatActive gates both directions, so
 * ConnectRig sets it before it refreshes the panel. A port line remembers which rig it keyed, so
 * that rig is released even after another is selected.
 */
#include "station/rig/TfmOmniRig.h"

#include "data/TAdm.h"
#include "station/lines/SerialInputLines.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigLogging.h"
#include "station/rig/TOmniRigX.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace OmniRigParam;

// Serves as the window's object name and as the section under which its single values are stored,
// so a change here loses sight of the saved ones.
const QString kWindow = QStringLiteral("TfmOmniRig");
// The upper limit for tuning. It fits the nine digits of the display, whose first digit is then 1,
// and stays below the largest 32-bit int.
constexpr int kMaxHz = 1999999999;
constexpr int kDroppedShownMs = TfmOmniRig::DroppedShownMs;

TfmOmniRig* g_panel = nullptr;

// The Hz of one step of each digit, 1 GHz first.
constexpr std::array<int, 9> kDigitTags = {1000000000, 100000000, 10000000, 1000000, 100000,
                                           10000,      1000,      100,      10};

// name becomes the button's object name and caption its text; param is both the command sent on a
// click and the value a reading is compared with to show the button pressed.
struct ButtonText {
    const char* name;
    const char* caption;
    int param;
};

// The position in this table is also the index into ModeButtons and the grid column, so the
// handlers find a button's parameter by its index alone.
const std::array<ButtonText, 8> kModeButtons = {{
    {"sbCW_U", "CW", CW_U},
    {"sbCW_L", "CW_L", CW_L},
    {"sbSSB_U", "SSB", USB},
    {"sbSSB_L", "LSB", LSB},
    {"sbDIG_U", "DIG", DIG_U},
    {"sbDIG_L", "DIG_L", DIG_L},
    {"sbAM", "AM", AM},
    {"sbFM", "FM", FM},
}};

const std::array<ButtonText, 8> kVfoButtons = {{
    {"VfoA", "A", VFOA},
    {"VfoB", "B", VFOB},
    {"VfoEqual", "A=B", VFOEQUAL},
    {"VfoSwap", "A<>B", VFOSWAP},
    {"VfoAA", "AA", VFOAA},
    {"VfoAB", "AB", VFOAB},
    {"VfoBB", "BB", VFOBB},
    {"VfoBA", "BA", VFOBA},
}};

struct StepText {
    const char* name;
    const char* caption;
    int step;
};

// The steps down come first: BuildLayout puts its gap after index 2, between -1k and +1k, so a new
// entry moves that gap's proper place.
const std::array<StepText, 6> kStepButtons = {{
    {"sbFreqDown10", "-10", -10},
    {"sbFreqDown100", "-100", -100},
    {"sbFreqDown1000", "-1k", -1000},
    {"sbFreqUp1000", "+1k", 1000},
    {"sbFreqUp100", "+100", 100},
    {"sbFreqUp10", "+10", 10},
}};

// The part before the dot is the object name that BuildLayout gives the widget. A renamed widget
// must be renamed here too, and the layout must exist before the properties are restored.
const QStringList kStoredProperties = {
    QStringLiteral("cbRig.Checked"),
    QStringLiteral("ConvertFSK.Text"),
    QStringLiteral("cbDIG_mode_in_YAESU.Checked"),
    QStringLiteral("cb_DIG_LSB.Checked"),
    QStringLiteral("Donotchangethepower.Checked"),
    QStringLiteral("cbPort.Text"),
    QStringLiteral("RSTCheckBox.Checked"),
    QStringLiteral("USEVirtualport.Checked"),
    QStringLiteral("DTRCheckBox.Checked"),
};

constexpr const char* kGreen = "#2e9d2e";
constexpr const char* kRed = "#c02020";

// litColor counts only while the lamp is lit; every unlit lamp gets the same grey, whatever its
// colour when lit.
void ShowLamp(QLabel& lamp, bool lit, const char* litColor) {
    lamp.setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 2px 6px; }")
                           .arg(lit ? QString::fromLatin1(litColor) : QStringLiteral("#505050")));
}

// The parent owns the button. It starts as a plain push button; callers whose buttons show a state
// make it checkable themselves.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(false);
    return button;
}

} // namespace

// Null before the first panel is built and again after that panel is destroyed, so callers have to
// check it.
TfmOmniRig* fmOmniRig() {
    return g_panel;
}

// The order matters. The layout names the widgets that the stored properties refer to, and the
// settings are restored before the handlers exist, so restoring them neither saves them again nor
// opens the port. A restored port check box takes effect only when ConnectRig opens the port.
TfmOmniRig::TfmOmniRig(TOmniRigX& omniRig, FormStorage& storage, TAdm& adm, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), omniRig_(omniRig), storage_(storage), adm_(adm),
      memories_(storage) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Omni Rig OFF"));
    BuildLayout();
    RestoreSettings();
    ConnectHandlers();
    UseVirtualPortLines(std::make_unique<SerialInputLines>());
    // The first panel stays the one that fmOmniRig returns; a further one works but does not
    // replace it.
    if (!g_panel)
        g_panel = this;
}

// The port is closed while the lamps and lines still exist, because closing it darkens the lamps
// and sends keyed rigs back to receive.
TfmOmniRig::~TfmOmniRig() {
    RemoveEventFilters(*this);
    CloseVirtualPort();
    virtualPort_.reset();
    if (g_panel == this)
        g_panel = nullptr;
}

// Many widgets here are members held by value that also get a Qt parent. Members are destroyed
// before the QWidget base deletes its children, and each one leaves its parent's list as it goes,
// so none is deleted twice.
void TfmOmniRig::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto* display = new QWidget(this);
    display->setObjectName(QStringLiteral("DisplayPanel"));
    auto* digits = new QHBoxLayout(display);
    digits->setContentsMargins(0, 0, 0, 0);
    digits->setSpacing(1);
    QFont digitFont(QStringLiteral("Monospace"));
    digitFont.setStyleHint(QFont::Monospace);
    digitFont.setPointSize(20);
    digitFont.setBold(true);
    // Digit 0 stands for 1 GHz and digit 8 for 10 Hz. kDigitTags, ShowFrequencyDigits and
    // eventFilter rely on this same numbering.
    for (int k = 0; k < 9; ++k) {
        auto* digit = new QLabel(display);
        digit->setObjectName(QStringLiteral("Image%1").arg(k));
        digit->setFont(digitFont);
        digit->setAlignment(Qt::AlignCenter);
        digit->setMinimumWidth(18);
        digit->installEventFilter(this);
        Digits[k] = digit;
        digits->addWidget(digit);
        // Gaps after the GHz, MHz and kHz digits.
        if (k == 0 || k == 3 || k == 6)
            digits->addSpacing(6);
    }
    digits->addSpacing(10);
    for (QLabel* lamp : {&ImageRX, &ImageTX}) {
        lamp->setParent(display);
        lamp->installEventFilter(this);
        digits->addWidget(lamp);
    }
    ImageRX.setObjectName(QStringLiteral("ImageRX"));
    ImageRX.setText(QStringLiteral("RX"));
    ImageTX.setObjectName(QStringLiteral("ImageTX"));
    ImageTX.setText(QStringLiteral("TX"));
    ShowLamp(ImageRX, false, kGreen);
    ShowLamp(ImageTX, false, kRed);
    layout->addWidget(display);
    ShowFrequencyDigits(0);

    auto* labels = new QHBoxLayout;
    Mode.setObjectName(QStringLiteral("Mode"));
    Mode.setText(QStringLiteral("Mode"));
    RitOffset.setObjectName(QStringLiteral("RitOffset"));
    RitOffset.setToolTip(QStringLiteral("TX offset"));
    RitOffset.hide();
    Status.setObjectName(QStringLiteral("Status"));
    Status.setText(QStringLiteral("Status"));
    labels->addWidget(&Mode);
    labels->addWidget(&RitOffset);
    labels->addStretch();
    labels->addWidget(&Status);
    layout->addLayout(labels);

    auto* bands = new QHBoxLayout;
    bands->setSpacing(1);
    for (const BandMemories::Band& band : BandMemories::Bands()) {
        QToolButton* button = MakeButton(this, "", QString::fromLatin1(band.Caption).trimmed());
        button->setObjectName(QStringLiteral("sbfreq%1").arg(band.Number));
        button->setCheckable(true);
        // Band numbers start at 1 and the array at 0. The click handler adds the 1 again, and
        // RefreshRig takes it off; there, number 0 means that no band button is lit.
        BandButtons[band.Number - 1] = button;
        bands->addWidget(button);
    }
    layout->addLayout(bands);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(1);
    for (std::size_t i = 0; i < kStepButtons.size(); ++i) {
        StepButtons[i] = MakeButton(this, kStepButtons[i].name, QString::fromLatin1(kStepButtons[i].caption));
        // Qt's own repeat would emit pressed and released again and again while the button is
        // held, and each pair would restart the tuning. FrerqTimer does the repeating instead.
        StepButtons[i]->setAutoRepeat(false);
        steps->addWidget(StepButtons[i]);
        if (i == 2)
            steps->addSpacing(8);
    }
    steps->addStretch();
    sbMvfo.setObjectName(QStringLiteral("sbMvfo"));
    sbMvfo.setText(QStringLiteral("M->V"));
    sbVfom.setObjectName(QStringLiteral("sbVfom"));
    sbVfom.setText(QStringLiteral("V->M"));
    steps->addWidget(&sbMvfo);
    steps->addWidget(&sbVfom);
    btSetup.setObjectName(QStringLiteral("btSetup"));
    btSetup.setText(QStringLiteral("setup"));
    steps->addWidget(&btSetup);
    layout->addLayout(steps);

    // The panels a deactivated window hides; "setup" shows them again.
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("SettingsPanel"));
    settingsPanel_ = settings;
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(1);
    for (std::size_t i = 0; i < kModeButtons.size(); ++i) {
        ModeButtons[i] =
            MakeButton(settings, kModeButtons[i].name, QString::fromLatin1(kModeButtons[i].caption));
        // Checkable so that the button can stay down for the mode in use; the click handler and
        // RefreshRig set that state from the rig's mode.
        ModeButtons[i]->setCheckable(true);
        grid->addWidget(ModeButtons[i], 0, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < kVfoButtons.size(); ++i) {
        VfoButtons[i] =
            MakeButton(settings, kVfoButtons[i].name, QString::fromLatin1(kVfoButtons[i].caption));
        VfoButtons[i]->setCheckable(true);
        grid->addWidget(VfoButtons[i], 1, static_cast<int>(i));
    }
    cbRig.setObjectName(QStringLiteral("cbRig"));
    cbRig.setText(QStringLiteral("Rig1 / Rig2"));
    cbRig.setChecked(true);
    grid->addWidget(&cbRig, 2, 0, 1, 3);
    ConvertFSK_OLD.setObjectName(QStringLiteral("ConvertFSK_OLD"));
    ConvertFSK_OLD.setText(QStringLiteral("FSK"));
    ConvertFSK_OLD.setReadOnly(true);
    ConvertFSK.setObjectName(QStringLiteral("ConvertFSK"));
    ConvertFSK.setText(QStringLiteral("RTTY"));
    grid->addWidget(&ConvertFSK_OLD, 2, 3, 1, 2);
    grid->addWidget(&ConvertFSK, 2, 5, 1, 3);
    cbDIG_mode_in_YAESU.setObjectName(QStringLiteral("cbDIG_mode_in_YAESU"));
    cbDIG_mode_in_YAESU.setText(QStringLiteral("DIG  mode in YAESU"));
    cb_DIG_LSB.setObjectName(QStringLiteral("cb_DIG_LSB"));
    cb_DIG_LSB.setText(QStringLiteral("If freq < 10Mhz DIG=DIG_L (YAESU)"));
    Donotchangethepower.setObjectName(QStringLiteral("Donotchangethepower"));
    Donotchangethepower.setText(QStringLiteral("Do not change the power (Icom)"));
    grid->addWidget(&cbDIG_mode_in_YAESU, 3, 0, 1, 8);
    grid->addWidget(&cb_DIG_LSB, 4, 0, 1, 8);
    grid->addWidget(&Donotchangethepower, 5, 0, 1, 8);

    USEVirtualport.setObjectName(QStringLiteral("USEVirtualport"));
    USEVirtualport.setText(QStringLiteral("Virtual Port"));
    cbPort.setObjectName(QStringLiteral("cbPort"));
    cbPort.setEditable(true);
    // The list offers the devices found while the panel is built; since the box is editable, a
    // port that appears later can still be typed in.
    cbPort.addItems(SerialDeviceNames());
    cbPort.setEditText(QStringLiteral("COM5"));
    RSTCheckBox.setObjectName(QStringLiteral("RSTCheckBox"));
    RSTCheckBox.setText(QStringLiteral("RTS"));
    DTRCheckBox.setObjectName(QStringLiteral("DTRCheckBox"));
    DTRCheckBox.setText(QStringLiteral("DTR"));
    ImageCTS.setObjectName(QStringLiteral("ImageCTS"));
    ImageCTS.setText(QStringLiteral("CTS"));
    ImageDSR.setObjectName(QStringLiteral("ImageDSR"));
    ImageDSR.setText(QStringLiteral("DSR"));
    ShowLamp(ImageCTS, false, kGreen);
    ShowLamp(ImageDSR, false, kGreen);
    VirtualPortStatus.setObjectName(QStringLiteral("VirtualPortStatus"));
    VirtualPortStatus.setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QString::fromLatin1(kRed)));
    VirtualPortStatus.setWordWrap(true);
    VirtualPortStatus.hide();
    grid->addWidget(&USEVirtualport, 6, 0, 1, 2);
    grid->addWidget(&cbPort, 6, 2, 1, 2);
    grid->addWidget(&RSTCheckBox, 6, 4);
    grid->addWidget(&ImageCTS, 6, 5);
    grid->addWidget(&DTRCheckBox, 6, 6);
    grid->addWidget(&ImageDSR, 6, 7);
    grid->addWidget(&VirtualPortStatus, 7, 0, 1, 8);
    layout->addWidget(settings);

    // A held step button tunes ten times a second, so +1k moves about 10 kHz in each second.
    FrerqTimer.setInterval(100);
    for (QTimer* timer : {&RtsTimer, &DtrTimer}) {
        // One shot for each start: a line level is passed to the rig once, and not again while the
        // line stays as it is.
        timer->setInterval(1);
        timer->setSingleShot(true);
    }
    // The interval, 10 s, at which a rig handled by custom commands is asked for its state.
    CustomCommandTimer.setInterval(10000);
}

// Events of both rigs arrive here and their rig number is ignored. The refreshing handlers read
// SelectedRig themselves, so an event of the other rig just draws the selected one again.
void TfmOmniRig::ConnectHandlers() {
    connect(&omniRig_, &TOmniRigX::OnRigTypeChange, this, [this](int) { RigTypeChange(); });
    connect(&omniRig_, &TOmniRigX::OnStatusChange, this, [this](int) { StatusChange(); });
    connect(&omniRig_, &TOmniRigX::OnParamsChange, this, [this](int, int params) { ParamsChange(params); });
    connect(&omniRig_, &TOmniRigX::OnCustomReply, this,
            [this](int, const QByteArray& command, const QByteArray& reply) { CustomReply(command, reply); });
    for (RigX* rig : {&omniRig_.Rig1, &omniRig_.Rig2}) {
        connect(rig, &RigX::CustomCommandFailed, this, [this](int, const QByteArray&, const QString& error) {
            Status.setText(error);
            emit CustomCommandRefused(error);
        });
        // Shown for a while, then the status line returns.
        const auto trouble = [this](const QString& message) {
            Status.setText(message);
            Status.setStyleSheet(QStringLiteral("QLabel { color: #c02020; }"));
            // StatusChange puts back both the text and the colour. With the panel as context
            // object, the call is cancelled if the panel is destroyed first.
            QTimer::singleShot(kDroppedShownMs, this, &TfmOmniRig::StatusChange);
        };
        connect(rig, &RigX::CommandDropped, this, [this, trouble](int, const QString& message) {
            trouble(message);
            emit RigTrouble(message, kDroppedShownMs);
        });
        // The reason a rig is away stays in the main window until it answers.
        connect(rig, &RigX::NotReached, this, [this, trouble](int, const QString& message) {
            trouble(message);
            // Remembered so that StatusChange can emit RigReached once the selected rig is online,
            // which tells the listener that the lasting message is out of date.
            notReachedTold_ = true;
            emit RigTrouble(message, 0);
        });
    }
    for (std::size_t i = 0; i < ModeButtons.size(); ++i)
        connect(ModeButtons[i], &QToolButton::clicked, this, [this, i] {
            // Qt has already toggled the clicked button, so it is set back to what the rig last
            // reported. With the rig on USB, a click on FM leaves FM up until a reading says FM.
            ModeButtons[i]->setChecked(adm_.RigMode == kModeButtons[i].param);
            SetRigParam(kModeButtons[i].param);
        });
    for (std::size_t i = 0; i < VfoButtons.size(); ++i)
        connect(VfoButtons[i], &QToolButton::clicked, this, [this, i] { SetRigParam(kVfoButtons[i].param); });
    for (std::size_t i = 0; i < BandButtons.size(); ++i)
        connect(BandButtons[i], &QToolButton::clicked, this,
                [this, i] { BandButtonClick(static_cast<int>(i) + 1); });
    for (std::size_t i = 0; i < StepButtons.size(); ++i) {
        // Press and release are used instead of clicked, so that holding the button keeps tuning
        // and a short click still gives one step.
        connect(StepButtons[i], &QToolButton::pressed, this,
                [this, i] { StartFrequencyStep(kStepButtons[i].step); });
        connect(StepButtons[i], &QToolButton::released, this, &TfmOmniRig::StopFrequencyStep);
    }
    connect(&FrerqTimer, &QTimer::timeout, this, &TfmOmniRig::FrerqTimerTimer);
    connect(&CustomCommandTimer, &QTimer::timeout, this, &TfmOmniRig::CustomCommandTimerTimer);
    connect(&cbRig, &QCheckBox::toggled, this, [this] {
        // The rig the port keyed is left: it goes back to receive; the other
        // rig transmits only when a line rises again.
        ReleaseVirtualLine(cts_);
        ReleaseVirtualLine(dsr_);
        // The choice is saved, then the panel is filled from the newly selected rig's last
        // snapshot in the order RigX uses for its signals: type, status, values.
        SaveSettings();
        RigTypeChange();
        StatusChange();
        ParamsChange(All);
    });
    // The second DIG box depends on this one: clearing this clears the other, and ticking the
    // other ticks this. The two handlers do not chase each other, as toggled is emitted only when
    // a box really changes.
    connect(&cbDIG_mode_in_YAESU, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            cb_DIG_LSB.setChecked(false);
        SaveSettings();
    });
    connect(&cb_DIG_LSB, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbDIG_mode_in_YAESU.setChecked(true);
        SaveSettings();
    });
    connect(&Donotchangethepower, &QCheckBox::toggled, this, [this] { SaveSettings(); });
    // One handler serves both directions: OpenVirtualPort closes the port first and opens it again
    // only if the box is ticked.
    connect(&USEVirtualport, &QCheckBox::toggled, this, [this] {
        SaveSettings();
        OpenVirtualPort();
    });
    // A port picked from the list, or typed and confirmed; a name not changed
    // (the edit merely left) keeps the open port and the lines it holds.
    const auto portChosen = [this] {
        SaveSettings();
        // virtualPortName_ is empty while the port is closed or after it was lost, so confirming
        // the same name then opens it again.
        if (cbPort.currentText().trimmed() != virtualPortName_)
            OpenVirtualPort();
    };
    connect(&cbPort, &QComboBox::activated, this, portChosen);
    connect(cbPort.lineEdit(), &QLineEdit::editingFinished, this, portChosen);
    for (VirtualLine* line : {&cts_, &dsr_}) {
        // A line whose box is cleared keys nothing: its rig goes back to receive at once.
        connect(&line->Box, &QCheckBox::toggled, this, [this, line](bool on) {
            SaveSettings();
            if (!on) {
                ShowLamp(line->Lamp, false, kGreen);
                ReleaseVirtualLine(*line);
            }
        });
        connect(&line->Timer, &QTimer::timeout, this, [this, line] { VirtualLineToRig(*line); });
    }
    // setText does not emit editingFinished, so writing the upper-case text back does not call
    // this handler again.
    connect(&ConvertFSK, &QLineEdit::editingFinished, this, [this] {
        ConvertFSK.setText(ConvertFSK.text().toUpper());
        SaveSettings();
    });
    connect(&btSetup, &QPushButton::clicked, this,
            [this] { settingsPanel_->setVisible(!settingsPanel_->isVisible()); });
    // The command is built at the click, so it carries the address known at that moment and not
    // the one from when the panel was built.
    connect(&sbMvfo, &QToolButton::clicked, this,
            [this] { SendIcomCommand(RigCustomCommands::IcomMemoryToVfo(FCivAddress), 0); });
    connect(&sbVfom, &QToolButton::clicked, this,
            [this] { SendIcomCommand(RigCustomCommands::IcomVfoToMemory(FCivAddress), 0); });
}

// The Icom buttons and the address start from what DetectIcom stored earlier, before a rig has
// reported its type. The blocker keeps a restored rig choice from counting as a switch of rigs.
void TfmOmniRig::RestoreSettings() {
    const QSignalBlocker blockRig(&cbRig);
    storage_.RestoreProperties(*this, kStoredProperties);
    FCivAddress = storage_.ReadValue(kWindow, QStringLiteral("RigID"), QString()).toString();
    const bool icom = ShowIcom();
    sbMvfo.setEnabled(icom);
    sbVfom.setEnabled(icom);
}

// Writes the whole list each time. The handler of each stored widget calls this at once, so
// closing the panel has nothing left to save.
void TfmOmniRig::SaveSettings() const {
    storage_.SaveProperties(*this, kStoredProperties);
}

// Read from the storage at each call and not cached, so a value just written by RigTypeChange or
// DetectIcom counts at once.
bool TfmOmniRig::ShowIcom() const {
    return storage_.ReadValue(kWindow, QStringLiteral("ShowICOM"), false).toBool();
}

bool TfmOmniRig::CatActive() const {
    return adm_.CatActive;
}

// A ticked box means rig 1, a cleared one rig 2. VirtualLineToRig uses the same rule when it notes
// which rig it keyed.
RigX& TfmOmniRig::SelectedRig() const {
    return cbRig.isChecked() ? omniRig_.Rig1 : omniRig_.Rig2;
}

// --- Connection and state ------------------------------------------------------------------

void TfmOmniRig::ConnectRig() {
    // The link ends or starts anew: the rigs the port keyed go back to receive
    // on the link that keyed them.
    ReleaseVirtualLine(cts_);
    ReleaseVirtualLine(dsr_);
    CustomCommandTimer.stop();
    // The shared values are cleared before anything else, so the rest of the program does not go
    // on using the frequency of a link that has ended.
    adm_.RigFrequency = 0;
    adm_.LogFrequency = 0;
    // Off before Disconnect: stopping a rig emits its change signals straight away, and their
    // handlers must find CAT inactive to show the idle texts.
    adm_.CatActive = false;
    // A panel that was given no CatWanted callback does not connect at all.
    if (!CatWanted || !CatWanted()) {
        omniRig_.Disconnect();
        emit RigStateChanged();
        return;
    }
    if (ShowOnConnect && ShowOnConnect())
        show();
    // The links open on the rigs' own threads; until a rig answers its status says why not.
    omniRig_.Connect(RigSettings::Read(storage_, 1), RigSettings::Read(storage_, 2));
    // The three refreshes below check this flag, so it has to be set first. They show the
    // snapshots held at this moment; later readings arrive through the signals.
    adm_.CatActive = true;
    RigTypeChange();
    StatusChange();
    ParamsChange(All);
    OpenVirtualPort();
    emit RigStateChanged();
}

// Keeps the mode buttons, the title and the Icom state in step with the selected rig. Without CAT
// the type is empty, which counts as a change from any named rig and so clears the Icom state as
// well.
void TfmOmniRig::RigTypeChange() {
    QString rigType;
    if (CatActive()) {
        const RigX& rig = SelectedRig();
        rigType = rig.RigType();
        for (std::size_t i = 0; i < ModeButtons.size(); ++i)
            ModeButtons[i]->setEnabled(rig.WriteableParams() & kModeButtons[i].param);
    } else {
        setWindowTitle(QStringLiteral("Omni Rig OFF"));
    }
    // Only a new type starts the Icom detection again. ShowICOM is cleared first and DetectIcom
    // sets it only for a rig with an address, so the mark of the previous rig does not carry over.
    // RigID is kept, which lets a known rig return without a beep.
    if (rigType != FRigType) {
        FRigType = rigType;
        storage_.SaveValue(kWindow, QStringLiteral("ShowICOM"), false);
        DetectIcom();
        FCivAddress = storage_.ReadValue(kWindow, QStringLiteral("RigID"), QString()).toString();
    }
    const bool icom = ShowIcom();
    sbMvfo.setEnabled(icom);
    sbVfom.setEnabled(icom);
    if (CatActive())
        setWindowTitle(icom ? FRigType + QStringLiteral("   rig id %1").arg(FCivAddress) : FRigType);
    // Starting a running timer restarts its interval. For a rig of another type the tick sends
    // nothing, as CustomCommandTimerTimer checks the type again.
    if (IsFt767())
        CustomCommandTimer.start();
}

void TfmOmniRig::DetectIcom() {
    // Hamlib knows the CI-V address of every rig on the Icom bus.
    const QString address = CatActive() ? SelectedRig().Snapshot().CivAddress : QString();
    // An address counts only with exactly two characters; anything else, including the empty text
    // used without CAT, leaves the stored values alone.
    if (address.size() != 2)
        return;
    storage_.SaveValue(kWindow, QStringLiteral("ShowICOM"), true);
    // A new address is stored and announced with a beep. If 94 is stored and the rig gives 94,
    // nothing more happens; if it gives A4, the store and FCivAddress both change.
    if (address != storage_.ReadValue(kWindow, QStringLiteral("RigID"), QString()).toString()) {
        storage_.SaveValue(kWindow, QStringLiteral("RigID"), address);
        FCivAddress = address;
        QApplication::beep();
    }
}

// Also serves as the end of a trouble message, since it rewrites the text and the colour from the
// current state.
void TfmOmniRig::StatusChange() {
    if (!CatActive()) {
        Status.setText(QStringLiteral("Status"));
        ShowNotAnswering(false);
        return;
    }
    const RigX& rig = SelectedRig();
    Status.setText(rig.StatusStr());
    ShowNotAnswering(rig.Snapshot().Status != RigStatus::Online);
    // The flag is cleared before the signal, so RigReached goes out once for a told failure and
    // not at each later status change.
    if (notReachedTold_ && rig.Snapshot().Status == RigStatus::Online) {
        notReachedTold_ = false;
        emit RigReached();
    }
}

void TfmOmniRig::ShowNotAnswering(bool notAnswering) {
    // The last good values stay on the display, greyed while the rig is away.
    for (QLabel* digit : Digits)
        digit->setEnabled(!notAnswering);
    // Restyled only on a change: a style sheet set again restyles the label at every refresh.
    const QString sheet = notAnswering ? QStringLiteral("QLabel { color: #c02020; }") : QString();
    if (Status.styleSheet() != sheet)
        Status.setStyleSheet(sheet);
}

// The mask of changed values is not used: the panel is drawn again from the whole snapshot, so a
// value cannot be missed.
void TfmOmniRig::ParamsChange(int) {
    if (!CatActive())
        return;
    // Qt does not support exceptions that leave a slot into its event loop, so a failed refresh is
    // logged here and the next reading tries again.
    try {
        RefreshRig(0, 0, 0);
    } catch (const std::exception& e) {
        qCWarning(lcRig, "Refreshing the rig panel failed: %s", e.what());
    }
}

// With useGiven 1 the frequency and mode passed in are offered to the reading, as CustomReply does
// for a rig read by custom commands. With 0 the other two arguments are just placeholders.
void TfmOmniRig::RefreshRig(int freqHz, int modeParam, int useGiven) {
    if (!CatActive())
        return;
    const RigX& rig = SelectedRig();
    const RigSnapshot& snapshot = rig.Snapshot();
    // Done before the reading is judged, so the buttons follow what the rig can do even when its
    // values turn out not to be usable.
    for (std::size_t i = 0; i < VfoButtons.size(); ++i)
        VfoButtons[i]->setEnabled(snapshot.WriteableParams & kVfoButtons[i].param);
    RigRefreshOptions options;
    options.OmniRigCat = !CatWanted || CatWanted();
    options.DigitalWindowOpen = DigitalWindowOpen && DigitalWindowOpen();
    options.ConvertFskOld = ConvertFSK_OLD.text();
    options.ConvertFsk = ConvertFSK.text();
    options.UseGiven = useGiven == 1;
    options.GivenHz = freqHz;
    options.GivenMode = modeParam;
    // The interpretation happens in Read. The code below only spreads the result over the widgets,
    // the fields and adm_, so rules about what a snapshot means belong there.
    const RigPanelReading reading = RigPanelReading::Read(snapshot, options, KhzTextOfMhz);
    if (!reading.Valid) {
        // No good value: the display, the shared state and the entry keep the last ones.
        ShowNotAnswering(snapshot.Status != RigStatus::Online);
        return;
    }
    // SetRigFrequency looks at the first of these later, to decide whether the main frequency may
    // be written.
    FFreqReadable = reading.FreqReadable;
    FFreqAReadable = reading.FreqAReadable;
    FFreqBReadable = reading.FreqBReadable;
    RitOffset.setVisible(!reading.RitOffsetText.isEmpty());
    RitOffset.setText(reading.RitOffsetText);
    for (std::size_t i = 0; i < VfoButtons.size(); ++i)
        VfoButtons[i]->setChecked(kVfoButtons[i].param == reading.PressedVfo);
    // A reading that names neither VFO keeps the earlier answer. SetRigFrequency needs it to
    // choose between FREQA and FREQB.
    if (reading.VfoAActive || reading.VfoBActive) {
        FVfoAActive = reading.VfoAActive;
        FVfoBActive = reading.VfoBActive;
    }
    ShowLamp(ImageRX, reading.RxLit, kGreen);
    ShowLamp(ImageTX, reading.TxLit, kRed);
    adm_.RigMode = reading.RigMode;
    FRigFreq = reading.RigFreq;
    // The display counts in units of 10 Hz: 14074250 Hz is passed on as 1407425, and the last Hz
    // digit is not shown.
    ShowFrequencyDigits(FRigFreq / 10);
    adm_.RigFrequency = FRigFreq;
    // The buttons form no exclusive group, so all are released before the one for the current band
    // is pressed. Outside the bands none stays down.
    for (QToolButton* button : BandButtons)
        button->setChecked(false);
    if (reading.BandNumber > 0) {
        BandButtons[reading.BandNumber - 1]->setChecked(true);
        // The memory follows the tuning at each valid reading, so BandButtonClick returns to the
        // last frequency heard on that band.
        memories_.Store(reading.BandNumber, FRigFreq);
    }
    adm_.LogFrequency = reading.LogFrequency;
    // Sent after the frequency, the mode and the log frequency are in adm_, so a listener that
    // looks there finds values of the same reading.
    emit FrequencyChanged(FRigFreq);
    for (std::size_t i = 0; i < ModeButtons.size(); ++i)
        ModeButtons[i]->setChecked(kModeButtons[i].param == adm_.RigMode);
    Mode.setText(reading.ModeLabel);
    if (!reading.EntryMode.isEmpty())
        emit EntryModeChanged(reading.EntryMode);
    ShowNotAnswering(false);
    emit RigStateChanged();
}

// --- Virtual port -----------------------------------------------------------------------------

void TfmOmniRig::UseVirtualPortLines(std::unique_ptr<ModemInputLines> lines) {
    // The old port is closed first, which releases the rigs it keyed. The assignment then destroys
    // it, and its signal connections go with it.
    CloseVirtualPort();
    virtualPort_ = std::move(lines);
    connect(virtualPort_.get(), &ModemInputLines::CtsChanged, this,
            [this](bool on) { VirtualLineChange(on, cts_); });
    connect(virtualPort_.get(), &ModemInputLines::DsrChanged, this,
            [this](bool on) { VirtualLineChange(on, dsr_); });
    connect(virtualPort_.get(), &ModemInputLines::Lost, this, [this](const QString& reason) {
        // Closing clears and hides the status label, so the reason has to be written afterwards or
        // it would be lost.
        CloseVirtualPort();
        VirtualPortStatus.setText(reason);
        VirtualPortStatus.show();
    });
}

// Always starts from a closed port, so calling it again reopens the port and first lets go of
// whatever the lines were keying.
void TfmOmniRig::OpenVirtualPort() {
    CloseVirtualPort();
    if (!USEVirtualport.isChecked())
        return;
    // Set after the close, which empties it. The name stays even if opening fails, so merely
    // leaving the edit does not try the same port again.
    virtualPortName_ = cbPort.currentText().trimmed();
    QString error;
    if (!virtualPort_->Open(virtualPortName_, &error)) {
        // Nothing keys through a port that did not open; the panel says why.
        qCInfo(lcRig) << "Virtual port not opened:" << error;
        VirtualPortStatus.setText(error);
        VirtualPortStatus.show();
    }
}

void TfmOmniRig::CloseVirtualPort() {
    // Empty during the first call, which the constructor makes through UseVirtualPortLines before
    // a port object has been installed.
    if (virtualPort_)
        virtualPort_->Close();
    virtualPortName_.clear();
    VirtualPortStatus.clear();
    VirtualPortStatus.hide();
    // Lines of a closed port key nothing: the rigs they keyed go back to receive.
    for (VirtualLine* line : {&cts_, &dsr_}) {
        // With the level forgotten, a line that is on when the port is opened again counts as a
        // rise once it is reported.
        line->Last = false;
        ShowLamp(line->Lamp, false, kGreen);
        ReleaseVirtualLine(*line);
    }
}

// The port goes first: releasing a keyed rig needs a rig that is still started. Its receive
// command is then queued ahead of the stop and runs before the link closes.
void TfmOmniRig::CloseRigLink() {
    CloseVirtualPort();
    omniRig_.Disconnect();
}

// A repeated level is ignored. A real change is remembered even while the box is cleared, so the
// next change is still compared with the line's true level.
void TfmOmniRig::VirtualLineChange(bool on, VirtualLine& line) {
    if (on == line.Last)
        return;
    line.Last = on;
    if (!line.Box.isChecked())
        return;
    ShowLamp(line.Lamp, on, kGreen);
    // VirtualLineToRig reads the level when the timer fires. A change before that restarts the
    // timer, so a short bounce sends just the level the line settled on.
    if (CatActive())
        line.Timer.start();
}

void TfmOmniRig::VirtualLineToRig(VirtualLine& line) {
    // The port bits of the rig's own port are Hamlib's, which switches them
    // when the rig is keyed through them; the rig gets transmit or receive.
    if (line.Last) {
        // Checked again because the box or the CAT state may have changed between the start of the
        // timer and its end.
        if (!line.Box.isChecked() || !CatActive())
            return;
        SetRigParam(TX);
        // The rig is noted by number. If rig 1 is keyed and rig 2 is selected afterwards, the
        // release still goes to rig 1.
        line.KeyedRig = cbRig.isChecked() ? 1 : 2;
    } else if (line.KeyedRig != 0) {
        ReleaseVirtualLine(line);
    } else {
        // The line falls without having keyed a rig, for instance after its release on a switch of
        // rigs; the selected rig is simply told to receive.
        SetRigParam(RX);
    }
}

// Stopping the timer drops a transmit command that is still pending. The exchange sets KeyedRig to
// 0, so a second release, for example when the port closes after the window, sends nothing.
void TfmOmniRig::ReleaseVirtualLine(VirtualLine& line) {
    line.Timer.stop();
    const int keyed = std::exchange(line.KeyedRig, 0);
    // A rig whose link has ended has no transmitter of ours left to release.
    if (keyed != 0 && omniRig_.Rig(keyed).IsStarted())
        omniRig_.Rig(keyed).SetTx(RX);
}

// Digit k is the value divided by 10 to the power 8 - k, modulo 10. For 1407425 digits 0 and 1
// have nothing above them and stay blank, digit 2 shows 1, digit 3 takes 14 and shows 4, and digit
// 8 shows 5.
void TfmOmniRig::ShowFrequencyDigits(int freq10Hz) {
    for (int k = 0; k < 9; ++k) {
        const int above = freq10Hz / static_cast<int>(std::pow(10, 8 - k));
        // Leading zeros above the 1 MHz digit stay dark.
        Digits[k]->setText(k < 3 && above == 0 ? QStringLiteral(" ") : QString::number(above % 10));
    }
}

// --- Commands ------------------------------------------------------------------------------------

void TfmOmniRig::SetRigParam(int param) {
    if (!CatActive())
        return;
    RigX& rig = SelectedRig();
    // VFO, split, RIT, XIT and transmit commands are sent as they come, even if the rig is already
    // in that state. Only what falls through to the end is treated as a mode.
    switch (param) {
    case RIT0:
        rig.ClearRit();
        return;
    case VFOAA:
    case VFOAB:
    case VFOBA:
    case VFOBB:
    case VFOA:
    case VFOB:
    case VFOEQUAL:
    case VFOSWAP:
        rig.SetVfo(param);
        return;
    case SPLITON:
    case SPLITOFF:
        rig.SetSplit(param);
        return;
    case RITON:
    case RITOFF:
        rig.SetRit(param);
        return;
    case XITON:
    case XITOFF:
        rig.SetXit(param);
        return;
    case RX:
    case TX:
        rig.SetTx(param);
        return;
    default:
        break;
    }
    // An unknown parameter is dropped here, and so is the mode that the last reading reported:
    // asking for USB on a rig already in USB sends nothing.
    const auto& modes = Modes();
    if (std::find(modes.begin(), modes.end(), param) != modes.end() && param != adm_.RigMode)
        rig.SetMode(param);
}

// Sends a frequency by the means the rig offers. For FREQ more than one write can go out: the main
// frequency if it was readable, and the active VFO's own one if the rig can write it.
void TfmOmniRig::SetRigFrequency(int param, int hz) {
    if (CatActive()) {
        // A rig that does not answer gets the command too; the display and the
        // entry follow only what the rig reports back.
        RigX& rig = SelectedRig();
        const int writeable = rig.WriteableParams();
        switch (param) {
        case FREQ:
            if (FFreqReadable)
                rig.SetFreq(hz);
            if (FVfoAActive && (writeable & FREQA))
                rig.SetFreqA(hz);
            if (FVfoBActive && (writeable & FREQB))
                rig.SetFreqB(hz);
            break;
        case FREQA:
            rig.SetFreqA(hz);
            break;
        case FREQB:
            rig.SetFreqB(hz);
            break;
        case PITCH:
            rig.SetPitch(hz);
            break;
        case RITOFFSET:
            rig.SetRitOffset(hz);
            break;
        default:
            break;
        }
    }
    if (IsFt767() && param == FREQ) {
        // The timer is stopped and started around the sequence, so the next request for the state
        // comes a full 10 s after it and not right behind it.
        CustomCommandTimer.stop();
        SendSequence(RigCustomCommands::Ft767FrequencySequence(hz));
        CustomCommandTimer.start();
    }
}

void TfmOmniRig::SetRigMode(const QString& modeName) {
    const int mode = ModeByName(modeName);
    if (CatActive() && mode != 0) {
        SetRigParam(mode);
        // A rig that does not answer sends no reading to confirm the mode, so the label shows the
        // requested one. Otherwise the label waits for RefreshRig.
        if (SelectedRig().Snapshot().Status == RigStatus::NotResponding)
            Mode.setText(NameOf(mode));
    }
    if (IsFt767()) {
        CustomCommandTimer.stop();
        SendSequence(RigCustomCommands::Ft767ModeSequence(mode));
        CustomCommandTimer.start();
    }
}

// Returns 0 without CAT, the same value that SetRigMode treats as no mode.
int TfmOmniRig::ModeParamByName(const QString& modeName) const {
    return CatActive() ? ModeByName(modeName) : 0;
}

bool TfmOmniRig::SameModeGroup(int paramA, int paramB) {
    return OmniRigParam::SameModeGroup(paramA, paramB);
}

// The steps depend on their order, which the rig's queue keeps: copy A to B, select B, tune it,
// return to A, switch split on. At 14195000 Hz an offset of 5 kHz puts 14200000 Hz in VFO B; a
// fraction below 1 Hz is cut off.
void TfmOmniRig::SetSplit(double offsetKHz) {
    if (!CatActive())
        return;
    // VFO B takes the offset frequency; receiving stays on VFO A.
    SetRigParam(VFOEQUAL);
    SetRigParam(VFOB);
    SelectedRig().SetFreq(FRigFreq + static_cast<int>(std::trunc(offsetKHz * 1000)));
    SetRigParam(VFOA);
    SetRigParam(SPLITON);
}

void TfmOmniRig::SplitOff() {
    SetRigParam(SPLITOFF);
}

// Tuning runs on its own copy of the frequency. Readings that arrive while the button is held lag
// behind and would pull the steps back if they were taken as the base.
void TfmOmniRig::StartFrequencyStep(int stepHz) {
    stepHz_ = stepHz;
    stepFreq_ = FRigFreq;
    stepTaken_ = false;
    FrerqTimer.start();
}

// The first tick comes 100 ms after the press, so stepTaken_ tells a short click from a held
// button that has already tuned.
void TfmOmniRig::StopFrequencyStep() {
    // A click released before the first tick still tunes one step.
    if (FrerqTimer.isActive() && !stepTaken_)
        FrerqTimerTimer();
    FrerqTimer.stop();
}

// Steps of 1000 and 100 Hz also round down to a whole multiple: from 14074250, +1k gives 14075000
// and -100 gives 14074100. Steps of 10 Hz keep the last digit. The clamp stops at 0 and at kMaxHz.
void TfmOmniRig::FrerqTimerTimer() {
    stepTaken_ = true;
    const int next = stepFreq_ + stepHz_;
    if (std::abs(stepHz_) == 1000)
        stepFreq_ = next / 1000 * 1000;
    else if (std::abs(stepHz_) == 100)
        stepFreq_ = next / 100 * 100;
    else
        stepFreq_ = next;
    stepFreq_ = std::clamp(stepFreq_, 0, kMaxHz);
    SetRigFrequency(FREQ, stepFreq_);
    // The digits run ahead of the rig while the button is held. FRigFreq is left alone and changes
    // when the rig reports the new frequency.
    ShowFrequencyDigits(stepFreq_ / 10);
}

void TfmOmniRig::BandButtonClick(int number) {
    const int memory = memories_.Memory(number);
    // A rig that does not answer brings no valid reading to move FRigFreq, so it is set here;
    // digit and step tuning then start from the band just chosen.
    if (CatActive() && SelectedRig().Snapshot().Status == RigStatus::NotResponding)
        FRigFreq = memory;
    QString band, modes, trcvrMode, mmvariMode;
    int khz = memory / 1000;
    // A frequency without a band plan affects the mode only: the name is emptied and the tuning
    // below still goes ahead.
    try {
        adm_.FindBandPlan(band, modes, trcvrMode, mmvariMode, khz);
    } catch (const std::exception& e) {
        qCWarning(lcRig, "No band plan for %d kHz: %s", memory / 1000, e.what());
        trcvrMode.clear();
    }
    SetRigMode(trcvrMode);
    SetRigFrequency(FREQ, memory);
    // The click has toggled the button itself. With a valid snapshot this sets the band buttons
    // back to the band last reported; the new one lights up when the rig reports its frequency.
    RefreshRig(0, 0, 0);
}

void TfmOmniRig::DigitClick(int digit, bool up) {
    StepDigit(digit, up);
}

// FRigFreq moves at once, without waiting for the rig, so quick wheel steps add up. The digits
// themselves change with the next reading.
void TfmOmniRig::StepDigit(int digit, bool up) {
    if (digit < 0 || digit > 8)
        return;
    const int tag = kDigitTags[digit];
    // Comparing with kMaxHz - tag avoids a sum that could overflow an int. At 1500000000 Hz a step
    // up on the first digit fails the test, as the limit there is 999999999, and the frequency
    // stays.
    if (up && FRigFreq <= kMaxHz - tag)
        FRigFreq += tag;
    else if (!up && FRigFreq - tag >= 0)
        FRigFreq -= tag;
    SetRigFrequency(FREQ, FRigFreq);
}

// --- Custom commands -----------------------------------------------------------------------

bool TfmOmniRig::IsFt767() const {
    // Hamlib names the rig "FT-767GX".
    return FRigType.startsWith(QStringLiteral("FT-767"));
}

// The end of a reply is given by its length alone, as the end marker is left empty. A length of 0
// means that no answer is expected.
void TfmOmniRig::SendCustomCommand(const QString& commandHex, int replyLength) {
    SelectedRig().SendCustomCommand(RigCustomCommands::HexToBytes(commandHex), replyLength, QByteArray());
}

// The command passed in was built with FCivAddress, so without an address there is no rig it could
// be meant for and it is not sent.
void TfmOmniRig::SendIcomCommand(const QString& commandHex, int replyLength) {
    if (!CatActive() || !ShowIcom() || FCivAddress.trimmed().isEmpty())
        return;
    SendCustomCommand(commandHex, replyLength);
}

// The user's check box comes before any request from the program to change the power.
void TfmOmniRig::SetIcomPower(int power) {
    if (Donotchangethepower.isChecked() || !CatActive() || !ShowIcom())
        return;
    SendCustomCommand(RigCustomCommands::IcomPower(FCivAddress, power), 0);
}

// Each command is queued separately with its own delivery deadline. They reach the worker in list
// order, and one may be dropped while others go out.
void TfmOmniRig::SendSequence(const QList<RigCustomCommands::Command>& sequence) {
    for (const RigCustomCommands::Command& command : sequence)
        SendCustomCommand(command.Hex, command.ReplyLength);
}

// The tests run from left to right, so a reply is decoded only for an FT-767 and only if it
// answers the status request. Answers to other commands of a sequence end here.
void TfmOmniRig::CustomReply(const QByteArray& command, const QByteArray& reply) {
    int hz = 0;
    int mode = 0;
    if (!IsFt767() || RigCustomCommands::BytesToHex(command) != RigCustomCommands::Ft767StatusRequest ||
        !RigCustomCommands::DecodeFt767Status(RigCustomCommands::BytesToHex(reply), hz, mode))
        return;
    // The decoded values stand in for those the snapshot lacks, and from there take the same path
    // as an ordinary reading.
    RefreshRig(hz, mode, 1);
}

// The timer ends itself at the first tick without CAT; RigTypeChange starts it again when such a
// rig is back.
void TfmOmniRig::CustomCommandTimerTimer() {
    if (!CatActive()) {
        CustomCommandTimer.stop();
        return;
    }
    if (IsFt767())
        SendSequence(RigCustomCommands::Ft767PollSequence());
}

// --- Window --------------------------------------------------------------------------------

bool TfmOmniRig::eventFilter(QObject* watched, QEvent* event) {
    // A press on the TX lamp asks for transmit and one on RX for receive. The panel does not key
    // the rig here; whoever receives the signal decides.
    if ((watched == &ImageTX || watched == &ImageRX) && event->type() == QEvent::MouseButtonPress) {
        emit PttRequested(watched == &ImageTX);
        return true;
    }
    for (int k = 0; k < 9; ++k) {
        if (watched != Digits[k])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // The left button steps up and any other button steps down.
            StepDigit(k, static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // A wheel event without vertical movement changes nothing, but it is still consumed,
            // like each wheel event over a digit.
            if (delta != 0)
                StepDigit(k, delta > 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// exec() returns only after the menu has closed, so the menu can live on the stack, and its action
// is connected before it opens.
void TfmOmniRig::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* setup = menu.addAction(QStringLiteral("Omni rig setup"));
    setup->setObjectName(QStringLiteral("Omnirigsetup1"));
    connect(setup, &QAction::triggered, this, &TfmOmniRig::SetupRequested);
    menu.exec(event->globalPos());
}

void TfmOmniRig::changeEvent(QEvent* event) {
    // A panel left alone shows only the display, the band and the tuning buttons.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        settingsPanel_->hide();
    QWidget::changeEvent(event);
}

void TfmOmniRig::closeEvent(QCloseEvent* event) {
    // The panel lives as long as the program; closing only hides it. The rigs
    // its port keyed go back to receive; the port keys again when a line rises.
    ReleaseVirtualLine(cts_);
    ReleaseVirtualLine(dsr_);
    // Ignoring the event keeps Qt from closing the window itself; hide() then takes it off the
    // screen with all its state kept.
    event->ignore();
    hide();
}
