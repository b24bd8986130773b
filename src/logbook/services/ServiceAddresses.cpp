/*
 * Builds the request addresses for the two confirmation services and picks the useful part out of
 * the eQSL inbox page. Read takes the base addresses from the settings, and the request methods
 * add a fixed path and an encoded query to them. For eQSL the steps follow each other: EqslInbox
 * asks for the page, EqslInboxAnswer::Parse finds the link in it, and EqslFile turns that link
 * into an address or refuses it with an empty one.
 */
#include "logbook/services/ServiceAddresses.h"

#include "widgets/FormStorage.h"

#include <QRegularExpression>

namespace {

constexpr int kEqslLinkCap = 999;

// Trailing slashes go because the callers append paths that begin with one. An address typed
// without a scheme gets https; a scheme that is given is kept, whichever it is.
QString ServiceBase(const QString& address) {
    QString base = address.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base.prepend(QStringLiteral("https://"));
    return base;
}

// Every byte but the unreserved ones percent-encoded: "&", "=", "+" and
// blanks in a password arrive as typed.
QString QueryValue(const QString& value) {
    // For example "a&b" becomes "a%26b", so it cannot end the value and begin another pair.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The pairs must arrive encoded: strict mode does not mend a stray percent sign.
QUrl WithQuery(const QString& address, const QStringList& pairs) {
    QUrl url(address);
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

// Whether a relative path, taken from a folder depth levels below the root,
// steps above the root with its "..".
bool ClimbsAboveRoot(const QString& path, int depth) {
    // From depth 1, "../files/a.adi" goes to 0 and back to 1 and is accepted, while "../../a.adi"
    // reaches -1. The last segment names the file and adds no level.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        if (segment == QLatin1String(".."))
            --depth;
        else if (segment != QLatin1String(".") && i + 1 < segments.size())
            ++depth;
        // Tested after every segment, so going down again later does not make up for a climb.
        if (depth < 0)
            return true;
    }
    return false;
}

} // namespace

ServiceAddresses ServiceAddresses::Read(const FormStorage& storage) {
    ServiceAddresses addresses;
    const QString window = QStringLiteral("TfmSendQSOstoLotW");
    const QString lotw = storage.ReadValue(window, QStringLiteral("LotwServiceAddress"), QString()).toString();
    const QString eqsl = storage.ReadValue(window, QStringLiteral("EqslServiceAddress"), QString()).toString();
    // A setting of blanks only leaves the default in place.
    if (!lotw.trimmed().isEmpty())
        addresses.Lotw = lotw.trimmed();
    if (!eqsl.trimmed().isEmpty())
        addresses.Eqsl = eqsl.trimmed();
    return addresses;
}

// The date carries hyphens here, while EqslInbox writes its own without them.
QUrl ServiceAddresses::LotwReport(const QString& user, const QString& password, const QDate& since) const {
    return WithQuery(ServiceBase(Lotw) + QStringLiteral("/lotwuser/lotwreport.adi"),
                     {QStringLiteral("login=") + QueryValue(user), QStringLiteral("password=") + QueryValue(password),
                      QStringLiteral("qso_query=1"), QStringLiteral("qso_withown=yes"),
                      QStringLiteral("qso_qsldetail=yes"),
                      QStringLiteral("qso_qslsince=") + since.toString(QStringLiteral("yyyy-MM-dd")),
                      QStringLiteral("qso_owncall=")});
}

QUrl ServiceAddresses::EqslInbox(const QString& user, const QString& password, const QDate& since) const {
    return WithQuery(ServiceBase(Eqsl) + QStringLiteral("/qslcard/DownloadInbox.cfm"),
                     {QStringLiteral("Username=") + QueryValue(user), QStringLiteral("Password=") + QueryValue(password),
                      QStringLiteral("RcvdSince=") + since.toString(QStringLiteral("yyyyMMdd"))});
}

// The link comes from a web page, so it is checked as text, then as a parsed path, then once more
// after resolving. The leading slash test also refuses links that begin with two slashes and name
// a host.
QUrl ServiceAddresses::EqslFile(const QString& link) const {
    if (link.isEmpty() || link.size() > kEqslLinkCap || link.startsWith(QLatin1Char('/')) ||
        link.contains(QLatin1Char('\\')))
        return {};
    const QUrl relative(link, QUrl::StrictMode);
    // The depth is 1 because the link is resolved from the qslcard folder, one level below the
    // root.
    if (!relative.isValid() || !relative.isRelative() || !relative.host().isEmpty() ||
        ClimbsAboveRoot(relative.path(), 1))
        return {};
    // The inbox page links from its folder: "../downloadedfiles/..." lies beside it.
    const QUrl base(ServiceBase(Eqsl) + QStringLiteral("/qslcard/"));
    const QUrl file = base.resolved(relative);
    // Whatever the path checks let through must still point to the same scheme, host and port.
    if (file.host() != base.host() || file.scheme() != base.scheme() || file.port() != base.port())
        return {};
    return file;
}

QUrl ServiceAddresses::LotwAccountPage() const {
    return QUrl(ServiceBase(Lotw) + QStringLiteral("/lotwuser/default"));
}

QUrl ServiceAddresses::EqslAccountPage() const {
    return QUrl(ServiceBase(Eqsl) + QStringLiteral("/qslcard/LoginFinish.cfm"));
}

// The first line with the file marker decides, and its first quoted text is the link. If that line
// has no pair of quotes both members stay empty; the heading is looked for only when no line has
// the marker.
EqslInboxAnswer EqslInboxAnswer::Parse(const QString& page) {
    EqslInboxAnswer answer;
    for (const QStringView line : QStringView(page).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String(">.ADI file<")))
            continue;
        const qsizetype open = line.indexOf(QLatin1Char('"'));
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('"'), open + 1);
        if (close > open)
            answer.Link = line.mid(open + 1, close - open - 1).toString();
        return answer;
    }
    // The shortest match stops at the first closing tag, and the heading may run over several
    // lines.
    static const QRegularExpression heading(QStringLiteral("<h3[^>]*>(.*?)</h3>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = heading.match(page);
    if (match.hasMatch()) {
        // Inner tags are dropped and blanks run together, so the result can be compared with
        // NoEntriesText as a whole.
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        answer.Heading = match.captured(1).remove(tags).simplified();
    }
    return answer;
}
