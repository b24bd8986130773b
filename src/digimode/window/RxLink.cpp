/*
 * Finds the address under a text column and opens it if it is a web address. AddressAt accepts any
 * scheme, so the restriction to http and https is made in WebUrl, which Open asks before it calls
 * the desktop.
 */
#include "digimode/window/RxLink.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace RxLink {

QString AddressAt(const QString& line, int column)
{
    if (column < 0 || column >= line.size() || line.at(column).isSpace())
        return {};
    int from = column;
    while (from > 0 && !line.at(from - 1).isSpace())
        --from;
    int to = column;
    while (to < line.size() && !line.at(to).isSpace())
        ++to;
    // from is the first character and to is one past the last: in "go file:a now" column 5 gives 3
    // and 9, so six characters are taken.
    const QString word = line.mid(from, to - from);
    static const QRegularExpression address(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*:\\S+|www\\.\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return address.match(word).hasMatch() ? word : QString();
}

QUrl WebUrl(const QString& address)
{
    const QString text = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                             ? QStringLiteral("http://") + address
                             : address;
    // StrictMode makes a malformed address invalid instead of repairing it.
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

bool Open(const QString& address)
{
    const QUrl url = WebUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace RxLink
