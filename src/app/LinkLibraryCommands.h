#pragma once

#include "app/PanelOutsideEntry.h"
#include "station/outside/LinkLibrary.h"

#include <QAction>
#include <QObject>

class StepRegistry;
class TAdm;
class TfmEditNewQso;

// The link library on the main window: the item "VORNIK_link" of the
// "Settings" menu and of the outside-program menu loads it from the plug-in
// folder; the entry's field changes, each call analysis and each clearing
// tell it; it is closed when the program ends.
class LinkLibraryCommands : public QObject {
    Q_OBJECT
public:
    LinkLibraryCommands(TAdm& adm, TfmEditNewQso& window);

    QAction VORNIK_link;

    void AddSteps(StepRegistry& steps);
    void VORNIK_linkClick();
    void NotifyLinkControlChange(int controlId);
    void NotifyLinkAllControls();
    void CloseLinkLibrary();

    LinkLibrary& Library() { return library_; }

private:
    void ReportMissing(bool found, const char* method);

    TAdm& adm_;
    TfmEditNewQso& window_;
    PanelOutsideEntry entry_;
    LinkLibrary library_;
};
