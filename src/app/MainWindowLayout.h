#pragma once

class TfmEditNewQso;

// Builds the main window's menus and panels around its controls: the log
// selector, the entry panel with the clocks beside it, the tabbed log area
// and the status bar.
class MainWindowLayout {
public:
    static void BuildMenus(TfmEditNewQso& window);
    static void BuildPanels(TfmEditNewQso& window);
};
