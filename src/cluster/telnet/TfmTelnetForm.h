#pragma once

#include "widgets/PanelWindow.h"

// "Telnet Dx cluster": the window that carries the cluster panel in the many-windows interface.
class TfmTelnetForm : public PanelWindow {
    Q_OBJECT
public:
    TfmTelnetForm(FormStorage& storage, QWidget* parent);
};
