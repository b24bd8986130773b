/*
 * Derives a cell's brushes and strike-out from the flags of its row. RoleData asks Background for
 * a colour, and Background leaves the choice to one of two schemes. Both schemes start from the
 * grid colour and overwrite it as their rules match, so a later rule wins over an earlier one.
 */
#include "logbook/grid/QslCellStyle.h"

#include "widgets/ColorRef.h"
#include "widgets/ReadableTextColor.h"

#include <QBrush>
#include <QFont>

namespace {
const QString kCallColumn = QStringLiteral("CallSign");
}

QslCellStyle::QslCellStyle(const QslColorSettings& settings, int gridColor, int textColor)
    : settings_(settings), gridColor_(gridColor), textColor_(textColor) {}

int QslCellStyle::QslCellColor(int color) const {
    return color == settings_.TransparentColor ? gridColor_ : color;
}

std::optional<int> QslCellStyle::Background(const QslRowFlags& row, const QString& column) const {
    if (!row.HasQslRec)
        return std::nullopt;
    return settings_.NewScheme ? NewSchemeColor(row, column) : OlderSchemeColor(row, column);
}

QVariant QslCellStyle::RoleData(const QslRowFlags& row, const QString& column, int role) const {
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        // The text colour is chosen against this same background, so both roles must start from
        // it.
        const QColor background = ColorFromColorRef(Background(row, column).value_or(gridColor_));
        if (role == Qt::BackgroundRole)
            return QBrush(background);
        return QBrush(
            ReadableTextColor(background, textColor_ < 0 ? QColor() : ColorFromColorRef(textColor_)));
    }
    if (role != Qt::FontRole || !StrikeOut(row, column))
        return QVariant();
    QFont font;
    font.setStrikeOut(true); // resolved against the view's font: only the strike-out is set
    return font;
}

bool QslCellStyle::StrikeOut(const QslRowFlags& row, const QString& column) const {
    return row.HasQslRec && !row.ValidDx && column == kCallColumn;
}

// For any other state the caller's colour comes back unchanged.
int QslCellStyle::SentStateColor(const QString& qslSentAdv, int color) const {
    if (qslSentAdv == QLatin1String("T"))
        return QslCellColor(settings_.SentColor);
    if (qslSentAdv == QLatin1String("Q"))
        return QslCellColor(settings_.QueuedColor);
    if (qslSentAdv == QLatin1String("N"))
        return QslCellColor(settings_.DoNotSendColor);
    return color;
}

int QslCellStyle::NewSchemeColor(const QslRowFlags& row, const QString& column) const {
    int color = gridColor_;
    if (settings_.SentColumn == QLatin1String("ALL") || column == settings_.SentColumn)
        color = SentStateColor(row.QslSentAdv, color);
    // Runs after the sent rule and so overrides it where both cover the column. With SentColumn
    // "ALL", state "T" and only LotwRec set, the "QSL" cell gets LotwColor; with nothing received
    // it keeps SentColor.
    if (column == settings_.ReceivedColumn) {
        const bool r = row.QslRec, l = row.LotwRec, e = row.EqslRec;
        // The fullest combinations are tested first; a plain test of r placed earlier would hide
        // the ones that include it.
        if (r && e && l)
            color = QslCellColor(settings_.CardLotwEqslColor);
        else if (r && l)
            color = QslCellColor(settings_.CardLotwColor);
        else if (r && e)
            color = QslCellColor(settings_.CardEqslColor);
        else if (r)
            color = QslCellColor(settings_.CardColor);
        else if (l && e)
            color = QslCellColor(settings_.LotwEqslColor);
        else if (l)
            color = QslCellColor(settings_.LotwColor);
        else if (e)
            color = QslCellColor(settings_.EqslColor);
    }
    return color;
}

int QslCellStyle::OlderSchemeColor(const QslRowFlags& row, const QString& column) const {
    int color = gridColor_;
    // EqslRec does not count as confirmation in this scheme; it only recolours the call sign cell,
    // last of all. A confirmed row in state "Q" gets ConfirmedColor, so its queued state does not
    // show.
    const bool confirmed = row.QslRec || row.LotwRec;
    if (confirmed && row.QslSentAdv == QLatin1String("T"))
        color = QslCellColor(settings_.ConfirmedSentColor);
    else if (confirmed)
        color = QslCellColor(settings_.ConfirmedColor);
    else
        color = SentStateColor(row.QslSentAdv, color);
    if (column == kCallColumn && row.EqslRec)
        color = QslCellColor(settings_.EqslCallColor);
    return color;
}
