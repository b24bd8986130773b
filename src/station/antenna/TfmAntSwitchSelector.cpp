#include "station/antenna/TfmAntSwitchSelector.h"

#include "core/AntennaTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>

TfmAntSwitchSelector::TfmAntSwitchSelector(const QString& bandName, int antenna, const TAntennaTable& antennas,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmAntSwitchSelector"));
    setWindowTitle(QStringLiteral("Antena"));
    Label1.setText(QStringLiteral("Band: ") + bandName);
    LPTpin.setObjectName(QStringLiteral("LPTpin"));
    for (int line = 0; line < TAntennaTable::RowCount; ++line)
        LPTpin.addItem(QStringLiteral("D%1 (pin%2)").arg(line).arg(line + 2));
    eAntena.setObjectName(QStringLiteral("eAntena"));
    eAntena.setMaxLength(AntennaTableFile::NameCapacity);
    connect(&LPTpin, &QComboBox::currentIndexChanged, this, [this, &antennas](int line) {
        if (line >= 0)
            eAntena.setText(antennas.Row(line).Name);
    });
    LPTpin.setCurrentIndex(-1);
    LPTpin.setCurrentIndex(antenna >= 0 && antenna < TAntennaTable::RowCount ? antenna : 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(&Label1);
    form->addRow(QStringLiteral("LPT"), &LPTpin);
    form->addRow(QStringLiteral("Antena"), &eAntena);
    form->addRow(buttons);
}
