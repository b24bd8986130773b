#include "station/rotator/TfmSoftwareforAntennaRotators.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfmSoftwareforAntennaRotators::TfmSoftwareforAntennaRotators(const RotatorSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("fmSoftwareforAntennaRotators"));
    setWindowTitle(QStringLiteral("Software for Antenna Rotators"));
    cbProgram.setObjectName(QStringLiteral("cbProgram"));
    cbProgram.addItems({RotatorSettings::PstRotator, RotatorSettings::Rotctld});
    ePort.setObjectName(QStringLiteral("ePort"));
    eIP.setObjectName(QStringLiteral("eIP"));

    auto* tracker = new QGroupBox(QStringLiteral("UDP Tracker"), this);
    auto* trackerForm = new QFormLayout(tracker);
    trackerForm->addRow(QStringLiteral("Port:"), &ePort);
    auto* address = new QGroupBox(QStringLiteral("IP Address"), this);
    auto* addressForm = new QFormLayout(address);
    addressForm->addRow(QStringLiteral("IP:"), &eIP);
    auto* program = new QFormLayout;
    program->addRow(QStringLiteral("Remote programm:"), &cbProgram);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(program);
    layout->addWidget(tracker);
    layout->addWidget(address);
    layout->addWidget(buttons);

    connect(&cbProgram, &QComboBox::currentTextChanged, this, [this, tracker](const QString& name) {
        KeepEdits();
        tracker->setTitle(name == RotatorSettings::Rotctld ? QStringLiteral("TCP") : QStringLiteral("UDP Tracker"));
        ShowProgram(name);
    });
    ShowProgram(settings.Program);
    cbProgram.setCurrentText(settings.Program);
}

void TfmSoftwareforAntennaRotators::ShowProgram(const QString& program) {
    shown_ = program;
    const bool rotctld = program == RotatorSettings::Rotctld;
    ePort.setText(QString::number(rotctld ? settings_.RotctldPort : settings_.PstPort));
    eIP.setText(rotctld ? settings_.RotctldAddress : settings_.PstAddress);
}

RotatorSettings TfmSoftwareforAntennaRotators::WithEdits(RotatorSettings settings) const {
    if (shown_ == RotatorSettings::Rotctld) {
        settings.RotctldPort = RotatorSettings::PortOf(ePort.text(), RotatorSettings().RotctldPort);
        settings.RotctldAddress = eIP.text().trimmed();
    } else {
        settings.PstPort = RotatorSettings::PortOf(ePort.text(), RotatorSettings().PstPort);
        settings.PstAddress = eIP.text().trimmed();
    }
    return settings;
}

void TfmSoftwareforAntennaRotators::KeepEdits() {
    settings_ = WithEdits(settings_);
}

RotatorSettings TfmSoftwareforAntennaRotators::Settings() const {
    RotatorSettings settings = WithEdits(settings_);
    settings.Program = cbProgram.currentText();
    return settings;
}
