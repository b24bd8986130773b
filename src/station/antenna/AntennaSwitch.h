#pragma once

#include <QString>

class TAntennaTable;
class TBandTable;
class TLptPortConnection;

// The antenna switch on a printer port: one data line per antenna, and the
// rotator's turn lines on the control register (1 left, 2 right, 3 rest).
// Only the antenna lines are changed; the lines that PTT, key and interface
// power use on the same port (KeepBits) stay as they are.
class AntennaSwitch {
public:
    struct Settings {
        bool Use = false;              // "UseAntenaSwitch"
        QString Port = QStringLiteral("LPT2"); // "AntensLPTport"
        quint8 KeepBits = 0;           // data lines of other users on this port
    };

    enum RotatorLines : quint8 { TurnLeft = 1, TurnRight = 2, Rest = 3 };

    explicit AntennaSwitch(TLptPortConnection& lpt) : lpt_(lpt) {}

    // An antenna index or data line the switch has: 0..7.
    static bool IsLine(int value) { return value >= 0 && value <= 7; }

    void Apply(const Settings& settings) { settings_ = settings; }
    const Settings& Current() const { return settings_; }
    quint8 PortCode() const;

    // Start-up: every antenna line off, the rotator at rest.
    void InitAntennaSwitch();
    // The line of antenna 0..7 raised alone among the antenna lines; a value
    // outside 0..7 (a damaged file) is refused with the reason.
    bool SelectAntenna(int antenna, QString* error = nullptr);
    // The antenna of the band with that MHz text (antenna 0 when the band
    // table has no such row with its Telnet flag), when the switch is in use.
    bool SelectBandAntenna(const QString& mhzText, const TBandTable& bands, QString* error = nullptr);
    void SetRotatorLines(quint8 lines);
    bool PortOpen() const;
    // The data and control registers as they are now; zero when the port is not open.
    quint8 DataLines() const;
    quint8 ControlLines() const;

    // Names the damaged entries of the antenna table and the bands' antennas
    // (values outside 0..7); empty when there are none.
    static QString Problems(const TAntennaTable& antennas, const TBandTable& bands);

private:
    TLptPortConnection& lpt_;
    Settings settings_;
};
