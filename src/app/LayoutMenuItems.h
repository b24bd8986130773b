#pragma once

#include "app/PanelPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FormStorage;
class QMenu;

// The main window's layout menu items: the interface modes, which tabs show,
// which panel goes into the log page or instead of the world map, the map in a
// window of its own. Their check marks persist as "<item>_Checked" in the
// window's settings; every click asks for a new layout.
class LayoutMenuItems : public QObject {
    Q_OBJECT
public:
    // The interface items are the window's own (it has kept "Standard interface" since before).
    LayoutMenuItems(FormStorage& storage, QAction& standard, QObject* parent = nullptr);
    ~LayoutMenuItems() override;

    QAction& Action(PanelPlacement::Item item) { return *actions_[item]; }
    QAction UseStandartinterfaceinDigimode1;

    // Puts the items into the Settings menu and its "Adjusting interface" submenu.
    void AddToMenus(QMenu& settings, QMenu& interfaceMenu);

    // The menu as it is, with "Find on Map" as given.
    PanelPlacement::Items State(bool findOnMap) const;
    // Takes over the checks and enables a layout decided.
    void Apply(const PanelPlacement::Items& items);
    void Save() const;

    // The panels under the log: the operator's choice once made (stored), until then the layout's.
    PanelPlacement::LogPanelChoice LogPanels() const;
    bool LogPanelsChosen() const;
    void SetLogPanelsChosen();
    // The layout's own choice: the panels as designed, then one fewer at a time (the combined
    // panel first, then the one above it); false when none is left to take away. A panel the
    // operator chose goes to its tab for this run only (forRun): the choice stays stored, so a
    // start on a screen with room shows it again.
    void TakeDesignedLogPanels();
    bool DropLogPanel(bool forRun);
    // The operator's new choice of the panels under the log stands: it is stored from now on.
    void KeepLogPanelsChosen();
    // Whether the operator clicked an item of the panels under the log since the last call.
    bool TakeLogPanelsClicked() { return std::exchange(logPanelsClicked_, false); }
    // Puts back a choice of the panels under the log.
    void SetLogPanels(const PanelPlacement::LogPanelChoice& choice);
    // Whether the screen has room for the log beside the entry, as the non-standard interface needs.
    std::function<bool()> NonStandardRoom;
    void KeepStandardInterface();

signals:
    void LayoutRequested();
    // "Show world map" checks "Find on Map"; "Awards panel" in the standard interface unchecks it.
    void FindOnMapWanted(bool checked);
    // The operator left the standard interface where the screen has no room for the log beside the entry.
    void NonStandardRefused();

private:
    void Setup(PanelPlacement::Item item, const char* name, const QString& caption);
    void Restore();
    void Clicked(PanelPlacement::Item item);
    // The operator's choice of an item: a "Show tabs" item that cannot show its tab
    // is unmarked in the menu but keeps the choice for when it can again.
    bool Chosen(int item) const;
    static bool IsTabItem(int item);

    FormStorage& storage_;
    std::array<QAction*, PanelPlacement::ItemCount> actions_{};
    std::array<QMenu*, PanelPlacement::ItemCount> submenus_{};
    std::array<bool, PanelPlacement::ItemCount> keptChoice_{};
    // The panels under the log as the operator chose them, while this run shows fewer.
    std::optional<PanelPlacement::LogPanelChoice> storedLogPanels_;
    bool logPanelsClicked_ = false;
    std::vector<std::unique_ptr<QAction>> own_;
    QActionGroup inLog_;
    QActionGroup notStandard_;
    QActionGroup standardAnd_;
    QActionGroup insteadOfMap_;
};
