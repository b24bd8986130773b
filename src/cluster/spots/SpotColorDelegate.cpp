#include "cluster/spots/SpotColorDelegate.h"

#include "cluster/spots/TelnetSpotModel.h"
#include "core/BandTable.h"
#include "widgets/ColorRef.h"
#include "widgets/GroupRowsProxy.h"

SpotColorDelegate::SpotColorDelegate(const TBandTable& bands, int callColumn, int statusColumn,
                                     QObject* parent)
    : QStyledItemDelegate(parent), bands_(bands), callColumn_(callColumn), statusColumn_(statusColumn) {}

SpotColorDelegate::CellStyle SpotColorDelegate::StyleOf(const QModelIndex& index) const {
    CellStyle style;
    style.Text = colors_.GridFont;
    const double khz = index.data(TelnetSpotModel::FreqRole).toDouble();
    TBandRecord band;
    if (bands_.FindBandRecord(bands_.FrequencyToDigiBand(QString::number(khz / 1000.0, 'f', 5)), band) &&
        band.Color != 0)
        style.Text = ColorFromColorRef(band.Color);
    const QString hint = index.data(TelnetSpotModel::HintRole).toString().trimmed();
    const int status = index.data(TelnetSpotModel::StatusRole).toInt();
    if (index.column() == callColumn_) {
        if (hint == QLatin1String("*")) {
            style.Text = colors_.GridFont;
        } else if (hint == QLatin1String("*!")) {
            style.Text = colors_.GridFont;
            style.Underline = true;
        } else {
            style.Bold = true;
            if (colors_.ShowStatusColor)
                style.Text = colors_.NewCall;
        }
        if (colors_.ShowStatusColor) {
            if (status == 0)
                style.Text = colors_.NewCountry;
            else if (status == 2 || status == 3 || status == 4)
                style.Text = colors_.NewOnBandOrMode;
        }
    }
    if (index.column() == statusColumn_) {
        if (colors_.ShowQslInfo && status != 0 &&
            index.data(TelnetSpotModel::QslRole).toString() == QLatin1String("0"))
            style.Background = colors_.QslNeeded;
        if (index.data(TelnetSpotModel::NeedToWorkRole).toInt() == 1)
            style.Background = colors_.NewInBandMap;
    }
    return style;
}

void SpotColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A group's header row is drawn as the grid's own text, never as a spot.
    if (index.data(GroupRowsProxy::GroupHeaderRole).toBool())
        return;
    const CellStyle style = StyleOf(index);
    if (style.Text.isValid()) {
        option->palette.setColor(QPalette::Text, style.Text);
        option->palette.setColor(QPalette::HighlightedText, style.Text);
    }
    option->font.setBold(style.Bold);
    option->font.setUnderline(style.Underline);
    if (style.Background.isValid())
        option->backgroundBrush = style.Background;
}
