/*
 * Ties the entry panel to a link library that is loaded from the program's Plugins folder when the
 * operator asks for it. After a load the library is told of all controls once, and from then on
 * the panel's events pass on single changes or a full refresh. Calls report a missing library
 * method through ReportMissing, and the shutdown step closes the link.
 */
#include "app/LinkLibraryCommands.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideProgramCommands.h"
#include "app/PanelAnalysisHost.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/entry/EntryPanelEvents.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

LinkLibraryCommands::LinkLibraryCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                         MainWindowControls& controls)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls),
      entry_(*controls.NewQSOPanel, [&host] { return host.CurrentLog().HasTable(); }),
      library_(entry_, adm.ProgramDir + QStringLiteral("Plugins")) {
    setObjectName(QStringLiteral("LinkLibraryCommands"));
    VORNIK_link.setObjectName(QStringLiteral("VORNIK_link"));
    VORNIK_link.setText(QStringLiteral("VORNIK_link"));
    connect(&VORNIK_link, &QAction::triggered, this, &LinkLibraryCommands::VORNIK_linkClick);
    // Each of the two menus is optional; the same action goes into whichever exists.
    if (auto* settings = window.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&VORNIK_link);
    if (auto* outside = window.findChild<OutsideProgramCommands*>()) {
        outside->ExtProgrammMenu.addSeparator();
        outside->ExtProgrammMenu.addAction(&VORNIK_link);
    }
    NewQsoPanel& panel = *controls.NewQSOPanel;
    connect(&panel.Events(), &EntryPanelEvents::LinkControlChanged, this,
            &LinkLibraryCommands::NotifyLinkControlChange);
    connect(&panel.Events(), &EntryPanelEvents::QsoEmptied, this, &LinkLibraryCommands::NotifyLinkAllControls);
    // The panel's host keeps this function, so the guarded pointer makes it do nothing once this
    // object is deleted.
    panel.AnalysisHost().NotifyLinkAll = [self = QPointer<LinkLibraryCommands>(this)] {
        if (self)
            self->NotifyLinkAllControls();
    };
}

void LinkLibraryCommands::AddSteps(StepRegistry& steps) {
    steps.Add(ShutdownPlace::OutsideProgramLink, [this] { CloseLinkLibrary(); });
}

void LinkLibraryCommands::VORNIK_linkClick() {
    // A library loaded already keeps its link; its window is its own to show.
    switch (library_.Load(LinkLibrary::LanguageFilePath(adm_.ProgramDir, adm_.Language))) {
    case LinkLibrary::LoadResult::AlreadyLoaded:
        return;
    case LinkLibrary::LoadResult::CannotLoad:
        host_.Dialogs().ShowError(QStringLiteral("Can not load library ") + LinkLibrary::FileName);
        return;
    case LinkLibrary::LoadResult::NoCreateExport:
        host_.Dialogs().ShowError(QStringLiteral("Method with name CreateExPpogramm was not found"));
        return;
    case LinkLibrary::LoadResult::Loaded:
        break;
    }
    // The new library has seen none of the earlier changes, so it gets the present state of the
    // entry at once.
    NotifyLinkAllControls();
}

// A result of false is taken to mean that the library lacks the method named in the message.
void LinkLibraryCommands::ReportMissing(bool found, const char* method) {
    if (!found)
        host_.Dialogs().ShowError(
            QStringLiteral("Method with name %1 was not found").arg(QLatin1String(method)));
}

void LinkLibraryCommands::NotifyLinkControlChange(int controlId) {
    ReportMissing(library_.NotifyLinkControlChange(controlId), "OnChangeControl");
}

void LinkLibraryCommands::NotifyLinkAllControls() {
    ReportMissing(library_.NotifyLinkAllControls(), "OnChangeControl");
}

void LinkLibraryCommands::CloseLinkLibrary() {
    ReportMissing(library_.Close(), "CloseExPpogramm");
}
