/*
 * Ties the main window to the desktop around it: socket messages, system-wide keys, the tray icon
 * and the clock check. The constructor looks up the settings menu by name, so the menus must be
 * built first. Work that has to wait is put into the step registry as lambdas holding this object,
 * which must therefore outlive the steps. Keys and messages end in the entry panel's own actions
 * and fields, so clearing and saving take the same path as from the menu. Stored shortcuts go back
 * onto the actions before the registry's step reads one of them for a system-wide key.
 */
#include "app/MainWindowDesktop.h"

#include "app/AppLogging.h"
#include "app/CwTypeMessage.h"
#include "app/GlobalHotKeys.h"
#include "app/HotKeyRules.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/TfmSetHotKey.h"
#include "app/TfmSyncNetTime.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "platform/ClockSync.h"
#include "platform/OutsideMessageServer.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");
// The order is shared with the action lists in RestoreShortcuts and SetHotKey1Click; changing it
// in one place alone would store a shortcut under another action's name.
const char* const kShortcutNames[] = {"SaveQso.ShortCut", "EmptyQSO.ShortCut", "ChangeRig.ShortCut"};

} // namespace

MainWindowDesktop::MainWindowDesktop(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                                     StepRegistry& steps)
    : QObject(&window), window_(window), host_(host), controls_(controls),
      messages_(std::make_unique<OutsideMessageServer>()), hotKeys_(std::make_unique<GlobalHotKeys>()) {
    SetHotKey1.setObjectName(QStringLiteral("SetHotKey1"));
    SetHotKey1.setText(QStringLiteral("Set HotKey"));
    // BuildMenus gives the menu this object name. When it is not found the action still exists,
    // but no menu shows it.
    if (auto* settings = window.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&SetHotKey1);
    connect(&SetHotKey1, &QAction::triggered, this, &MainWindowDesktop::SetHotKey1Click);
    Synchronizationoftime1.setObjectName(QStringLiteral("Synchronizationoftime1"));
    Synchronizationoftime1.setText(QStringLiteral("Synchronization of time"));
    if (auto* settings = window.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1")))
        settings->addAction(&Synchronizationoftime1);
    connect(&Synchronizationoftime1, &QAction::triggered, this,
            &MainWindowDesktop::Synchronizationoftime1Click);
    steps.Add(StartupPlace::NetworkClock, [this] { SyncNetworkTime(); });

    connect(messages_.get(), &OutsideMessageServer::CwTypeMessage, this,
            &MainWindowDesktop::HandleCwTypeMessage);
    connect(messages_.get(), &OutsideMessageServer::PluginText, this, &MainWindowDesktop::ShowPluginText);
    // Listening starts after both signals are connected, so that even the first message finds its
    // receiver.
    messages_->Listen();

    // Pause clears the entry from any program, from the window's creation on.
    connect(hotKeys_.get(), &GlobalHotKeys::Activated, this, &MainWindowDesktop::HotKeyActivated);
    hotKeys_->Register(PauseHotKeyId, QKeyCombination(Qt::Key_Pause));
    // Has to come before the EmptyQsoHotKey step runs, which reads the shortcut from the action
    // and not from the storage.
    RestoreShortcuts();
    // Alt+W clears the entry from any window of the program, whatever its own shortcut is.
    auto* clearKey = new QShortcut(
        QKeySequence(Qt::ALT | Qt::Key_W), &window, [this] { EmptyEntry(); },
        Qt::ApplicationShortcut);
    clearKey->setObjectName(QStringLiteral("AltWEmptyQso"));
    steps.Add(StartupPlace::EmptyQsoHotKey, [this] { RegisterEmptyQsoHotKey(); });

    // Without a system tray tray_ stays null, and minimising then works in the ordinary way.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon().isNull()
                                        ? window.style()->standardIcon(QStyle::SP_ComputerIcon)
                                        : QApplication::windowIcon(),
                                    this);
        tray_->setToolTip(window.windowTitle());
        connect(tray_, &QSystemTrayIcon::activated, this, [this] { RestoreFromTray(); });
    }
    // From here on eventFilter sees the window's events; tray_ already has its final value.
    window.installEventFilter(this);
}

// Defined here because destroying the two unique_ptr members needs the complete types, which the
// header only declares.
MainWindowDesktop::~MainWindowDesktop() {
    window_.removeEventFilter(this);
}

QAction* MainWindowDesktop::ChangeRigAction() const {
    // The rig's action belongs to the station module: the window lists it among its actions
    // without owning it.
    const QList<QAction*> actions = window_.actions();
    // The result is null while no action of that name is on the window; RestoreShortcuts skips the
    // null row.
    const auto found = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return action->objectName() == QLatin1String("ChangeRig");
    });
    return found != actions.end() ? *found : nullptr;
}

void MainWindowDesktop::RestoreShortcuts() {
    FormStorage& storage = host_.FormStorage1();
    QAction* actions[] = {&controls_.NewQSOPanel->SaveQso, &controls_.NewQSOPanel->EmptyQSO,
                          ChangeRigAction()};
    for (int row = 0; row < 3; ++row) {
        // An action with nothing stored keeps the shortcut it was built with, instead of losing it
        // to the empty default below.
        if (!actions[row] || !storage.HasValue(kWindow, QLatin1String(kShortcutNames[row])))
            continue;
        const QString stored =
            storage.ReadValue(kWindow, QLatin1String(kShortcutNames[row]), QString()).toString();
        // PortableText has to match the format in SaveShortcut, as native text differs between
        // platforms and languages.
        actions[row]->setShortcut(QKeySequence::fromString(stored, QKeySequence::PortableText));
    }
}

// Rows count from 1, so row 2 is stored under kShortcutNames[1], "EmptyQSO.ShortCut". The action
// must already carry the new shortcut when this is called, because RegisterEmptyQsoHotKey reads it
// from the action and not from the argument.
void MainWindowDesktop::SaveShortcut(int row, const QKeySequence& shortcut) {
    host_.FormStorage1().SaveValue(kWindow, QLatin1String(kShortcutNames[row - 1]),
                                   shortcut.toString(QKeySequence::PortableText));
    if (row == int(HotKeyRules::Row::EmptyQso))
        RegisterEmptyQsoHotKey();
}

void MainWindowDesktop::RegisterEmptyQsoHotKey() {
    // The former key is given up first, or the old combination would go on clearing the entry
    // after a change.
    if (emptyQsoHotKeyId_ >= 0)
        hotKeys_->Unregister(emptyQsoHotKeyId_);
    // -1 stands for no registered key. It is set before the early return, so that a later call
    // does not unregister the same id again.
    emptyQsoHotKeyId_ = -1;
    const QKeySequence shortcut = controls_.NewQSOPanel->EmptyQSO.shortcut();
    if (!HotKeyRules::SingleModifier(shortcut))
        return; // a plain key or two modifiers stay the window's own shortcut
    // The id is the shortcut's value, as the clear-entry key is known by it.
    const int id = shortcut[0].toCombined();
    // Alt+W, for example, gives 0x08000000 + 0x57 = 0x08000057. The modifier's bit keeps such an
    // id far from PauseHotKeyId, 19. The id is remembered only when the registration succeeds, so
    // a refused key leaves -1.
    if (hotKeys_->Register(id, shortcut[0]))
        emptyQsoHotKeyId_ = id;
}

void MainWindowDesktop::HotKeyActivated(int id) {
    if (id == PauseHotKeyId || id == emptyQsoHotKeyId_)
        EmptyEntry();
}

void MainWindowDesktop::EmptyEntry() {
    // The contest window is asked first; only when no function is plugged in or it answers false
    // is the main entry cleared. As with the menu item, trigger() does nothing while the action is
    // disabled.
    if (ContestEmptyQso && ContestEmptyQso())
        return;
    controls_.NewQSOPanel->EmptyQSO.trigger();
}

void MainWindowDesktop::SetHotKey1Click() {
    // A new window each time, filled with the current shortcuts.
    auto* dialog = new TfmSetHotKey(
        {&controls_.NewQSOPanel->SaveQso, &controls_.NewQSOPanel->EmptyQSO, ChangeRigAction()}, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A QPointer, so it turns null by itself when the closed dialog is deleted.
    hotKeyWindow_ = dialog;
    connect(dialog, &TfmSetHotKey::ShortcutSaved, this, &MainWindowDesktop::SaveShortcut);
    dialog->open();
}

void MainWindowDesktop::HandleCwTypeMessage(quint32 wParam, qint64 lParam) {
    NewQsoPanel& panel = *controls_.NewQSOPanel;
    // While a QSO is being saved the whole message is ignored, its save request included, so the
    // entry does not change under the save.
    if (panel.EntryState().FSavingQso)
        return;
    using CwTypeMessage::Target;
    // An lParam that names no field changes nothing here, but the save request in wParam is still
    // looked at below.
    if (const std::optional<CwTypeMessage::Field> field = CwTypeMessage::FieldFor(lParam)) {
        const QString raw = panel.Exchange().LogInput().ReadString(QStringLiteral("QSO"),
                                                                   QLatin1String(field->Key), field->Default);
        const QString value = CwTypeMessage::Cleaned(*field, raw);
        switch (field->Where) {
        case Target::Call:
            panel.Calling.setText(value);
            // A new call makes the grid of the former one stale; the CallKeepGrid case leaves it
            // in place.
            panel.mGrid.clear();
            break;
        case Target::CallKeepGrid:
            panel.Calling.setText(value);
            break;
        case Target::Mode:
            // A blank value keeps the mode already chosen.
            if (!value.trimmed().isEmpty())
                panel.SetMode(value);
            break;
        case Target::Band:
            panel.Band.setCurrentText(value);
            break;
        case Target::ReportSent:
            panel.Reportsent.setCurrentText(value);
            break;
        case Target::ReportReceived:
            panel.Reportrcvd.setCurrentText(value);
            break;
        case Target::Name:
            panel.Name.setText(value);
            break;
        case Target::Qth:
            panel.QTH.setText(value);
            break;
        case Target::QslVia:
            panel.SQLVia.setText(value);
            break;
        case Target::Note:
            panel.MNotesForQSO.setPlainText(value);
            break;
        case Target::Grid:
            panel.mGrid.setText(value);
            break;
        case Target::State:
            panel.State.setText(value);
            break;
        case Target::Iota:
            panel.IOTA.setText(value);
            break;
        case Target::NumberReceived:
            // Only a contest window takes this number; with no function plugged in the value is
            // dropped.
            if (ContestNumberReceived)
                ContestNumberReceived(value);
            break;
        }
    }
    // Comes after the field is filled, so one message can deliver a value and have it saved with
    // the QSO.
    if (CwTypeMessage::SaveRequested(wParam))
        panel.SaveQso.trigger();
}

void MainWindowDesktop::ShowPluginText(const QString& text) {
    if (pluginTextShown_) {
        ++droppedPluginTexts_;
        return;
    }
    // Set when the box is queued, not when it appears, so a second text arriving before the event
    // loop runs is dropped too.
    pluginTextShown_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            host_.Dialogs().ShowMessage(text);
            pluginTextShown_ = false;
            if (droppedPluginTexts_ > 0)
                qCInfo(lcApp, "%d texts of outside programs came while one was shown and were dropped",
                       droppedPluginTexts_);
            // If three texts came while the box was up, 3 is logged and the next box counts from
            // zero again.
            droppedPluginTexts_ = 0;
        },
        Qt::QueuedConnection);
}

bool MainWindowDesktop::InTray() const {
    return tray_ && tray_->isVisible();
}

void MainWindowDesktop::RestoreFromTray() {
    if (tray_)
        tray_->hide();
    // Showing alone may leave the window behind others, hence the raise and the activation after
    // it.
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

bool MainWindowDesktop::eventFilter(QObject* watched, QEvent* event) {
    // Shown again by any way (tray click, a second start): the tray icon goes.
    if (watched == &window_ && event->type() == QEvent::Show && tray_)
        tray_->hide();
    // Minimised with a tray: the window leaves the task bar for the tray icon.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && tray_ && window_.isMinimized()) {
        // The icon comes first, so there is a way back once the window is gone. The hiding is
        // queued because the window is still in the middle of handling its state change.
        tray_->show();
        QMetaObject::invokeMethod(&window_, &QWidget::hide, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowDesktop::Synchronizationoftime1Click() {
    // One window at a time: the pointer is null again once the closed dialog has been deleted.
    if (syncWindow_)
        return;
    auto* dialog = new TfmSyncNetTime(host_.FormStorage1(), &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    syncWindow_ = dialog;
    dialog->open();
}

void MainWindowDesktop::SyncNetworkTime() {
    FormStorage& storage = host_.FormStorage1();
    if (!storage.ReadValue(kWindow, QStringLiteral("NetTime"), false).toBool())
        return;
    const QString server = storage
                               .ReadValue(kWindow, QStringLiteral("SyncNetTime"),
                                          QString::fromLatin1(TfmSyncNetTime::DefaultServer))
                               .toString();
    auto* watcher = new QFutureWatcher<std::optional<qint64>>(this);
    // Connected before setFuture, so that a quick result cannot finish unnoticed. An answer stays
    // in the status bar for 15000 ms, 15 seconds.
    connect(watcher, &QFutureWatcher<std::optional<qint64>>::finished, this, [this, watcher, server] {
        // Deleted later and not at once, as the watcher is still emitting the signal that runs
        // this code.
        watcher->deleteLater();
        // Nothing is reported when the server does not answer.
        if (const std::optional<qint64> offset = watcher->result())
            window_.statusBar()->showMessage(
                server + QStringLiteral(": ") + TfmSyncNetTime::OffsetText(*offset), 15000);
    });
    // The measurement waits for the network in a pool thread and keeps the window responsive. It
    // captures a copy of the server's name and nothing of this object, which may be gone before
    // the answer comes.
    watcher->setFuture(
        QtConcurrent::run([server] { return TfmSyncNetTime::MeasureOffset(server, SntpTimeoutMs * 2); }));
}
