#pragma once

#include "logbook/formats/cabrillo/CabrilloWindow.h"

// "Cabrillo 3 (ERMAK)": a Cabrillo 3.0 log with templates ".erm".
class TfmEPMAK : public CabrilloWindow {
    Q_OBJECT
public:
    TfmEPMAK(FormStorage& storage, Hooks hooks, QWidget* parent = nullptr);

    QStringList BuildHeader() const override;
    // Fills CREATED_BY with the program's name and version, then shows the designer.
    void ShowDesigner();
};
