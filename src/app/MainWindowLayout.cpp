/*
 * Builds the main window's menus, grid context menus and panels, and leaves the widgets it creates
 * in the shared controls for the rest of the window to use. The entry panel, the previous
 * contacts, the log selector and the main log grid are made elsewhere and only placed or given
 * actions here. BuildPanels has to run before BuildGridMenus, which uses the second grid it
 * creates. HideEmptyMenus judges the menus as they stand, so it belongs after the last item has
 * been added.
 */
#include "app/MainWindowLayout.h"

#include "app/LayoutMenuItems.h"
#include "app/LogExportCommands.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/ClockLabel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size follows the application's font: a 10 point default gives 16 points. Right alignment
// keeps the end of the time at one edge when the text's width changes. The owner widget deletes
// the label.
ClockLabel* MakeClockLabel(QWidget* owner, const char* name) {
    auto* label = new ClockLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The menus only list the actions; these stay members of menuItems, the export commands and the
// entry panel, which must live as long as the menus show them. The entry panel and the previous
// contacts must be set before the call, since a null one leaves its items out for good. The order
// of the calls is the order on screen.
void MainWindowLayout::BuildMenus(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                                  MainMenuItems& menuItems) {
    QMenuBar* bar = window.menuBar();

    QMenu* logbook = bar->addMenu(QStringLiteral("Operations with a Logbook"));
    logbook->setObjectName(QStringLiteral("OperationswithaLogbook1"));
    logbook->addAction(&menuItems.Openlog1);
    logbook->addAction(&menuItems.Createnewlog2);
    logbook->addAction(&menuItems.LogsConfiguration1);
    logbook->addSeparator();
    logbook->addAction(&menuItems.Emptylog1);
    logbook->addAction(&menuItems.CompactandRepairDatabase1);
    logbook->addSeparator();
    QMenu* importMenu = logbook->addMenu(QStringLiteral("Import information in a Logbook from ........"));
    importMenu->setObjectName(QStringLiteral("ImportinformationinaLogbookfrom1"));
    importMenu->addAction(&menuItems.ImportFromAdif1);
    importMenu->addAction(&menuItems.Importfromtextfile1);
    QMenu* exports = logbook->addMenu(QStringLiteral("Export information from a Logbook to..."));
    exports->setObjectName(QStringLiteral("ExportinformationfromaLogbookto1"));
    LogExportCommands& items = host.Exports();
    exports->addAction(&items.Adinf1);
    exports->addAction(&items.ExportlogtoWSJTXonlymodeJT91);
    exports->addAction(&items.ExportLogTojt65hfcomfort1);
    exports->addAction(&items.ExporttoWixWLog1);
    exports->addSeparator();
    exports->addAction(&items.PrintSortonDate1);
    exports->addAction(&items.SavetoExelselected1);
    logbook->addSeparator();
    logbook->addAction(&menuItems.FilterSetup);
    logbook->addSeparator();
    logbook->addAction(&menuItems.ComputeDXCCfromcallsign1);
    logbook->addAction(&menuItems.UpdatingfieldStatefrominternalCallbook1);
    logbook->addAction(&menuItems.UpdatefieldsQSLManagerfromManagertable1);
    logbook->addAction(&menuItems.UpdatefieldState1);
    logbook->addAction(&menuItems.Updatethedatainthecurrentlog1);
    logbook->addAction(&menuItems.UpdateCallBookFlom1);
    logbook->addSeparator();
    logbook->addAction(&menuItems.Createlogbackup1);
    logbook->addAction(&menuItems.QSLjpg1);
    logbook->addAction(&menuItems.Fldigi2);
    logbook->addSeparator();
    logbook->addAction(&menuItems.Close1);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    // MainWindowDesktop finds the menu by this name to add its hot-key and time items; under
    // another name they would be missing from it.
    settings->setObjectName(QStringLiteral("Settings1"));
    // The ENTER choices are actions of the entry panel, so without a panel there is no such
    // submenu.
    if (controls.NewQSOPanel) {
        QMenu* enter = settings->addMenu(QStringLiteral("Assign ENTER key"));
        enter->setObjectName(QStringLiteral("AssignENTERkey1"));
        enter->addAction(&controls.NewQSOPanel->ForworkinthemodeofPileup1);
        enter->addAction(&controls.NewQSOPanel->ForsavingofcurrentQSO1);
        enter->addAction(&controls.NewQSOPanel->NoneSaveKeyInter);
    }
    QMenu* interface = settings->addMenu(QStringLiteral("Adjusting interface"));
    interface->addAction(&menuItems.Standartscreensize);
    interface->addAction(&menuItems.CommonsettingsforallLOGs1);
    // The arranger puts its own items into both menus, and the place of this call decides where
    // they stand: in Settings, those it appends follow "Adjusting interface" and precede
    // "Adjusting Logbook".
    host.Arranger().Items().AddToMenus(*settings, *interface);
    QMenu* logbookSettings = settings->addMenu(QStringLiteral("Adjusting Logbook"));
    logbookSettings->setObjectName(QStringLiteral("AdjustingLogbook1"));
    menuItems.FreqFormats.AddMenu(*logbookSettings);
    settings->addAction(&menuItems.actSetGridColor);
    settings->addSeparator();
    settings->addAction(&menuItems.AutosavelogtoADIF1);
    settings->addAction(&menuItems.VORNIKBackup31);
    QMenu* language = settings->addMenu(QStringLiteral("Interface language"));
    for (const auto& item : menuItems.LanguageItems)
        language->addAction(item.get());

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    QMenu* books = view->addMenu(QStringLiteral("Internal reference books"));
    books->setObjectName(QStringLiteral("Internalreferencebooks1"));
    QMenu* offer = books->addMenu(QStringLiteral("Offer from the list...."));
    offer->setObjectName(QStringLiteral("Offerfromthelist1"));
    offer->addAction(&menuItems.Internalreferencebooks2);
    // QSLInfoPopupMenu stays null without the previous contacts, so code that uses it has to
    // check. The items are the panel's own actions, which makes a choice in the menu a choice in
    // the panel.
    if (controls.PreviousContacts) {
        controls.QSLInfoPopupMenu = view->addMenu(QStringLiteral("QSL info"));
        controls.QSLInfoPopupMenu->setObjectName(QStringLiteral("QSLInfoPopupMenu"));
        controls.QSLInfoPopupMenu->addActions(controls.PreviousContacts->Settings().Items());
    }
    view->addSeparator();
    view->addAction(&menuItems.Showtheinformationfromfriendsfile1);
    view->addAction(&menuItems.ShowtheinformationfromLoTWDatatxtifileLoTWusers1);
    view->addAction(&menuItems.ShowtheinformationfromAGMemberListtxtfileeQSLccusers1);

    // Left without items here; unless other code adds some before HideEmptyMenus runs, the menu is
    // hidden.
    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));

    QMenu* qso = bar->addMenu(QStringLiteral("QSO"));
    // Without an entry panel this menu stays empty and is hidden in the same way.
    if (controls.NewQSOPanel) {
        qso->addAction(&controls.NewQSOPanel->SaveQso);
        qso->addAction(&controls.NewQSOPanel->EmptyQSO);
        qso->addAction(&controls.NewQSOPanel->EmptyAll);
    }

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(&menuItems.Onlinehelp1);
    help->addAction(&menuItems.AboutItem);
}

// Both grids are used without a null check, so they must exist by now. Under ActionsContextMenu a
// grid's own list of actions is its context menu, and the order in which they are added is the
// order shown.
void MainWindowLayout::BuildGridMenus(MainWindowHost& host, MainWindowControls& controls,
                                      MainMenuItems& menuItems) {
    controls.DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // There is no QMenu here to ask for a separator, so the dividing lines are actions too, owned
    // by the grid. They split the eight commands into groups of four, two and two.
    auto* separator = new QAction(controls.DBGrid1);
    separator->setSeparator(true);
    auto* exportSeparator = new QAction(controls.DBGrid1);
    exportSeparator->setSeparator(true);
    controls.DBGrid1->addActions({&menuItems.AEditQso, &menuItems.Quickeditcontact1, &menuItems.GlobalEditLog,
                                  &menuItems.CopyAnotherLog, separator, &menuItems.Selectall1,
                                  &menuItems.ColumnsCustomizing, exportSeparator,
                                  &host.Exports().ExporttoAdif1, &host.Exports().SavetoExcel2});
    controls.DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    controls.DBGrid2->addAction(&host.Exports().SavetoExcel1);
}

void MainWindowLayout::HideEmptyMenus(QMainWindow& window) {
    // Backwards, so a submenu is settled before the menu that holds it.
    const QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
    // findChildren lists a menu before the submenus inside it, so the reversed walk reaches
    // "Assign ENTER key" before "Settings".
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) {
        const QList<QAction*> items = (*menu)->actions();
        // A submenu counts as an item through its menu action, whose visibility was set earlier in
        // this walk. A menu holding nothing but separators and hidden submenus is therefore hidden
        // as well. Since the result is set both ways, a second call shows a menu again that has
        // gained a visible item.
        const bool empty = std::none_of(items.begin(), items.end(), [](const QAction* item) {
            return item->isVisible() && !item->isSeparator();
        });
        (*menu)->menuAction()->setVisible(!empty);
    }
}

void MainWindowLayout::BuildPanels(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls) {
    // The log selector heads the window, as the log in use decides where saves go.
    auto* toolbar = window.addToolBar(QStringLiteral("Log"));
    // QMainWindow needs a toolbar's object name to save and restore its state.
    toolbar->setObjectName(QStringLiteral("LogToolBar"));
    toolbar->setMovable(false);
    auto* logLabel = new QLabel(QStringLiteral(" Log: "), toolbar);
    toolbar->addWidget(logLabel);
    // The toolbar becomes the parent of the selector, which has to exist before this call.
    toolbar->addWidget(controls.LogName);
    controls.LogName->setMinimumWidth(260);

    auto* central = new QWidget(&window);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("Splitter3"));

    // Entry panel with the clocks beside it.
    auto* top = new QWidget(splitter);
    top->setObjectName(QStringLiteral("NewQSOPanelArea"));
    // Filled in the window's colour, the area stops the clock's repaints each
    // second from reaching the widgets behind it.
    top->setAutoFillBackground(true);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 4);
    if (controls.NewQSOPanel) {
        controls.NewQSOPanel->setParent(top);
        // With stretch 1 against 0 for the clocks, the entry panel takes all the spare width.
        topLayout->addWidget(controls.NewQSOPanel, 1);
    }
    auto* clocks = new QGroupBox(QStringLiteral("Time"), top);
    clocks->setObjectName(QStringLiteral("TimePanel"));
    auto* clockForm = new QFormLayout(clocks);
    controls.UTC = MakeClockLabel(clocks, "UTC");
    controls.LocalTime = MakeClockLabel(clocks, "LocalTime");
    controls.RemoteTime = MakeClockLabel(clocks, "RemoteTime");
    clockForm->addRow(QStringLiteral("UTC"), controls.UTC);
    clockForm->addRow(QStringLiteral("Local"), controls.LocalTime);
    clockForm->addRow(QStringLiteral("DX local"), controls.RemoteTime);
    // Aligned to the top, the box keeps its natural height instead of growing with the entry
    // panel.
    topLayout->addWidget(clocks, 0, Qt::AlignTop);
    splitter->addWidget(top);
    if (controls.PreviousContacts) {
        controls.PreviousContacts->setParent(splitter);
        // The order of adding is the order from top to bottom, so the previous contacts come below
        // the entry area.
        splitter->addWidget(controls.PreviousContacts);
    }

    // The tabbed log area (the log, then the previous contacts of the entered
    // call), the map area and the right-hand column where the layout puts them.
    controls.PageControl1 = new QTabWidget(central);
    controls.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    controls.PageControl1->setTabPosition(QTabWidget::South);
    // The tab widget is only the grid's parent at this point; no tab is made for it in this
    // method.
    controls.DBGrid2 = new QTableView(controls.PageControl1);
    controls.DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    controls.DBGrid2->verticalHeader()->hide();
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The splitter has not been put into the layout here; both are handed to the arranger. The
    // call must come before the stretch factors, as panes added to the splitter change which one
    // is last.
    host.Arranger().BuildContainers(*splitter, *layout);
    // The last pane alone takes the extra height when the window grows. With three panes, 0 and 1
    // get factor 0 and pane 2 gets 1; with a single pane the loop does not run and pane 0 gets 1.
    for (int pane = 0; pane + 1 < splitter->count(); ++pane)
        splitter->setStretchFactor(pane, 0);
    splitter->setStretchFactor(splitter->count() - 1, 1);
    window.setCentralWidget(central);

    controls.LRecordCountLabel = new QLabel(&window);
    controls.LRecordCountLabel->setObjectName(QStringLiteral("LRecordCountLabel"));
    window.statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // A permanent widget is not covered by temporary messages, such as the clock offset that
    // SyncNetworkTime shows.
    window.statusBar()->addPermanentWidget(controls.LRecordCountLabel);
}
