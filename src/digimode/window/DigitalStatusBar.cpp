#include "digimode/window/DigitalStatusBar.h"

#include "digimode/WaterfallPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

DigitalStatusBar::DigitalStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    // The panels' widths are fixed: the text is a point smaller than the window's, as status bars are.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    setFont(small);
    const double scale = logicalDpiX() / 96.0;
    for (int k = 0; k < StatusPanels::kCount; ++k)
        widths_[k] = static_cast<int>(std::nearbyint(StatusPanels::kWidths[k] * scale));
    texts_[0] = QStringLiteral("TX");
    texts_[5] = QStringLiteral("AFC");
    texts_[6] = QStringLiteral("NET");
    lowered_.fill(true);
    lowered_[0] = false;
}

void DigitalStatusBar::SetText(int panel, const QString& text) {
    if (texts_.at(panel) == text)
        return;
    texts_[panel] = text;
    update();
}

void DigitalStatusBar::SetLowered(int panel, bool lowered) {
    if (lowered_.at(panel) == lowered)
        return;
    lowered_[panel] = lowered;
    update();
}

QSize DigitalStatusBar::sizeHint() const {
    int width = 0;
    for (int w : widths_)
        width += w;
    return {width, fontMetrics().height() + 6};
}

void DigitalStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int left = 0;
    for (int k = 0; k < StatusPanels::kCount; ++k) {
        const QRect panel(left, 0, widths_[k], height());
        left += widths_[k];
        const bool painted = k == 5 || k == 6;
        if (painted && lowered_[k])
            p.fillRect(panel, ColorRefToColor(StatusPanels::kOnColour));
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = panel.adjusted(1, 1, -1, -1);
        frame.lineWidth = 1;
        frame.state |= lowered_[k] ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
        const bool centred = k == 0 || k == 3 || k == 4 || k == 5 || k == 7;
        const QRect textRect = panel.adjusted(3, 2, -3, -2);
        if (painted)
            p.drawText(panel.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, texts_[k]);
        else
            p.drawText(textRect, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, texts_[k]);
    }
}

void DigitalStatusBar::mousePressEvent(QMouseEvent* event) {
    const int panel = StatusPanels::PanelAt(static_cast<int>(event->position().x()), 0, widths_);
    if (panel >= 0)
        emit PanelClicked(panel, event->button(), event->globalPosition().toPoint());
}
