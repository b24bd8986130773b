#include "cluster/web/TfmSpotSend.h"

#include <QDialogButtonBox>
#include <QFormLayout>

TfmSpotSend::TfmSpotSend(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmSpotSend"));
    setWindowTitle(QStringLiteral("Send spot"));
    SpotDxcall.setObjectName(QStringLiteral("SpotDxcall"));
    SpotMycall.setObjectName(QStringLiteral("SpotMycall"));
    SpotFreq.setObjectName(QStringLiteral("SpotFreq"));
    SpotInfo.setObjectName(QStringLiteral("SpotInfo"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("DX Callsign..."), &SpotDxcall);
    form->addRow(QStringLiteral("Dx de............."), &SpotMycall);
    form->addRow(QStringLiteral("Freq KHz......."), &SpotFreq);
    form->addRow(QStringLiteral("Info"), &SpotInfo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
