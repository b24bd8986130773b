#pragma once

class TfmEditNewQso;

// Builds the main window's menus and panels around its controls: the log
// selector, the entry panel with the clocks beside it, the tabbed log area
// and the status bar.
class MainWindowLayout {
public:
    static void BuildMenus(TfmEditNewQso& window);
    static void BuildPanels(TfmEditNewQso& window);
    // The pop-up menu of the log grid.
    static void BuildGridMenus(TfmEditNewQso& window);
    // Hides the submenus of the menu bar whose items are all hidden.
    static void HideEmptyMenus(TfmEditNewQso& window);
};
