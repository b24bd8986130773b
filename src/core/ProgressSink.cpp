#include "core/ProgressSink.h"

#include <QFuture>

void ProgressSink::WaitFor(const QFuture<void>& work) {
    QFuture<void>(work).waitForFinished();
}
