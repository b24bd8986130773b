/*
 * Copies the records of a dBase file into the local call book, completing known calls and adding
 * the others. Run opens the file and checks its call field before it starts the transaction, then
 * walks the records, reporting progress and counting the outcome of each write. A database error
 * on one record is caught inside the loop; other failures leave Run as exceptions.
 */
#include "lookup/callbook/RicCallbookImport.h"

#include "core/ProgressSink.h"
#include "data/log/LocalCallbook.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"
#include "lookup/LookupLogging.h"
#include "lookup/callbook/CallbookFillRule.h"
#include "platform/DbfTable.h"

#include <QScopeGuard>

#include <stdexcept>

namespace {

// The file's calls are located by their first 12 characters.
constexpr int kCallKeyLength = 12;

} // namespace

RicCallbookImport::Result RicCallbookImport::Run(const QString& path) {
    DbfTable ric;
    if (!ric.Open(path, "IBM866"))
        throw std::runtime_error(ric.ErrorString().toStdString());
    const int call = ric.FieldIndex(QStringLiteral("CALL_"));
    if (call < 0)
        throw std::runtime_error(
            QStringLiteral("%1 has no field CALL_: it is not a RIC call book.").arg(path).toStdString());
    const int im = ric.FieldIndex(QStringLiteral("IM_"));
    const int gor = ric.FieldIndex(QStringLiteral("GOR_"));
    const int prim = ric.FieldIndex(QStringLiteral("PRIM_"));
    const int email = ric.FieldIndex(QStringLiteral("EMAIL_"));

    const LocalCallbook book(db_);
    const int total = ric.RecordCount();
    abortRequested_ = false;
    Result result;
    // The guard sends the closing Progress(0, 0) on every way out, an exception included. It is
    // declared before the transaction, so it runs after the transaction object is gone.
    const auto closeProgress = qScopeGuard([this] { progress_.Progress(0, 0); });
    SqlTransaction transaction(db_);
    for (int record = 0; record < total; ++record) {
        if (abortRequested_) {
            abortRequested_ = false;
            // Leaving by break and not by return takes an aborted run through the Commit below.
            result.Aborted = true;
            break;
        }
        progress_.Progress(total, record + 1);
        if (ric.IsDeleted(record))
            continue;
        const QString callText = ric.Text(record, call).trimmed();
        if (callText.isEmpty())
            continue;
        try {
            std::optional<LocalCallbook::Row> row = book.FindExactCall(callText.left(kCallKeyLength));
            const bool found = row.has_value();
            if (!found) {
                row.emplace();
                row->Call = callText;
            }
            CallbookFillRule::Fill(row->Name, ric.Text(record, im));
            CallbookFillRule::Fill(row->QTH, ric.Text(record, gor));
            row->Note = ric.Text(record, prim) + QLatin1Char(' ') + ric.Text(record, email);
            // Each counter goes up after its write, so a write that throws is counted as Failed
            // alone.
            if (found) {
                book.Update(*row);
                ++result.Updated;
            } else {
                book.Insert(*row);
                ++result.Added;
            }
        } catch (const DatabaseError& error) {
            ++result.Failed;
            qCWarning(lcLookup) << "RIC record" << record + 1 << callText << "not saved:" << error.Message();
        }
    }
    transaction.Commit();
    return result;
}
