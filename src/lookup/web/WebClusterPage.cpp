#include "lookup/web/WebClusterPage.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace {

bool IsSpotLine(const QString& line) {
    return line.size() >= 22 && line[20] == QLatin1Char('.') && line[19].isDigit() && line[21].isDigit();
}

QString CleanSpotLine(QString line) {
    line = line.trimmed();
    while (line.size() > 1) {
        const qsizetype open = line.indexOf(QLatin1Char('<'));
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        line.remove(open, close - open + 1);
    }
    line.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    line.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    return line;
}

QString WithoutControls(const QString& text) {
    QString clean;
    for (const QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() != 127)
            clean += c;
    }
    return clean.trimmed();
}

} // namespace

QString WebClusterPage::DefaultPageUrl() {
    return QStringLiteral("https://www.dxsummit.fi/DxSpots.aspx?count=25&range=1");
}

QString WebClusterPage::DefaultSpotHost() {
    return QStringLiteral("https://www.dxsummit.fi");
}

std::optional<QStringList> WebClusterPage::SpotLines(const QString& page) {
    QStringList lines = page.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    QStringList kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype pre = lines[i].indexOf(QStringLiteral("<PRE>"), 0, Qt::CaseInsensitive);
        if (pre < 0)
            continue;
        kept << lines[i].mid(pre + 5);
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            if (lines[j].contains(QStringLiteral("</PRE>"), Qt::CaseInsensitive))
                return kept;
            const QString line = CleanSpotLine(lines[j]);
            if (IsSpotLine(line))
                kept << line;
        }
    }
    return std::nullopt;
}

bool WebClusterPage::DownloadWebCluster(const Fetch& fetch, const QString& pageUrl, const QString& spotFile) {
    const HttpResult reply = fetch(pageUrl);
    if (!reply.Ok)
        return false;
    const std::optional<QStringList> lines = SpotLines(TextCodec::Decode(reply.Body).text);
    if (!lines)
        return false;
    QSaveFile file(spotFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(TextCodec::Encode(lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                 TextCodec::Form::CodePage));
    return file.commit();
}

QString WebClusterPage::SpotUrl(const QString& host, const Spot& spot) {
    const QString own = WithoutControls(spot.OwnCall);
    const QString dx = WithoutControls(spot.DxCall);
    const QString freq = WithoutControls(spot.Freq);
    if (own.isEmpty() || dx.isEmpty() || freq.isEmpty())
        return {};
    const auto q = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value, "/"));
    };
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/SendSpot.aspx?callSign=") + q(own) + QStringLiteral("&dxCallSign=") +
           q(dx) + QStringLiteral("&frequency=") + q(freq) + QStringLiteral("&info=") +
           q(WithoutControls(spot.Info));
}

bool WebClusterPage::SendWebSpot(const Fetch& fetch, const QString& host, const Spot& spot, QString* error) {
    const QString url = SpotUrl(host, spot);
    if (url.isEmpty()) {
        if (error)
            *error = QStringLiteral("The spot needs your call, the DX call and the frequency.");
        return false;
    }
    const HttpResult reply = fetch(url);
    if (!reply.Ok) {
        if (error)
            *error = QStringLiteral("The web cluster did not take the spot: ") + reply.Error;
        return false;
    }
    return true;
}
