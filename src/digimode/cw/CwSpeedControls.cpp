#include "digimode/cw/CwSpeedControls.h"

#include "station/keyer/TCWtype.h"
#include "widgets/FormStorage.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString kMainWindow = QStringLiteral("TfmEditNewQso");
} // namespace

CwSpeedControls::CwSpeedControls(FormStorage& storage, TCWtype& keyer, QWidget* parent)
    : QGroupBox(QStringLiteral("CW"), parent), storage_(storage), keyer_(keyer) {
    setObjectName(QStringLiteral("gbCW"));
    seSpeed.setObjectName(QStringLiteral("seSpeed"));
    seILS.setObjectName(QStringLiteral("seILS"));
    seDash.setObjectName(QStringLiteral("seDash"));
    CWifSound.setObjectName(QStringLiteral("CWifSound"));
    IfCwType1.setObjectName(QStringLiteral("IfCwType1"));
    SpeedUP.setObjectName(QStringLiteral("SpeedUP"));
    SpeedDown.setObjectName(QStringLiteral("SpeedDown"));
    seSpeed.setRange(40, 250);
    seSpeed.setValue(60);
    seSpeed.setToolTip(QStringLiteral("PgUP - PgDn"));
    seILS.setRange(3, 9);
    seILS.setValue(3);
    seDash.setRange(3, 9);
    seDash.setSingleStep(0.1);
    seDash.setDecimals(1);
    seDash.setValue(3);
    CWifSound.setText(QStringLiteral("Sound"));
    CWifSound.setChecked(true);
    IfCwType1.setText(QStringLiteral("Use CwType"));
    IfCwType1.setCheckable(true);
    SpeedUP.setShortcut(QKeySequence(Qt::Key_PageUp));
    SpeedDown.setShortcut(QKeySequence(Qt::Key_PageDown));
    addAction(&SpeedUP);
    addAction(&SpeedDown);
    // One row, so the group fits a tool bar.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(new QLabel(QStringLiteral("Speed"), this));
    layout->addWidget(&seSpeed);
    layout->addWidget(new QLabel(QStringLiteral("ILS"), this));
    layout->addWidget(&seILS);
    layout->addWidget(new QLabel(QStringLiteral("Dash"), this));
    layout->addWidget(&seDash);
    layout->addWidget(&CWifSound);

    connect(&seSpeed, &QSpinBox::valueChanged, this, [this](int value) {
        storage_.SaveValue(kMainWindow, QStringLiteral("CWSpeed"), value);
        keyer_.SetSpeed(value);
        ShowCwSpeed();
    });
    connect(&seILS, &QSpinBox::valueChanged, this, [this](int value) {
        storage_.SaveValue(kMainWindow, QStringLiteral("CWILS"), value);
        keyer_.SetLetterSpace(value);
    });
    connect(&seDash, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        storage_.SaveValue(kMainWindow, QStringLiteral("CWDash"), QString::number(value, 'f', 1));
        keyer_.SetDashLength(value);
    });
    connect(&CWifSound, &QCheckBox::toggled, this, [this](bool on) {
        storage_.SaveValue(kMainWindow, QStringLiteral("CWifSound"), on);
        keyer_.SetSound(on);
    });
    connect(&IfCwType1, &QAction::toggled, this,
            [this](bool on) { storage_.SaveValue(kMainWindow, QStringLiteral("IfCwType"), on); });
    // The keyer takes only speeds it can key; the box keeps what it took.
    connect(&SpeedUP, &QAction::triggered, this, [this] { seSpeed.setValue(keyer_.GetSpeed() + 1); });
    connect(&SpeedDown, &QAction::triggered, this, [this] { seSpeed.setValue(keyer_.GetSpeed() - 1); });
}

void CwSpeedControls::LoadStoredValues() {
    seSpeed.setValue(storage_.ReadValue(kMainWindow, QStringLiteral("CWSpeed"), 60).toInt());
    seILS.setValue(storage_.ReadValue(kMainWindow, QStringLiteral("CWILS"), 3).toInt());
    QString dash = storage_.ReadValue(kMainWindow, QStringLiteral("CWDash"), QStringLiteral("3")).toString();
    dash.replace(QLatin1Char(','), QLatin1Char('.'));
    seDash.setValue(dash.toDouble());
    CWifSound.setChecked(storage_.ReadValue(kMainWindow, QStringLiteral("CWifSound"), true).toBool());
    IfCwType1.setChecked(storage_.ReadValue(kMainWindow, QStringLiteral("IfCwType"), false).toBool());
}

QString CwSpeedControls::SpeedText(int charactersPerMinute) {
    return QStringLiteral(" %1 LPM   %2 WPM")
        .arg(charactersPerMinute, 2, 10, QLatin1Char('0'))
        .arg(QString::number(charactersPerMinute / 5.0, 'f', 1).rightJustified(4, QLatin1Char('0')));
}

int CwSpeedControls::ShowCwSpeed() {
    const int speed = keyer_.GetSpeed();
    storage_.SaveValue(kMainWindow, QStringLiteral("CWSpeed"), speed);
    emit SpeedShown(SpeedText(speed));
    return speed;
}
