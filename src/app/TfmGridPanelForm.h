#pragma once

#include <QWidget>

// The "Log" window of the many-windows interface: it holds the main window's
// tabbed log area in its panel GridPanel2. Its moves and sizes are reported
// for the main window to store; closing it hands the log area back first, so
// the grid is never destroyed with the window.
class TfmGridPanelForm : public QWidget {
    Q_OBJECT
public:
    explicit TfmGridPanelForm(QWidget* owner);

    QWidget* GridPanel2 = nullptr;

signals:
    void GeometryChanged();
    void Closing();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
