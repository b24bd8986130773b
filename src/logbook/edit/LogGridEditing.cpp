#include "logbook/edit/LogGridEditing.h"

#include "core/CallsignRules.h"
#include "data/ModeNameList.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogbookLogging.h"
#include "data/awards/AwardTable.h"
#include "data/settings/TIni.h"
#include "logbook/edit/AutoCreditPage.h"
#include "logbook/edit/EditEntryPanel.h"
#include "logbook/edit/TfmAvtozachet.h"
#include "logbook/edit/TfmCopyAnotherLog.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/edit/TfmGlobalEdit.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "platform/CurrentExceptionText.h"
#include "widgets/MessageDisplay.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QScopeGuard>

namespace {

constexpr int LogGrid = 1;
constexpr int PreviousContactsGrid = 2;

void Fill(QComboBox& box, const QStringList& items) {
    box.addItems(items);
    box.setCurrentIndex(-1);
}

// The first word of QSLInfo that is a call: the station a listener heard working.
QString WorkedCall(const QString& qslInfo) {
    for (const QString& word : qslInfo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (IsValidCallsign(word))
            return word;
    }
    return QString();
}

} // namespace

LogGridEditing::LogGridEditing(TAdm& adm, LogGridView& grid, EditEntryPanel& panel, MessageDisplay& messages,
                               GridEditHooks& hooks, QWidget* dialogParent)
    : adm_(adm), grid_(grid), panel_(panel), messages_(messages), hooks_(hooks), dialogParent_(dialogParent) {
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
}

bool LogGridEditing::HasCurrentLog() const {
    return !adm_.CurrentLog.LogFileName.trimmed().isEmpty() && grid_.LogModel() && grid_.LogModel()->IsOpen();
}

void LogGridEditing::ConnectAutoCredits(AutoCreditPage& page, QWidget& dialog) {
    page.SetDatabase(&adm_.AwardsWorkQuery());
    page.ChooseAward = [this, &dialog]() -> std::optional<qint64> {
        const AwardTable awards(adm_.AwardsWorkQuery());
        const TIni mainIni;
        TfmAvtozachet chooser(awards, mainIni, &dialog);
        if (RunDialog(chooser) != QDialog::Accepted)
            return std::nullopt;
        return chooser.AwardId();
    };
    if (Confirm)
        page.Confirm = Confirm;
    page.ShowError = [this](const QString& error) { messages_.ShowMessage(error); };
    page.Refresh();
}

void LogGridEditing::AEditQsoExecute() {
    bool callbookWasOpen = false;
    try {
        callbookWasOpen = hooks_.CloseInternetCallbook();
    } catch (...) {
        // The call-book window's troubles must not stop the edit.
        qCWarning(lcLogbook, "Closing the call-book window before editing a QSO failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
    // No award statistics run against a contact in edit.
    statisticsEnabled_ = false;
    const auto statistics = qScopeGuard([this] { statisticsEnabled_ = true; });

    qint64 key = grid_.CurrentKey();
    QString call;
    if (HasCurrentLog() && key >= 0) {
        if (hooks_.CloseAwardValuesWindow)
            hooks_.CloseAwardValuesWindow();
        try {
            TfmEditQso dialog(adm_.CurrentLogWriter(), key, dialogParent_,
                              [this](const QString& call, const QDate& date, TFindTerritory& found) {
                                  return adm_.FindTerritory(call, date, found);
                              });
            Fill(*dialog.DBQSOBand, panel_.BandItems());
            dialog.DBQSOBand->setEditText(dialog.Record().QSOBand);
            dialog.AttachLog(grid_.LogModel());
            dialog.TakeGridLook(grid_);
            dialog.ShowAwardMarks(adm_.ProgramDir + QStringLiteral("awardsEx.ini"), adm_.CurrentLog.Index);
            ConnectAutoCredits(*dialog.AutoCredits, dialog);
            dialog.RunChooser = RunDialog;
            if (hooks_.ChooseAwardDistrict)
                dialog.ChooseAwardDistrict = hooks_.ChooseAwardDistrict;
            dialog.SetCallbookSearch(SearchCallInInternet);
            call = dialog.Record().CallSign;
            if (dialog.Loaded()) {
                if (hooks_.ShowLogQsoAwards)
                    hooks_.ShowLogQsoAwards(dialog);
                editDialog_ = &dialog;
                const auto shown = qScopeGuard([this] { editDialog_ = nullptr; });
                // The panel goes back before the dialog, which would take it along, is gone.
                const auto panelBack = qScopeGuard([this] {
                    if (hooks_.RestoreAwardsPanel)
                        hooks_.RestoreAwardsPanel();
                });
                RunDialog(dialog);
                // The dialog may have moved to another contact on its "Log" page.
                key = dialog.Key();
                call = dialog.Record().CallSign;
            }
        } catch (const DatabaseError& error) {
            messages_.ShowMessage(error.Message());
        }
    }

    if (panel_.HasEnteredCall())
        hooks_.AnalyseEnteredCall();
    else if (key >= 0)
        hooks_.FindPreviousQsos(call, {key, adm_.CurrentLog.Index, call});

    try {
        if (callbookWasOpen)
            hooks_.ReopenInternetCallbook();
    } catch (...) {
        qCWarning(lcLogbook, "Reopening the call-book window after editing a QSO failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
    FocusContact(key);
}

void LogGridEditing::EditpreviouscontactExecute() {
    const std::optional<GridEditHooks::PreviousContact> contact = hooks_.FocusedPreviousContact();
    // Contacts of the other logs of the set are not opened.
    if (contact && contact->LogIndex == adm_.CurrentLog.Index && contact->UnUsedIndex > 0 &&
        grid_.GoToKey(contact->UnUsedIndex))
        AEditQsoExecute();
    hooks_.StopFinMapTimer();
}

void LogGridEditing::Quickeditcontact1Click() {
    const qint64 key = grid_.CurrentKey();
    if (!HasCurrentLog() || key < 0)
        return;
    std::optional<QsoRecord> row;
    try {
        row = adm_.CurrentLogWriter().Read(key);
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
        return;
    }
    if (!row)
        return;

    panel_.ShowContactForQuickEdit(*row, WorkedCall(row->QSLInfo));
}

void LogGridEditing::GlobalEditLogExecute() {
    if (!HasCurrentLog())
        return;
    const QList<qint64> keys = grid_.SelectedKeys();
    if (keys.size() < 2)
        return;
    GlobalEdit(keys, LogGrid);
}

void LogGridEditing::GlobalEditRepeatExecute() {
    if (!HasCurrentLog() || hooks_.SelectedPreviousContacts().size() < 2)
        return;
    const std::optional<GridEditHooks::PreviousContact> focus = hooks_.FocusedPreviousContact();
    GlobalEdit(PreviousContactKeys(), PreviousContactsGrid);
    // The previous contacts are shown again, on the contact that was current.
    if (focus && !focus->CallSign.trimmed().isEmpty())
        hooks_.FindPreviousQsos(focus->CallSign, *focus);
}

void LogGridEditing::CopyAnotherLogExecute() {
    if (HasCurrentLog())
        CopyAnotherLog(LogCopy::OfTable(adm_.CurrentLog.LogFileName.trimmed(), grid_.SelectedKeys()),
                       LogGrid);
}

void LogGridEditing::CopyAnotherLog1Execute() {
    if (HasCurrentLog())
        CopyAnotherLog(PreviousContactsOfEveryLog(), PreviousContactsGrid);
}

QList<LogConfig> LogGridEditing::OtherLogs() const {
    QList<LogConfig> others;
    try {
        for (const LogConfig& log : LogList(adm_.LogWorkQuery()).All(LogList::Passwords::Skip)) {
            if (log.Index != adm_.CurrentLog.Index)
                others << log;
        }
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
    }
    return others;
}

QList<LogCopy::Contact> LogGridEditing::PreviousContactsOfEveryLog() const {
    QHash<qint64, QString> tables;
    try {
        for (const LogConfig& log : LogList(adm_.LogWorkQuery()).All(LogList::Passwords::Skip))
            tables.insert(log.Index, log.LogFileName.trimmed());
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
        return {};
    }
    QList<LogCopy::Contact> contacts;
    for (const GridEditHooks::PreviousContact& contact : hooks_.SelectedPreviousContacts()) {
        const QString table = tables.value(contact.LogIndex);
        if (!table.isEmpty() && contact.UnUsedIndex > 0)
            contacts.append({table, contact.UnUsedIndex});
    }
    return contacts;
}

// The windows work on the current log; contacts of other logs of the set are left out.
QList<qint64> LogGridEditing::PreviousContactKeys() const {
    QList<qint64> keys;
    for (const GridEditHooks::PreviousContact& contact : hooks_.SelectedPreviousContacts()) {
        if (contact.LogIndex == adm_.CurrentLog.Index && contact.UnUsedIndex > 0)
            keys << contact.UnUsedIndex;
    }
    return keys;
}

void LogGridEditing::GlobalEdit(const QList<qint64>& keys, int sourceGrid) {
    if (globalEditOpen_)
        return;
    globalEditOpen_ = true;
    const auto open = qScopeGuard([this] { globalEditOpen_ = false; });
    const qint64 focused = grid_.CurrentKey();
    QStringList modes;
    try {
        modes = ModeNameList::Read(adm_.LogWorkQuery());
    } catch (const DatabaseError& error) {
        // An unreadable mode table leaves the list empty; the mode can still be typed.
        qCWarning(lcLogbook, "Reading the mode list for the global edit failed: %s",
                  qUtf8Printable(error.Message()));
    }
    bool accepted = false;
    try {
        TfmGlobalEdit dialog(adm_.LogWorkQuery(), adm_.CurrentLogWriter(), keys, sourceGrid, dialogParent_);
        Fill(*dialog.cboxBand, panel_.BandItems());
        Fill(*dialog.cboxMode, modes);
        dialog.ShowReport = [this](const QString& report) { messages_.ShowMessage(report); };
        accepted = RunDialog(dialog) == QDialog::Accepted;
        if (accepted)
            RowsChanged(dialog.Changed());
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
    }
    if (focused >= 0)
        grid_.GoToKey(focused);
    if (accepted) {
        // As after every run over a selection: neither grid keeps it.
        grid_.clearSelection();
        hooks_.ClearPreviousSelection();
    }
}

void LogGridEditing::CopyAnotherLog(const QList<LogCopy::Contact>& contacts, int sourceGrid) {
    if (copyOpen_)
        return;
    copyOpen_ = true;
    const auto open = qScopeGuard([this] { copyOpen_ = false; });
    TfmCopyAnotherLog dialog(adm_, contacts, OtherLogs(), sourceGrid, dialogParent_);
    if (Confirm)
        dialog.Confirm = Confirm;
    dialog.ShowReport = [this](const QString& report) { messages_.ShowMessage(report); };
    RunDialog(dialog);
    if (dialog.CopiedCount() > 0 && dialog.CopiedInto().LogFileName.trimmed().compare(
                                        adm_.CurrentLog.LogFileName.trimmed(), Qt::CaseInsensitive) == 0)
        RowsChanged(dialog.NewKeys());
    if (dialog.result() != QDialog::Accepted)
        return;
    // As after every run over a selection: neither grid keeps it.
    grid_.clearSelection();
    hooks_.ClearPreviousSelection();
}

void LogGridEditing::RowsChanged(const QList<qint64>& keys) {
    if (grid_.LogModel())
        grid_.LogModel()->RowsSaved(keys);
}

void LogGridEditing::FocusContact(qint64 key) {
    grid_.setFocus();
    if (key >= 0 && grid_.GoToKey(key))
        hooks_.LogRowChanged(key);
}
