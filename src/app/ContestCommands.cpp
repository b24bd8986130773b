#include "app/ContestCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowDesktop.h"
#include "app/MainWindowEntryHooks.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/PanelAnalysisHost.h"
#include "contest/TfmContestNew.h"
#include "contest/TfmContestRules.h"
#include "core/FrequencyConversion.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/settings/TIni.h"
#include "logbook/LogbookModule.h"
#include "logbook/entry/PluggedSaveHooks.h"
#include "logbook/grid/LogGridModel.h"
#include "station/StationModule.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

ContestCommands::ContestCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                 MainWindowControls& controls, MainMenuItems& menuItems,
                                 MainWindowActions& windowActions, StationModule* station)
    : QObject(&window), ContestCWmodule1(QStringLiteral("Contest CW, SSB  module")),
      ContestsRules(QStringLiteral("Contest Rules")), adm_(adm), main_(window), host_(host),
      controls_(controls), menuItems_(menuItems), windowActions_(windowActions), station_(station),
      plugins_(adm.ProgramDir + QStringLiteral("Plugins")) {
    ContestCWmodule1.setObjectName(QStringLiteral("ContestCWmodule1"));
    ContestsRules.setObjectName(QStringLiteral("ContestsRules"));
    connect(&ContestCWmodule1, &QAction::triggered, this, &ContestCommands::ContestCWmodule1Click);
    connect(&ContestsRules, &QAction::triggered, this, &ContestCommands::ContestsRulesClick);
    QMenu* modules = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Modules1"));
    if (!modules) {
        modules = main_.menuBar()->addMenu(QStringLiteral("Modules"));
        modules->setObjectName(QStringLiteral("Modules1"));
    }
    modules->addAction(&ContestCWmodule1);
    if (auto* settings = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&ContestsRules);
    PlugIntoMainWindow();
}

ContestCommands::~ContestCommands() {
    // The main window's panels may be gone already: nothing more is written into them.
    shuttingDown_ = true;
    const std::unique_ptr<TfmContestNew> window(window_.data());
    plugins_.UnloadContestPlugin();
}

void ContestCommands::PlugIntoMainWindow() {
    host_.SaveHooks().ContestDateTime = [this]() -> std::optional<QDateTime> {
        if (!window_)
            return std::nullopt;
        return window_->ContactDateTime();
    };
    host_.EntryHooks().EmptyContest = [this] {
        if (!window_)
            return false;
        window_->EmptyQSOExecute();
        return true;
    };
    if (!controls_.NewQSOPanel)
        return;
    PanelAnalysisHost& analysis = controls_.NewQSOPanel->AnalysisHost();
    analysis.Rounds = [this]() -> std::optional<int> {
        if (!window_ || window_->Contest().Id == 0)
            return std::nullopt;
        return window_->Contest().Number(QStringLiteral("ROUNDS"));
    };
    analysis.FillContest = [this](const ContestCallContext& context) { plugins_.FillAnalysedCall(context); };
    analysis.GrabNumber = [this] { return plugins_.PluginGrabNumber(); };
    analysis.ReceivedNumber = [this](const QString& number) {
        if (window_)
            window_->SetAnalysedNumber(number);
    };
    // After the row is in the log: the saved key for "Delete Last QSO" and the plug-in's count.
    connect(&host_.Logbook(), &LogbookModule::QsoSaved, this, [this](const QsoRecord& record) {
        savedKey_ = record.UnUsedIndex;
        if (plugins_.IsLoaded()) {
            plugins_.FillSavedQso(record);
            plugins_.PluginAddQSO();
        }
    });
    connect(&host_.Logbook(), &LogbookModule::LogOpened, this, [this] { FillOwnStation(); });
    if (NewQsoPanel* panel = controls_.NewQSOPanel) {
        connect(&panel->Mode, &QComboBox::currentTextChanged, this, [this, panel](const QString& mode) {
            if (window_)
                window_->ModeChanged(mode, ReportItems(), panel->Reportsent.currentText());
        });
        connect(&panel->Calling, &QLineEdit::textChanged, this, [this](const QString& call) {
            if (window_)
                window_->SetCall(call);
        });
    }
}

void ContestCommands::CloseContestWindow() {
    if (window_)
        window_->close();
}

void ContestCommands::PlugIntoDesktop(MainWindowDesktop& desktop) {
    desktop.ContestEmptyQso = [this] {
        if (!window_)
            return false;
        window_->EmptyQSOExecute();
        return true;
    };
    desktop.ContestNumberReceived = [this](const QString& number) {
        if (window_)
            window_->SetReceivedNumber(number);
    };
}

void ContestCommands::FillOwnStation() {
    const LogConfig& log = adm_.CurrentLog;
    TFindTerritory own;
    if (log.CallSign.trimmed().isEmpty() || !adm_.FindTerritory(log.CallSign, QDate::currentDate(), own))
        return;
    plugins_.FillOwnStation(
        {log.CallSign, own.Continent, own.Prefix, own.ARRLPrefix, own.CQZone, own.ITUZone, log.Grid});
}

void ContestCommands::LoadContestPlugin(const QString& fileName) {
    plugins_.UnloadContestPlugin();
    const ContestPluginDatabases databases{
        adm_.LogConnection().databaseName(), adm_.AwardsConnection().databaseName(),
        adm_.Connection().databaseName(), adm_.CurrentLog.LogFileName.trimmed()};
    FillOwnStation();
    plugins_.LoadContestPlugin(fileName, databases, !adm_.CurrentLog.LogFileName.trimmed().isEmpty());
}

void ContestCommands::ContestCWmodule1Click() {
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    if (!window_) {
        window_ = new TfmContestNew(adm_, *this, station_->Keyer(), plugins_, host_.FormStorage1(),
                                    host_.MainIni(), &main_);
        window_->setWindowFlag(Qt::Window);
        window_->OpenContestRules = [this] { RunContestRules(); };
        window_->OpenPttSetup = [this] {
            if (station_)
                station_->PTTSetup1.trigger();
        };
        window_->ExecModal = [this](QDialog& dialog) { return host_.Dialogs().ExecModal(dialog); };
        window_->LoadPlugin = [this](const QString& file) { LoadContestPlugin(file); };
        window_->LoadPlugin(window_->Contest().Text(QStringLiteral("Statistic")));
    }
    window_->ShowContestWindow();
}

void ContestCommands::RunContestRules() {
    TfmContestRules rules(adm_.WorkConnection(), host_.FormStorage1(), plugins_.PluginFolder(), &main_);
    if (window_)
        rules.SelectContest(window_->ContestCond.currentText());
    rules.exec();
}

void ContestCommands::ContestsRulesClick() {
    if (window_)
        window_->close();
    plugins_.UnloadContestPlugin();
    RunContestRules();
}

void ContestCommands::SetCalling(const QString& call) {
    if (shuttingDown_)
        return;
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel || panel->Calling.text() == call)
        return;
    panel->Calling.setText(call);
    // The call analysis runs once the typing has settled, as for a call typed into Calling.
    panel->FindPrefixTimer.start();
}

void ContestCommands::SetReportSent(const QString& text) {
    if (shuttingDown_)
        return;
    if (NewQsoPanel* panel = controls_.NewQSOPanel)
        panel->Reportsent.setCurrentText(text);
}

void ContestCommands::SetReportReceived(const QString& text) {
    if (shuttingDown_)
        return;
    if (NewQsoPanel* panel = controls_.NewQSOPanel)
        panel->Reportrcvd.setCurrentText(text);
}

qint64 ContestCommands::SaveQso() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return 0;
    savedKey_ = 0;
    // The entry panel's fields are locked for the operator, not for the save.
    panel->SaveQso.trigger();
    return savedKey_;
}

std::optional<QsoRecord> ContestCommands::TakeBackQso(qint64 key) {
    LogTableWriter writer = adm_.CurrentLogWriter();
    std::optional<QsoRecord> row = writer.Read(key);
    if (!row)
        return std::nullopt;
    writer.Delete(key);
    host_.LogModel().RowSaved(key);
    // The grid announces its new current row before the row leaves it, with the
    // old row count; the count the serial number follows is taken again now.
    windowActions_.GridCurrentRowChanged();
    return row;
}

void ContestCommands::EditQso() {
    menuItems_.AEditQso.trigger();
}

QString ContestCommands::DigiBand() const {
    return FrequencyToDigiBand(BandText());
}

QString ContestCommands::BandText() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->Band.currentText() : QString();
}

QString ContestCommands::ModeText() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->Mode.currentText() : QString();
}

QStringList ContestCommands::ReportItems() const {
    QStringList items;
    if (NewQsoPanel* panel = controls_.NewQSOPanel) {
        for (int i = 0; i < panel->Reportsent.count(); ++i)
            items << panel->Reportsent.itemText(i);
    }
    return items;
}

QString ContestCommands::ReportText() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->Reportsent.currentText() : QString();
}

QString ContestCommands::MyCall() const {
    return adm_.CurrentLog.CallSign;
}

void ContestCommands::LockEntryPanel(bool lock) {
    if (shuttingDown_)
        return;
    if (NewQsoPanel* panel = controls_.NewQSOPanel) {
        panel->Calling.setEnabled(!lock);
        panel->Reportsent.setEnabled(!lock);
        panel->Reportrcvd.setEnabled(!lock);
    }
}

void ContestCommands::EnableBandMode(bool band, bool mode) {
    if (shuttingDown_)
        return;
    if (NewQsoPanel* panel = controls_.NewQSOPanel) {
        panel->Band.setEnabled(band);
        panel->Mode.setEnabled(mode);
    }
}

QAbstractItemModel* ContestCommands::LogModel() {
    return &host_.LogModel();
}

void ContestCommands::SetPtt(bool on) {
    if (station_)
        station_->SetPtt(on);
}

void ContestCommands::StoreKeyerSpeed(int speed) {
    host_.FormStorage1().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CWSpeed"), speed);
}
