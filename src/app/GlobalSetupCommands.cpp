/*
 * Connects the setup window to the rest of the program. The constructor hands it hooks for the
 * online test, downloads, start-up windows and showing a file's folder, registers the auto-update
 * job and places two menu actions. The actions open the setup window at a page; in return its
 * hooks call ApplyStartupWindow and DownloadNow, which pick their target by comparing the switch
 * name.
 */
#include "app/GlobalSetupCommands.h"

#include "app/BandMapCommands.h"
#include "app/DigitalModeCommands.h"
#include "app/DownloadCommands.h"
#include "app/EntryHelpers.h"
#include "app/MainWindowHost.h"
#include "app/TfmCallsignList.h"
#include "app/TfmGlobalSetup.h"
#include "app/TfmProgress.h"
#include "app/WebCallbookCommands.h"
#include "core/ProgressJob.h"
#include "platform/CurrentExceptionText.h"
#include "platform/HttpHelpers.h"
#include "reference/UpdateChecks.h"
#include "station/StationModule.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

GlobalSetupCommands::GlobalSetupCommands(QMainWindow& window, MainWindowHost& host, TfmProgress& progress,
                                         StationModule* station, DownloadCommands& downloads)
    : QObject(&window), window_(window), host_(host), station_(station), downloads_(downloads) {
    // Two of the hooks capture this and are moved into the setup window, so they must not be
    // called after this object is gone.
    TfmGlobalSetup::Hooks hooks;
    hooks.Online = [] { return IsInternetConnected(); };
    hooks.DownloadNow = [this](const QString& updateSwitch) { DownloadNow(updateSwitch); };
    hooks.ApplyStartupWindow = [this](const QString& stored, bool show) { ApplyStartupWindow(stored, show); };
    hooks.ShowFile = [](const QString& path) {
        // Opens the folder, not the file: /a/b/c.txt gives /a/b.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    setup_ =
        new TfmGlobalSetup(host.FormStorage1(), host.Dialogs(), downloads.Probe(), std::move(hooks), &window);
    // setup_ is assigned before this, so the job can use it whenever it runs; progress is captured
    // by reference and has to outlive the job.
    progress.Jobs().Register(ProgressJob::AutoUpdateFiles,
                             [this, &progress] { setup_->RunAutoupdateFiles(progress); });

    Setup1.setObjectName(QStringLiteral("Setup1"));
    Setup1.setText(QStringLiteral("When the program starts to show:"));
    Getinformationfrominternet1.setObjectName(QStringLiteral("Getinformationfrominternet1"));
    Getinformationfrominternet1.setText(QStringLiteral("Get information from internet"));
    connect(&Setup1, &QAction::triggered, this, &GlobalSetupCommands::Setup1Click);
    connect(&Getinformationfrominternet1, &QAction::triggered, this,
            &GlobalSetupCommands::Getinformationfrominternet1Click);
    PlaceInMenus();
}

GlobalSetupCommands::~GlobalSetupCommands() = default;

void GlobalSetupCommands::PlaceInMenus() {
    // The menu must already exist under the menu bar when this object is built, or neither action
    // is placed.
    QMenu* settings = window_.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"));
    if (!settings)
        return;
    for (QAction* item : settings->actions()) {
        // The submenu is found by its visible text, so a changed caption would leave Setup1 out;
        // the other action is added regardless.
        if (item->menu() && item->text() == QLatin1String("Adjusting interface")) {
            item->menu()->addAction(&Setup1);
            break;
        }
    }
    settings->addAction(&Getinformationfrominternet1);
}

void GlobalSetupCommands::Setup1Click() {
    ShowSetup(TfmGlobalSetup::StartupPage);
}

void GlobalSetupCommands::Getinformationfrominternet1Click() {
    ShowSetup(TfmGlobalSetup::InternetPage);
}

void GlobalSetupCommands::ShowSetup(int page) {
    setup_->ShowPage(static_cast<TfmGlobalSetup::Page>(page));
    host_.Dialogs().ExecModal(*setup_);
}

// An unknown name, or a window whose owner is missing, is passed over silently. The band map takes
// the flag itself; in the other branches true runs the window's open command and false closes it
// if it is there to close.
void GlobalSetupCommands::ApplyStartupWindow(const QString& stored, bool show) {
    // Windows the program does not have keep only their stored choice.
    if (stored == QLatin1String("ifShowBandMaster")) {
        if (auto* bandMap = window_.findChild<BandMapCommands*>())
            bandMap->ShowInOwnWindow(show);
    } else if (stored == QLatin1String("IfShowOmniRig")) {
        if (StationModule* station = station_) {
            if (show)
                station->OmniRigCATClick();
            else if (station->Panel().isVisible())
                station->Panel().close();
        }
    } else if (stored == QLatin1String("fmCallsignList")) {
        if (EntryHelpers* helpers = host_.Helpers()) {
            // trigger works like a click, so a disabled action opens nothing.
            if (show)
                helpers->AddtoCallsignlist.trigger();
            else if (TfmCallsignList* list = helpers->CallsignListWindow())
                list->close();
        }
    } else if (stored == QLatin1String("IfShowMMari")) {
        if (auto* digital = window_.findChild<DigitalModeCommands*>()) {
            if (show)
                digital->MMVari1Click();
            else if (digital->Window())
                digital->Window()->close();
        }
    } else if (stored == QLatin1String("IfShowfmFindCallsignInInternet")) {
        if (auto* web = window_.findChild<WebCallbookCommands*>()) {
            if (show)
                web->FindCallsignininternet.trigger();
            else if (web->Window())
                web->Window()->close();
        }
    }
}

// The version switch is tested first, then the list table is searched; a switch found in neither
// does nothing.
void GlobalSetupCommands::DownloadNow(const QString& updateSwitch) {
    try {
        if (updateSwitch == QLatin1String(UpdateChecks::VersionSwitch)) {
            downloads_.Check_for_updatesClick();
            return;
        }
        for (const UpdateChecks::ListCheck& check : UpdateChecks::ListChecks()) {
            if (check.Switch == updateSwitch) {
                downloads_.OpenListWindow(check.List);
                return;
            }
        }
    } catch (...) {
        // An exception from a download command ends here as a message and does not pass back
        // through the hook into the setup window.
        host_.Dialogs().ShowError(CurrentExceptionText());
    }
}
