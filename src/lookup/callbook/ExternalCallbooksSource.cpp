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
    const QStringList items = text.split(QLatin1Char(','));
    if (items.size() < 12)
        return;
    CallbookFillRule::Fill(answer.Name, items[2]);
    CallbookFillRule::Fill(answer.QTH, items[3]);
    CallbookFillRule::Fill(answer.Grid, items[4]);
    CallbookFillRule::Fill(answer.State, items[6]);
    CallbookFillRule::Fill(answer.QSLVia, items[10]);
}
