/*
 * Keeps the checkable layout actions of the main window and translates between them and the Items
 * a layout is computed from. A click passes through Clicked, which adjusts related items, saves,
 * and then emits LayoutRequested; State hands out the choices and Apply brings back the decided
 * checks and enables. The check marks are not always the operator's choice: keptChoice_ holds that
 * of a disabled tab item, and storedLogPanels_ that of log panels dropped for this run. Save
 * writes these kept values instead of the visible marks.
 */
#include "app/LayoutMenuItems.h"

#include "widgets/FormStorage.h"

#include <QMenu>

#include <algorithm>

using namespace PanelPlacement;

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");
const QString kLogPanelsChosen = QStringLiteral("LogPanelsChosen");

bool IsLogPanelItem(Item item) {
    return std::find(std::begin(kLogPanelItems), std::end(kLogPanelItems), item) != std::end(kLogPanelItems);
}

} // namespace

// The order matters: the actions must exist before they join groups, and the defaults must be set
// before Restore, which uses the current check as the fallback for a missing setting.
LayoutMenuItems::LayoutMenuItems(FormStorage& storage, QAction& standard, QObject* parent)
    : QObject(parent), storage_(storage), inLog_(this), notStandard_(this), standardAnd_(this),
      insteadOfMap_(this) {
    // The standard action belongs to the caller, so it is not put into own_.
    actions_[Standard] = &standard;
    const Items defaults = Items::Defaults();
    Setup(ManyWindows, "Manywindows1", QStringLiteral("Many windows interface"));
    actions_[ManyWindows]->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    Setup(TabWww, "ToshowthebookmarkofwwwDXclaster1", QStringLiteral("www DX cluster"));
    Setup(TabTelnet, "ToshowthebookmarkofTelnetDXclaster1", QStringLiteral("Telnet DX cluster"));
    Setup(TabPrevious, "ToshowthebookmarkofPreviouscontacts1", QStringLiteral("Previous contacts"));
    Setup(TabStatistic, "ToshowthebookmarkofStatistic1", QStringLiteral("Statistic"));
    Setup(InLogWww, "wwwDxclaster1", QStringLiteral("www Dx cluster panel"));
    Setup(InLogTelnet, "TelnetDxclaster1", QStringLiteral("Telnet Dx cluster panel"));
    Setup(InLogPrevious, "Previouscontactpanel1", QStringLiteral("Previous contact panel"));
    Setup(InLogAwards, "Awardspanel1", QStringLiteral("Awards panel"));
    Setup(InLogNone, "None1", QStringLiteral("None"));
    Setup(AndWww1, "AndwwwDxclasterpanel1", QStringLiteral("And www Dx cluster panel"));
    Setup(AndTelnet1, "AndTelnetDxclasterpanel1", QStringLiteral("And Telnet Dx cluster panel"));
    Setup(AndStatistic1, "AndStatisticpanel1", QStringLiteral("And Statistic panel"));
    // The hidden item stays in its group and is still saved, restored and dropped like its
    // neighbours.
    actions_[AndStatistic1]->setVisible(false);
    Setup(AndWww2, "AndwwwDxclasterpanel2", QStringLiteral("And www Dx cluster panel"));
    Setup(AndTelnet2, "AndTelnetDxclasterpanel2", QStringLiteral("And Telnet Dx cluster panel"));
    Setup(MapWww, "wwwDxclasterpanel1", QStringLiteral("www Dx cluster panel"));
    Setup(MapTelnet, "TelnetDxclasterpanel1", QStringLiteral("Dx cluster panel"));
    Setup(MapPrevious, "Previouscontactpanel2", QStringLiteral("Previous contact panel"));
    Setup(MapStatistic, "Statisticpanel1", QStringLiteral("Statistic panel"));
    Setup(ShowWorldMap, "Showworldmap1", QStringLiteral("Show world map"));
    Setup(Map1, "Map1", QStringLiteral("Show world map in a separate window"));
    UseStandartinterfaceinDigimode1.setObjectName(QStringLiteral("UseStandartinterfaceinDigimode1"));
    UseStandartinterfaceinDigimode1.setText(QStringLiteral("Use Standard interface in Digi mode"));
    UseStandartinterfaceinDigimode1.setCheckable(true);
    UseStandartinterfaceinDigimode1.setChecked(true);
    // This group and insteadOfMap_ keep Qt's default exclusive policy, so one choice replaces
    // another and a click cannot clear the checked item.
    for (Item item : {InLogWww, InLogTelnet, InLogPrevious, InLogAwards, InLogNone})
        inLog_.addAction(actions_[item]);
    // These two groups allow no choice at all: their items toggle.
    notStandard_.setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    standardAnd_.setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (Item item : {AndWww1, AndTelnet1, AndStatistic1})
        notStandard_.addAction(actions_[item]);
    for (Item item : {AndWww2, AndTelnet2})
        standardAnd_.addAction(actions_[item]);
    for (Item item : {MapWww, MapTelnet, MapPrevious, MapStatistic, ShowWorldMap})
        insteadOfMap_.addAction(actions_[item]);
    for (int item = 0; item < FindOnMap; ++item)
        actions_[item]->setChecked(defaults.Checked[item]);
    Restore();
    for (int item = 0; item < FindOnMap; ++item) {
        connect(actions_[item], &QAction::triggered, this, [this, item] { Clicked(Item(item)); });
    }
    // This switch is only stored; unlike the other items it does not ask for a new layout.
    connect(&UseStandartinterfaceinDigimode1, &QAction::triggered, this, [this] { Save(); });
}

LayoutMenuItems::~LayoutMenuItems() = default;

// The actions have no parent and are owned through own_. The raw pointer in actions_ stays valid
// as the vector grows, because only the unique_ptr moves.
void LayoutMenuItems::Setup(Item item, const char* name, const QString& caption) {
    auto action = std::make_unique<QAction>(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    actions_[item] = action.get();
    own_.push_back(std::move(action));
}

void LayoutMenuItems::Restore() {
    // Indexes below FindOnMap are menu actions; those from SubInsteadOfMap on are submenus, which
    // have no check mark to restore.
    for (int item = 0; item < FindOnMap; ++item) {
        QAction* action = actions_[item];
        const QString name = action->objectName() + QStringLiteral("_Checked");
        action->setChecked(storage_.ReadValue(kWindow, name, action->isChecked()).toBool());
    }
    UseStandartinterfaceinDigimode1.setChecked(
        storage_.ReadValue(kWindow, QStringLiteral("UseStandartinterfaceinDigimode1_Checked"), true)
            .toBool());
}

bool LayoutMenuItems::IsTabItem(int item) {
    return item == TabWww || item == TabTelnet || item == TabPrevious || item == TabStatistic;
}

// Apply clears the mark of a disabled tab item, so its choice is read from keptChoice_; every
// other item is read from its check mark.
bool LayoutMenuItems::Chosen(int item) const {
    const QAction* action = actions_[item];
    return IsTabItem(item) && !action->isEnabled() ? keptChoice_[item] : action->isChecked();
}

void LayoutMenuItems::Save() const {
    for (int item = 0; item < FindOnMap; ++item) {
        const QAction* action = actions_[item];
        // If "And www" was chosen and then dropped for this run, its mark is off but true is still
        // written, so the next start finds the choice again.
        const bool stored = storedLogPanels_ && IsLogPanelItem(Item(item)) ? (*storedLogPanels_)[item] : Chosen(item);
        storage_.SaveValue(kWindow, action->objectName() + QStringLiteral("_Checked"), stored);
    }
    storage_.SaveValue(kWindow, QStringLiteral("UseStandartinterfaceinDigimode1_Checked"),
                       UseStandartinterfaceinDigimode1.isChecked());
}

// Related items are settled first, then the room is tested, and the save and the layout request
// come last, so that both see the final state. A refused mode also ends in a layout request.
void LayoutMenuItems::Clicked(Item item) {
    switch (item) {
    case ShowWorldMap:
        emit FindOnMapWanted(true);
        break;
    case AndWww1:
    case AndTelnet1:
    case AndStatistic1:
    case AndWww2:
    case AndTelnet2:
        // The added panels are shown together with previous contacts, so choosing one also checks
        // that item, and the exclusive group clears the other.
        actions_[InLogPrevious]->setChecked(true);
        break;
    case InLogAwards:
        // The mode is tested as if "Find on Map" were checked, because its real state is not known
        // to this class.
        if (ModeOf(State(true)) == InterfaceMode::Standard)
            emit FindOnMapWanted(false);
        break;
    default:
        break;
    }
    if (IsLogPanelItem(item)) {
        SetLogPanelsChosen();
        logPanelsClicked_ = true;
    }
    // The log is never hidden for want of room beside the entry: the standard interface stays.
    if (ModeOf(State(true)) == InterfaceMode::NonStandard && NonStandardRoom && !NonStandardRoom()) {
        KeepStandardInterface();
        emit NonStandardRefused();
    }
    // While storedLogPanels_ is held, this still writes the earlier panel choice; a new one is
    // stored only after KeepLogPanelsChosen.
    Save();
    emit LayoutRequested();
}

PanelPlacement::LogPanelChoice LayoutMenuItems::LogPanels() const {
    LogPanelChoice choice{};
    for (Item item : kLogPanelItems)
        choice[item] = actions_[item]->isChecked();
    return choice;
}

bool LayoutMenuItems::LogPanelsChosen() const {
    return storage_.ReadValue(kWindow, kLogPanelsChosen, false).toBool();
}

void LayoutMenuItems::SetLogPanelsChosen() {
    storage_.SaveValue(kWindow, kLogPanelsChosen, true);
}

void LayoutMenuItems::TakeDesignedLogPanels() {
    SetLogPanels(Items::Defaults().Checked);
}

void LayoutMenuItems::SetLogPanels(const LogPanelChoice& choice) {
    // Not quietly: the radio groups hear of each check (a click is what runs a layout).
    for (Item item : kLogPanelItems)
        actions_[item]->setChecked(choice[item]);
    Save();
}

// With previous contacts and "And www" checked, the first call clears "And www", the second checks
// None, and the third returns false. A caller can therefore repeat it until the layout fits or
// nothing is left.
bool LayoutMenuItems::DropLogPanel(bool forRun) {
    // The copy is taken once, before the first change, so that repeated calls do not replace the
    // operator's choice with a reduced one.
    if (forRun && !storedLogPanels_)
        storedLogPanels_ = LogPanels();
    bool dropped = false;
    for (Item item : {AndWww1, AndTelnet1, AndStatistic1, AndWww2, AndTelnet2}) {
        // A disabled item is passed over, so clearing it does not count as a panel taken away.
        if (actions_[item]->isChecked() && actions_[item]->isEnabled()) {
            actions_[item]->setChecked(false);
            dropped = true;
        }
    }
    if (!dropped && !actions_[InLogNone]->isChecked()) {
        // Checking None clears the main panel through the exclusive group.
        actions_[InLogNone]->setChecked(true);
        dropped = true;
    }
    if (dropped)
        Save();
    return dropped;
}

void LayoutMenuItems::KeepLogPanelsChosen() {
    if (!storedLogPanels_)
        return;
    // The copy must go before Save, which would otherwise write it again instead of the current
    // marks.
    storedLogPanels_.reset();
    Save();
}

void LayoutMenuItems::KeepStandardInterface() {
    actions_[Standard]->setChecked(true);
    Save();
}

// The submenu pointers are filled in here. Until then State reports the submenus as enabled and
// Apply skips them.
void LayoutMenuItems::AddToMenus(QMenu& settings, QMenu& interfaceMenu) {
    interfaceMenu.addAction(actions_[ManyWindows]);
    interfaceMenu.addAction(&UseStandartinterfaceinDigimode1);
    QMenu* tabs = settings.addMenu(QStringLiteral("Show tabs"));
    tabs->setObjectName(QStringLiteral("Showtabs1"));
    for (Item item : {TabWww, TabTelnet, TabPrevious, TabStatistic})
        tabs->addAction(actions_[item]);
    QMenu* inLog = settings.addMenu(QStringLiteral("Show in the window of Logbook"));
    inLog->setObjectName(QStringLiteral("Toshowinthewindowofmagazine1"));
    submenus_[SubInLog] = inLog;
    for (Item item : {InLogWww, InLogTelnet, InLogPrevious, InLogAwards, InLogNone})
        inLog->addAction(actions_[item]);
    QMenu* notStandard = inLog->addMenu(QStringLiteral("Not Standard interface"));
    notStandard->setObjectName(QStringLiteral("NotStandartinterface1"));
    submenus_[SubNotStandard] = notStandard;
    for (Item item : {AndWww1, AndTelnet1, AndStatistic1})
        notStandard->addAction(actions_[item]);
    QMenu* standard = inLog->addMenu(QStringLiteral("Standard interface"));
    standard->setObjectName(QStringLiteral("Standartinterface1"));
    submenus_[SubStandard] = standard;
    for (Item item : {AndWww2, AndTelnet2})
        standard->addAction(actions_[item]);
    QMenu* map = settings.addMenu(QStringLiteral("Show instead of world map"));
    map->setObjectName(QStringLiteral("Toshowinplaceofmapoftheworld1"));
    submenus_[SubInsteadOfMap] = map;
    for (Item item : {MapWww, MapTelnet, MapPrevious, MapStatistic, ShowWorldMap})
        map->addAction(actions_[item]);
    settings.addAction(actions_[Map1]);
}

Items LayoutMenuItems::State(bool findOnMap) const {
    Items items;
    for (int item = 0; item < FindOnMap; ++item) {
        // The choice is taken rather than the visible mark, so a layout can bring back a tab as
        // soon as it is possible again.
        items.Checked[item] = Chosen(item);
        items.Enabled[item] = actions_[item]->isEnabled();
    }
    items.Checked[FindOnMap] = findOnMap;
    items.Enabled[FindOnMap] = true;
    for (int item = SubInsteadOfMap; item < ItemCount; ++item)
        items.Enabled[item] = !submenus_[item] || submenus_[item]->isEnabled();
    return items;
}

// A tab item that is checked but disabled, for example, is unmarked in the menu while keptChoice_
// holds true. Save then stores true, and a later Apply that enables the item marks it again.
void LayoutMenuItems::Apply(const Items& items) {
    for (int item = 0; item < FindOnMap; ++item) {
        // With signals blocked the exclusive groups do not react, so copying one check does not
        // clear another that was already copied.
        const QSignalBlocker quiet(actions_[item]);
        keptChoice_[item] = items.Checked[item];
        actions_[item]->setChecked(items.Checked[item] && (items.Enabled[item] || !IsTabItem(item)));
        actions_[item]->setEnabled(items.Enabled[item]);
    }
    for (int item = SubInsteadOfMap; item < ItemCount; ++item) {
        if (submenus_[item])
            submenus_[item]->setEnabled(items.Enabled[item]);
    }
    Save();
}
