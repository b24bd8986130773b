#include "digimode/transmit/VolumeCommands.h"

#include "digimode/TfmMMVariSetup.h"
#include "digimode/transmit/LevelsPanel.h"
#include "digimode/transmit/MixerLevels.h"
#include "digimode/transmit/TransmitStores.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QSignalBlocker>
#include <QToolButton>

VolumeCommands::VolumeCommands(DigitalWindowFrame& window, MixerLevels& levels, LevelsPanel& panel,
                               MixerProgram mixer)
    : window_(window), levels_(levels), panel_(panel), mixer_(std::move(mixer)) {
    OutputvalumeAction.setObjectName(QStringLiteral("OutputvalumeAction"));
    InputvalumeAction.setObjectName(QStringLiteral("InputvalumeAction"));
    Activatedsoundpanel1.setObjectName(QStringLiteral("Activatedsoundpanel1"));
    Activatedsoundpanel1.setCheckable(true);
    // Buttons show the whole text, dots included.
    for (QAction* action : {&OutputvalumeAction, &InputvalumeAction})
        action->setIconText(action->text());
    window_.ToolBar1.addAction(&OutputvalumeAction);
    window_.ToolBar1.addAction(&InputvalumeAction);
    if (QWidget* button = window_.ToolBar1.widgetForAction(&OutputvalumeAction))
        button->setObjectName(QStringLiteral("ToolButton8"));
    if (QWidget* button = window_.ToolBar1.widgetForAction(&InputvalumeAction))
        button->setObjectName(QStringLiteral("ToolButton9"));
    window_.Configure1.addAction(&Activatedsoundpanel1);
    panel_.InputValumeBitBtn.setDefaultAction(&InputvalumeAction);
    connect(&OutputvalumeAction, &QAction::triggered, this, &VolumeCommands::OutputvalumeActionExecute);
    connect(&InputvalumeAction, &QAction::triggered, this, &VolumeCommands::InputvalumeActionExecute);
    connect(&Activatedsoundpanel1, &QAction::triggered, this, &VolumeCommands::Activatedsoundpanel1Click);
    // Connected after the window's own handler, which opens the dialog.
    connect(&window_.Setup1, &QAction::triggered, this, &VolumeCommands::WatchSoundSettings);
    ShowStored();
}

void VolumeCommands::OutputvalumeActionExecute() {
    // While the window sets the card's levels, they are set where it keeps them.
    if (levels_.AutoSetVolumeControl())
        window_.Setup1.trigger();
    else
        StartMixer(MixerProgram::Page::Playback);
}

void VolumeCommands::InputvalumeActionExecute() {
    StartMixer(MixerProgram::Page::Recording);
}

void VolumeCommands::StartMixer(MixerProgram::Page page) {
    QString error;
    if (mixer_.Start(page, &error))
        return;
    if (OperatorDialogs* dialogs = window_.Host().Dialogs())
        dialogs->ShowWarning(error);
}

void VolumeCommands::Activatedsoundpanel1Click(bool on) {
    FormStorage& storage = window_.Host().Storage();
    if (on == levels_.AutoSetVolumeControl())
        return;
    // Giving up the card gives it its own levels back; taking it saves them first.
    if (!on)
        levels_.RestoreMixerLevels();
    storage.SaveValue(TransmitStores::Main, QStringLiteral("AutoSetVolumeControl"), on);
    if (on)
        levels_.ApplyMixerLevels(true);
    ShowStored();
}

void VolumeCommands::ShowStored() {
    const bool active = levels_.AutoSetVolumeControl();
    Activatedsoundpanel1.setChecked(active);
    panel_.InputValumeBitBtn.setVisible(!active || levels_.InputLine() < 0);
    panel_.InputValue.setEnabled(levels_.InputLine() >= 0);
    // The settings may have set the recording level and line: the slider shows them without setting the card again.
    const QSignalBlocker quiet(panel_.InputValue);
    panel_.InputValue.setValue(
        window_.Host().Storage().ReadValue(TransmitStores::Main, QStringLiteral("InputValue"), 0).toInt());
}

void VolumeCommands::WatchSoundSettings() {
    const QList<TfmMMVariSetup*> open = window_.findChildren<TfmMMVariSetup*>();
    if (open.isEmpty())
        return;
    // After OK, Cancel or an error alike the window shows what is stored.
    connect(open.last(), &QDialog::finished, this, &VolumeCommands::ShowStored, Qt::UniqueConnection);
}
