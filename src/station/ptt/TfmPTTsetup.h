#pragma once

#include "station/lines/PttSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>

// "PTT Setup": the port and lines that key the transmitter. The serial ports
// are listed, never opened: opening a port raises its lines and would key
// whatever is connected.
class TfmPTTsetup : public QDialog {
    Q_OBJECT
public:
    // ports: the ports to offer after "NONE" and "Omni-rig Rig1" (serial
    // devices, then the printer ports that are present). noPrinterPort: why
    // no printer port is offered (no device, no permission), shown in the
    // printer-port group; empty when one is.
    TfmPTTsetup(const PttSettings& settings, const QStringList& ports, QWidget* parent = nullptr,
                const QString& noPrinterPort = {});

    QGroupBox gbLpt; // first: it holds the printer-port controls below
    QComboBox PTTport;
    QCheckBox LPT_PRAX;
    QComboBox LPT_PTT;
    QComboBox LPT_KEY;
    QComboBox LPT_Pover1;
    QComboBox LPT_Pover2;
    QComboBox cbKey;
    QComboBox cbPTT;
    QLabel lbKey;
    QLabel lbPTT;
    QLabel lbNoPrinterPort;

    // The settings as the dialog shows them.
    PttSettings Settings() const;
    // The serial devices of this system, by their device names.
    static QStringList SerialDevices();

private:
    void UpdateEnabled();

    bool ifCwType_;
};
