/*
 * Turns one call-book result into list lines, comment text, a browser address and the call to ask
 * a picture for, and looks after the sorted list of calls without a picture. No state is kept
 * here: AddNoPictureCall and PruneNoPictureCalls change the caller's own list in place, and both
 * rely on it staying sorted.
 */
#include "lookup/web/WebCallbookResultText.h"

#include "core/EntryTextHelpers.h"

#include <algorithm>

namespace WebCallbookResultText {

QStringList ResultLines(const TWebCallbookResult& r) {
    if (!r.ErrorText.isEmpty())
        return {QStringLiteral("   Error: ") + r.ErrorText};
    return {
        QStringLiteral(" CallSign: ") + r.Call,     QStringLiteral("  Country: ") + r.Country,
        QStringLiteral("     Name: ") + r.Name,     QStringLiteral("    Addr1: ") + r.Addr1,
        QStringLiteral("    Addr2: ") + r.Addr2,    QStringLiteral("     Grid: ") + r.Grid,
        QStringLiteral("Home Page: ") + r.HomePage, QStringLiteral("      RDA: ") + r.Rda,
        QStringLiteral("    Phone: ") + r.Phone,    QStringLiteral("   E-mail: ") + r.Email,
        QStringLiteral("      ICQ: ") + r.Icq,      QStringLiteral("  QSL Via: ") + r.QslVia,
        QStringLiteral(" Birthday: ") + r.Birthday, QStringLiteral(" Comments: ") + r.Comments,
    };
}

TWebCallbookResult ForLanguage(TWebCallbookResult r, int language) {
    if (language == 1 || language == 5)
        return r;
    for (QString* text : {&r.Name, &r.Addr1, &r.Addr2, &r.Country, &r.Comments})
        *text = TransliterateCyrillic(*text);
    return r;
}

QString CommentsText(const TWebCallbookResult& r) {
    QString text;
    for (const QString& value : {r.Name, r.Addr1, r.Addr2, r.HomePage, r.Email, r.Phone}) {
        if (!value.isEmpty())
            text += value + QLatin1Char('\n');
    }
    return text;
}

QUrl WebAddress(const QString& word) {
    const QString text = word.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    return url;
}

void PruneNoPictureCalls(QStringList& calls) {
    if (calls.size() <= 500)
        return;
    // Goes from high to low so that a removal never shifts an index still to be visited. Indexes
    // 100, 98 ... 0 are 51 entries, so a list of 501 shrinks to 450 and keeps its order.
    for (int i = 100; i >= 0; i -= 2)
        calls.removeAt(i);
}

void AddNoPictureCall(QStringList& calls, const QString& call) {
    // The binary search needs a sorted list. It yields the first entry not less than the call,
    // which is either the duplicate to skip or the place that keeps the order.
    const auto at = std::lower_bound(calls.begin(), calls.end(), call);
    if (at == calls.end() || *at != call)
        calls.insert(at, call);
}

QString PictureCall(const QString& call) {
    return call.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).trimmed();
}

} // namespace WebCallbookResultText
