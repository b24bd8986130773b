#pragma once

#include <QMainWindow>

// The main window: the new-QSO panel, the info fields and the log grid.
class TfmEditNewQso : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmEditNewQso(QWidget* parent = nullptr);

public slots:
    // Another start of the program asked this one to come to the front.
    void BringToFront();
};
