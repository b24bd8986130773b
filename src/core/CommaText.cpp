#include "core/CommaText.h"

namespace {
bool NeedsQuotes(const QString& item) {
    for (const QChar c : item) {
        if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}
} // namespace

QString CommaText(const QStringList& items) {
    QStringList parts;
    parts.reserve(items.size());
    for (const QString& item : items) {
        if (NeedsQuotes(item)) {
            QString quoted = item;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

QStringList SplitCommaText(const QString& text) {
    QStringList items;
    const auto blank = [&](qsizetype i) { return i < text.size() && text[i].unicode() <= ' '; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    while (i < text.size()) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            for (++i; i < text.size(); ++i) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                        ++i;
                    else {
                        ++i;
                        break;
                    }
                }
                item += text[i];
            }
        } else {
            const qsizetype start = i;
            while (i < text.size() && text[i].unicode() > ' ' && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (blank(i))
            ++i;
        if (i < text.size() && text[i] == QLatin1Char(',')) {
            if (i + 1 == text.size())
                items << QString();
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}
