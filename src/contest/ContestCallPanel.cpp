#include "contest/ContestCallPanel.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kButtonWidth = 22;
}

ContestCallPanel::ContestCallPanel(QWidget& dock) : QWidget(&dock), dock_(dock) {
    setObjectName(QStringLiteral("TBToolWindow1"));
    setWindowTitle(QStringLiteral("Call"));
    auto* layout = new QHBoxLayout(&dock_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    layout->addStretch(1);
    dockButton_ = new QToolButton(this);
    dockButton_->setObjectName(QStringLiteral("CallPanelDockButton"));
    dockButton_->setAutoRaise(true);
    dockButton_->setFocusPolicy(Qt::NoFocus);
    dockButton_->setText(QStringLiteral("\u21F1"));
    dockButton_->setToolTip(QStringLiteral("Undock the call panel"));
    connect(dockButton_, &QToolButton::clicked, this, [this] { SetFloating(!floating_); });
}

ContestCallPanel::~ContestCallPanel() = default;

void ContestCallPanel::AddControl(QWidget& control, const QRect& place) {
    control.setParent(this);
    control.setGeometry(place);
    const int pixels = control.font().pixelSize() > 0 ? control.font().pixelSize() : place.height() / 2;
    controls_.push_back({&control, place, pixels});
    QRect box;
    for (const Control& c : controls_)
        box |= c.Place;
    initialSize_ = QSize(box.right() + 1 + kButtonWidth + 2, box.bottom() + 1 + box.top());
    dockButton_->setGeometry(box.right() + 2, box.top(), kButtonWidth, kButtonWidth);
    setFixedSize(initialSize_);
}

QRect ContestCallPanel::ScaledPlace(const QRect& initial, const QSize& initialPanel, const QSize& panel) {
    if (initialPanel.width() <= 0 || initialPanel.height() <= 0)
        return initial;
    const double kx = double(panel.width()) / initialPanel.width();
    const double ky = double(panel.height()) / initialPanel.height();
    return QRect(int(std::lround(initial.left() * kx)), int(std::lround(initial.top() * ky)),
                 int(std::lround(initial.width() * kx)), int(std::lround(initial.height() * ky)));
}

int ContestCallPanel::ScaledFontPixels(int initialPixels, const QRect& initial, const QRect& scaled) {
    if (initial.height() <= 0)
        return initialPixels;
    return std::max(6, int(std::lround(double(initialPixels) * scaled.height() / initial.height())));
}

void ContestCallPanel::SetFloating(bool floating) {
    if (floating == floating_)
        return;
    floating_ = floating;
    const QPoint at = mapToGlobal(QPoint(0, 0));
    if (floating) {
        dock_.layout()->removeWidget(this);
        setParent(dock_.window(), Qt::Tool | Qt::WindowStaysOnTopHint);
        setMinimumSize(initialSize_ / 4);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(initialSize_);
        move(at);
        dockButton_->setText(QStringLiteral("\u21F2"));
        dockButton_->setToolTip(QStringLiteral("Dock the call panel"));
        show();
    } else {
        setParent(&dock_);
        static_cast<QBoxLayout*>(dock_.layout())->insertWidget(0, this);
        setFixedSize(initialSize_);
        Scale(initialSize_);
        dockButton_->setText(QStringLiteral("\u21F1"));
        dockButton_->setToolTip(QStringLiteral("Undock the call panel"));
        show();
    }
    emit FloatingChanged(floating_);
}

void ContestCallPanel::Scale(const QSize& panel) {
    for (const Control& c : controls_) {
        const QRect place = ScaledPlace(c.Place, initialSize_, panel);
        c.Widget->setGeometry(place);
        QFont font = c.Widget->font();
        font.setPixelSize(ScaledFontPixels(c.FontPixels, c.Place, place));
        c.Widget->setFont(font);
    }
    const QRect last = controls_.empty() ? QRect() : ScaledPlace(controls_.back().Place, initialSize_, panel);
    dockButton_->move(std::min(last.right() + 2, panel.width() - kButtonWidth), dockButton_->y());
}

void ContestCallPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (floating_)
        Scale(event->size());
}

void ContestCallPanel::closeEvent(QCloseEvent* event) {
    // Closing the undocked panel docks it; the window's own close takes it along.
    if (floating_) {
        event->ignore();
        SetFloating(false);
        return;
    }
    QWidget::closeEvent(event);
}
