/*
 * Adds an item to the Modules menu that shows a button bar and starts CwType if needed. A button's
 * code goes from the bar's signal straight to the message server as text. The program path is kept
 * in the form storage: the bar saves it through a signal, and the next click reads it again to
 * find the button file and the program.
 */
#include "app/CwTypeBarCommands.h"

#include "app/MainWindowHost.h"
#include "platform/OutsideMessageServer.h"
#include "platform/ProcessHelpers.h"
#include "station/automation/TfmDigiBarForm.h"
#include "widgets/FormStorage.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

namespace {

const QString MainWindowKey = QStringLiteral("TfmEditNewQso");
const QString PathKey = QStringLiteral("CwTypePath");

QMenu& ModulesMenu(QMainWindow& window) {
    if (auto* modules = window.menuBar()->findChild<QMenu*>(QStringLiteral("Modules1")))
        return *modules;
    auto* modules = new QMenu(QStringLiteral("Modules"), window.menuBar());
    // Named so that the next look-up finds this menu instead of adding a second "Modules".
    modules->setObjectName(QStringLiteral("Modules1"));
    window.menuBar()->addMenu(modules);
    return *modules;
}

} // namespace

CwTypeBarCommands::CwTypeBarCommands(QMainWindow& window, MainWindowHost& host,
                                     OutsideMessageServer& messages)
    : QObject(&window), window_(window), host_(host), messages_(messages) {
    CwTypebar1.setObjectName(QStringLiteral("CwTypebar1"));
    CwTypebar1.setText(QStringLiteral("CwType bar"));
    ModulesMenu(window).addAction(&CwTypebar1);
    connect(&CwTypebar1, &QAction::triggered, this, &CwTypeBarCommands::CwTypebar1Click);
}

QString CwTypeBarCommands::CwTypePath() const {
    return host_.FormStorage1().ReadValue(MainWindowKey, PathKey, QString()).toString();
}

void CwTypeBarCommands::CwTypebar1Click() {
    // The signals are connected only when the bar is created; connecting at every click would send
    // each command several times.
    if (!bar_) {
        bar_ = new TfmDigiBarForm(&window_);
        connect(bar_, &TfmDigiBarForm::Command, this,
                [this](int code) { messages_.Broadcast("VAZ_CW " + QByteArray::number(code)); });
        connect(bar_, &TfmDigiBarForm::PathSaved, this, [this](const QString& path) {
            host_.FormStorage1().SaveValue(MainWindowKey, PathKey, path);
        });
    }
    const QString path = CwTypePath();
    // "/opt/cw/CwType.exe" gives the folder "/opt/cw/". Without a path the folder is empty and the
    // button file is a bare relative name.
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath() + QLatin1Char('/');
    bar_->setWindowTitle(QStringLiteral("CwType"));
    bar_->CwTypePathEdit.setText(path);
    // Read again at each click, so a changed path or button file shows up without a restart.
    bar_->LoadButtons(folder + QStringLiteral("CWTYPE.INI"));
    bar_->show();
    bar_->raise();
    // Started as the program itself, in its folder; no shell reads the path.
    if (!path.trimmed().isEmpty() && !IsProgramRunning(QFileInfo(path).fileName()))
        QProcess::startDetached(path, {}, folder);
}
