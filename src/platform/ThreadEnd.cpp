#include "platform/ThreadEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

void DeleteWhenThreadEnds(QThread& thread, QObject* worker) {
    QObject::connect(
        &thread, &QThread::finished, worker,
        [worker] {
            delete worker;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        Qt::DirectConnection);
}
