/*
 * Lets the operator order the entry fields by dragging and choose with a check box which ones are
 * tab stops. The list itself holds the state: the constructor fills it from the given order, and
 * Order reads it back row by row. The caller's list is not changed, so cancelling needs no undo.
 */
#include "app/TFMSetTabStop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kNameRole = Qt::UserRole;

} // namespace

TFMSetTabStop::TFMSetTabStop(const QList<EntryFieldOrder::Field>& order, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FMSetTabStop"));
    setWindowTitle(QStringLiteral("Fields Order"));
    LVSettings.setObjectName(QStringLiteral("LVSettings"));
    LVSettings.setDragDropMode(QAbstractItemView::InternalMove);
    LVSettings.setDefaultDropAction(Qt::MoveAction);
    for (const EntryFieldOrder::Field& field : order) {
        auto* item = new QListWidgetItem(field.Hint, &LVSettings);
        item->setData(kNameRole, field.Name);
        // Items refuse drops on themselves, so a dragged field lands between two rows and does not
        // replace another.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) &
                       ~Qt::ItemIsDropEnabled);
        item->setCheckState(field.TabStop ? Qt::Checked : Qt::Unchecked);
    }
    BTAccept.setObjectName(QStringLiteral("BTAccept"));
    BTAccept.setText(QStringLiteral("OK"));
    BTCancel.setObjectName(QStringLiteral("BTCancel"));
    BTCancel.setText(QStringLiteral("Cancel"));
    connect(&BTAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(&BTCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&BTAccept);
    buttons->addWidget(&BTCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sorting Edits"), this));
    layout->addWidget(&LVSettings);
    layout->addLayout(buttons);
    resize(260, 480);
}

QList<EntryFieldOrder::Field> TFMSetTabStop::Order() const {
    QList<EntryFieldOrder::Field> order;
    for (int row = 0; row < LVSettings.count(); ++row) {
        const QListWidgetItem* item = LVSettings.item(row);
        // The name comes from the item's hidden data, since the visible text is only the hint.
        order.append({item->data(kNameRole).toString(), item->text(), item->checkState() == Qt::Checked});
    }
    return order;
}

void TFMSetTabStop::MoveItem(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= LVSettings.count() || to >= LVSettings.count())
        return;
    QListWidgetItem* item = LVSettings.takeItem(from);
    // The target counts rows before the removal, so a downward move is one less. With A B C D,
    // moving 0 to 3 gives B C A D, and moving 3 to 1 gives A D B C.
    LVSettings.insertItem(from < to ? to - 1 : to, item);
}
