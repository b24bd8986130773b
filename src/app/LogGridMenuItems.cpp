/*
 * Adds two actions to the log grid's context menu and keeps the look-up's enabled state in step
 * with the focused contact. An event filter on the grid and its viewport sees the menu request
 * before they do and runs PopupMenu3Popup, which reads the contact's manager from the database.
 * The click reads it again and passes the page address to OpenUrl, while deletion is only
 * forwarded as the grid's own signal. The grid must exist before the constructor runs.
 */
#include "app/LogGridMenuItems.h"

#include "app/AppLogging.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMainWindow>

LogGridMenuItems::LogGridMenuItems(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                   MainWindowControls& controls)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls) {
    DeleteRecord.setObjectName(QStringLiteral("DeleteRecord1"));
    DeleteRecord.setText(QStringLiteral("Delete Record"));
    FindQSLManagerinfoininternet1.setObjectName(QStringLiteral("FindQSLManagerinfoininternet1"));
    FindQSLManagerinfoininternet1.setText(QStringLiteral("Find  QSLManager info in to Internet"));
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    LogGridView& grid = *controls.DBGrid1;
    // The look-up follows the QSL items; the delete ends the menu.
    const QList<QAction*> items = grid.actions();
    // Stays null when the QSL item is absent or last, and insertAction then appends. With the
    // items A, QSLDontsend1, B it becomes B, which gives A, QSLDontsend1, look-up, B and finally
    // the delete.
    QAction* before = nullptr;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items.at(i)->objectName() == QLatin1String("QSLDontsend1"))
            before = items.at(i + 1);
    }
    grid.insertAction(before, &FindQSLManagerinfoininternet1);
    grid.addAction(&DeleteRecord);
    // A right click reaches the viewport, the menu key the grid.
    grid.installEventFilter(this);
    grid.viewport()->installEventFilter(this);

    // The same path as the grid's Delete key.
    connect(&DeleteRecord, &QAction::triggered, &grid, &LogGridView::DeleteRequested);
    connect(&FindQSLManagerinfoininternet1, &QAction::triggered, this,
            &LogGridMenuItems::FindQSLManagerinfoininternet1Click);
}

QUrl LogGridMenuItems::ManagerPage(const QString& manager) {
    // The call is one path segment: characters such as '/' or '?' stay part of it.
    QUrl page(QStringLiteral("https://www.qrz.com"));
    // DecodedMode takes the call literally, so a '%' in it is not read as the start of an escape.
    page.setPath(QStringLiteral("/db/") + manager.trimmed(), QUrl::DecodedMode);
    return page;
}

bool LogGridMenuItems::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu)
        PopupMenu3Popup();
    // The event is passed on, so the menu still opens after the state was updated.
    return QObject::eventFilter(watched, event);
}

void LogGridMenuItems::PopupMenu3Popup() {
    controls_.FinMapTimer.stop();
    FindQSLManagerinfoininternet1.setEnabled(!FocusedManager().isEmpty());
}

// The manager is read afresh, since the focus or the record may have changed after the menu was
// opened.
void LogGridMenuItems::FindQSLManagerinfoininternet1Click() {
    const QString manager = FocusedManager();
    if (!manager.isEmpty() && OpenUrl)
        OpenUrl(ManagerPage(manager));
}

QString LogGridMenuItems::FocusedManager() const {
    // A negative key means that no contact is focused, and a closed model has no table to read
    // from.
    const qint64 key = controls_.DBGrid1->CurrentKey();
    if (key < 0 || !host_.LogModel().IsOpen())
        return {};
    try {
        if (const std::optional<QsoRecord> row = adm_.CurrentLogWriter().Read(key))
            return row->QSLManager.trimmed();
    } catch (const DatabaseError& error) {
        // A failed read is only logged: the look-up is then disabled as for a contact without a
        // manager, and the menu still opens.
        qCWarning(lcApp, "Reading the QSL manager of the focused QSO failed: %s",
                  qUtf8Printable(error.Message()));
    }
    return {};
}
