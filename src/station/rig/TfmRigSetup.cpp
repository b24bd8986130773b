/*
 * Builds one group of fields per rig, fills both from the stored settings and writes them back
 * only when OK is pressed. Show puts a RigSettings into the fields and Settings reads the fields
 * into a new one. Both take the rig as 1 or 2, which is index 0 or 1 of Rigs. Until OK the edits
 * live in the widgets alone, so Cancel has nothing to undo.
 */
#include "station/rig/TfmRigSetup.h"

#include "station/rig/HamlibModelList.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QVBoxLayout>

namespace {

// The blank first entry means no speed is given: Settings reads it as 0, and Show displays 0 as
// blank.
const QStringList kSpeeds = {QString(),
                             QStringLiteral("1200"),
                             QStringLiteral("2400"),
                             QStringLiteral("4800"),
                             QStringLiteral("9600"),
                             QStringLiteral("19200"),
                             QStringLiteral("38400"),
                             QStringLiteral("57600"),
                             QStringLiteral("115200")};

} // namespace

TfmRigSetup::TfmRigSetup(FormStorage& storage, QWidget* parent) : QDialog(parent), storage_(storage) {
    setObjectName(QStringLiteral("TfmRigSetup"));
    setWindowTitle(QStringLiteral("Omni rig setup"));
    auto* layout = new QVBoxLayout(this);
    const QList<HamlibModel> models = HamlibModels();
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(QStringLiteral("Rig%1").arg(i + 1), this);
        auto* form = new QFormLayout(box);
        RigFields& fields = Rigs[i];
        fields.Model = new QComboBox(box);
        fields.Model->setObjectName(QStringLiteral("Rig%1Model").arg(i + 1));
        // The item data is what gets stored, not the caption; 0 marks a rig without a model.
        fields.Model->addItem(QStringLiteral("None"), 0);
        for (const HamlibModel& model : models)
            fields.Model->addItem(QStringLiteral("%1 (%2)").arg(model.Caption()).arg(model.Model),
                                  model.Model);
        fields.Port = new QLineEdit(box);
        fields.Port->setObjectName(QStringLiteral("Rig%1Port").arg(i + 1));
        fields.Port->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, or host:port for NET rigctl"));
        fields.Speed = new QComboBox(box);
        fields.Speed->setObjectName(QStringLiteral("Rig%1Speed").arg(i + 1));
        fields.Speed->setEditable(true);
        fields.Speed->addItems(kSpeeds);
        fields.Speed->setValidator(new QIntValidator(0, 1000000, fields.Speed));
        form->addRow(QStringLiteral("Rig model"), fields.Model);
        form->addRow(QStringLiteral("Port"), fields.Port);
        form->addRow(QStringLiteral("Baud rate"), fields.Speed);
        layout->addWidget(box);
        // The network model wants the address of a rigctld; the loopback one is the usual.
        connect(fields.Model, &QComboBox::currentIndexChanged, this, [this, i] {
            // This also runs when Show sets the model, not just on the operator's choice. A port
            // already typed is kept.
            RigFields& f = Rigs[i];
            if (f.Model->currentData().toInt() == NetRigctlModel() && f.Port->text().trimmed().isEmpty())
                f.Port->setText(QStringLiteral("127.0.0.1:4532"));
        });
        Show(i + 1, RigSettings::Read(storage_, i + 1));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Save();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfmRigSetup::Show(int rig, const RigSettings& settings) {
    RigFields& fields = Rigs[rig - 1];
    const int index = fields.Model->findData(settings.Model);
    // The model goes in before the port: with NET rigctl stored and a blank port, this call makes
    // the handler fill in the loopback address, and the setText below puts the stored blank back.
    // A model number absent from the list shows as None.
    fields.Model->setCurrentIndex(index < 0 ? 0 : index);
    fields.Port->setText(settings.Port);
    fields.Speed->setCurrentText(settings.SerialSpeed > 0 ? QString::number(settings.SerialSpeed)
                                                          : QString());
}

RigSettings TfmRigSetup::Settings(int rig) const {
    const RigFields& fields = Rigs[rig - 1];
    RigSettings settings;
    settings.Model = fields.Model->currentData().toInt();
    settings.Port = fields.Port->text().trimmed();
    // toInt gives 0 for blank text, so no separate test is needed.
    settings.SerialSpeed = fields.Speed->currentText().trimmed().toInt();
    return settings;
}

void TfmRigSetup::Save() {
    for (int rig = 1; rig <= 2; ++rig)
        Settings(rig).Save(storage_, rig);
}
