#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

class TAntennaTable;

// One band's antenna: the switch line and the name of the antenna on it.
class TfmAntSwitchSelector : public QDialog {
    Q_OBJECT
public:
    TfmAntSwitchSelector(const QString& bandName, int antenna, const TAntennaTable& antennas,
                         QWidget* parent = nullptr);

    QLabel Label1;
    QComboBox LPTpin; // "D0 (pin2)" .. "D7 (pin9)"
    QLineEdit eAntena;
};
