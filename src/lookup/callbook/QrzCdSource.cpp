/*
 * Takes a name and a QTH from the CD's line for the call. An empty line, the answer for an absent
 * call, splits into no items and leaves the answer unchanged.
 */
#include "lookup/callbook/QrzCdSource.h"

#include "lookup/callbook/CallbookFillRule.h"
#include "lookup/callbook/CallbookSettings.h"
#include "lookup/callbook/QrzCdBook.h"

#include <QRegularExpression>
#include <QStringList>

void QrzCdSource::Find(const QString& call, TFindCallbook& answer) {
    if ((!answer.Name.isEmpty() && !answer.QTH.isEmpty()) || !book_ || !settings_.FindQrz())
        return;
    FillFromQrzLine(book_->QrzCdLookup(call), answer);
}

void QrzCdSource::FillFromQrzLine(const QString& line, TFindCallbook& answer) {
    // Each comma and each line break ends an item; a break at the very end opens no new one.
    QString text = line;
    text.replace(QLatin1Char(','), QLatin1Char('\n'));
    // The pair \r\n stands first so that it counts as one break and not as two with an empty item
    // between.
    QStringList items = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    if (items.size() <= 10)
        return;
    // The last name stands in only when the first name is blank; the two are not joined.
    if (!CallbookFillRule::IsBlank(items[3]))
        CallbookFillRule::Fill(answer.Name, items[3]);
    else
        CallbookFillRule::Fill(answer.Name, items[1]);
    CallbookFillRule::Fill(answer.QTH, items[9]);
}
