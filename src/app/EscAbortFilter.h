#pragma once

#include <QObject>

// Installed on the application: Esc pressed in any window of the program asks
// the running long job to stop (TAdm::AbortRequested). The key still reaches
// its window.
class EscAbortFilter : public QObject {
    Q_OBJECT
public:
    explicit EscAbortFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
