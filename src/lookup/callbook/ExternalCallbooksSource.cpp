/*
 * Both writes and reads the twelve-item answer text: AnswerText() lays the fields out and
 * FillFromExternalAnswer() takes them back, so the item numbers must change in both together.
 * Find() merges the answers one after another in the order the search returns them.
 */
#include "lookup/callbook/ExternalCallbooksSource.h"

#include "lookup/callbook/CallbookFillRule.h"
#include "lookup/callbook/CallbookSettings.h"
#include "lookup/callbook/ExternalCallbookSearch.h"

void ExternalCallbooksSource::Find(const QString& call, TFindCallbook& answer) {
    if (!search_ || !settings_.ExtCallbook())
        return;
    for (const QString& text : search_->SearchAll(call))
        FillFromExternalAnswer(text, answer);
}

void ExternalCallbooksSource::FillFromExternalAnswer(const QString& text, TFindCallbook& answer) {
    // Empty items are kept by split(), so a missing value does not shift the ones after it.
    const QStringList items = text.split(QLatin1Char(','));
    if (items.size() < 12)
        return;
    CallbookFillRule::Fill(answer.Name, items[2]);
    CallbookFillRule::Fill(answer.QTH, items[3]);
    CallbookFillRule::Fill(answer.Grid, items[4]);
    CallbookFillRule::Fill(answer.State, items[6]);
    CallbookFillRule::Fill(answer.QSLVia, items[10]);
}

QString ExternalCallbooksSource::AnswerText(const TFindCallbook& fields) {
    // A comma inside a value would shift the items after it.
    const auto item = [](QString value) { return value.replace(QLatin1Char(','), QLatin1Char(' ')); };
    // Unused items stay empty but are still joined: call Q1ABC with only the name Ann gives
    // "Q1ABC,,Ann,,,,,,,,,".
    QStringList items(12);
    items[0] = item(fields.Callsign);
    items[2] = item(fields.Name);
    items[3] = item(fields.QTH);
    items[4] = item(fields.Grid);
    items[6] = item(fields.State);
    items[10] = item(fields.QSLVia);
    return items.join(QLatin1Char(','));
}
