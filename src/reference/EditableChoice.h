#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down that offers items and takes any typed text, named for the form storage.
inline QComboBox* EditableChoice(QWidget* owner, const char* name, const QStringList& items) {
    auto* box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    return box;
}
