#pragma once

#include "logbook/entry/SatelliteFields.h"

#include <QWidget>

class QComboBox;

// The satellite and propagation panel: a small stay-on-top window whose three
// boxes every contact saved while it is open takes (propagation mode,
// satellite and satellite mode). The satellite lists are the lines of
// Satelite.dat and SateliteMode.dat in the data folder. Choosing a satellite
// sets the propagation mode to "SAT". Closing releases the window.
class TfmAddNewQSOpanel : public QWidget {
    Q_OBJECT
public:
    explicit TfmAddNewQSOpanel(const QString& programDir, QWidget* parent = nullptr);

    QComboBox* cbPropagationmode;
    QComboBox* cboxSatelite;
    QComboBox* cboxSatelitemode;

    // The trimmed texts of the three boxes.
    SatelliteFields Fields() const;

    void cboxSateliteChange();
};
