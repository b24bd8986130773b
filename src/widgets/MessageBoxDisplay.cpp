#include "widgets/MessageBoxDisplay.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxDisplay::ShowMessage(const QString& message) {
    QMessageBox::information(parent_, QApplication::applicationName(), message);
}
