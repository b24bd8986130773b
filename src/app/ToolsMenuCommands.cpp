/*
 * Fills the Tools menu with one checkable action for each record read from the tools file, and
 * starts programs from those records. LoadToolsMenu replaces records and actions together, because
 * an action finds its record by position. The menu has to be loaded before the auto-start step
 * runs: that step uses the records held in memory and does not read the file. Configuring ends in
 * the same load, so the menu then shows what the file holds.
 */
#include "app/ToolsMenuCommands.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/StepSequence.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "logbook/grid/LogGridModel.h"
#include "platform/ProcessHelpers.h"
#include "station/automation/TfmExternalUtilsForm.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

ToolsMenuCommands::ToolsMenuCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                     MainWindowControls& controls)
    : QObject(&window), IsRunning([](const QString& path) { return IsProgramFileRunning(path); }), adm_(adm),
      window_(window), host_(host), controls_(controls) {
    Configure2.setObjectName(QStringLiteral("Configure2"));
    Configure2.setText(QStringLiteral("Configure"));
    separator_.setSeparator(true);
    connect(&Configure2, &QAction::triggered, this, &ToolsMenuCommands::Configure2Click);
}

ToolsMenuCommands::~ToolsMenuCommands() = default;

void ToolsMenuCommands::AddSteps(StepRegistry& steps) {
    steps.Add(StartupPlace::ToolsMenu, [this] { LoadToolsMenu(); });
    steps.Add(StartupPlace::AutoStartTools, [this] { StartAutoStartTools(); });
}

// The name is joined without a separator, so ProgramDir has to end with one.
QString ToolsMenuCommands::FilePath() const {
    return adm_.ProgramDir + QStringLiteral("extutil.vaz");
}

QMenu* ToolsMenuCommands::Menu() const {
    return window_.menuBar()->findChild<QMenu*>(QStringLiteral("Tools1"));
}

void ToolsMenuCommands::LoadToolsMenu() {
    QMenu* menu = Menu();
    if (menu == nullptr)
        return;
    // Destroying a QAction also takes it out of its menu, so a reload needs no separate removal
    // and does not double the entries.
    items_.clear();
    // The fixed items come first; "Configure" ends them once they are all there.
    if (!menu->actions().contains(&Configure2)) {
        menu->addAction(&separator_);
        menu->addAction(&Configure2);
        menu->menuAction()->setVisible(true);
    }
    records_ = ExtUtilFile::Read(FilePath());
    for (qsizetype i = 0; i < records_.size(); ++i) {
        auto item = std::make_unique<QAction>(records_[i].Title);
        item->setObjectName(QStringLiteral("RunItem"));
        item->setCheckable(true);
        item->setChecked(records_[i].AutoStart);
        // The captured index stays right because both lists are rebuilt in the same load: the
        // third action holds i = 2 and uses items_[2] and records_[2].
        connect(item.get(), &QAction::triggered, this, [this, i] {
            // A click must not take the check mark away: it shows auto start.
            items_[size_t(i)]->setChecked(records_[i].AutoStart);
            ToolLauncher::Run(records_[i], IsRunning);
        });
        menu->addAction(item.get());
        items_.push_back(std::move(item));
    }
}

QList<QAction*> ToolsMenuCommands::ToolItems() const {
    QList<QAction*> items;
    for (const auto& item : items_)
        items << item.get();
    return items;
}

void ToolsMenuCommands::StartAutoStartTools() {
    ToolLauncher::StartAutoStartTools(records_, IsRunning);
}

void ToolsMenuCommands::Configure2Click() {
    if (!host_.LogModel().IsOpen())
        return;
    if (controls_.NewQSOPanel)
        adm_.CurrentModeText = controls_.NewQSOPanel->Mode.currentText();
    // One configuration window at a time: a second click meets the modal one.
    TfmExternalUtilsForm form(FilePath(), &window_);
    OperatorDialogs& dialogs = host_.Dialogs();
    form.ExecModal = [&dialogs](QDialog& dialog) { return dialogs.ExecModal(dialog); };
    form.Confirm = [&dialogs](const QString& question) { return dialogs.Confirm(question); };
    connect(&form, &TfmExternalUtilsForm::SaveFailed, this, [&dialogs](const QString& error) { dialogs.ShowError(error); });
    dialogs.ExecModal(form);
    // The dialog's result is not looked at, so the menu is rebuilt from the file after a cancel
    // too.
    LoadToolsMenu();
}
