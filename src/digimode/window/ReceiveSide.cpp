/*
 * Joins the engine, the receive windows, the text router and the log. Characters enter through
 * RxChar and pass to the router, which draws them through panes_ and reports finished lines of
 * channel 0 for the log. Menu actions switch channels in the engine and show or hide their tabs.
 * The router's mode flag decides whether channels 1 to 12 belong to the twelve-channel window, and
 * ShowMultiMode flips it. The frame, panes_ and rxWindows_ point to the same views, so
 * ReplaceRxWindows must run before anything uses them.
 */
#include "digimode/window/ReceiveSide.h"

#include "digimode/MmvariEngine.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/MultiModePlan.h"
#include "digimode/window/RxLink.h"
#include "digimode/window/RxTextView.h"
#include "digimode/window/TfmMultiMode.h"
#include "platform/DataFolder.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/WindowPlacement.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kReceiveSettings = QStringLiteral("MMvari1");

} // namespace

// The views come first because BindWindows connects to them. Registering as the channels' sink
// comes last, when router, log and windows are ready for characters.
ReceiveSide::ReceiveSide(DigitalWindowFrame& window) : QObject(&window), window_(window), router_(panes_) {
    ReplaceRxWindows();
    router_.IsTransmitting = [this] { return window_.Transmit().IsTransmitting(); };
    router_.RecognizeRxWord = [this](int channel, const QString&) {
        window_.Recogniser().RecognizeRxWord(channel);
    };
    connect(&router_, &ReceiveTextRouter::LineCompleted, this,
            [this](const QString& line) { log_.WriteLine(line); });
    connect(&router_, &ReceiveTextRouter::RxActive, this, &ReceiveSide::RxActive);
    ReloadSettings();
    BindWindows();
    for (int ch = 0; ch < MmvariEngine::kChannels; ++ch)
        window_.SetRxTextSink(ch, this);
}

ReceiveSide::~ReceiveSide() = default;

// Puts an RxTextView in the layout place of each plain text box. The new pointer is stored three
// times: in the frame, in panes_ for the router's output and in rxWindows_ for this class. A
// change here must keep all three equal.
void ReceiveSide::ReplaceRxWindows() {
    // The tabs get receive windows that follow the receive rules.
    for (int n = 0; n < DigitalWindowFrame::kRxWindows; ++n) {
        QPlainTextEdit* plain = window_.RxWindow[size_t(n)];
        QWidget* sheet = plain->parentWidget();
        // A sub-channel's sheet shows its mode and speed under the text.
        auto* place = new QWidget(sheet);
        auto* column = new QVBoxLayout(place);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* view = new RxTextView(place);
        view->setObjectName(plain->objectName());
        view->setFont(plain->font());
        column->addWidget(view, 1);
        if (n > 0) {
            auto* label = new QLabel(place);
            label->setObjectName(QStringLiteral("ChannelsLabel%1").arg(n));
            column->addWidget(label);
            ChannelsLabel[size_t(n)] = label;
        }
        // replaceWidget returns the old layout item, which the caller owns, so the unique_ptr
        // frees it. Deleting that item does not delete the widget, hence deleteLater.
        const std::unique_ptr<QLayoutItem> replaced(sheet->layout()->replaceWidget(plain, place));
        plain->deleteLater();
        window_.RxWindow[size_t(n)] = view;
        panes_.Tabs[size_t(n)] = view;
        rxWindows_[size_t(n)] = view;
    }
}

void ReceiveSide::ReloadSettings() {
    const FormStorage& storage = window_.Host().Storage();
    router_.Settings.ShowTransmittedTextOnRxWindow =
        storage.ReadValue(kReceiveSettings, QStringLiteral("ShowTransmittedTextOnRxWindow"), true).toBool();
    router_.Settings.SaveToRxLog =
        storage.ReadValue(kReceiveSettings, QStringLiteral("SaveToRxLog"), false).toBool();
    // Router and log each keep this setting: the router to decide whether a hidden transmit echo
    // is still needed, the log to decide whether to write.
    log_.Enabled = router_.Settings.SaveToRxLog;
    // The default 255 is red, since a COLORREF holds red in its low byte.
    panes_.TxColour =
        ColorFromColorRef(storage.ReadValue(kReceiveSettings, QStringLiteral("TxColor"), 255).toInt());
    const QColor text = window_.Host().GridFontColor();
    panes_.TextColour = text.isValid() ? text : window_.palette().color(QPalette::Text);
}

void ReceiveSide::BindWindows() {
    for (int n = 0; n < DigitalWindowFrame::kRxWindows; ++n) {
        // The hold goes to the tab that is current when the focus arrives, not to n. Losing the
        // focus in one view releases every channel.
        RxTextView* view = rxWindows_[size_t(n)];
        // The operator selects in a receive window: its text waits meanwhile.
        connect(view, &RxTextView::FocusTaken, this,
                [this] { router_.HoldChannel(window_.PageControl.currentIndex()); });
        connect(view, &RxTextView::FocusLost, this, [this] { router_.ReleaseHolds(); });
    }
    connect(&window_, &DigitalWindowFrame::TxWindowEntered, this, [this] { router_.ReleaseHolds(); });
    rxWindows_[0]->SetLinksEnabled(true);
    connect(rxWindows_[0], &RxTextView::LinkClicked, this,
            [](const QString& address) { RxLink::Open(address); });

    ShowMultiModeAction.setObjectName(QStringLiteral("ShowMultiMode"));
    ShowMultiModeAction.setCheckable(true);
    // The signal is triggered, not toggled, so the setChecked calls in ShowMultiMode and
    // CloseMultiMode do not start another mode change.
    connect(&ShowMultiModeAction, &QAction::triggered, this, [this] { ShowMultiMode(); });
    ClearRXwindowAction.setObjectName(QStringLiteral("ClearRXwindow"));
    connect(&ClearRXwindowAction, &QAction::triggered, this, [this] { ClearRXwindow(); });
    OpenRxLogAction.setObjectName(QStringLiteral("ToolButton15"));
    connect(&OpenRxLogAction, &QAction::triggered, this, [this] { OpenReceiveLog(); });
    window_.ToolBar1.addAction(&ClearRXwindowAction);
    window_.ToolBar1.addAction(&OpenRxLogAction);
    window_.ToolBar1.addAction(&ShowMultiModeAction);

    ShowHideChannelsAction.setObjectName(QStringLiteral("ShowHideChannels"));
    MmvariEngine& engine = window_.Engine();
    connect(&engine, &MmvariEngine::OnMode, this, [this](int channel) { UpdateChannelLabel(channel); });
    connect(&engine, &MmvariEngine::OnSpeed, this, [this](int channel) { UpdateChannelLabel(channel); });
    // A tab change refreshes the label too, because events that came while the channel was off
    // were skipped.
    connect(&window_.PageControl, &QTabWidget::currentChanged, this, &ReceiveSide::UpdateChannelLabel);
    // FClickFreq is read when the action runs, so it holds the latest click and not the value at
    // binding time.
    connect(&ShowHideChannelsAction, &QAction::triggered, this,
            [this] { ShowHideChannels(window_.FClickFreq); });
    window_.XMMVView0PopupMenu.addAction(&ShowHideChannelsAction);

    HideChannelAction.setObjectName(QStringLiteral("HideChannel"));
    HideallChanelsAction.setObjectName(QStringLiteral("HideallChanels1"));
    connect(&HideChannelAction, &QAction::triggered, this, [this] { HideChannel(); });
    connect(&HideallChanelsAction, &QAction::triggered, this, [this] { HideAllChannels(); });
    CloseChanelPopupMenu.addAction(&HideChannelAction);
    CloseChanelPopupMenu.addAction(&HideallChanelsAction);
    QTabBar* tabs = window_.PageControl.tabBar();
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs, &QWidget::customContextMenuRequested, this,
            [this, tabs](const QPoint& pos) { CloseChanelPopupMenu.popup(tabs->mapToGlobal(pos)); });
}

// Channel 0 has no label and its entry stays null, so the range starts at 1. The check also
// catches the -1 that currentChanged sends when no tab is left, and engine channels above the last
// tab.
void ReceiveSide::UpdateChannelLabel(int n) {
    if (n < 1 || n >= DigitalWindowFrame::kRxWindows)
        return;
    const MmvariEngine& engine = window_.Engine();
    if (engine.ChannelActive(n) != 1)
        return;
    ChannelsLabel[size_t(n)]->setText(QStringLiteral("RX(%1) ").arg(n) + engine.ChannelMode(n) + ' ' +
                                      QString::number(engine.ChannelSpeed(n)));
}

void ReceiveSide::RxChar(int channel, const QString& strChar, int) {
    router_.MMVARIRxChar(channel, strChar);
}

// The carrier is read from the engine, not taken from the second argument, and is written back
// only when SlotCarrier returns a value. Channel 0 is not bound to a slot.
void ReceiveSide::RxCarrier(int channel, int) {
    // Each of the twelve channels stays inside its slot while AFC follows.
    if (!router_.MultiModeOn() || channel <= 0 || channel > MultiModePlan::kChannels)
        return;
    MmvariEngine& engine = window_.Engine();
    if (const auto carrier =
            MultiModePlan::SlotCarrier(channel, engine.ChannelRxCarrier(channel), FMultiModeSpacing))
        engine.SetChannelRxCarrier(channel, *carrier);
}

void ReceiveSide::Closing() {
    CloseMultiMode();
    // The line still open is written once; completed ones are in the log already.
    const QString line = router_.TakeUnfinishedLine();
    if (!line.isEmpty())
        log_.WriteLine(line);
}

// The window is created on first use and afterwards only hidden. It takes its colours and font at
// creation, so settings reloaded later are not applied to it here until CloseMultiMode has
// released it.
void ReceiveSide::ShowMultiModeWindow(bool on) {
    if (!multiMode_) {
        multiMode_ = new TfmMultiMode(&window_);
        multiMode_->ApplyColors(window_.Host().GridColor().isValid()
                                    ? window_.Host().GridColor()
                                    : window_.palette().color(QPalette::Base),
                                panes_.TextColour, rxWindows_[0]->font());
        connect(multiMode_, &TfmMultiMode::RowDoubleClicked, this, &ReceiveSide::TakeMultiModeChannel);
        // Until this is set, panes_ finds no view for the twelve-channel rows and drops their
        // text.
        panes_.MultiMode = multiMode_;
        multiModePlaceStored_ = window_.Host().Storage().RestoreGeometry(*multiMode_);
        multiModePlaced_ = false;
    }
    if (on) {
        // PlaceFirstShown runs once for each created window, and only after show(). Later showings
        // leave the position alone.
        const bool firstShown = !multiModePlaced_;
        multiModePlaced_ = true;
        multiMode_->show();
        if (firstShown)
            WindowPlacement::PlaceFirstShown(*multiMode_, window_, multiModePlaceStored_);
    } else {
        window_.Host().Storage().SaveGeometry(*multiMode_);
        multiMode_->hide();
    }
}

// Flips the mode. The router's flag changes first, so the steps below, and any text that arrives
// during them, already meet the new state.
void ReceiveSide::ShowMultiMode() {
    const bool on = !router_.MultiModeOn();
    router_.SetMultiMode(on);
    ShowMultiModeAction.setChecked(on);
    MmvariEngine& engine = window_.Engine();
    if (on) {
        // The twelve slots need the 3 kHz span.
        window_.Panel5.FreqWith[3].setChecked(true);
        window_.RefreshControls();
        // This must stay ahead of SwitchChannels below: it turns off the sub-channels on the tabs,
        // numbers the mode itself uses.
        HideAllChannels();
        ShowMultiModeWindow(true);
    } else {
        // The text a double click carried comes first; it is carried once.
        if (multiMode_) {
            router_.SetPendingText(0, multiMode_->FTransferText);
            multiMode_->FTransferText.clear();
        }
        ShowMultiModeWindow(false);
        // Flush sends an empty text to channel 0, which pushes out the carried text. If channel 0
        // is held, the text stays queued until the hold ends.
        router_.Flush();
        window_.Transmit().FocusTxWindow();
    }
    // The spacing is taken from the displayed width, so it is computed after the 3 kHz choice and
    // the refresh above. RxCarrier uses it later for every slot correction.
    FMultiModeSpacing = MultiModePlan::Spacing(window_.XMMVView0.Picture().wWidthFreq);
    FormStorage& storage = window_.Host().Storage();
    // Both widths pass through SwitchChannels and are used only afterwards: Stored goes back to
    // the settings, Control to the panel.
    MultiModePlan::AfcWidths afc;
    afc.Stored = storage.ReadValue(kReceiveSettings, QStringLiteral("wAFCWidth"), 50).toInt();
    afc.Control = engine.wAFCWidth();
    MultiModePlan::SwitchChannels(engine, on, FMultiModeSpacing, afc);
    storage.SaveValue(kReceiveSettings, QStringLiteral("wAFCWidth"), afc.Stored);
    // Text still queued for a tab, or half a word, must not continue under the same number in the
    // other kind of window.
    for (int p = 1; p <= MultiModePlan::kChannels; ++p)
        router_.ResetChannel(p);
    window_.Panel5.AFCWidth.setValue(afc.Control);
    // In the mode the engine gets half the slot spacing while the panel keeps showing the
    // operator's width: a spacing of 200 gives 100. Leaving the mode brings the panel's value
    // back.
    engine.SetwAFCWidth(on ? FMultiModeSpacing / 2 : afc.Control);
    window_.Panel5.GroupBox8.setEnabled(!on);
    window_.RefreshControls();
}

// Drops only the flag, the check mark and the window. The engine's channels and AFC width stay as
// they are, and no text is carried over.
void ReceiveSide::CloseMultiMode() {
    router_.SetMultiMode(false);
    ShowMultiModeAction.setChecked(false);
    if (multiMode_) {
        window_.Host().Storage().SaveGeometry(*multiMode_);
        multiMode_->hide();
        multiMode_->deleteLater();
        // deleteLater leaves the object alive until the event loop runs, so the pointers are
        // cleared by hand. Otherwise text could still be drawn into the closed window.
        multiMode_ = nullptr;
        panes_.MultiMode = nullptr;
    }
}

// The carrier of p is copied before the mode ends, because ShowMultiMode reassigns the channels.
// The check matters since ShowMultiMode is a toggle and would switch the mode on if it were off.
void ReceiveSide::TakeMultiModeChannel(int p) {
    MmvariEngine& engine = window_.Engine();
    engine.SetChannelRxCarrier(0, engine.ChannelRxCarrier(p));
    window_.PageControl.setCurrentIndex(0);
    if (router_.MultiModeOn())
        ShowMultiMode();
}

// Clears only the current tab's text, but drops the holds and queues of all tab channels. The
// router's open log line is untouched, so clearing the screen does not shorten the log.
void ReceiveSide::ClearRXwindow() {
    const int k = window_.PageControl.currentIndex();
    if (k >= 0 && k < DigitalWindowFrame::kRxWindows) {
        rxWindows_[size_t(k)]->clear();
        window_.PageControl.setTabText(k, QString::number(k));
    }
    router_.ClearHolds();
    window_.Transmit().FocusTxWindow();
    window_.Recogniser().RxWindowCleared();
}

// Emptying the view and the queue keeps old text from showing up when the number is used again.
void ReceiveSide::SwitchChannelOff(int channel) {
    MmvariEngine& engine = window_.Engine();
    engine.SetChannelActive(channel, 0);
    window_.PageControl.setTabVisible(channel, false);
    rxWindows_[size_t(channel)]->clear();
    router_.ResetChannel(channel);
}

// The new channel copies mode and speed from channel 0. It is made active first because
// UpdateChannelLabel ignores inactive channels. Selecting the tab at the end refreshes the label
// once all values are set.
void ReceiveSide::SwitchChannelOn(int channel, int freq) {
    MmvariEngine& engine = window_.Engine();
    engine.SetChannelActive(channel, 1);
    engine.SetChannelMode(channel, engine.ChannelMode(0));
    engine.SetChannelSpeed(channel, engine.ChannelSpeed(0));
    engine.SetChannelRxCarrier(channel, freq);
    rxWindows_[size_t(channel)]->clear();
    window_.PageControl.setTabVisible(channel, true);
    window_.PageControl.setTabText(channel, QString::number(channel));
    router_.ResetChannel(channel);
    window_.PageControl.setCurrentIndex(channel);
}

// A click on an existing channel's marker switches that channel off; otherwise the lowest free one
// of 1 to 8 is switched on at freq. With all eight in use nothing happens. In the twelve-channel
// mode these numbers are taken, so the call is ignored.
void ReceiveSide::ShowHideChannels(int freq) {
    if (router_.MultiModeOn())
        return;
    MmvariEngine& engine = window_.Engine();
    const int underPointer = window_.XMMVView0.wMouseChannel();
    // This only tells that the pointer is on a sub-channel; which one goes off is decided by
    // carrier below.
    if (underPointer >= 1 && underPointer <= 9) {
        for (int n = 8; n >= 1; --n) {
            const int carrier = engine.ChannelRxCarrier(n);
            // Both limits are exclusive: for freq 1000 a carrier from 951 to 1049 matches, 950 and
            // 1050 do not. If two channels match, the higher number goes. Without a match the code
            // goes on to open a channel.
            if (engine.ChannelActive(n) == 1 && carrier > freq - 50 && carrier < freq + 50) {
                SwitchChannelOff(n);
                return;
            }
        }
    }
    for (int n = 1; n <= 8; ++n) {
        if (engine.ChannelActive(n) == 0) {
            SwitchChannelOn(n, freq);
            return;
        }
    }
}

// Acts on the current tab, even when the menu was opened over another one. Channel 0 cannot be
// hidden. The text and queue remain, and SwitchChannelOn clears them on reuse.
void ReceiveSide::HideChannel() {
    const int k = window_.PageControl.currentIndex();
    if (k <= 0 || k >= DigitalWindowFrame::kRxWindows)
        return;
    window_.Engine().SetChannelActive(k, 0);
    window_.PageControl.setTabVisible(k, false);
}

void ReceiveSide::HideAllChannels() {
    for (int n = 1; n < DigitalWindowFrame::kRxWindows; ++n) {
        window_.Engine().SetChannelActive(n, 0);
        window_.PageControl.setTabVisible(n, false);
    }
}

void ReceiveSide::OpenReceiveLog() {
    // The receive logs are written into Rxlog of the data folder.
    auto* dialog = new QFileDialog(&window_, QString(), DataFolder::Resolve(QStringLiteral("Rxlog")),
                                   QStringLiteral("*.log (*.log)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            auto* box =
                new QMessageBox(QMessageBox::Critical, window_.windowTitle(),
                                QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
                                QMessageBox::Ok, &window_);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
        RxTextView& rx0 = *rxWindows_[0];
        // The text goes straight into the view and not through the router, so it is not logged
        // again. It replaces what channel 0 showed, and new characters follow after it. The line
        // limit is applied at the next AppendText.
        rx0.setPlainText(QString::fromUtf8(file.readAll()));
        window_.PageControl.setCurrentIndex(0);
    });
    // open() returns at once, so reception goes on while the dialog is up. The dialog deletes
    // itself when closed.
    dialog->open();
}
