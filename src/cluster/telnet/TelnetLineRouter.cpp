#include "cluster/telnet/TelnetLineRouter.h"

#include "cluster/spots/ClusterSpotLine.h"
#include "core/FrequencyConversion.h"

#include <optional>

namespace {

// The line without blanks, cut to its first characters, upper-cased.
QString Squeezed(const QString& line, int length) {
    QString out;
    out.reserve(length);
    for (const QChar ch : line) {
        if (ch == QLatin1Char(' '))
            continue;
        out.append(ch.toUpper());
        if (out.size() == length)
            break;
    }
    return out;
}

bool IsSpot(const QString& line) {
    return Squeezed(line, 4).contains(QLatin1String("DXDE"));
}

} // namespace

void TelnetLineRouter::Batch::Append(const Batch& later) {
    Node += later.Node;
    Talk += later.Talk;
    Announcements += later.Announcements;
    Forecast += later.Forecast;
    SpotLines += later.SpotLines;
    Answers += later.Answers;
}

void TelnetLineRouter::Start(const Login& login) {
    login_ = login;
    login_.OwnCall = login.OwnCall.trimmed().toUpper();
    login_.Name = login.Name.trimmed();
    loggingIn_ = true;
    answeredEnter_ = answeredName_ = answeredPassword_ = answeredSkimmer_ = false;
}

bool TelnetLineRouter::IsNodePrompt(const QString& upper) const {
    if (!upper.contains(QLatin1Char('>')))
        return false;
    const QString name = login_.Name.toUpper();
    return (!login_.OwnCall.isEmpty() && upper.startsWith(login_.OwnCall)) ||
           (!name.isEmpty() && upper.startsWith(name));
}

void TelnetLineRouter::Answer(const QString& upper, QStringList& answers) {
    if (!loggingIn_)
        return;
    if (!answeredEnter_ && upper.contains(QLatin1String("PRESS ENTER"))) {
        answeredEnter_ = true;
        answers << QString();
    }
    if (!answeredName_ && !login_.Name.isEmpty() &&
        (upper.contains(QLatin1String("CALL:")) || upper.contains(QLatin1String("CALLSIGN:")) ||
         upper.contains(QLatin1String("LOGIN:")))) {
        answeredName_ = true;
        answers << login_.Name;
    }
    if (!answeredPassword_ && upper.contains(QLatin1String("PASSWORD:"))) {
        answeredPassword_ = true;
        if (login_.Password.trimmed().isEmpty())
            answers << QString() << QString();
        else
            answers << login_.Password;
    }
    if (!answeredSkimmer_ && !login_.Password.isEmpty() &&
        upper.contains(QLatin1String("CW SKIMMER TELNET CLUSTER POR"))) {
        answeredSkimmer_ = true;
        answers << login_.Password;
    }
}

QStringList TelnetLineRouter::AnswerPrompt(const QString& pending) {
    QStringList answers;
    if (pending.endsWith(QLatin1String(": ")) && !IsSpot(pending))
        Answer(pending.toUpper(), answers);
    return answers;
}

QString TelnetLineRouter::SpotBand(const QString& line) {
    const std::optional<double> khz = ClusterSpotLine::FrequencyOf(line);
    if (!khz)
        return {};
    bool ok = false;
    const QString band = FrequencyToDigiBand(QString::number(*khz / 1000.0, 'f', 5), &ok);
    return ok ? band : QString();
}

QString TelnetLineRouter::SkimmerClickSpot(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto word = [&words](int number) { return words.value(number - 1); };
    QString call = word(9);
    call.remove(QLatin1Char('"'));
    if (call.isEmpty())
        return {};
    QString time = word(5);
    time.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return QStringLiteral("DX de SKIMMER:") + word(11).rightJustified(10) + QStringLiteral("  ") +
           call.leftJustified(13) + QStringLiteral("Clicked").leftJustified(31) + time;
}

TelnetLineRouter::Batch TelnetLineRouter::Route(const QStringList& lines) {
    Batch batch;
    for (QString line : lines) {
        // Only a login reads the whole line upper-cased.
        const QString upper = loggingIn_ ? line.toUpper() : QString();
        Answer(upper, batch.Answers);
        const bool talk = !login_.OwnCall.isEmpty() &&
                          QStringView(line).trimmed().startsWith(login_.OwnCall, Qt::CaseInsensitive) &&
                          !line.contains(QLatin1Char('>'));
        const bool announcement = Squeezed(line, 6).contains(QLatin1String("TOALL"));
        const QString k4 = Squeezed(line, 4);
        const bool forecast = k4.contains(QLatin1String("WWV")) || k4.contains(QLatin1String("WCY"));
        bool spot = k4.contains(QLatin1String("DXDE"));
        if (const qsizetype marker = line.indexOf(QLatin1String("-#")); spot && marker >= 0)
            line.remove(marker, 2); // the skimmer's mark after the spotter's call
        if (talk)
            batch.Talk << line;
        if (announcement) {
            const QString clicked = line.contains(QLatin1String("To ALL de SKIMMER")) ? SkimmerClickSpot(line)
                                                                                      : QString();
            if (clicked.isEmpty()) {
                batch.Announcements << line;
            } else {
                line = clicked;
                spot = true;
            }
        }
        if (forecast)
            batch.Forecast << line;
        NodeLine shown{line};
        if (spot) {
            loggingIn_ = false;
            const QString band = SpotBand(line);
            if (band.isEmpty()) {
                shown.Kind = NodeLine::Tint::NoFrequency;
            } else {
                shown.Kind = NodeLine::Tint::Band;
                for (int row = 1; row <= TBandTable::RowCount; ++row) {
                    const TBandRecord& record = ProgramBandTable().Row(row);
                    if (record.MhzText == band && record.Telnet == 1)
                        shown.BandColor = record.Color;
                }
                batch.SpotLines << line;
            }
        } else if (loggingIn_ && IsNodePrompt(upper)) {
            loggingIn_ = false;
        }
        batch.Node << shown;
    }
    return batch;
}
