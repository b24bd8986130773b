#include "FakeLines.h"
#include "core/AntennaTable.h"
#include "core/BandTable.h"
#include "station/antenna/AntennaSwitch.h"
#include "station/antenna/TfmAntSwitch.h"
#include "station/antenna/TfmAntSwitchSelector.h"
#include "station/lines/PttSwitch.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The row number of the band with that MHz text.
int RowOf(const TBandTable& bands, const QString& mhz) {
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        if (bands.Row(row).MhzText == mhz)
            return row;
    return 0;
}

AntennaSwitch::Settings Use(const QString& port, quint8 keep = 0) {
    return {true, port, keep};
}

} // namespace

// A band's antenna raises its line alone among the antenna lines; bands
// without a row (or without the Telnet flag) take antenna 0; a switch not in
// use writes nothing.
TEST(AntennaSwitch, BandSelectsItsLine) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    AntennaSwitch antennas(*lpt);
    TBandTable bands;
    const int row20 = RowOf(bands, "14");
    ASSERT_GT(row20, 0);
    bands.Row(row20).Telnet = 1;
    bands.Row(row20).Antenna = 3;

    antennas.SelectBandAntenna("14", bands);
    EXPECT_TRUE(fake.Ports[1].Writes.empty());
    antennas.Apply(Use("LPT2"));
    const std::vector<std::pair<QString, quint8>> cases = {{"14", 0x08}, {"no band", 0x01}};
    for (const auto& [band, data] : cases) {
        EXPECT_TRUE(antennas.SelectBandAntenna(band, bands));
        EXPECT_EQ(fake.Ports[1].Value[0], data) << band.toStdString();
    }
    bands.Row(row20).Telnet = 0;
    antennas.SelectBandAntenna("14", bands);
    EXPECT_EQ(fake.Ports[1].Value[0], 0x01);
    EXPECT_TRUE(fake.Ports[0].Writes.empty());
}

// On a port shared with PTT and power, a band change keeps them: a
// transmitting station stays on the air and its interface powered.
TEST(AntennaSwitch, SharedPortKeepsPttAndPower) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    PttSettings pttSettings;
    pttSettings.Port = "LPT1";
    pttSettings.Lpt = {.Ptt = 1, .Key = 0, .Power1 = 8, .Power2 = 0, .Prax = false};
    PttSwitch ptt(*lpt);
    ptt.Apply(pttSettings);
    AntennaSwitch antennas(*lpt);
    antennas.Apply(Use("LPT1", LptLineBits::UsedBits(pttSettings.Lpt)));
    ptt.SetPtt(true);
    ASSERT_EQ(fake.Ports[0].Value[0], 0x81);
    EXPECT_TRUE(antennas.SelectAntenna(3));
    EXPECT_EQ(fake.Ports[0].Value[0], 0x89);
    EXPECT_TRUE(antennas.SelectAntenna(2));
    EXPECT_EQ(fake.Ports[0].Value[0], 0x85);
    antennas.InitAntennaSwitch();
    EXPECT_EQ(fake.Ports[0].Value[0], 0x81);
    EXPECT_EQ(fake.Ports[0].Value[2], AntennaSwitch::Rest);
}

// Values outside 0..7 from a damaged AntenaMap.dat or band table are refused
// with the reason and never shifted onto the port.
TEST(AntennaSwitch, DamagedTablesAreRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath("AntenaMap.dat");
    TAntennaTable written;
    written.Row(2).Pin = 40;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AntennaTableFile::Encode(written));
    file.close();
    TAntennaTable antennaTable;
    ASSERT_TRUE(AntennaTableFile::Read(path, antennaTable));
    TBandTable bands;
    const int row = RowOf(bands, "7");
    bands.Row(row).Telnet = 1;
    bands.Row(row).Antenna = -1;
    const QString problems = AntennaSwitch::Problems(antennaTable, bands);
    EXPECT_TRUE(problems.contains("antenna 3 has the line 40")) << problems.toStdString();
    EXPECT_TRUE(problems.contains("has the antenna -1")) << problems.toStdString();
    EXPECT_TRUE(AntennaSwitch::Problems(TAntennaTable(), TBandTable()).isEmpty());

    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    AntennaSwitch antennas(*lpt);
    antennas.Apply(Use("LPT2"));
    QString error;
    EXPECT_FALSE(antennas.SelectBandAntenna("7", bands, &error));
    EXPECT_FALSE(error.isEmpty());
    for (const int value : {8, 32, 100})
        EXPECT_FALSE(antennas.SelectAntenna(value)) << value;
    EXPECT_TRUE(fake.Ports[1].Writes.empty());
}

// The window: renaming the antenna of a line renames it for every band on
// that line; OK puts the rows' antennas into the band table, saves and
// selects; the manual buttons and the rotator buttons drive the port.
TEST(AntennaSwitch, WindowEditsAndSaves) {
    QTemporaryDir folder;
    FormStorage storage(folder.filePath("registry.ini"));
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    AntennaSwitch antennas(*lpt);
    antennas.Apply(Use("LPT2"));
    TBandTable bands;
    TAntennaTable antennaTable;
    const int row40 = RowOf(bands, "7");
    const int row20 = RowOf(bands, "14");
    bands.Row(row40).Antenna = 2;
    bands.Row(row20).Antenna = 0;
    int saves = 0;
    int selections = 0;
    TfmAntSwitch window(antennas, bands, antennaTable, storage, {"LPT1", "LPT2"});
    window.SaveBandTable = [&] {
        ++saves;
        return QString();
    };
    window.SelectBandAntenna = [&] { ++selections; };
    EXPECT_EQ(window.LPTport.currentText(), QString("LPT2"));

    // The selector for the 20 m row: line D2 with a new name.
    QTimer::singleShot(0, [&] {
        auto* selector = window.findChild<TfmAntSwitchSelector*>();
        ASSERT_NE(selector, nullptr);
        selector->LPTpin.setCurrentIndex(2);
        EXPECT_EQ(selector->eAntena.text(), QString("Antena 3"));
        selector->eAntena.setText("Yagi 20");
        selector->accept();
    });
    window.EditRow(row20 - 1);
    EXPECT_EQ(window.RowAntenna(row20), 2);
    EXPECT_EQ(window.SrcList.topLevelItem(row40 - 1)->text(2), QString("Yagi 20"));
    EXPECT_EQ(fake.Ports[1].Value[0], 0x04); // the new line raised at once
    EXPECT_EQ(bands.Row(row20).Antenna, 0);  // not before OK

    window.LineButtons[6]->click();
    EXPECT_EQ(fake.Ports[1].Value[0], 0x40);
    window.ShowLines();
    EXPECT_TRUE(window.LineShown[6]->isChecked());
    window.SpeedButton2.pressed();
    EXPECT_EQ(fake.Ports[1].Value[2], AntennaSwitch::TurnLeft);
    window.SpeedButton2.released();
    EXPECT_EQ(fake.Ports[1].Value[2], AntennaSwitch::Rest);

    window.BitBtn1.click();
    EXPECT_EQ(bands.Row(row20).Antenna, 2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(storage.ReadValue("TfmEditNewQso", "AntensLPTport", "").toString(), QString("LPT2"));
}
