#include "widgets/PanelWindow.h"

#include "widgets/FormStorage.h"

#include <QVBoxLayout>

PanelWindow::PanelWindow(FormStorage& storage, const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), storage_(storage) {
    setObjectName(name);
    setWindowTitle(title);
    ClientPanel.setObjectName(QStringLiteral("ClientPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&ClientPanel);
    auto* client = new QVBoxLayout(&ClientPanel);
    client->setContentsMargins(0, 0, 0, 0);
    if (!storage_.RestoreGeometry(*this))
        resize(640, 360);
}

PanelWindow::~PanelWindow() {
    storage_.SaveGeometry(*this);
}
