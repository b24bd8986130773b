/*
 * Looks the call up in the local call book, merges the row into the answer and then reports its
 * checked mark. The connection is asked for at each look-up and not kept, so the databases may be
 * closed and opened between calls.
 */
#include "lookup/callbook/LocalCallbookSource.h"

#include "lookup/callbook/CallbookFillRule.h"
#include "lookup/callbook/CallbookSettings.h"

LocalCallbookSource::LocalCallbookSource(const CallbookSettings& settings,
                                         std::function<const SqlExecutor*()> database,
                                         std::function<void(bool)> checkedMark)
    : settings_(settings), database_(std::move(database)), checkedMark_(std::move(checkedMark)) {}

void LocalCallbookSource::Find(const QString& call, TFindCallbook& answer) {
    if (!settings_.LocalCallbook() || !database_)
        return;
    const SqlExecutor* db = database_();
    if (!db || call.trimmed().isEmpty())
        return;
    const std::optional<LocalCallbook::Row> row = LocalCallbook(*db).FindCall(call);
    // A row whose call is null counts as not found.
    if (!row || row->Call.isNull())
        return;
    FillFromLocalCallbook(*row, answer);
    // Nothing is reported for a call that is not found, so a mark from an earlier call is not
    // cleared from here.
    if (checkedMark_)
        checkedMark_(row->Checked);
}

void LocalCallbookSource::FillFromLocalCallbook(const LocalCallbook::Row& row, TFindCallbook& answer) {
    CallbookFillRule::Fill(answer.QTH, row.QTH);
    CallbookFillRule::Fill(answer.Name, row.Name);
    CallbookFillRule::Fill(answer.QSLVia, row.Manager);
    CallbookFillRule::Fill(answer.State, row.State);
    CallbookFillRule::Fill(answer.Grid, row.Grid);
    CallbookFillRule::Replace(answer.Note, row.Note);
}
