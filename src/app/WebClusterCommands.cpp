/*
 * Runs the web cluster page: a worker thread downloads spots into a file, the file is read into
 * loaded_, and the grid shows them after an optional filter. Sending a spot uses the same worker
 * path. RunWorker locks download, send and call-book search until its thread ends, and a call-book
 * search locks the two actions here through SearchRunning, so only one web job runs at a time.
 * Automatic downloads hang on a single-shot timer that StartWebClusterDownload arms again on each
 * pass.
 */
#include "app/WebClusterCommands.h"

#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "widgets/SourceIndex.h"

#include "app/NewQsoPanel.h"
#include "app/WebCallbookCommands.h"
#include "cluster/spots/SpotSendText.h"
#include "cluster/web/TfmSpotSend.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "lookup/CallAnalysis.h"
#include "lookup/web/TSearchThread.h"
#include "widgets/FormStorage.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/GridGroupPanel.h"
#include "widgets/OperatorDialogs.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

void SetUpItem(QAction& item, const char* name, const QString& text) {
    // For the download menu the object name is also part of the storage key, for example
    // "Every5minuts1_Checked". Renaming such an item loses the operator's stored choice.
    item.setObjectName(QLatin1String(name));
    item.setText(text);
    item.setToolTip(text);
}

} // namespace

WebClusterCommands::WebClusterCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                       MainWindowControls& controls, WebCallbookCommands& callbook)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), callbook_(callbook) {
    SetUpItem(GetWebClusterpageBT, "GetWebClusterpageBT", QStringLiteral("Get WebCluster page"));
    SetUpItem(Sendspot, "Sendspot", QStringLiteral("Send spot"));
    SetUpItem(ColumnsCustomizing3, "ColumnsCustomizing3", QStringLiteral("Columns Customizing"));
    SetUpItem(ToolButton14, "ToolButton14", QStringLiteral("Show Group Panel"));
    DxClasterTimer.setObjectName(QStringLiteral("DxClasterTimer"));
    DxClasterTimer.setSingleShot(true);
    DxClasterTimer.setInterval(60000);
    // The order matters: BuildPanel puts the actions gathered in intervals_ into the button's
    // menu, and the connection to DxGroupPanel below needs the panel that BuildPanel creates.
    BuildDownloadMenu();
    BuildPanel();
    ExecSpotDialog = [this](TfmSpotSend& dialog) { return host_.Dialogs().ExecModal(dialog); };
    connect(&GetWebClusterpageBT, &QAction::triggered, this, &WebClusterCommands::StartWebClusterDownload);
    connect(&Sendspot, &QAction::triggered, this, &WebClusterCommands::SendspotClick);
    connect(&ColumnsCustomizing3, &QAction::triggered, this, &WebClusterCommands::CustomizeColumns);
    connect(&ToolButton14, &QAction::triggered, DxGroupPanel, &GridGroupPanel::Toggle);
    connect(&DxClasterTimer, &QTimer::timeout, this, [this] {
        DxClasterTimer.stop();
        // A tick while other web work runs ends the cycle until it is started again.
        if (GetWebClusterpageBT.isEnabled())
            StartWebClusterDownload();
    });
    // A search cannot start while RunWorker holds its action disabled, so the end of a search does
    // not unlock these controls in the middle of a download or a send.
    connect(&callbook_, &WebCallbookCommands::SearchRunning, this,
            [this](bool running) { SetWebControlsEnabled(!running); });
}

void WebClusterCommands::BuildDownloadMenu() {
    SetUpItem(Autodownloadspots1, "Autodownloadspots1", QStringLiteral("Auto download spots"));
    SetUpItem(Everyminute1, "Everyminute1", QStringLiteral("Every minute"));
    SetUpItem(Every2minuts1, "Every2minuts1", QStringLiteral("Every 2 minuts"));
    SetUpItem(Every5minuts1, "Every5minuts1", QStringLiteral("Every 5 minuts"));
    SetUpItem(Every10minuts1, "Every10minuts1", QStringLiteral("Every 10 minuts"));
    SetUpItem(Every15minuts1, "Every15minuts1", QStringLiteral("Every 15 minuts"));
    const FormStorage& storage = host_.FormStorage1();
    // The check marks are set before the handlers are connected, and setChecked does not emit
    // triggered in any case. Restoring a stored mark therefore neither starts a download nor
    // writes to the storage.
    const auto restore = [&](QAction& item, bool checked) {
        item.setCheckable(true);
        item.setChecked(
            storage.ReadValue(kWindow, item.objectName() + QStringLiteral("_Checked"), checked).toBool());
    };
    restore(Autodownloadspots1, false);
    connect(&Autodownloadspots1, &QAction::triggered, this, [this](bool checked) {
        StoreItem(Autodownloadspots1);
        // Switching on downloads at once and arms the timer from there. Switching off only stops
        // the timer; a download already running still ends normally and shows its spots.
        if (checked)
            StartWebClusterDownload();
        else
            DxClasterTimer.stop();
    });
    for (QAction* item : {&Everyminute1, &Every2minuts1, &Every5minuts1, &Every10minuts1, &Every15minuts1}) {
        // Five minutes is the default, used where no choice is stored yet.
        restore(*item, item == &Every5minuts1);
        intervals_.addAction(item);
        connect(item, &QAction::triggered, this, [this] {
            // A click can also take the mark from the former choice, so all the items are stored.
            // With only the clicked one saved, the old choice would come back checked at the next
            // start.
            for (const QAction* each : intervals_.actions())
                StoreItem(*each);
        });
    }
}

void WebClusterCommands::StoreItem(const QAction& item) {
    host_.FormStorage1().SaveValue(kWindow, item.objectName() + QStringLiteral("_Checked"), item.isChecked());
}

void WebClusterCommands::BuildPanel() {
    QTabWidget* pages = controls_.PageControl1;
    DxClacter = new QWidget(pages);
    DxClacter->setObjectName(QStringLiteral("DxClacter"));
    auto* page = new QVBoxLayout(DxClacter);
    page->setContentsMargins(0, 0, 0, 0);
    DxClasterPanel = new QWidget(DxClacter);
    DxClasterPanel->setObjectName(QStringLiteral("DxClasterPanel"));
    page->addWidget(DxClasterPanel);
    auto* layout = new QVBoxLayout(DxClasterPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(DxClasterPanel);
    ToolBar->setObjectName(QStringLiteral("DxClasterToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addAction(&GetWebClusterpageBT);
    auto* menu = new QMenu(DxClasterPanel);
    menu->setObjectName(QStringLiteral("DX_Downl_nenu"));
    menu->addAction(&Autodownloadspots1);
    menu->addSeparator();
    menu->addActions(intervals_.actions());
    // The button exists only after addAction has placed the action on the tool bar.
    // MenuButtonPopup keeps the click itself for the download and opens the menu from the arrow.
    if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(&GetWebClusterpageBT))) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    ToolBar->addAction(&Sendspot);
    ToolBar->addAction(&ToolButton14);
    ToolBar->addAction(&ColumnsCustomizing3);
    layout->addWidget(ToolBar);
    DxGrid = new QTableView(DxClasterPanel);
    DxGrid->setObjectName(QStringLiteral("DxGrid"));
    DxGrid->setModel(&spots_);
    DxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DxGrid->verticalHeader()->hide();
    DxGrid->horizontalHeader()->setStretchLastSection(true);
    // The group panel stands above the grid and follows the grid's model.
    DxGroupPanel = new GridGroupPanel(*DxGrid, DxClasterPanel);
    layout->addWidget(DxGroupPanel);
    layout->addWidget(DxGrid, 1);
    pages->addTab(DxClacter, QStringLiteral("www Dx cluster"));
    // The layout moves the panel between its page, the map area, the log page and a window of its own.
    host_.Arranger().WwwClusterPanel = DxClasterPanel;
    host_.Arranger().WwwClusterPage = DxClacter;
}

void WebClusterCommands::CustomizeColumns() {
    DxGrid->horizontalHeader()->show();
    // Only the grid is emptied. The loaded spots stay in loaded_, and the next ShowWebSpots brings
    // them back.
    spots_.SetSpots({});
    GridColumnsDialog::Open(*DxGrid, columnsDialog_, ColumnsCustomizing3.text());
}

// The download writes to this path and LoadWebSpots reads from it, so both have to take it from
// here.
QString WebClusterCommands::SpotFile() const {
    return adm_.ProgramDir + QLatin1String(WebClusterPage::SpotFileName);
}

// Gives milliseconds: with "Every 10 minuts" checked the result is 10 * 60000 = 600000. With no
// item checked it is 0, which the caller takes as "leave the timer's interval alone".
int WebClusterCommands::CheckedInterval() const {
    const std::pair<const QAction*, int> minutes[] = {{&Everyminute1, 1},
                                                      {&Every2minuts1, 2},
                                                      {&Every5minuts1, 5},
                                                      {&Every10minuts1, 10},
                                                      {&Every15minuts1, 15}};
    for (const auto& [item, count] : minutes) {
        if (item->isChecked())
            return count * 60000;
    }
    return 0;
}

void WebClusterCommands::StartWebClusterDownload() {
    // A download started by hand also stops the pending tick, so the wait begins anew and no
    // automatic download follows right behind it.
    DxClasterTimer.stop();
    // While other web work holds the controls, the download is skipped but the timer is still
    // armed below. Switching auto download on during a search thus leads to a first attempt one
    // interval later.
    if (GetWebClusterpageBT.isEnabled()) {
        const QString page =
            host_.FormStorage1()
                .ReadValue(kWindow, QStringLiteral("httpDxClasterNew"), WebClusterPage::DefaultPageUrl())
                .toString()
                .trimmed();
        RunWorker(TSearchThread::DownloadWebCluster(page, SpotFile(), this));
    }
    if (!Autodownloadspots1.isChecked())
        return;
    if (const int interval = CheckedInterval(); interval > 0)
        DxClasterTimer.setInterval(interval);
    // The worker has only been started at this point, so the interval counts from the start of the
    // download, not from its end.
    DxClasterTimer.start();
}

QString WebClusterCommands::EntryFrequencyText() const {
    // A log frequency below 1 counts as not set. The text then comes from the band chosen in the
    // entry panel, or from an empty string when there is no panel.
    if (adm_.LogFrequency >= 1)
        return SpotSendText::FromHundredHz(adm_.LogFrequency);
    return SpotSendText::FromBandText(controls_.NewQSOPanel ? controls_.NewQSOPanel->Band.currentText()
                                                            : QString());
}

void WebClusterCommands::SendspotClick() {
    const QString dx = controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text() : QString();
    SendWebSpot(adm_.CurrentLog.CallSign, dx, true, EntryFrequencyText());
}

void WebClusterCommands::SendWebSpot(const QString& ownCall, const QString& dxCall, bool showDialog,
                                     const QString& freqText) {
    if (showDialog) {
        TfmSpotSend dialog(&main_);
        dialog.SpotMycall.setText(ownCall);
        dialog.SpotDxcall.setText(dxCall);
        dialog.SpotFreq.setText(freqText);
        const FormStorage& storage = host_.FormStorage1();
        if (storage.ReadValue(kWindow, QStringLiteral("EnabledSpotInfo"), false).toBool())
            dialog.SpotInfo.setText(
                storage.ReadValue(kWindow, QStringLiteral("SpotInfoText"), QString()).toString());
        // Anything but accepting the dialog leaves FSpot as it was and sends nothing. After
        // accepting, the values are taken from the dialog's fields, because the operator may have
        // changed what was filled in.
        if (ExecSpotDialog(dialog) != QDialog::Accepted)
            return;
        FSpot = {dialog.SpotMycall.text(), dialog.SpotDxcall.text(), dialog.SpotFreq.text(),
                 dialog.SpotInfo.text()};
    } else {
        FSpot.OwnCall = ownCall;
        FSpot.DxCall = dxCall;
        FSpot.Freq = freqText;
    }
    // A spot needs both calls and a frequency. If one of them is blank or only spaces, the method
    // ends without a message; the info text may be empty.
    if (FSpot.OwnCall.trimmed().isEmpty() || FSpot.DxCall.trimmed().isEmpty() ||
        FSpot.Freq.trimmed().isEmpty())
        return;
    // Tested after the dialog and not before it, because the download timer can fire while the
    // dialog is open and lock the controls.
    if (!Sendspot.isEnabled())
        return;
    const QString host =
        host_.FormStorage1()
            .ReadValue(kWindow, QStringLiteral("WebClusterSpotHost"), WebClusterPage::DefaultSpotHost())
            .toString();
    RunWorker(TSearchThread::SendWebSpot(host, FSpot, this));
}

void WebClusterCommands::LoadWebSpots() {
    // A file that cannot be read leaves the spots of the previous load.
    WebSpotFile::Read(SpotFile(), loaded_);
}

// Works from loaded_ alone, so the grid can be filled again without a new download. Without
// JudgeSpots all loaded spots are shown; with it, only those it puts into kept, along with their
// facts.
void WebClusterCommands::ShowWebSpots() {
    if (!JudgeSpots) {
        spots_.SetSpots(loaded_);
    } else {
        QList<WebSpot> kept;
        QList<SpotFacts> facts;
        JudgeSpots(loaded_, kept, facts);
        spots_.SetSpots(std::move(kept), std::move(facts));
    }
    // The spot of the file's topmost line read becomes current.
    const QList<WebSpot>& shown = spots_.Spots();
    // The highest id wins: for shown spots with the ids 3, 7 and 5, top points to the 7 and row 1
    // becomes current. An empty list gives end(), and the current row is then left alone.
    const auto top = std::max_element(shown.begin(), shown.end(),
                                      [](const WebSpot& a, const WebSpot& b) { return a.id < b.id; });
    if (top != shown.end())
        DxGrid->setCurrentIndex(
            ViewIndexOf(DxGrid->model(), spots_.index(int(top - shown.begin()), WebSpotModel::ColDx)));
}

// The call-book search action is left out on purpose of this pair: SearchCallInInternet switches
// its own action, and RunWorker handles it separately.
void WebClusterCommands::SetWebControlsEnabled(bool enabled) {
    GetWebClusterpageBT.setEnabled(enabled);
    Sendspot.setEnabled(enabled);
}

// Expects a thread that is not yet started and callers that have checked that the controls are
// enabled, as it does not test for a running job itself.
void WebClusterCommands::RunWorker(TSearchThread* thread) {
    busy_ = true;
    SetWebControlsEnabled(false);
    callbook_.FindCallsignininternet.setEnabled(false);
    connect(thread, &TSearchThread::WebSpotsDownloaded, this, [this] {
        LoadWebSpots();
        ShowWebSpots();
    });
    connect(thread, &TSearchThread::SpotSent, this, [this](bool sent, const QString& error) {
        // The text is built from FSpot when the answer arrives, not from the worker. The message
        // stays in the status bar for 10000 ms, which is 10 seconds.
        if (sent)
            main_.statusBar()->showMessage(
                QStringLiteral("Spot sent: %1 %2").arg(FSpot.DxCall.trimmed(), FSpot.Freq.trimmed()), 10000);
        else
            host_.Dialogs().ShowError(error);
    });
    connect(thread, &TSearchThread::SearchError, this,
            [this](const QString& message) { host_.Dialogs().ShowError(message); });
    // Unlocking hangs on the end of the thread and not on a result, so a failed download or send
    // gives the controls back as well.
    connect(thread, &QThread::finished, this, [this] {
        busy_ = false;
        SetWebControlsEnabled(true);
        callbook_.FindCallsignininternet.setEnabled(true);
    });
    // All handlers are connected by now, so a worker that ends quickly cannot leave the controls
    // locked.
    thread->start();
}
