#include "widgets/EventFilterRemoval.h"

#include <QCoreApplication>
#include <QObject>

void RemoveEventFilters(QObject& filter) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(&filter);
    const QList<QObject*> below = filter.findChildren<QObject*>();
    for (QObject* watched : below)
        watched->removeEventFilter(&filter);
}
