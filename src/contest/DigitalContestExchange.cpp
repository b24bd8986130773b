#include "contest/DigitalContestExchange.h"

#include <utility>

QString DigitalContestExchange::Exchange(const Parts& p) {
    switch (p.Kind) {
    case 1:
        return p.Number;
    case 2:
        return p.Number + p.TextLast;
    case 3:
        return p.TextLast;
    case 4:
        return p.TextFirst + p.Number + p.TextLast;
    default:
        return {};
    }
}

QString DigitalContestExchange::Doubled(const Parts& p) {
    const QString x = Exchange(p);
    const QString twice = x + QLatin1Char(' ') + x;
    return p.UseRst ? p.Rst + QLatin1Char(' ') + twice : twice;
}

QString DigitalContestExchange::Fill(const QString& text, const Parts& p, const Station& s) {
    const std::pair<const char*, QString> tokens[] = {
        {"<AUTONUMBER>", Doubled(p)},
        {"<NAME>", s.Name},
        {"<QTH>", s.Qth},
        {"<MYCALL>", s.MyCall},
        {"<MYNAME>", s.MyName},
        {"<MYQTH>", s.MyQth},
        {"<MYWWLOC>", s.MyGrid},
        {"<RST>", p.UseRst ? p.Rst : QString()},
        {"<TEXTFIRST>", p.TextFirst},
        {"<NUMBER>", p.Number},
        {"<TEXTLAST>", p.TextLast},
    };
    QString filled = text;
    for (const auto& [token, value] : tokens)
        filled.replace(QLatin1String(token), value, Qt::CaseInsensitive);
    return filled;
}

QString DigitalContestExchange::NormalizeReceivedNumber(const QString& text, bool useRst, const QString& rst) {
    if (!useRst)
        return text;
    const QString r = rst.trimmed();
    QString t = text.toUpper();
    if (t.trimmed().isEmpty())
        return t;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')))
            c = QLatin1Char(' ');
    }
    t = t.simplified();
    if (!t.contains(QLatin1Char(' '))) {
        if (t.size() > r.size() && t.startsWith(r))
            t.insert(r.size(), QLatin1Char(' '));
        if (!t.contains(QLatin1Char(' ')))
            t = r + QLatin1Char(' ') + t;
    }
    return t;
}
