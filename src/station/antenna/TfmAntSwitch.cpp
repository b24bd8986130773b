#include "station/antenna/TfmAntSwitch.h"

#include "core/BandTable.h"
#include "station/antenna/AntennaSwitch.h"
#include "station/antenna/TfmAntSwitchSelector.h"
#include "widgets/FormStorage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The switch's settings are kept with the main window's.
const QString kSwitchSettingsKey = QStringLiteral("TfmEditNewQso");
} // namespace

TfmAntSwitch::TfmAntSwitch(AntennaSwitch& antennaSwitch, TBandTable& bands, TAntennaTable& antennas,
                           FormStorage& storage, const QStringList& presentPorts, QWidget* parent)
    : QDialog(parent), switch_(antennaSwitch), bands_(bands), antennas_(antennas), storage_(storage) {
    setObjectName(QStringLiteral("fmAntSwitch"));
    setWindowTitle(QStringLiteral("Antena Switch"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        antennaOfRow_[row - 1] = bands_.Row(row).Antenna;

    SrcList.setObjectName(QStringLiteral("SrcList"));
    SrcList.setHeaderLabels({QStringLiteral("MHz"), QStringLiteral("Meters"), QStringLiteral("Antena"),
                             QStringLiteral("LPT")});
    SrcList.setRootIsDecorated(false);
    SrcList.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* edit = new QAction(QStringLiteral("Edit"), &SrcList);
    SrcList.addAction(edit);
    connect(edit, &QAction::triggered, this, [this] { EditRow(SrcList.currentIndex().row()); });
    connect(&SrcList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditRow(SrcList.indexOfTopLevelItem(item)); });

    LPTport.setObjectName(QStringLiteral("LPTport"));
    LPTport.addItems(presentPorts);
    const QString port = switch_.Current().Port;
    if (LPTport.findText(port) < 0)
        LPTport.addItem(port); // a port not found now keeps its setting
    LPTport.setCurrentText(port);
    cbAntenaSwitch.setObjectName(QStringLiteral("cbAntenaSwitch"));
    cbAntenaSwitch.setText(QStringLiteral("USE antena switch"));
    cbAntenaSwitch.setChecked(switch_.Current().Use);
    cbfmAntSwitchAS.setObjectName(QStringLiteral("cbfmAntSwitchAS"));
    cbfmAntSwitchAS.setText(QStringLiteral("Always show"));
    cbfmAntSwitchAS.setChecked(storage_.ReadValue(kSwitchSettingsKey, QStringLiteral("IfShowfmAntSwitch"), false).toBool());
    for (QCheckBox* box : {&cbAntenaSwitch, &cbfmAntSwitchAS})
        connect(box, &QCheckBox::clicked, this, &TfmAntSwitch::StoreSwitches);
    connect(&LPTport, &QComboBox::activated, this, &TfmAntSwitch::StoreSwitches);

    auto* lines = new QGroupBox(QStringLiteral("Non-pin output register"), this);
    auto* grid = new QGridLayout(lines);
    for (int line = 0; line < 8; ++line) {
        LineButtons[line] = new QPushButton(QString::number(line + 2), lines);
        LineButtons[line]->setObjectName(QStringLiteral("LineButton%1").arg(line + 2));
        connect(LineButtons[line], &QPushButton::clicked, this, [this, line] { switch_.SelectAntenna(line); });
        LineShown[line] = new QCheckBox(QString::number(line + 2), lines);
        LineShown[line]->setEnabled(false);
        grid->addWidget(LineButtons[line], 0, line);
        grid->addWidget(LineShown[line], 1, line);
    }
    Pin1.setText(QStringLiteral("1"));
    Pin14.setText(QStringLiteral("14"));
    Pin1.setEnabled(false);
    Pin14.setEnabled(false);
    grid->addWidget(&Pin1, 2, 0);
    grid->addWidget(&Pin14, 2, 1);

    SpeedButton2.setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2.setText(QStringLiteral("<"));
    SpeedButton2.setToolTip(QStringLiteral("The antenna in the left"));
    SpeedButton3.setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3.setText(QStringLiteral(">"));
    SpeedButton3.setToolTip(QStringLiteral("The antenna in the right"));
    connect(&SpeedButton2, &QToolButton::pressed, this, [this] { switch_.SetRotatorLines(AntennaSwitch::TurnLeft); });
    connect(&SpeedButton3, &QToolButton::pressed, this, [this] { switch_.SetRotatorLines(AntennaSwitch::TurnRight); });
    for (QToolButton* button : {&SpeedButton2, &SpeedButton3})
        connect(button, &QToolButton::released, this, [this] { switch_.SetRotatorLines(AntennaSwitch::Rest); });

    BitBtn1.setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1.setText(QStringLiteral("OK"));
    BitBtn2.setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2.setText(QStringLiteral("Cancel"));
    connect(&BitBtn1, &QPushButton::clicked, this, &TfmAntSwitch::Accept);
    connect(&BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Problems.setObjectName(QStringLiteral("Problems"));
    Problems.setWordWrap(true);
    Problems.setStyleSheet(QStringLiteral("color: #b00000"));
    Problems.setText(AntennaSwitch::Problems(antennas_, bands_));
    Problems.setVisible(!Problems.text().isEmpty());

    auto* top = new QHBoxLayout;
    top->addWidget(&cbAntenaSwitch);
    top->addWidget(&cbfmAntSwitchAS);
    top->addWidget(&LPTport);
    top->addWidget(&SpeedButton2);
    top->addWidget(&SpeedButton3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&BitBtn1);
    buttons->addWidget(&BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(&Problems);
    layout->addWidget(&SrcList);
    layout->addWidget(lines);
    layout->addLayout(buttons);

    FillList();
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TfmAntSwitch::ShowLines);
    Timer1.start();
    ShowLines();
}

void TfmAntSwitch::FillList() {
    const int current = SrcList.currentIndex().row();
    SrcList.clear();
    for (int row = 1; row <= TBandTable::RowCount; ++row) {
        const TBandRecord& band = bands_.Row(row);
        const int antenna = antennaOfRow_[row - 1];
        const bool valid = AntennaSwitch::IsLine(antenna);
        SrcList.addTopLevelItem(new QTreeWidgetItem(
            QStringList{band.MhzText, band.BandName, valid ? antennas_.Row(antenna).Name : QStringLiteral("?"),
                        valid ? antennas_.Row(antenna).PinText : QString::number(antenna)}));
    }
    if (current >= 0)
        SrcList.setCurrentItem(SrcList.topLevelItem(current));
}

void TfmAntSwitch::RaiseLine(int antenna) {
    if (cbAntenaSwitch.isChecked())
        switch_.SelectAntenna(antenna);
}

void TfmAntSwitch::EditRow(int index) {
    if (index < 0 || index >= TBandTable::RowCount)
        return;
    const int antenna = antennaOfRow_[index];
    RaiseLine(antenna);
    TfmAntSwitchSelector selector(bands_.Row(index + 1).BandName, antenna, antennas_, this);
    if (selector.exec() != QDialog::Accepted)
        return;
    const int line = selector.LPTpin.currentIndex();
    antennaOfRow_[index] = line;
    // The name belongs to the line, so every band on it shows the new name.
    antennas_.Row(line).Name = selector.eAntena.text();
    antennas_.Row(line).PinText = selector.LPTpin.currentText().left(AntennaTableFile::PinTextCapacity);
    RaiseLine(line);
    FillList();
    SrcList.setCurrentItem(SrcList.topLevelItem(index));
}

void TfmAntSwitch::StoreSwitches() {
    storage_.SaveValue(kSwitchSettingsKey, QStringLiteral("UseAntenaSwitch"), cbAntenaSwitch.isChecked());
    storage_.SaveValue(kSwitchSettingsKey, QStringLiteral("AntensLPTport"), LPTport.currentText());
    storage_.SaveValue(kSwitchSettingsKey, QStringLiteral("IfShowfmAntSwitch"), cbfmAntSwitchAS.isChecked());
    if (SettingsChanged)
        SettingsChanged();
}

void TfmAntSwitch::Accept() {
    StoreSwitches();
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        if (AntennaSwitch::IsLine(antennaOfRow_[row - 1]))
            bands_.Row(row).Antenna = antennaOfRow_[row - 1];
    if (SaveBandTable) {
        const QString error = SaveBandTable();
        if (!error.isEmpty()) {
            Problems.setText(error);
            Problems.show();
            return;
        }
    }
    if (SelectBandAntenna)
        SelectBandAntenna();
    accept();
}

void TfmAntSwitch::ShowLines() {
    const quint8 data = switch_.DataLines();
    for (int line = 0; line < 8; ++line)
        LineShown[line]->setChecked(data & (1u << line));
    // Pins 1 and 14 are driven through inverted lines: low while their bit is set.
    const bool open = switch_.PortOpen();
    const quint8 control = switch_.ControlLines();
    Pin1.setChecked(open && !(control & 0x01));
    Pin14.setChecked(open && !(control & 0x02));
}
