#include "digimode/window/DigitalStatusBar.h"

#include "digimode/WaterfallPalette.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// The AFC and NET panels show their function's state by their fill.
bool IsSwitch(int panel) {
    return panel == 5 || panel == 6;
}

} // namespace

DigitalStatusBar::DigitalStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    // The panels' widths are fixed: the text is a point smaller than the window's, as status bars are.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    setFont(small);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const double scale = logicalDpiX() / 96.0;
    for (int k = 0; k < StatusPanels::kCount; ++k) {
        widths_[k] = static_cast<int>(std::nearbyint(StatusPanels::kWidths[k] * scale));
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(k));
        panel->setFixedWidth(widths_[k]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(k == 0 ? QFrame::Raised : QFrame::Sunken);
        const bool centred = k == 0 || k == 3 || k == 4 || k == 7;
        panel->setAlignment(IsSwitch(k)     ? Qt::AlignLeft | Qt::AlignTop
                            : centred       ? Qt::AlignCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(panel);
        panels_[k] = panel;
    }
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("StatusMessage"));
    message_->setMinimumWidth(0);
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->setIndent(4);
    row->addWidget(message_, 1);
    panels_[0]->setText(QStringLiteral("TX"));
    panels_[5]->setText(QStringLiteral("AFC"));
    panels_[6]->setText(QStringLiteral("NET"));
    SetLowered(5, true);
    SetLowered(6, true);
}

void DigitalStatusBar::SetText(int panel, const QString& text) {
    panels_.at(panel)->setText(text);
}

void DigitalStatusBar::ShowMessage(const QString& text) {
    message_->setText(text);
    message_->setToolTip(text);
}

void DigitalStatusBar::SetLowered(int panel, bool lowered) {
    QLabel& label = *panels_.at(panel);
    label.setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised);
    if (!IsSwitch(panel))
        return;
    label.setAutoFillBackground(lowered);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, lowered ? ColorRefToColor(StatusPanels::kOnColour)
                                               : palette.color(QPalette::Active, QPalette::Button));
    label.setPalette(palette);
}

void DigitalStatusBar::mousePressEvent(QMouseEvent* event) {
    const int panel = StatusPanels::PanelAt(static_cast<int>(event->position().x()), 0, widths_);
    if (panel >= 0)
        emit PanelClicked(panel, event->button(), event->globalPosition().toPoint());
}
