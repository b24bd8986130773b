#pragma once

#include "cluster/spots/SpotNeighbours.h"

#include <QString>

class FormStorage;
class TCWtype;
class TelnetPanel2;

// The alert for a wanted spot: the cluster panel's switches decide, the
// station's keyer sounds it as Morse and speaks it from the program folder's
// sounds. Silent while the alert switches are hidden (no node connected).
class SpotAlertCommands : public SpotAlertSink {
public:
    SpotAlertCommands(TelnetPanel2& panel, TCWtype& keyer, FormStorage& storage, const QString& programFolder);

    void SpotAlert(int status, const QString& call) override;

private:
    TelnetPanel2& panel_;
    TCWtype& keyer_;
    FormStorage& storage_;
    QString programFolder_;
};
