/*
 * Builds the QSL menu items of the log grid and the previous-contacts grid and carries out the
 * mark each item stands for. An item calls one of two handlers, chosen per grid when the menus are
 * built. Each handler collects its selected contacts as pairs of log table and key, asks for texts
 * or a confirmation where the mark needs it, and passes the pairs to Run. Afterwards the log grid
 * is told which rows changed, and the previous contacts are searched again. Both handlers return
 * early when no log is open.
 */
#include "app/QslMarkCommands.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/qsl/TfmQSLInfo.h"
#include "lookup/PreviousContactsPanel.h"
#include "lookup/PreviousQsoModel.h"
#include "widgets/OperatorDialogs.h"

#include <QAction>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>

QslMarkCommands::QslMarkCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                 MainWindowControls& controls)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls) {
    Today = [] { return QDate::currentDate(); };
    // The entry without a name becomes a separator and its mark is ignored. Object names differ
    // between the two grids, because Item searches both by name and returns the first match.
    AddItems(*controls.DBGrid1,
             {{"MarkthisQSO1", "Mark this QSO", QslMark::MarkThisQso},
              {nullptr, nullptr, QslMark::MarkThisQso},
              {"QSLReceivedQueued1", "QSL Received+Queued", QslMark::ReceivedQueued},
              {"QSLReceived1", "QSL Received", QslMark::Received},
              {"QSLPrint2", "QSL Queued", QslMark::Queued},
              {"QSLPrinted1", "QSL Printed", QslMark::Printed},
              {"QSLSend1", "QSL Sent", QslMark::Sent},
              {"QSLInfo", "QSL info", QslMark::QslInfo},
              {"QSLWasntsent1", "QSL Wasn't sent", QslMark::WasntSent},
              {"QSLDontsend1", "QSL Do not send", QslMark::DoNotSend}},
             {{"Bbureau1", "B - bureau", QslMark::ReceivedViaBureau},
              {"Ddirect1", "D - direct", QslMark::ReceivedViaDirect},
              {"Eelectronic1", "E - electronic", QslMark::ReceivedViaElectronic},
              {"Mmanager1", "M - manager", QslMark::ReceivedViaManager},
              {"GGlobalQSL1", "G - GlobalQSL", QslMark::ReceivedViaGlobalQsl}},
             {{"Bbureau2", "B - bureau", QslMark::SentViaBureau},
              {"Ddirect2", "D - direct", QslMark::SentViaDirect},
              {"Eelectronic2", "E - electronic", QslMark::SentViaElectronic},
              {"Mmanager2", "M - manager", QslMark::SentViaManager},
              {"GGlobalQSL2", "G - GlobalQSL", QslMark::SentViaGlobalQsl}},
             &QslMarkCommands::MarkSelectedQsos);
    if (controls.DBGrid2)
        AddItems(*controls.DBGrid2,
                 {{"QSLReceivedQueued", "QSL Received+Queued", QslMark::ReceivedQueued},
                  {"QSLReceived", "QSL Received", QslMark::Received},
                  {"QSLQueued", "QSL Queued", QslMark::Queued},
                  {"QSLPrinted2", "QSL Printed", QslMark::Printed},
                  {"QSLSended1", "QSL Sent", QslMark::Sent},
                  {"QSLInfo1", "QSL info", QslMark::QslInfo},
                  {"Wasntsent1", "QSL Wasn't sent", QslMark::WasntSent},
                  {"Dontsend1", "QSL Do not send", QslMark::DoNotSend}},
                 {{"Bbureau3", "B - bureau", QslMark::ReceivedViaBureau},
                  {"Ddirect3", "D - direct", QslMark::ReceivedViaDirect},
                  {"Eelectronic3", "E - electronic", QslMark::ReceivedViaElectronic},
                  {"Mmanager3", "M - manager", QslMark::ReceivedViaManager}},
                 {{"Bbureau4", "B - bureau", QslMark::SentViaBureau},
                  {"Ddirect4", "D - direct", QslMark::SentViaDirect},
                  {"Eelectronic4", "E - electronic", QslMark::SentViaElectronic},
                  {"Mmanager4", "M - manager", QslMark::SentViaManager}},
                 &QslMarkCommands::MarkPreviousQsos);
    // Added after AddItems so that it stands last, below the route submenus.
    if (controls.DBGrid2)
        controls.DBGrid2->addAction(NewItem(*controls.DBGrid2,
                                            {"DeleteRecord2", "Delete Record", QslMark::DeleteRecord},
                                            &QslMarkCommands::MarkPreviousQsos));
}

QAction* QslMarkCommands::NewItem(QWidget& owner, const ItemSpec& spec,
                                  void (QslMarkCommands::*run)(QslMark)) {
    auto* item = new QAction(QString::fromUtf8(spec.Caption), &owner);
    item->setObjectName(QString::fromLatin1(spec.Name));
    // The mark is copied for the closure, since the spec belongs to a list that is gone once the
    // constructor has run. The grid or menu passed as owner deletes the action.
    const QslMark mark = spec.Mark;
    connect(item, &QAction::triggered, this, [this, run, mark] { (this->*run)(mark); });
    return item;
}

void QslMarkCommands::AddItems(QWidget& grid, const QList<ItemSpec>& items, const QList<ItemSpec>& received,
                               const QList<ItemSpec>& sent, void (QslMarkCommands::*run)(QslMark)) {
    // Each line is an action of its own: adding the same action to a widget again would move it
    // instead of showing it twice.
    const auto separator = [&grid] {
        auto* line = new QAction(&grid);
        line->setSeparator(true);
        grid.addAction(line);
    };
    separator();
    for (const ItemSpec& spec : items) {
        if (spec.Name)
            grid.addAction(NewItem(grid, spec, run));
        else
            separator();
    }
    separator();
    const auto submenu = [&](const char* caption, const QList<ItemSpec>& routes) {
        // The submenu belongs to the grid and its items to the submenu, so the grid's recursive
        // findChild in Item reaches them too.
        auto* menu = new QMenu(QString::fromUtf8(caption), &grid);
        for (const ItemSpec& spec : routes)
            menu->addAction(NewItem(*menu, spec, run));
        grid.addAction(menu->menuAction());
    };
    submenu("QSL was received via", received);
    submenu("QSL was sent via ", sent);
}

// Searches the log grid first, then the previous contacts, submenus included; null when neither
// has the name.
QAction* QslMarkCommands::Item(const QString& name) const {
    for (QWidget* grid :
         {static_cast<QWidget*>(controls_.DBGrid1), static_cast<QWidget*>(controls_.DBGrid2)}) {
        if (!grid)
            continue;
        if (auto* item = grid->findChild<QAction*>(name))
            return item;
    }
    return nullptr;
}

// The texts start as those of the log grid's focused contact.
bool QslMarkCommands::AskQslInfo(QslMarking::InfoTexts& answer) {
    std::optional<QsoRecord> focused;
    try {
        // A negative key means no focused contact, and the dialog then starts empty. A failed read
        // is shown and cancels the command, so the user does not edit blank texts in place of the
        // stored ones.
        if (controls_.DBGrid1->CurrentKey() >= 0)
            focused = adm_.CurrentLogWriter().Read(controls_.DBGrid1->CurrentKey());
    } catch (const DatabaseError& error) {
        host_.Dialogs().ShowError(error.Message());
        return false;
    }
    TfmQSLInfo dialog(focused ? focused->QSLInfo : QString(), focused ? focused->QSLManager : QString(),
                      &window_);
    if (EquipQslInfo)
        EquipQslInfo(dialog, focused ? focused->CallSign : QString());
    // On cancel the answer is left untouched and false stops the caller before anything is
    // written.
    if (host_.Dialogs().ExecModal(dialog) != QDialog::Accepted)
        return false;
    answer = {dialog.eQSLinfo->text(), dialog.eQSLvia->text()};
    return true;
}

// Reports success as a bool after showing a database error itself; other exceptions pass through
// to the caller. The progress is set back to 0 of 0 on both paths, and before the error dialog, so
// no half-finished count stands behind it.
bool QslMarkCommands::Run(QslMark mark, const QList<QslMarkTarget>& targets,
                          const QslMarking::InfoTexts& info) {
    QslMarking marking(adm_, adm_.Progress(), adm_.AbortRequested);
    try {
        marking.Run(mark, targets, Today ? Today() : QDate::currentDate(), info);
    } catch (const DatabaseError& error) {
        adm_.Progress().Progress(0, 0);
        host_.Dialogs().ShowError(error.Message());
        return false;
    }
    adm_.Progress().Progress(0, 0);
    return true;
}

void QslMarkCommands::MarkSelectedQsos(QslMark mark) {
    adm_.LogModified = true;
    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    LogGridModel* model = controls_.DBGrid1->LogModel();
    if (table.isEmpty() || !model || !model->IsOpen())
        return;
    QslMarking::InfoTexts info;
    if (mark == QslMark::QslInfo && !AskQslInfo(info))
        return;
    // The keys are taken after the QSL info dialog has closed, so they reflect the selection at
    // the moment of marking.
    const QList<qint64> keys = controls_.DBGrid1->SelectedKeys();
    QList<QslMarkTarget> targets;
    for (qint64 key : keys)
        targets.append({table, key});
    // Remembered before the rows are refreshed and the selection is cleared, so the cursor can
    // return to the same contact by key.
    const qint64 focused = controls_.DBGrid1->CurrentKey();
    Run(mark, targets, info);
    // Done whether or not Run succeeded, so that the grid shows what the table holds after a
    // failed run as well.
    model->RowsSaved(keys);
    controls_.DBGrid1->clearSelection();
    if (focused >= 0)
        controls_.DBGrid1->GoToKey(focused);
    // Cleared again because moving to the focused contact may select its row, and a later mark
    // would then include it.
    controls_.DBGrid1->clearSelection();
}

// The selected rows may come from several logs, so each contact's table is looked up through its
// log index before marking. The order matters: collect the rows, ask the user, resolve the tables,
// copy out what is needed, then write and refresh.
void QslMarkCommands::MarkPreviousQsos(QslMark mark) {
    adm_.LogModified = true;
    const QString current = adm_.CurrentLog.LogFileName.trimmed();
    QTableView* grid = controls_.DBGrid2;
    if (current.isEmpty() || !grid || !controls_.PreviousContacts || !grid->selectionModel())
        return;
    PreviousQsoModel& model = controls_.PreviousContacts->Model();
    // Pointers handed out by the panel's model, to be used before the model is filled again; row
    // numbers without a contact are skipped.
    QList<const PreviousQso*> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) {
        if (const PreviousQso* row = model.RowAt(index.row()))
            rows << row;
    }
    QslMarking::InfoTexts info;
    if (mark == QslMark::QslInfo && !AskQslInfo(info))
        return;
    // Deleting is the one mark that asks for a yes first, and a no leaves the logs and the
    // selection unchanged.
    if (mark == QslMark::DeleteRecord &&
        !host_.Dialogs().WarnYesNo(QStringLiteral("Delete %1 record?").arg(rows.size())))
        return;

    // Each contact is written in the log that holds it, found by the log's own index.
    QHash<qint64, QString> tables;
    try {
        for (const LogConfig& log : LogList(adm_.LogWorkQuery()).All(LogList::Passwords::Skip))
            tables.insert(log.Index, log.LogFileName.trimmed());
    } catch (const DatabaseError& error) {
        host_.Dialogs().ShowError(error.Message());
        return;
    }
    QList<QslMarkTarget> targets;
    QList<qint64> currentKeys;
    for (const PreviousQso* row : rows) {
        const QString table = tables.value(row->Index);
        // Contacts whose log is not in the list, or which have no positive key, are left out. With
        // rows (log 3, key 15) and (log 7, key 20) and only log 3 listed, value(7) is empty and
        // just key 15 becomes a target. UnUsedIndex serves as the contact's key in its table.
        if (table.isEmpty() || row->UnUsedIndex <= 0)
            continue;
        targets.append({table, row->UnUsedIndex});
        // The log grid shows the current log, so it is told about that log's keys alone; the same
        // number in another log is a different contact.
        if (table == current)
            currentKeys << row->UnUsedIndex;
    }
    // The previous contacts are filled again for the entered call, else for the marked contacts' call.
    QString call = controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text().trimmed() : QString();
    if (call.isEmpty() && !rows.isEmpty())
        call = rows.first()->CallSign;
    // The targets and the call are copied by now. Dropping the pointers here keeps them from being
    // used after the search below has refilled the model.
    rows.clear();
    Run(mark, targets, info);
    if (LogGridModel* logModel = controls_.DBGrid1->LogModel())
        logModel->RowsSaved(currentKeys);
    grid->clearSelection();
    // With neither an entered call nor a marked row there is nothing to search for, and the panel
    // keeps its contents.
    if (!call.isEmpty())
        controls_.PreviousContacts->FindPreviousQsos(call, false);
}
