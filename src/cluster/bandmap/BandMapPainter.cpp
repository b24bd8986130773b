/*
 * Draws one band into an image with the lowest kHz at the bottom, and reports where each label
 * landed. Paint clears the image, draws the scale, then visits the slots in rising frequency, so a
 * label needs to clear only the one before it. HitTest searches the list Paint returned, which
 * therefore fits only the drawing made in the same call. BandMapView supplies the range and the
 * pixels per kHz, and the columns are fixed offsets from kMapScaleX.
 */
#include "cluster/bandmap/BandMapPainter.h"

#include "cluster/bandmap/BandMapPictures.h"
#include "cluster/bandmap/BandMapView.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kMapScaleX = BandMapView::Scale;
constexpr int kMapTopY = 10;

// Gives MHz with three decimals, padded to six characters so the points line up: 14050 becomes
// "14.050" and 1800 becomes " 1.800".
QString BandMapScaleLabel(int khz) {
    return QString::number(khz / 1000.0, 'f', 3).rightJustified(6, QLatin1Char(' '));
}

class BandMapWriter {
public:
    BandMapWriter(QPainter& painter, const QFont& font)
        : painter_(painter), font_(font), ascent_(QFontMetrics(font).ascent()) {}

    // Text whose top-left corner is at (x, y).
    void Text(int x, int y, const QString& text, const QColor& colour, bool bold = false,
              bool underline = false) {
        QFont font = font_;
        font.setBold(bold);
        font.setUnderline(underline);
        if (font != painter_.font())
            painter_.setFont(font);
        painter_.setPen(colour);
        // drawText takes the baseline, so the ascent is added to turn the caller's top edge into
        // one.
        painter_.drawText(x, y + ascent_, text);
    }

private:
    QPainter& painter_;
    QFont font_;
    int ascent_;
};

void DrawBandMapScale(QPainter& painter, BandMapWriter& writer, const BandMapView& view,
                      const BandMapStyle& style) {
    const int bottom = view.Bottom();
    painter.setPen(style.Font);
    painter.drawLine(kMapScaleX, bottom, kMapScaleX, kMapTopY);
    painter.drawLine(kMapScaleX, bottom, kMapScaleX - 15, bottom);
    writer.Text(kMapScaleX - 60, bottom - 6, BandMapScaleLabel(view.LowKhz()), style.Font);
    const QImage& segment = BandMapPictures::ScaleSegment();
    int tick = 0;
    // Each step goes up one kHz; the loop needs a positive PixelsPerKhz to reach the top.
    for (int y = bottom, khz = view.LowKhz(); y >= kMapTopY; y -= view.PixelsPerKhz(), ++tick, ++khz) {
        painter.drawImage(kMapScaleX - 3, y, segment);
        painter.setPen(style.Font);
        painter.drawLine(kMapScaleX, y, tick % 10 == 0 ? kMapScaleX - 12 : kMapScaleX - 6, y);
        if (tick == 50 || tick == 100)
            writer.Text(kMapScaleX - 60, y - 6, BandMapScaleLabel(khz), style.Font);
        // The loop's ++tick follows at once, so the next row counts as 1 and the labels keep
        // coming every 50 kHz: from 14000 they stand at 14.050, 14.100, 14.150.
        if (tick == 100)
            tick = 0;
    }
}

// Kind 0 is tested first, then 2 to 4; any other kind, such as 1 or 10, takes the NewCall colour.
QColor BandMapCallColour(const TSpot& spot, const BandMapStyle& style) {
    if (!style.ShowStatusColor)
        return style.Font;
    if (spot.Kind == 0)
        return style.NewCountry;
    if (spot.Kind >= 2 && spot.Kind <= 4)
        return style.NewOnBandOrMode;
    return style.NewCall;
}

void DrawBandMapLabel(QPainter& painter, BandMapWriter& writer, const TSpot& spot, int label,
                      const BandMapStyle& style) {
    const int textY = label - 6;
    const QString flags = spot.UserFlags.trimmed();
    if (!flags.isEmpty()) {
        // The comment shrinks by the length of the flags so the spotter keeps its column: 3 flag
        // characters, a space and 15 of comment make 19, as in the branch without flags. The max
        // matters because left() with a negative count returns the whole string.
        writer.Text(kMapScaleX + 130, textY,
                    spot.UserFlags + QLatin1Char(' ') +
                        spot.Info.left(std::max<qsizetype>(18 - spot.UserFlags.size(), 0)) +
                        QLatin1Char(' ') + spot.Spotter.left(12),
                    style.Font);
        // The same flags are written again at the same place, so they turn blue over the first
        // text.
        writer.Text(kMapScaleX + 130, textY, spot.UserFlags, Qt::blue);
    } else {
        writer.Text(kMapScaleX + 130, textY, spot.Info.left(19) + QLatin1Char(' ') + spot.Spotter.left(12),
                    style.Font);
    }
    const QString hint = spot.Hint.trimmed();
    const QString call = spot.Call + QLatin1Char(' ');
    // Both repeated marks use the plain font colour, not bold, and "*!" adds the underline; only
    // other spots are coloured by status.
    if (hint == QLatin1String("*"))
        writer.Text(kMapScaleX + 45, textY, call, style.Font);
    else if (hint == QLatin1String("*!"))
        writer.Text(kMapScaleX + 45, textY, call, style.Font, false, true);
    else
        writer.Text(kMapScaleX + 45, textY, call, BandMapCallColour(spot, style), true);
    const QRect bar(QPoint(kMapScaleX + 40, label - 2), QPoint(kMapScaleX + 44, label + 6));
    if (style.ShowQslInfo && spot.Kind != 0 && spot.QSLStatus == QLatin1String("0"))
        painter.fillRect(bar, style.QslNeeded);
    // Filled after the QSL bar in the same rectangle, so this colour wins when both apply.
    if (spot.NeedToWork == 1)
        painter.fillRect(bar, style.NewInBandMap);
}

} // namespace

// The type-writer hint asks for another fixed-width font where Courier New is not installed, since
// the text columns count characters.
BandMapPainter::BandMapPainter() : font_(QStringLiteral("Courier New")) {
    font_.setStyleHint(QFont::TypeWriter);
    font_.setPointSize(10);
}

std::vector<BandMapLabel> BandMapPainter::Paint(QImage& drawing, const SpotSlotStore& store,
                                                const BandMapView& view, const BandMapStyle& style) const {
    drawing.fill(style.Background);
    QPainter painter(&drawing);
    BandMapWriter writer(painter, font_);
    DrawBandMapScale(painter, writer, view, style);

    std::vector<BandMapLabel> labels;
    const int bottom = view.Bottom();
    const int ppk = view.PixelsPerKhz();
    // Holds the lowest place the next label may take; it only moves up.
    int label = bottom;
    QPen dotted(style.Font, 1, Qt::DotLine);
    for (int row = std::max(view.LowKhz(), SpotSlotStore::FirstKhz);
         row <= std::min(view.HighKhz(), SpotSlotStore::LastKhz); ++row) {
        for (int sub = 0; sub < SpotSlotStore::SubSlots; ++sub) {
            const TSpot* spot = store.At({row, sub});
            if (!spot || spot->New != 1)
                continue;
            // The sub-slot counts as tenths of a kHz: row 14025 with sub 3 is drawn at 14025.3.
            const int y = view.YOfKhz(row + sub / 10.0);
            // A label sits level with its spot unless the one below pushes it up. With spots at y
            // 300, 298 and 200, the labels go to 300, 286 and 200.
            label = std::min(label, y);
            labels.push_back({{row, sub}, label - 5, label + 5});
            // Labels pushed above the drawing cannot be seen: only their place counts.
            if (label >= -LabelStep) {
                painter.setPen(style.Font);
                painter.drawLine(kMapScaleX + 6, y, kMapScaleX + 10, y);
                painter.drawLine(kMapScaleX + 10, y, kMapScaleX + 20, label);
                const QImage& icon = BandMapPictures::KindIcon(spot->Kind);
                if (!icon.isNull()) {
                    painter.drawImage(kMapScaleX + 25, label - 6, icon);
                    painter.drawLine(kMapScaleX + 20, label, kMapScaleX + 22, label);
                } else {
                    // Without an icon the leader runs on through the icon's place to the text.
                    painter.drawLine(kMapScaleX + 20, label, kMapScaleX + 38, label);
                }
                DrawBandMapLabel(painter, writer, *spot, label, style);
            }
            label -= LabelStep;
        }
        if (store.Marker(row)) {
            // Rows count upwards from the bottom: at 10 pixels per kHz, a marker 5 kHz above the
            // low edge lies 50 pixels up.
            const int y = bottom - (row - view.LowKhz()) * ppk;
            painter.setPen(dotted);
            painter.drawLine(kMapScaleX - 20, y, kMapScaleX + 20, y);
        }
    }
    return labels;
}

int BandMapPainter::ContentWidth() const {
    // The comment and spotter text: 19 + 1 + 12 characters, the flags written over them.
    QFont bold = font_;
    bold.setBold(true);
    return kMapScaleX + 130 + QFontMetrics(bold).horizontalAdvance(QString(34, QLatin1Char('W')));
}

std::optional<SpotSlotStore::Address> BandMapPainter::HitTest(const std::vector<BandMapLabel>& labels,
                                                              int drawingY) {
    // Spans reach 5 pixels either way and labels are at least 14 apart, so no two overlap. Labels
    // at 300 and 286 cover 295..305 and 281..291; a y of 293 hits neither.
    for (const BandMapLabel& label : labels) {
        if (label.YBottom >= drawingY && drawingY >= label.YTop)
            return label.Slot;
    }
    return std::nullopt;
}
