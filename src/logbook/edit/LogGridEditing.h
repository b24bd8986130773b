#pragma once

#include "data/log/LogConfig.h"
#include "logbook/edit/GridEditHooks.h"
#include "logbook/edit/LogCopy.h"

#include <QList>
#include <QObject>
#include <functional>

class AutoCreditPage;
class LogGridView;
class MessageDisplay;
class EditEntryPanel;
class QDialog;
class QWidget;
class TAdm;
class TfmEditQso;

// Editing and copying from the log grids: opens the QSO edit, global edit and
// copy windows for the grids' contacts, loads a contact back into the entry
// panel, and afterwards re-reads only the changed rows and keeps the focus on
// the edited contact.
class LogGridEditing : public QObject {
    Q_OBJECT
public:
    LogGridEditing(TAdm& adm, LogGridView& grid, EditEntryPanel& panel, MessageDisplay& messages,
                   GridEditHooks& hooks, QWidget* dialogParent);

    // Shows a window modally and returns its result; tests answer it themselves.
    std::function<int(QDialog&)> RunDialog;
    // A question with Yes and No put by the windows it opens; unset, they ask with a message box.
    std::function<bool(const QString& question)> Confirm;
    // The internet call-book search the QSO edit dialog offers; unset, it offers none.
    std::function<void()> SearchCallInInternet;
    // The QSO edit dialog while it is shown, else null: call-book answers go
    // into its contact then, not into the entry panel.
    TfmEditQso* EditDialog() const { return editDialog_; }

    // "Edit Qso" of the log grid (double click, Enter): the focused contact.
    void AEditQsoExecute();
    // "Edit Qso" of the previous-contacts grid: only a contact of the current log.
    void EditpreviouscontactExecute();
    // "Quick edit contact": the focused contact into the entry panel.
    void Quickeditcontact1Click();
    // "Global Edit" of the log grid and of the previous-contacts grid: two selected contacts at least.
    void GlobalEditLogExecute();
    void GlobalEditRepeatExecute();
    // "Copy to another log" of the log grid and of the previous-contacts grid.
    void CopyAnotherLogExecute();
    void CopyAnotherLog1Execute();

    // The logs a copy may go to: every listed log but the current one.
    QList<LogConfig> OtherLogs() const;
    // The selected previous contacts, each with the table of the log that holds it.
    QList<LogCopy::Contact> PreviousContactsOfEveryLog() const;

    // False while a contact is in edit: no award statistics run against it.
    bool StatisticsEnabled() const { return statisticsEnabled_; }

private:
    bool HasCurrentLog() const;
    void ConnectAutoCredits(AutoCreditPage& page, QWidget& dialog);
    QList<qint64> PreviousContactKeys() const;
    void GlobalEdit(const QList<qint64>& keys, int sourceGrid);
    void CopyAnotherLog(const QList<LogCopy::Contact>& contacts, int sourceGrid);
    void RowsChanged(const QList<qint64>& keys);
    void FocusContact(qint64 key);

    TAdm& adm_;
    LogGridView& grid_;
    EditEntryPanel& panel_;
    MessageDisplay& messages_;
    GridEditHooks& hooks_;
    QWidget* dialogParent_;
    bool globalEditOpen_ = false;
    bool copyOpen_ = false;
    bool statisticsEnabled_ = true;
    TfmEditQso* editDialog_ = nullptr;
};
