#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

#include "reference/TfmCountryEdit.h"

class TAdm;
class TfmBandsMap;
class MainWindowHost;
struct MainWindowControls;
class MainWindowActions;
class QMainWindow;

// The main window's commands of the reference tables: "Show Country list"
// (the reference-table editor, from the Settings menu and the log grid),
// "Add to Unique Calls" on a log row, and the band-table and band-plan
// managers of the Settings menu. Placed in the main window's menus at
// construction.
class ReferenceCommands : public QObject {
    Q_OBJECT
public:
    ReferenceCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                      MainWindowActions& windowActions);

    QAction Country1;                        // Settings > Country > Show Country list
    QAction Countrylistedit1;                // log grid: Show Country list
    QAction AddtoUniqueCalls;                // log grid: Add to Unique Calls
    QAction BandsMapAct;                     // Settings > Bands manager
    QAction BandsModesmeneger1;              // Settings > Bands - Modes manager
    QAction ChangeTerrForm_;                 // View > Change territory information: the country by hand
    QAction ChangeAdministrativeSubdivision; // the same, the subdivision

    // Opens the editor (once) filled with the entered call and date, or the
    // log row's when the entry is empty; null when no log is open.
    TfmCountryEdit* Country1Click();
    // The same with the log row's call and date whatever the entry holds.
    TfmCountryEdit* Countrylistedit1Click();
    // Adds a unique call for the log row and sets the row's territory
    // columns from the call the dialog saved.
    void AddtoUniqueCallsClick();
    // The territory of the entered contact chosen by hand from the country
    // or subdivision picker; it is then kept for the saved QSO.
    void ChangeTerrForm_Execute();
    void ChangeAdministrativeSubdivisionExecute();
    void BandsMapActExecute();
    void BandsModesmeneger1Click();

    TfmCountryEdit* Editor() const { return editor_; }

private:
    void PlaceInMenus();
    TfmCountryEdit* OpenEditor(bool fromEntry);
    // The editor's settings, and its links with the entry panel and the clipboard.
    void ConnectEditor(TfmCountryEdit& editor);
    bool ToolsUnlocked() const;
    void ChooseTerritory(bool subdivision);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowActions& windowActions_;
    QPointer<TfmCountryEdit> editor_;
};
