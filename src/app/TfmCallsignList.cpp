#include "app/TfmCallsignList.h"

#include <QVBoxLayout>

TfmCallsignList::TfmCallsignList(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("fmCallsignList"));
    setWindowTitle(QStringLiteral("Callsign List"));
    setAttribute(Qt::WA_DeleteOnClose);
    CallsignList.setObjectName(QStringLiteral("CallsignList"));
    CallsignList.setRootIsDecorated(false);
    CallsignList.setModel(&Rows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(&CallsignList);
    resize(640, 300);
}
