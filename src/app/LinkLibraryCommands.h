#pragma once

#include "app/PanelOutsideEntry.h"
#include "station/outside/LinkLibrary.h"

#include <QAction>
#include <QObject>

class StepRegistry;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// The link library on the main window: the item "VORNIK_link" of the
// "Settings" menu and of the outside-program menu loads it from the plug-in
// folder; the entry's field changes, each call analysis and each clearing
// tell it; it is closed when the program ends.
class LinkLibraryCommands : public QObject {
    Q_OBJECT
public:
    LinkLibraryCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);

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
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    PanelOutsideEntry entry_;
    LinkLibrary library_;
};
