#include "TfmEditNewQso.h"

TfmEditNewQso::TfmEditNewQso(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TfmEditNewQso"));
    setWindowTitle(QStringLiteral("VORNIK Zur 3"));
    resize(1100, 700);
}

void TfmEditNewQso::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
