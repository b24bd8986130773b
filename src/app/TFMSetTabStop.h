#pragma once

#include "logbook/entry/EntryFieldOrder.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

// "Fields Order": the entry fields in their order, moved by drag and drop,
// each with a check box for whether Tab stops on it.
class TFMSetTabStop : public QDialog {
    Q_OBJECT
public:
    explicit TFMSetTabStop(const QList<EntryFieldOrder::Field>& order, QWidget* parent = nullptr);

    QListWidget LVSettings;
    QPushButton BTAccept;
    QPushButton BTCancel;

    // The fields as the list shows them now.
    QList<EntryFieldOrder::Field> Order() const;
    // Moves the item at from before the item at to, as a drop on it does.
    void MoveItem(int from, int to);
};
