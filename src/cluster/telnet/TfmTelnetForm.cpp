#include "cluster/telnet/TfmTelnetForm.h"

TfmTelnetForm::TfmTelnetForm(FormStorage& storage, QWidget* parent)
    : PanelWindow(storage, QStringLiteral("TfmTelnetForm"), QStringLiteral("Telnet Dx cluster"), parent) {}
