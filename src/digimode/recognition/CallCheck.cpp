/*
 * Works out the colour, caption and worked status of one call. Check first settles the own call
 * and, outside contest mode, a cached answer; otherwise it asks the sources for territory and
 * worked status, and FromLog then refines the colour and fills the marker from earlier contacts or
 * the contest judge. The result is appended to a cache list held by reference. The marks around
 * the previous contact stay inside the cached caption, so a cached answer still tells of it.
 */
#include "digimode/recognition/CallCheck.h"

#include "core/FrequencyConversion.h"
#include "core/MaidenheadLocator.h"
#include "digimode/DigimodeLogging.h"
#include "data/CallStatusLines.h"
#include "lookup/DxccWorkedStatus.h"

#include <exception>

bool CallCheckResult::HasPreviousContact() const {
    return Caption.contains(QLatin1String("!^")) && Caption.contains(QLatin1String("^!"));
}

QString CallCheckResult::ShownCaption() const {
    QString shown = Caption;
    // Each two-character mark shrinks to one blank, so "!^ x^!" becomes two blanks, "x" and one
    // blank. A mark that is absent is passed over.
    for (const QLatin1String mark : {QLatin1String("!^"), QLatin1String("^!")})
        if (const qsizetype at = shown.indexOf(mark); at >= 0)
            shown.replace(at, 2, QLatin1Char(' '));
    return shown;
}

CallCheck::CallCheck(CallCheckSources& sources, QStringList& cache) : sources_(sources), cache_(cache) {}

QString CallCheck::StatusMarker(const ContestCallRow& row) {
    return QLatin1String("!^ ") + row.QSODate.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' ') +
           FrequencyToBandName(row.QSOBand) + QLatin1Char(' ') + row.QSOMode + QLatin1String("^!");
}

// A status outside the listed ones returns the current colour, so the starting colour chosen in
// Check survives.
int CallCheck::StatusColor(int status, const CallCheckColors& colors, int current) {
    switch (status) {
    case DxccWorkedStatus::NewCountry:
        return colors.NewCountry;
    case DxccWorkedStatus::NewBandAndMode:
    case DxccWorkedStatus::NewMode:
    case DxccWorkedStatus::NewBand:
        return colors.NewCountryOnBandOrMode;
    case DxccWorkedStatus::WorkedBandAndMode:
    case DxccWorkedStatus::WorkedApart:
        return colors.NewCall;
    default:
        return current;
    }
}

CallCheckResult CallCheck::Check(const CallCheckRequest& request, const CallCheckColors& colors) {
    CallCheckResult result;
    // Only the own call is trimmed and upper-cased here; the requested call must already be in
    // that form to match.
    if (request.Call == request.OwnCall.trimmed().toUpper()) {
        result.Skipped = true;
        return result;
    }
    // This starting colour stands when no territory is found or the band or mode is missing.
    result.Color = request.ContestMode ? colors.NewCall : colors.Worked;
    CallStatusLines::Thin(cache_);
    const QString band = FrequencyToDigiBand(request.BandText);
    // A band of "0" counts as missing, like an empty one. The worked status and the log are then
    // left alone, but a caption is still built and cached.
    result.BandModeMissing = band.isEmpty() || band == QLatin1String("0") || request.Mode.isEmpty();
    const QString name = CallStatusLines::Name(request.Call, band, request.Mode);
    // Contest mode asks the log each time: the repeat rules and the tour change the answer.
    if (!request.ContestMode) {
        // A hit fills only these fields: Territory, CountryText, StatusText, Found and
        // TerritoryFound keep their defaults. Callers that need the previous contact can still ask
        // HasPreviousContact, which reads the caption.
        if (const auto cached = CallStatusLines::Find(cache_, name)) {
            result.FromCache = true;
            result.Caption = cached->Caption;
            result.Color = cached->Color;
            result.Worked = cached->Worked;
            result.Status = cached->Status;
            return result;
        }
    }
    QString marker;
    result.TerritoryFound = sources_.FindTerritory(request.Call, request.Today, result.Territory);
    if (result.TerritoryFound) {
        const TFindTerritory& t = result.Territory;
        result.CountryText = t.Country + QLatin1String(", ") + t.Continent;
        if (!result.BandModeMissing) {
            result.Status = sources_.GetDxccWorkedStatus(band, request.Mode, result.Worked, request.Call);
            result.Color = StatusColor(result.Status, colors, result.Color);
            result.StatusText = DxccWorkedStatus::WorkedStatusText(QStringLiteral("DX"), t.ARRLPrefix, result.Status);
            // Has to follow StatusColor, because contacts with the call itself override the colour
            // given for its country.
            FromLog(request, colors, band, result, marker);
        }
    }
    const QChar blank = QLatin1Char(' ');
    if (request.ContestMode)
        result.Caption = blank + request.Call + blank + marker + blank + result.CountryText + blank + result.StatusText;
    else
        result.Caption = blank + request.Call + blank + result.CountryText + blank + result.StatusText + blank + marker;
    CallStatusLines::Fields line;
    line.Caption = result.Caption;
    line.Color = result.Color;
    line.DxccPrefix = result.Territory.ARRLPrefix;
    line.MainPrefix = result.Territory.Prefix;
    line.Continent = result.Territory.Continent;
    line.Worked = result.Worked;
    line.Status = result.Status;
    cache_.append(CallStatusLines::Line(name, line));
    return result;
}

void CallCheck::FromLog(const CallCheckRequest& request, const CallCheckColors& colors, const QString& band,
                        CallCheckResult& result, QString& marker) {
    const TFindTerritory& t = result.Territory;
    const bool plugin = request.ContestMode && judge_ && judge_->PluginLoaded();
    int score = 0;
    if (plugin) {
        ContestCallContext context;
        context.Call = request.Call;
        context.QsoDate = request.QsoDate;
        context.QsoTime = request.QsoTime;
        context.Band = band;
        context.Mode = request.Mode;
        context.Continent = t.Continent.toUpper();
        context.MainPrefix = t.Prefix;
        context.DxccPrefix = t.ARRLPrefix;
        context.CQZone = t.CQZone;
        context.ITUZone = t.ITUZone;
        context.Grid = MaidenheadLocator::FromPosition({t.Latitude, t.Longitude}, 6);
        // Every loaded plug-in is asked, but the score counts only if the plug-in says that it
        // scores contacts itself.
        score = judge_->PluginScore(context);
    }
    // A plug-in that scores contacts decides alone; the log is not read.
    if (plugin && judge_->PluginScores()) {
        // A score of -1 means a repeat. With any other score the country's colour stays and no
        // marker is set.
        if (score == -1) {
            result.Color = colors.Worked;
            result.Found = true;
            marker = QLatin1String(kPluginRepeatMarker);
        }
        return;
    }
    std::vector<ContestCallRow> rows;
    try {
        rows = sources_.LoggedContacts(request.Call);
    } catch (const std::exception& e) {
        // A failed read does not end the check: colour and status found so far stand, and the
        // caption goes out without a previous contact.
        qCWarning(lcDigimode) << "Previous contacts of" << request.Call << "not read:" << e.what();
        return;
    }
    if (rows.empty())
        return;
    if (request.ContestMode) {
        for (const ContestCallRow& row : rows) {
            // Without a judge the first row already settles it as a repeat.
            const bool repeat = judge_ ? judge_->CountsAsRepeat(row, band, request.Mode) : true;
            if (repeat) {
                result.Color = colors.Worked;
                result.Found = true;
                break;
            }
        }
    } else {
        // Any contact sets this colour first; one on the same band and mode then turns it into
        // Worked. A call logged on the same band but in another mode therefore keeps
        // NewCallOnBandOrMode.
        result.Color = colors.NewCallOnBandOrMode;
        for (const ContestCallRow& row : rows) {
            if (FrequencyToDigiBand(row.QSOBand) == band &&
                row.QSOMode.compare(request.Mode, Qt::CaseInsensitive) == 0) {
                result.Color = colors.Worked;
                break;
            }
        }
        result.Found = true;
    }
    // The rows are not empty here and come newest first, so the marker shows the latest contact,
    // even if an older row was the one that matched.
    if (result.Found)
        marker = StatusMarker(rows.front());
}
