#pragma once

#include "logbook/entry/SatelliteFields.h"

#include <QWidget>

class FormStorage;
class QComboBox;

// The satellite and propagation panel: a small stay-on-top window whose three
// boxes every contact saved while it is open takes (propagation mode,
// satellite and satellite mode). The satellite lists are the lines of
// Satelite.dat and SateliteMode.dat in the data folder. Choosing a satellite
// sets the propagation mode to "SAT". The window keeps its place and the
// entry number chosen in each box for the next time it is shown; closing
// releases it.
class TfmAddNewQSOpanel : public QWidget {
    Q_OBJECT
public:
    // storage may be null: then nothing is remembered.
    TfmAddNewQSOpanel(const QString& programDir, FormStorage* storage, QWidget* parent = nullptr);

    QComboBox* cbPropagationmode;
    QComboBox* cboxSatelite;
    QComboBox* cboxSatelitemode;

    // The trimmed texts of the three boxes.
    SatelliteFields Fields() const;

    void cboxSateliteChange();
    // Selects the entry numbers stored last time (a number beyond its list
    // selects nothing); a satellite shown then means "SAT".
    void FormShow();
    // Stores the entry numbers and the window's place.
    void FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FormStorage* storage_;
    bool restored_ = false;
};
