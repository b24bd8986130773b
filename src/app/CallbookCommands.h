#pragma once

#include <QAction>
#include <QObject>
#include <QString>

#include <functional>

class ProgressSink;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;

// The main window's commands of the local call book: "Save in callbook" (the
// entered station into the call book), "Internal reference books" (its
// editor) and "Updating CallBook from RIC.DBF" (the RIC import, job 4 of the
// progress window). Placed in the main window's menus at construction.
class CallbookCommands : public QObject {
    Q_OBJECT
public:
    CallbookCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                     MainMenuItems& menuItems, MainWindowActions& windowActions, ProgressSink& progress);

    QAction SaveincallbookN;
    QAction Internalreferencebooks3;
    QAction UpdatingCallBookfromRICDBF1;

    void SaveincallbookNExecute();
    void Internalreferencebooks3Click();
    void UpdatingCallBookfromRICDBF1Click();
    // Job 4: the RIC file into the local call book, with progress and Esc.
    void ImportRicCallbook(const QString& path);

    // The RIC file the operator picks; empty when cancelled. A file dialog by default.
    std::function<QString()> ChooseRicFile;

private:
    void PlaceInMenus();
    bool DatabasesOpen() const;

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    ProgressSink& progress_;
};
