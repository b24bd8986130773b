#include "cluster/telnet/TfmTelnetForm.h"

#include "widgets/FormStorage.h"

#include <QVBoxLayout>

TfmTelnetForm::TfmTelnetForm(FormStorage& storage, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), storage_(storage) {
    setObjectName(QStringLiteral("TfmTelnetForm"));
    setWindowTitle(QStringLiteral("Telnet Dx cluster"));
    ClientPanel.setObjectName(QStringLiteral("ClientPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&ClientPanel);
    auto* client = new QVBoxLayout(&ClientPanel);
    client->setContentsMargins(0, 0, 0, 0);
    if (!storage_.RestoreGeometry(*this))
        resize(640, 360);
}

TfmTelnetForm::~TfmTelnetForm() {
    storage_.SaveGeometry(*this);
}
