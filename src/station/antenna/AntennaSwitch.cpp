#include "station/antenna/AntennaSwitch.h"

#include "core/AntennaTable.h"
#include "core/BandTable.h"
#include "station/lines/LptPort.h"
#include "station/lines/TLptPortConnection.h"

#include <QStringList>

quint8 AntennaSwitch::PortCode() const {
    return TLptPortConnection::PortCode(settings_.Port);
}

void AntennaSwitch::InitAntennaSwitch() {
    if (!settings_.Use)
        return;
    const quint8 keep = settings_.KeepBits;
    lpt_.UpdateRegister(PortCode(), LptPort::Data, [keep](quint8 data) { return quint8(data & keep); });
    lpt_.WritePort(PortCode(), LptPort::Control, Rest);
}

bool AntennaSwitch::SelectAntenna(int antenna, QString* error) {
    if (!IsLine(antenna)) {
        if (error)
            *error = QStringLiteral("Antenna %1 is not one of the switch's lines 0 to 7; the antenna is not changed")
                         .arg(antenna);
        return false;
    }
    const quint8 keep = settings_.KeepBits;
    const quint8 line = quint8(1u << antenna);
    return lpt_.UpdateRegister(PortCode(), LptPort::Data,
                               [keep, line](quint8 data) { return quint8((data & keep) | line); });
}

bool AntennaSwitch::SelectBandAntenna(const QString& mhzText, const TBandTable& bands, QString* error) {
    if (!settings_.Use)
        return false;
    TBandRecord band;
    bands.FindBandRecord(mhzText, band);
    return SelectAntenna(band.Antenna, error);
}

void AntennaSwitch::SetRotatorLines(quint8 lines) {
    lpt_.WritePort(PortCode(), LptPort::Control, lines);
}

bool AntennaSwitch::PortOpen() const {
    return lpt_.PortPresent(PortCode());
}

quint8 AntennaSwitch::DataLines() const {
    return PortOpen() ? lpt_.ReadPort(PortCode(), LptPort::Data) : 0;
}

quint8 AntennaSwitch::ControlLines() const {
    return PortOpen() ? lpt_.ReadPort(PortCode(), LptPort::Control) : 0;
}

QString AntennaSwitch::Problems(const TAntennaTable& antennas, const TBandTable& bands) {
    QStringList problems;
    for (int i = 0; i < TAntennaTable::RowCount; ++i)
        if (!IsLine(antennas.Row(i).Pin))
            problems << QStringLiteral("antenna %1 has the line %2").arg(i + 1).arg(antennas.Row(i).Pin);
    for (const TBandRecord& band : bands.Rows())
        if (!IsLine(band.Antenna))
            problems << QStringLiteral("band %1 has the antenna %2").arg(band.BandName).arg(band.Antenna);
    if (problems.isEmpty())
        return {};
    return QStringLiteral("The antenna table is damaged (%1); these values are not used")
        .arg(problems.join(QStringLiteral(", ")));
}
