#include "cluster/telnet/TfmTelnetHosts.h"

#include "widgets/EventFilterRemoval.h"

#include <utility>

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

TfmTelnetHosts::TfmTelnetHosts(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("TfmTelnetHosts"));
    setFrameShape(QFrame::Box);
    PopupGrid.setObjectName(QStringLiteral("PopupGrid"));
    PopupGrid.setColumnCount(3);
    PopupGrid.setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Host"), QStringLiteral("Port")});
    PopupGrid.setColumnWidth(0, 66);
    PopupGrid.setColumnWidth(1, 166);
    PopupGrid.setColumnWidth(2, 48);
    PopupGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    PopupGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    PopupGrid.verticalHeader()->hide();
    PopupGrid.horizontalHeader()->setStretchLastSection(true);
    PopupGrid.setAutoFillBackground(true);
    QPalette tips = PopupGrid.palette();
    tips.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    tips.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    PopupGrid.setPalette(tips);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(&PopupGrid);
    PopupGrid.installEventFilter(this);
    connect(&PopupGrid, &QTableWidget::cellClicked, this, &TfmTelnetHosts::Accept);
    connect(&PopupGrid, &QTableWidget::cellDoubleClicked, this, &TfmTelnetHosts::Accept);
    resize(300, 140);
}

TfmTelnetHosts::~TfmTelnetHosts() {
    RemoveEventFilters(*this);
}

void TfmTelnetHosts::SetNodes(const std::vector<TelnetNode>& nodes) {
    PopupGrid.setRowCount(int(nodes.size()));
    for (int row = 0; row < int(nodes.size()); ++row) {
        const TelnetNode& node = nodes[size_t(row)];
        PopupGrid.setItem(row, 0, new QTableWidgetItem(node.Call));
        PopupGrid.setItem(row, 1, new QTableWidgetItem(node.Host));
        PopupGrid.setItem(row, 2, new QTableWidgetItem(node.Port));
    }
}

void TfmTelnetHosts::DropDown(QWidget& field, int currentRow, std::function<void()> afterChoice) {
    afterChoice_ = std::move(afterChoice);
    if (currentRow >= 0 && currentRow < PopupGrid.rowCount())
        PopupGrid.selectRow(currentRow);
    const QPoint below = field.mapToGlobal(QPoint(field.width() / 2, field.height()));
    move(below.x() - width() / 2, below.y());
    show();
    PopupGrid.setFocus();
}

void TfmTelnetHosts::Accept() {
    const int row = PopupGrid.currentRow();
    hide();
    const std::function<void()> then = std::exchange(afterChoice_, {});
    if (row < 0)
        return;
    emit NodeAccepted(row);
    if (then)
        then();
}

bool TfmTelnetHosts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &PopupGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_F4 && !alt) ||
            (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
