#include "logbook/entry/TfmAddNewQSOpanel.h"

#include "data/TAdm.h"
#include "logbook/entry/SatelliteLists.h"
#include "widgets/FormTranslator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfmAddNewQSOpanel::TfmAddNewQSOpanel(const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfmAddNewQSOpanel"));
    setWindowTitle(QStringLiteral("Satelite"));
    setAttribute(Qt::WA_DeleteOnClose);

    cbPropagationmode = new QComboBox(this);
    cbPropagationmode->setObjectName(QStringLiteral("cbPropagationmode"));
    cbPropagationmode->setEditable(true);
    cbPropagationmode->setMaxVisibleItems(20);
    cbPropagationmode->addItems(SatelliteLists::PropagationModes());
    cboxSatelite = new QComboBox(this);
    cboxSatelite->setObjectName(QStringLiteral("cboxSatelite"));
    cboxSatelite->addItems(SatelliteLists::ReadList(programDir + QStringLiteral("Satelite.dat")));
    cboxSatelitemode = new QComboBox(this);
    cboxSatelitemode->setObjectName(QStringLiteral("cboxSatelitemode"));
    cboxSatelitemode->addItems(SatelliteLists::ReadList(programDir + QStringLiteral("SateliteMode.dat")));
    connect(cboxSatelite, &QComboBox::currentTextChanged, this, &TfmAddNewQSOpanel::cboxSateliteChange);

    auto* propagation = new QGroupBox(QStringLiteral("Propagation mode"), this);
    auto* propagationLayout = new QVBoxLayout(propagation);
    propagationLayout->addWidget(cbPropagationmode);
    auto* satellite = new QGroupBox(QStringLiteral("Satelite"), this);
    auto* satelliteLayout = new QFormLayout(satellite);
    satelliteLayout->addRow(QStringLiteral("Satelite"), cboxSatelite);
    satelliteLayout->addRow(QStringLiteral("Satelite mode"), cboxSatelitemode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(propagation);
    layout->addWidget(satellite);

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

SatelliteFields TfmAddNewQSOpanel::Fields() const {
    return {cbPropagationmode->currentText().trimmed(), cboxSatelite->currentText().trimmed(),
            cboxSatelitemode->currentText().trimmed()};
}

void TfmAddNewQSOpanel::cboxSateliteChange() {
    if (!cboxSatelite->currentText().trimmed().isEmpty())
        cbPropagationmode->setCurrentText(QStringLiteral("SAT"));
}
