#pragma once

#include <QWidget>

class FormStorage;

// "Telnet Dx cluster": the window that carries the cluster panel in the
// many-windows interface. It keeps its place between runs and has no close
// box: leaving that interface takes the panel back and ends the window.
class TfmTelnetForm : public QWidget {
    Q_OBJECT
public:
    TfmTelnetForm(FormStorage& storage, QWidget* parent);
    ~TfmTelnetForm() override;

    QWidget ClientPanel;

private:
    FormStorage& storage_;
};
