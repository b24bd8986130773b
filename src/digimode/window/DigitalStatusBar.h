#pragma once

#include "digimode/window/StatusPanels.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>

// The digital-mode window's status bar: nine panels of fixed widths (scaled
// to the screen), raised or lowered; the AFC and NET panels are filled while
// their function is on. A click strictly inside a panel is reported.
class DigitalStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit DigitalStatusBar(QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const { return texts_.at(panel); }
    void SetLowered(int panel, bool lowered);
    bool Lowered(int panel) const { return lowered_.at(panel); }
    const std::array<int, StatusPanels::kCount>& Widths() const { return widths_; }

    QSize sizeHint() const override;

signals:
    void PanelClicked(int panel, Qt::MouseButton button, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<QString, StatusPanels::kCount> texts_;
    std::array<bool, StatusPanels::kCount> lowered_{};
    std::array<int, StatusPanels::kCount> widths_{};
};
