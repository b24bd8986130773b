#include "logbook/qsl/QslManagerWebLookup.h"

#include "data/log/QslManagerLookup.h"

#include <QUrlQuery>

QUrl QslManagerWebLookup::RequestUrl(const QString& host, const QString& call) {
    QUrl url(host.trimmed());
    url.setPath(QStringLiteral("/manager/bblogger/bblogger.php"));
    // Encoded in full, so '/', '&' or '#' of a call stay part of the value.
    const QString encoded = QString::fromLatin1(
        QUrl::toPercentEncoding(call.trimmed().toUpper().left(QslManagerLookup::CallWidth)));
    url.setQuery(QStringLiteral("call=") + encoded, QUrl::StrictMode);
    return url;
}

QslManagerWebLookup::Answer QslManagerWebLookup::Parse(const QByteArray& reply) {
    const QString text = QString::fromUtf8(reply).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("----")))
        return {};
    const QStringList fields = text.split(QLatin1Char('|'));
    Answer answer;
    answer.Manager = fields.value(0).trimmed();
    answer.Year = fields.value(1).trimmed();
    answer.Info = fields.value(2).trimmed();
    answer.Found = !answer.Manager.isEmpty();
    return answer;
}

QString QslManagerWebLookup::Question(const Answer& answer) {
    return QStringLiteral("Meneger:") + answer.Manager + QStringLiteral("\r  Year:") + answer.Year +
           QStringLiteral("\r  Info:") + answer.Info;
}
