/*
 * Puts the telnet cluster panel on its own page of the main window and joins it to the rest of the
 * program. The constructor builds page and panel, hands their pointers to the arranger, fills the
 * panel's callbacks, and then connects the panel's signals to the status bar, the entry panel and
 * the two menu actions. After that the object works through these connections alone. The window,
 * the host and the entry panel are used by reference or pointer and must outlive the connections
 * made here.
 */
#include "app/TelnetClusterCommands.h"

#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "app/ReferenceCommands.h"
#include "app/WebCallbookCommands.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "lookup/CallAnalysis.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The main window becomes the QObject parent, so this object is deleted with it. The references
// pointer may be null; the others are references and must be valid.
TelnetClusterCommands::TelnetClusterCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                             MainWindowControls& controls, MainWindowState& windowState,
                                             ReferenceCommands* references)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls),
      windowState_(windowState) {
    SetupTelnet.setObjectName(QStringLiteral("SetupTelnet"));
    SetupTelnet.setText(QStringLiteral("Setup Intenet (Telnet)"));
    SendcommandTelnet.setObjectName(QStringLiteral("SendcommandTelnet"));
    SendcommandTelnet.setText(QStringLiteral("Send command Telnet"));

    QTabWidget* pages = controls.PageControl1;
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TelnetDxClusterPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new TelnetPanel2(host.MainIni(), host.FormStorage1(), secrets_, adm.ProgramDir, page);
    layout->addWidget(panel_);
    pages->addTab(page, QStringLiteral("Telnet DX cluster"));
    host.Arranger().TelnetClusterPanel = panel_;
    host.Arranger().TelnetClusterPage = page;
    host.Arranger().TelnetPages = &panel_->TelnetPageControl;
    host.Arranger().TelnetMapPage = &panel_->MapTabSheet;
    connect(&panel_->TelnetPageControl, &QTabWidget::currentChanged, &host.Arranger(),
            &MainWindowArranger::FollowTelnetMapPage);
    // Needs panel_, since it works on the panel's inner pages.
    ShowPictureOnClusterPages();

    // Asked at each use and not copied here, so the panel gets the call sign of whichever log is
    // open at that moment.
    panel_->OwnCall = [this] { return adm_.CurrentLog.CallSign; };
    panel_->ShowMessage = [&host](const QString& text) { host.Dialogs().ShowMessage(text); };
    panel_->ShowError = [&host](const QString& text) { host.Dialogs().ShowError(text); };
    panel_->ExecDialog = [&host](QDialog& dialog) { return host.Dialogs().ExecModal(dialog); };
    // Without reference commands the callback stays unset.
    if (references)
        panel_->OpenBandsManager = [references] { references->BandsMapAct.trigger(); };
    connect(panel_, &TelnetPanel2::StatusText, &window,
            [&window](const QString& text) { window.statusBar()->showMessage(text); });
    // The developer reads the trace on the talk page as it is written.
    if (adm.DeveloperMode) {
        connect(&adm, &TAdm::TraceWritten, panel_,
                [this](const QString& line) { panel_->AddTalkLine(line); });
    }
    ConnectEntryPanel();
    connect(&SetupTelnet, &QAction::triggered, panel_, [this] { panel_->RunSetupTelnet(false); });
    connect(&SendcommandTelnet, &QAction::triggered, panel_, [this] { panel_->SendcommandTelnet(false); });
    PlaceInMenus();
}

// Looks the call-book commands up among the window's children, so they must have been created
// under the window before this object. If there are none, the cluster pages stay as the panel
// built them.
void TelnetClusterCommands::ShowPictureOnClusterPages() {
    auto* callbook = main_.findChild<WebCallbookCommands*>();
    if (!callbook)
        return;
    QTabWidget& pages = panel_->TelnetPageControl;
    // One past the index of TabSheet6 places the picture directly behind it: with TabSheet6 at 2
    // the picture goes to 3.
    callbook->MovePictureTab(pages, pages.indexOf(&panel_->TabSheet6) + 1);
    // The callbook is the context object, so the connection ends when it is deleted and the lambda
    // never uses a dead pointer.
    connect(&pages, &QTabWidget::currentChanged, callbook, [callbook, &pages] {
        if (pages.currentWidget() == callbook->TabSheetImage)
            callbook->PictureTabChosen();
    });
}

// Each connection uses the entry panel as context and ends with it. Without an entry panel nothing
// is connected, and the picks have no effect on the window.
void TelnetClusterCommands::ConnectEntryPanel() {
    NewQsoPanel* entry = controls_.NewQSOPanel;
    if (!entry)
        return;
    connect(panel_, &TelnetPanel2::CallsignPicked, entry, [entry](const QString& call) {
        entry->Calling.setText(call);
        entry->Calling.setFocus();
    });
    connect(panel_, &TelnetPanel2::NamePicked, entry, [entry](const QString& name) { entry->Name.setText(name); });
    connect(panel_, &TelnetPanel2::QthPicked, entry, [entry](const QString& qth) { entry->QTH.setText(qth); });
    connect(panel_, &TelnetPanel2::CallClicked, entry, [this, entry](const QString& call) {
        // An entered call keeps its own analysis in the info panel.
        if (entry->HasEnteredCall())
            return;
        // Here the clicked call serves both as the text to look up and as the call to show. The
        // home position is read at the click, so it belongs to the log open then.
        CallAnalysis::PickedCall picked;
        picked.LookupCall = call;
        picked.Call = call;
        entry->Analysis().ShowCallInfo(picked, {windowState_.FHomeLatitude, windowState_.FHomeLongitude});
    });
}

// The menus are found by object name. If one is not there, its action is simply not placed, but
// the action still exists and can be triggered by code.
void TelnetClusterCommands::PlaceInMenus() {
    QMenuBar* bar = main_.menuBar();
    if (auto* settings = bar->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&SetupTelnet);
    if (auto* tools = bar->findChild<QMenu*>(QStringLiteral("Tools1")))
        tools->addAction(&SendcommandTelnet);
}
