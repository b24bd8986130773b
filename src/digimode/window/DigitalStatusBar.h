#pragma once

#include "digimode/window/StatusPanels.h"

#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>

// The digital-mode window's status bar: nine panels of fixed widths (scaled
// to the screen) side by side from its left edge, raised or lowered; the AFC
// and NET panels are filled while their function is on. A press strictly
// inside a panel is reported (the panels pass presses on to the bar).
class DigitalStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit DigitalStatusBar(QWidget* parent = nullptr);

    QLabel& Panel(int panel) { return *panels_.at(panel); }
    void SetText(int panel, const QString& text);
    QString Text(int panel) const { return panels_.at(panel)->text(); }
    void SetLowered(int panel, bool lowered);
    bool Lowered(int panel) const { return panels_.at(panel)->frameShadow() == QFrame::Sunken; }
    const std::array<int, StatusPanels::kCount>& Widths() const { return widths_; }
    // A message in the room right of the panels (an engine failure); empty clears it.
    void ShowMessage(const QString& text);
    QString Message() const { return message_->text(); }

signals:
    void PanelClicked(int panel, Qt::MouseButton button, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, StatusPanels::kCount> panels_{};
    std::array<int, StatusPanels::kCount> widths_{};
    QLabel* message_ = nullptr;
};
