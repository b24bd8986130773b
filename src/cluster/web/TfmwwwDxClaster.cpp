#include "cluster/web/TfmwwwDxClaster.h"

TfmwwwDxClaster::TfmwwwDxClaster(FormStorage& storage, QWidget* parent)
    : PanelWindow(storage, QStringLiteral("TfmwwwDxClaster"), QStringLiteral("www Dx cluster"), parent) {}
