#include "cluster/telnet/TfmSpotSendTelnet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

TfmSpotSendTelnet::TfmSpotSendTelnet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmSpotSendTelnet"));
    setWindowTitle(QStringLiteral("Spot send telnet"));
    SpotDxcall.setObjectName(QStringLiteral("SpotDxcall"));
    SpotFreq.setObjectName(QStringLiteral("SpotFreq"));
    SpotInfo.setObjectName(QStringLiteral("SpotInfo"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("DX Callsign..."), &SpotDxcall);
    form->addRow(QStringLiteral("Freq KHz......."), &SpotFreq);
    form->addRow(QStringLiteral("Info"), &SpotInfo);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
