#pragma once

class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class QMainWindow;

// Builds the main window's menus and panels around its controls: the log
// selector, the entry panel with the clocks beside it, the tabbed log area
// and the status bar.
class MainWindowLayout {
public:
    static void BuildMenus(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                           MainMenuItems& menuItems);
    static void BuildPanels(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);
    // The pop-up menu of the log grid.
    static void BuildGridMenus(MainWindowHost& host, MainWindowControls& controls, MainMenuItems& menuItems);
    // Hides the submenus of the menu bar whose items are all hidden.
    static void HideEmptyMenus(QMainWindow& window);
};
