/*
 * Adds a QSO menu item that opens an extra entry panel, and offers the panel's fields to the
 * saving of contacts through a hook. The panel is built on first use; until then the hook gives no
 * fields, and afterwards it reads the panel at each call, even a hidden one.
 */
#include "app/SatellitePanelCommand.h"
#include "app/MainWindowHost.h"
#include "logbook/entry/PluggedSaveHooks.h"
#include "widgets/FormStorage.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

SatellitePanelCommand::SatellitePanelCommand(QMainWindow& window, MainWindowHost& host,
                                             const QString& programDir)
    : QObject(&window), AddNewQSOPanelSatelite(QStringLiteral("Satelite and propagation mode"), this),
      window_(window), host_(host), programDir_(programDir) {
    AddNewQSOPanelSatelite.setObjectName(QStringLiteral("AddNewQSOPanelSatelite"));
    connect(&AddNewQSOPanelSatelite, &QAction::triggered, this,
            &SatellitePanelCommand::AddNewQSOPanelSateliteExecute);
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        // Compares the visible title, so this has to run while the menu still bears exactly this
        // text.
        if (menu->title() == QLatin1String("QSO")) {
            menu->addSeparator();
            menu->addAction(&AddNewQSOPanelSatelite);
        }
    }
    // The hook holds a plain pointer to this object and must not be called after its destruction.
    host.SaveHooks().Satellite = [this] { return Fields(); };
}

void SatellitePanelCommand::AddNewQSOPanelSateliteExecute() {
    if (!panel_) {
        panel_ = new TfmAddNewQSOpanel(programDir_, &host_.FormStorage1(), &window_);
        // Beside the main window until the panel has a place of its own.
        if (!host_.FormStorage1().HasValue(FormStorage::WindowName(*panel_), QStringLiteral("Geometry"))) {
            const QRect frame = window_.frameGeometry();
            // QRect::right() is the last column inside the frame: with left 100 and width 800 it
            // is 899, so the panel starts at 900.
            panel_->move(frame.right() + 1, frame.top());
        }
    }
    panel_->show();
    panel_->raise();
}

std::optional<SatelliteFields> SatellitePanelCommand::Fields() const {
    if (!panel_)
        return std::nullopt;
    return panel_->Fields();
}
