#pragma once

#include "core/AntennaTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <functional>

class AntennaSwitch;
class FormStorage;
class TBandTable;

// "Antena Switch": which antenna each band uses, the switch's port, and the
// lines driven by hand. The band rows' antennas are edited in the window and
// reach the band table only with OK.
class TfmAntSwitch : public QDialog {
    Q_OBJECT
public:
    // presentPorts: the printer ports found ("LPT1", "LPT2").
    TfmAntSwitch(AntennaSwitch& antennaSwitch, TBandTable& bands, TAntennaTable& antennas, FormStorage& storage,
                 const QStringList& presentPorts, QWidget* parent = nullptr);

    // Writes the band table and the antenna table; empty on success, else the reason.
    std::function<QString()> SaveBandTable;
    // The switch's settings changed (port, use): the owner re-applies them.
    std::function<void()> SettingsChanged;
    // After OK: the antenna of the current band is selected again.
    std::function<void()> SelectBandAntenna;

    QTreeWidget SrcList; // MHz, Meters, Antena, LPT
    QComboBox LPTport;
    QCheckBox cbAntenaSwitch;  // "USE antena switch"
    QCheckBox cbfmAntSwitchAS; // "Always show"
    std::array<QPushButton*, 8> LineButtons{}; // "2".."9": data line 0..7 alone
    std::array<QCheckBox*, 8> LineShown{};      // data lines 0..7 as the port has them
    QCheckBox Pin1;                             // control line 0, checked while low
    QCheckBox Pin14;                            // control line 1, checked while low
    QToolButton SpeedButton2;                   // turn left while held
    QToolButton SpeedButton3;                   // turn right while held
    QPushButton BitBtn1;                        // OK
    QPushButton BitBtn2;                        // Cancel
    QTimer Timer1;                              // 100 ms, shows the lines
    QLabel Problems;                            // damaged values of the tables, if any

    // The antenna of each band row 1..21 as the window holds it.
    int RowAntenna(int row) const { return antennaOfRow_.at(row - 1); }
    // Opens the selector for a list row (0-based) and takes its choice.
    void EditRow(int index);
    void ShowLines();

private:
    void FillList();
    void StoreSwitches();
    void Accept();
    void RaiseLine(int antenna);

    AntennaSwitch& switch_;
    TBandTable& bands_;
    TAntennaTable& antennas_;
    FormStorage& storage_;
    std::array<int, 21> antennaOfRow_{};
};
