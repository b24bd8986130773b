#pragma once

#include "widgets/PanelWindow.h"

// "www Dx cluster": the window that carries the web cluster's spots in the many-windows interface.
class TfmwwwDxClaster : public PanelWindow {
    Q_OBJECT
public:
    TfmwwwDxClaster(FormStorage& storage, QWidget* parent);
};
