#include "app/MainWindowLayout.h"

#include "app/LayoutMenuItems.h"
#include "app/LogExportCommands.h"
#include "app/MainWindowArranger.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/ClockLabel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* MakeClockLabel(QWidget* owner, const char* name) {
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

void MainWindowLayout::BuildMenus(TfmEditNewQso& window) {
    QMenuBar* bar = window.menuBar();

    QMenu* logbook = bar->addMenu(QStringLiteral("Operations with a Logbook"));
    logbook->setObjectName(QStringLiteral("OperationswithaLogbook1"));
    logbook->addAction(&window.Openlog1);
    logbook->addAction(&window.Createnewlog2);
    logbook->addAction(&window.LogsConfiguration1);
    logbook->addSeparator();
    logbook->addAction(&window.Emptylog1);
    logbook->addAction(&window.CompactandRepairDatabase1);
    logbook->addSeparator();
    QMenu* importMenu = logbook->addMenu(QStringLiteral("Import information in a Logbook from ........"));
    importMenu->setObjectName(QStringLiteral("ImportinformationinaLogbookfrom1"));
    importMenu->addAction(&window.ImportFromAdif1);
    importMenu->addAction(&window.Importfromtextfile1);
    QMenu* exports = logbook->addMenu(QStringLiteral("Export information from a Logbook to..."));
    exports->setObjectName(QStringLiteral("ExportinformationfromaLogbookto1"));
    LogExportCommands& items = window.Exports();
    exports->addAction(&items.Adinf1);
    exports->addAction(&items.ExportlogtoWSJTXonlymodeJT91);
    exports->addAction(&items.ExportLogTojt65hfcomfort1);
    exports->addAction(&items.ExporttoWixWLog1);
    exports->addSeparator();
    exports->addAction(&items.PrintSortonDate1);
    exports->addAction(&items.SavetoExelselected1);
    logbook->addSeparator();
    logbook->addAction(&window.FilterSetup);
    logbook->addSeparator();
    logbook->addAction(&window.ComputeDXCCfromcallsign1);
    logbook->addAction(&window.UpdatingfieldStatefrominternalCallbook1);
    logbook->addAction(&window.UpdatefieldsQSLManagerfromManagertable1);
    logbook->addAction(&window.UpdatefieldState1);
    logbook->addAction(&window.Updatethedatainthecurrentlog1);
    logbook->addAction(&window.UpdateCallBookFlom1);
    logbook->addSeparator();
    logbook->addAction(&window.Createlogbackup1);
    logbook->addAction(&window.QSLjpg1);
    logbook->addAction(&window.Fldigi2);
    logbook->addSeparator();
    logbook->addAction(&window.Close1);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("Settings1"));
    if (window.NewQSOPanel) {
        QMenu* enter = settings->addMenu(QStringLiteral("Assign ENTER key"));
        enter->setObjectName(QStringLiteral("AssignENTERkey1"));
        enter->addAction(&window.NewQSOPanel->ForworkinthemodeofPileup1);
        enter->addAction(&window.NewQSOPanel->ForsavingofcurrentQSO1);
        enter->addAction(&window.NewQSOPanel->NoneSaveKeyInter);
    }
    QMenu* interface = settings->addMenu(QStringLiteral("Adjusting interface"));
    interface->addAction(&window.Standartscreensize);
    interface->addAction(&window.CommonsettingsforallLOGs1);
    window.Arranger().Items().AddToMenus(*settings, *interface);
    QMenu* logbookSettings = settings->addMenu(QStringLiteral("Adjusting Logbook"));
    logbookSettings->setObjectName(QStringLiteral("AdjustingLogbook1"));
    window.FreqFormats.AddMenu(*logbookSettings);
    settings->addAction(&window.actSetGridColor);
    settings->addSeparator();
    settings->addAction(&window.AutosavelogtoADIF1);
    settings->addAction(&window.VORNIKBackup31);
    QMenu* language = settings->addMenu(QStringLiteral("Interface language"));
    for (const auto& item : window.LanguageItems)
        language->addAction(item.get());

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    QMenu* books = view->addMenu(QStringLiteral("Internal reference books"));
    books->setObjectName(QStringLiteral("Internalreferencebooks1"));
    QMenu* offer = books->addMenu(QStringLiteral("Offer from the list...."));
    offer->setObjectName(QStringLiteral("Offerfromthelist1"));
    offer->addAction(&window.Internalreferencebooks2);
    if (window.PreviousContacts) {
        window.QSLInfoPopupMenu = view->addMenu(QStringLiteral("QSL info"));
        window.QSLInfoPopupMenu->setObjectName(QStringLiteral("QSLInfoPopupMenu"));
        window.QSLInfoPopupMenu->addActions(window.PreviousContacts->Settings().Items());
    }
    view->addSeparator();
    view->addAction(&window.Showtheinformationfromfriendsfile1);
    view->addAction(&window.ShowtheinformationfromLoTWDatatxtifileLoTWusers1);
    view->addAction(&window.ShowtheinformationfromAGMemberListtxtfileeQSLccusers1);

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));

    QMenu* qso = bar->addMenu(QStringLiteral("QSO"));
    if (window.NewQSOPanel) {
        qso->addAction(&window.NewQSOPanel->SaveQso);
        qso->addAction(&window.NewQSOPanel->EmptyQSO);
        qso->addAction(&window.NewQSOPanel->EmptyAll);
    }

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(&window.Onlinehelp1);
    help->addAction(&window.AboutItem);
}

void MainWindowLayout::BuildGridMenus(TfmEditNewQso& window) {
    window.DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(window.DBGrid1);
    separator->setSeparator(true);
    auto* exportSeparator = new QAction(window.DBGrid1);
    exportSeparator->setSeparator(true);
    window.DBGrid1->addActions({&window.AEditQso, &window.Quickeditcontact1, &window.GlobalEditLog,
                                &window.CopyAnotherLog, separator, &window.Selectall1,
                                &window.ColumnsCustomizing, exportSeparator, &window.Exports().ExporttoAdif1,
                                &window.Exports().SavetoExcel2});
    window.DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    window.DBGrid2->addAction(&window.Exports().SavetoExcel1);
}

void MainWindowLayout::HideEmptyMenus(TfmEditNewQso& window) {
    // Backwards, so a submenu is settled before the menu that holds it.
    const QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) {
        const QList<QAction*> items = (*menu)->actions();
        const bool empty = std::none_of(items.begin(), items.end(), [](const QAction* item) {
            return item->isVisible() && !item->isSeparator();
        });
        (*menu)->menuAction()->setVisible(!empty);
    }
}

void MainWindowLayout::BuildPanels(TfmEditNewQso& window) {
    // The log selector heads the window, as the log in use decides where saves go.
    auto* toolbar = window.addToolBar(QStringLiteral("Log"));
    toolbar->setObjectName(QStringLiteral("LogToolBar"));
    toolbar->setMovable(false);
    auto* logLabel = new QLabel(QStringLiteral(" Log: "), toolbar);
    toolbar->addWidget(logLabel);
    toolbar->addWidget(window.LogName);
    window.LogName->setMinimumWidth(260);

    auto* central = new QWidget(&window);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("Splitter3"));

    // Entry panel with the clocks beside it.
    auto* top = new QWidget(splitter);
    top->setObjectName(QStringLiteral("NewQSOPanelArea"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 4);
    if (window.NewQSOPanel) {
        window.NewQSOPanel->setParent(top);
        topLayout->addWidget(window.NewQSOPanel, 1);
    }
    auto* clocks = new QGroupBox(QStringLiteral("Time"), top);
    clocks->setObjectName(QStringLiteral("TimePanel"));
    auto* clockForm = new QFormLayout(clocks);
    window.UTC = MakeClockLabel(clocks, "UTC");
    window.LocalTime = MakeClockLabel(clocks, "LocalTime");
    window.RemoteTime = MakeClockLabel(clocks, "RemoteTime");
    clockForm->addRow(QStringLiteral("UTC"), window.UTC);
    clockForm->addRow(QStringLiteral("Local"), window.LocalTime);
    clockForm->addRow(QStringLiteral("DX local"), window.RemoteTime);
    topLayout->addWidget(clocks, 0, Qt::AlignTop);
    splitter->addWidget(top);
    if (window.PreviousContacts) {
        window.PreviousContacts->setParent(splitter);
        splitter->addWidget(window.PreviousContacts);
    }

    // The tabbed log area (the log, then the previous contacts of the entered
    // call), the map area and the right-hand column where the layout puts them.
    window.PageControl1 = new QTabWidget(central);
    window.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    window.PageControl1->setTabPosition(QTabWidget::South);
    window.DBGrid2 = new QTableView(window.PageControl1);
    window.DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    window.DBGrid2->verticalHeader()->hide();
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    window.Arranger().BuildContainers(*splitter, *layout);
    for (int pane = 0; pane + 1 < splitter->count(); ++pane)
        splitter->setStretchFactor(pane, 0);
    splitter->setStretchFactor(splitter->count() - 1, 1);
    window.setCentralWidget(central);

    window.LRecordCountLabel = new QLabel(&window);
    window.LRecordCountLabel->setObjectName(QStringLiteral("LRecordCountLabel"));
    window.statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    window.statusBar()->addPermanentWidget(window.LRecordCountLabel);
}
