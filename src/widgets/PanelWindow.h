#pragma once

#include <QWidget>

class FormStorage;

// A tool window that carries one of the main window's panels in the
// many-windows interface. It keeps its place between runs and has no close
// box: leaving that interface takes the panel back and ends the window.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    PanelWindow(FormStorage& storage, const QString& name, const QString& title, QWidget* parent);
    ~PanelWindow() override;

    QWidget ClientPanel;

private:
    FormStorage& storage_;
};
