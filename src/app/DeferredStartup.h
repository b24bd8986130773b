#pragma once

#include "app/StepSequence.h"

class QComboBox;
class MainWindowHost;
struct MainWindowControls;
class MainWindowActions;
struct MainWindowState;
struct MainMenuItems;
class QMainWindow;

// The main window's long start-up, run once as soon as the window
// is shown: settings, the databases, the current log, the reference lists and
// the clock, in a fixed order since later steps rely on earlier ones. The
// window's own steps and those the modules added run together by their places
// (core/StepPlaces.h). Each step is guarded (its error is swallowed) or
// unguarded (its error ends the start-up and is reported). Whatever happens,
// the window ends up enabled and the splash window closed. When the databases
// cannot be opened (the data module reports why) the program runs on without
// a log: the window says so plainly and takes no contacts.
class DeferredStartup {
public:
    explicit DeferredStartup(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                             MainWindowState& windowState, MainMenuItems& menuItems,
                             MainWindowActions& windowActions);

    const StepSequence& Steps() const { return steps_; }
    StepSequence::Outcome Run();

    // The band drop-down of the entry panel: the bands of the band table
    // chosen for statistics, in table order; the text shown stays.
    static void FillBandList(QComboBox& band);
    // The object name of the status-bar notice of a run without databases.
    static constexpr const char* NoLogNoticeName = "NoLogNotice";

private:
    void Build();
    void SetSplashLine(const QString& text) const;
    void LoadLogSelection();
    void LoadReferenceList(int job);
    void LoadPrefixFile(const QString& fileName, const QStringList& defaults, QStringList& target) const;
    void ShowNoLogOpen(const QString& reason);

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    StepSequence steps_;
};
