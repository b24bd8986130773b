#pragma once

#include "logbook/formats/cabrillo/CabrilloWindow.h"

// "Cabrillo 2": a Cabrillo 2.0 log with templates ".cb2".
class TfmCabrillo : public CabrilloWindow {
    Q_OBJECT
public:
    TfmCabrillo(FormStorage& storage, Hooks hooks, QWidget* parent = nullptr);

    QStringList BuildHeader() const override;

    // "Print a single line :  CATEGORY-OPERATOR  CATEGORY-BAND CATEGORY-MODE CATEGORY-POWER"
    QCheckBox* SingleLine = nullptr;
};
